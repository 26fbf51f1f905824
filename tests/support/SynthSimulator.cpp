/*
 * Simulates the synthesizer's side of a SysEx conversation for tests. The constructor fills 400
 * programs, the edit buffer and the globals, starts a worker thread and hooks observe into the
 * device's sends. observe parses each sent message on the sender's thread: it stores incoming
 * dumps, records requests, and queues answers in `due`, or in `held` while holding. run, on the
 * worker, delivers queued answers one at a time through the device's inputs. Every shared field is
 * guarded by `lock`, and `wake` signals new answers, finished deliveries and shutdown.
 */
#include "support/SynthSimulator.h"

#include <algorithm>
#include <chrono>

namespace
{
constexpr int groups = 10;
constexpr int slots = 40;
constexpr int programBytes = 128;
// The 152 packed bytes are 19 groups of eight, which carry 19 × 7 = 133 data bytes: enough for the
// 128 program bytes, with five bytes of padding.
constexpr int packedBytes = 152;

// The synthesizer's own packing, written out here so the engine's codec is checked against an
// independent one: groups of eight bytes, the first carrying bit 7 of the seven that follow.
std::vector<juce::uint8> pack(const ByteArray& program)
{
    std::vector<juce::uint8> packed;
    for (int g = 0; g < packedBytes / 8; ++g)
    {
        juce::uint8 high = 0;
        juce::uint8 low[7] {};
        for (int k = 0; k < 7; ++k)
        {
            const size_t i = (size_t) (g * 7 + k);
            // Indices past the end of program pack as 0, which pads the last group (data indices
            // 128 to 132).
            const juce::uint8 b = i < program.size() ? program[i] : 0;
            // Example: 0xC5 at k = 2 sets bit 2 of the group's first byte and stores 0x45.
            high = (juce::uint8) (high | ((b >> 7) << k));
            low[k] = (juce::uint8) (b & 0x7F);
        }
        packed.push_back(high);
        packed.insert(packed.end(), low, low + 7);
    }
    return packed;
}

// Reads exactly 152 bytes from packed, so the caller must provide them all.
ByteArray unpack(const juce::uint8* packed)
{
    ByteArray program((size_t) programBytes, 0);
    for (int g = 0; g < packedBytes / 8; ++g)
        for (int k = 0; k < 7; ++k)
        {
            const int i = g * 7 + k;
            // Drops the padding indices 128 to 132, so the result is always 128 bytes.
            if (i < programBytes)
                program[(size_t) i] = (juce::uint8) (packed[g * 8 + 1 + k] | (((packed[g * 8] >> k) & 1) << 7));
        }
    return program;
}

// Memory holds 10 groups of 40 slots. A request or dump outside them is still recorded, but it
// never touches memory.
bool validPlace(int group, int slot)
{
    return group >= 0 && group < groups && slot >= 0 && slot < slots;
}
} // namespace

SynthSimulator::SynthSimulator(InMemoryMidiDevice& d) : device(d)
{
    for (int g = 0; g < groups; ++g)
        for (int s = 0; s < slots; ++s)
            memory.push_back(patternProgram(g, s));

    edit = patternProgram(0, 0);
    std::reverse(edit.begin(), edit.end());

    globals.assign(32, 0);
    globals[2] = 1;

    // The worker starts before the observer is installed, so a sent message never reaches observe
    // before the thread exists to deliver its answer.
    worker = std::thread([this] { run(); });
    device.setSendObserver([this](const InMemoryMidiDevice::Sent& sent) { observe(sent); });
}

SynthSimulator::~SynthSimulator()
{
    {
        const std::lock_guard<std::mutex> sl(lock);
        // stopping is set under the lock, so run's wait cannot miss it between checking its
        // predicate and sleeping.
        stopping = true;
    }
    wake.notify_all();
    // run returns at its next wake even if answers are still due, and those answers are dropped.
    // The observer is removed only after the join.
    worker.join();
    device.setSendObserver(nullptr);
}

ByteArray SynthSimulator::patternProgram(int group, int slot)
{
    ByteArray program((size_t) programBytes);
    for (int i = 0; i < programBytes; ++i)
        program[(size_t) i] = (juce::uint8) ((group * 37 + slot * 11 + i * 13) & 0xFF);
    program[0] = (juce::uint8) group;
    program[1] = (juce::uint8) slot;

    // The name fills bytes 65 to 80, padded with spaces to 16 characters. For group 3, slot 7 it
    // reads "SIM 3-07".
    const auto name = juce::String("SIM ") + juce::String(group) + "-" + juce::String(slot).paddedLeft('0', 2);
    for (int i = 0; i < 16; ++i)
        program[(size_t) (65 + i)] = (juce::uint8) (i < name.length() ? name[i] : ' ');
    return program;
}

void SynthSimulator::setProgram(int group, int slot, const ByteArray& program)
{
    const std::lock_guard<std::mutex> sl(lock);
    // A write to an out-of-range place is ignored.
    if (validPlace(group, slot))
        memory[(size_t) (group * slots + slot)] = program;
}

ByteArray SynthSimulator::program(int group, int slot) const
{
    const std::lock_guard<std::mutex> sl(lock);
    // A read of an out-of-range place yields an empty ByteArray.
    return validPlace(group, slot) ? memory[(size_t) (group * slots + slot)] : ByteArray();
}

void SynthSimulator::setEditBuffer(const ByteArray& program)
{
    const std::lock_guard<std::mutex> sl(lock);
    edit = program;
}

ByteArray SynthSimulator::editBuffer() const
{
    const std::lock_guard<std::mutex> sl(lock);
    return edit;
}

void SynthSimulator::setGlobals(const std::vector<juce::uint8>& data)
{
    const std::lock_guard<std::mutex> sl(lock);
    globals = data;
}

void SynthSimulator::setSilent(bool shouldBeSilent)
{
    const std::lock_guard<std::mutex> sl(lock);
    silent = shouldBeSilent;
}

void SynthSimulator::setHoldAnswers(bool shouldHold)
{
    const std::lock_guard<std::mutex> sl(lock);
    hold = shouldHold;
}

// Held answers join the end of `due` in the order they were held, after any answers already
// waiting.
void SynthSimulator::releaseHeldAnswers()
{
    {
        const std::lock_guard<std::mutex> sl(lock);
        for (auto& answer : held)
            due.push_back(std::move(answer));
        held.clear();
    }
    wake.notify_all();
}

int SynthSimulator::heldAnswerCount() const
{
    const std::lock_guard<std::mutex> sl(lock);
    return (int) held.size();
}

void SynthSimulator::setGroupOffset(int offset)
{
    const std::lock_guard<std::mutex> sl(lock);
    groupOffset = offset;
}

std::vector<SynthSimulator::Request> SynthSimulator::requests() const
{
    const std::lock_guard<std::mutex> sl(lock);
    return seen;
}

// Filters a copy that requests() takes under the lock, so this method needs no lock of its own.
std::vector<SynthSimulator::Request> SynthSimulator::programRequests() const
{
    std::vector<Request> result;
    for (const auto& r : requests())
        if (r.command == 0x05)
            result.push_back(r);
    return result;
}

std::vector<std::pair<int, int>> SynthSimulator::receivedProgramDumps() const
{
    const std::lock_guard<std::mutex> sl(lock);
    return received;
}

bool SynthSimulator::waitUntilIdle(int timeoutMilliseconds)
{
    std::unique_lock<std::mutex> sl(lock);
    // run notifies after every delivery. The engine's reaction runs inside deliver while
    // delivering is true, so this wakes only when the last answer has been delivered and that
    // reaction queued nothing further.
    return wake.wait_for(sl, std::chrono::milliseconds(timeoutMilliseconds), [this] { return due.empty() && ! delivering; });
}

std::vector<juce::uint8> SynthSimulator::programDump(int group, int slot) const
{
    // program takes the lock itself, and std::mutex is not recursive, so the offset is read under
    // a second, separate lock.
    const auto data = program(group, slot);
    int groupByte = 0;
    {
        const std::lock_guard<std::mutex> sl(lock);
        // Masking with 0x7F keeps the group a 7-bit data byte: an offset of -1 turns group 0 into
        // 127.
        groupByte = (group + groupOffset) & 0x7F;
    }

    // Layout: SysEx start, two header bytes, command 0x02, group, slot, 152 packed bytes and SysEx
    // end. That makes 159 bytes, the length observe accepts for a program dump.
    std::vector<juce::uint8> dump { 0xF0, 0x01, 0x32, 0x02, (juce::uint8) groupByte, (juce::uint8) slot };
    const auto packed = pack(data);
    dump.insert(dump.end(), packed.begin(), packed.end());
    dump.push_back(0xF7);
    return dump;
}

std::vector<juce::uint8> SynthSimulator::editBufferDump() const
{
    // The same layout without group and slot: 157 bytes.
    std::vector<juce::uint8> dump { 0xF0, 0x01, 0x32, 0x03 };
    const auto packed = pack(editBuffer());
    dump.insert(dump.end(), packed.begin(), packed.end());
    dump.push_back(0xF7);
    return dump;
}

std::vector<juce::uint8> SynthSimulator::globalsDump() const
{
    // Globals are sent unpacked, so the dump's length follows the size of globals.
    std::vector<juce::uint8> dump { 0xF0, 0x01, 0x32, 0x0F };
    {
        const std::lock_guard<std::mutex> sl(lock);
        dump.insert(dump.end(), globals.begin(), globals.end());
    }
    dump.push_back(0xF7);
    return dump;
}

void SynthSimulator::sendNow(const std::vector<juce::uint8>& message)
{
    // Runs on the caller's thread and bypasses `due`, silent and hold, so waitUntilIdle does not
    // wait for it.
    deliver(message);
}

void SynthSimulator::sendProgramDump(int group, int slot)
{
    deliver(programDump(group, slot));
}

void SynthSimulator::sendEditBufferDump()
{
    deliver(editBufferDump());
}

void SynthSimulator::sendGlobalsDump()
{
    deliver(globalsDump());
}

void SynthSimulator::observe(const InMemoryMidiDevice::Sent& sent)
{
    const auto& m = sent.bytes;
    // Only SysEx messages with the two header bytes and at least a command and one more byte are
    // considered.
    if (m.size() < 5 || m.front() != 0xF0 || m.back() != 0xF7 || m[1] != 0x01 || m[2] != 0x32)
        return;

    std::vector<juce::uint8> answer;
    const int command = m[3];

    // A dump of the wrong length falls through and gets no answer. A valid dump is listed in
    // received even for an invalid place.
    if (command == 0x02 && m.size() == 159)
    {
        const std::lock_guard<std::mutex> sl(lock);
        received.emplace_back(m[4], m[5]);
        if (validPlace(m[4], m[5]))
            memory[(size_t) (m[4] * slots + m[5])] = unpack(m.data() + 6);
        return;
    }

    if (command == 0x03 && m.size() == 157)
    {
        const std::lock_guard<std::mutex> sl(lock);
        edit = unpack(m.data() + 4);
        return;
    }

    // A request is recorded before the silent and hold checks, so a silent simulator still lists
    // it. A request for an invalid place is recorded but gets no answer.
    if (command == 0x05 && m.size() == 7)
    {
        {
            const std::lock_guard<std::mutex> sl(lock);
            seen.push_back({ command, m[4], m[5] });
        }
        if (validPlace(m[4], m[5]))
            answer = programDump(m[4], m[5]);
    }
    else if (command == 0x06 || command == 0x0E)
    {
        {
            const std::lock_guard<std::mutex> sl(lock);
            // Edit-buffer and globals requests are accepted at any length.
            seen.push_back({ command, -1, -1 });
        }
        answer = command == 0x06 ? editBufferDump() : globalsDump();
    }

    if (answer.empty())
        return;

    {
        const std::lock_guard<std::mutex> sl(lock);
        // Silence drops the answer. Holding parks it in held until releaseHeldAnswers moves it to
        // due.
        if (silent)
            return;
        if (hold)
        {
            held.push_back(std::move(answer));
            return;
        }
        due.push_back(std::move(answer));
    }
    // Notified after the lock is released, so the woken worker does not block on it at once.
    wake.notify_all();
}

void SynthSimulator::run()
{
    std::unique_lock<std::mutex> sl(lock);
    for (;;)
    {
        // Waits with the lock released. Shutdown takes precedence over answers still due.
        wake.wait(sl, [this] { return stopping || ! due.empty(); });
        if (stopping)
            return;

        auto message = std::move(due.front());
        due.pop_front();
        delivering = true;

        // The lock is released here because the engine's handler may send a request at once, and
        // observe needs the lock to queue its answer.
        sl.unlock();
        deliver(message); // the engine may send its next request from here, which lands in `due`
        sl.lock();

        // Cleared and notified only after the handler returns, so waitUntilIdle counts the
        // handler's work as part of the delivery.
        delivering = false;
        wake.notify_all();
    }
}

void SynthSimulator::deliver(const std::vector<juce::uint8>& message)
{
    // An empty message is skipped, so sendNow with no bytes delivers nothing.
    if (! message.empty())
        device.deliver(juce::MidiMessage(message.data(), (int) message.size()));
}
