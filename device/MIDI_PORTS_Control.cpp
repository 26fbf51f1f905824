/*
 * Keeps the MIDI device lists, opens one input and one output, and sends through that output from
 * any thread. Senders reach it through OutputUse, which counts itself in activeOutputUsers before
 * reading activeOutput; detachOutput clears that handle and waits for the count to reach zero
 * before an output is freed. Sends touching NRPN controllers advance nrpnEpoch and foreignNrpnDue
 * under nrpnLock; long system-exclusive messages bypass the timed queue in raw slices.
 */
#include "device/MIDI_PORTS_Control.h"

namespace
{
// Name and identifier must both match, so two devices sharing a name stay distinct.
bool sameDevice(const juce::MidiDeviceInfo& a, const juce::MidiDeviceInfo& b)
{
    return a.name == b.name && a.identifier == b.identifier;
}

bool isNrpnController(int controller)
{
    return controller == 6 || controller == 38 || controller == 98 || controller == 99;
}

// Decides whether sendBlock must take nrpnLock: true when any control change addresses an NRPN
// controller.
bool touchesNrpn(const juce::MidiBuffer& buffer)
{
    for (const auto metadata : buffer)
        if (metadata.numBytes >= 3 && (metadata.data[0] & 0xF0) == 0xB0 && isNrpnController(metadata.data[1]))
            return true;
    return false;
}

// 1..16 for a channel of 0..16 (0 counts as 1), 0 for any other.
int usableChannel(int channel)
{
    if (channel < 0 || channel > 16)
        return 0;
    return juce::jmax(1, channel);
}
} // namespace

MIDI_PORTS_Control::OutputUse::OutputUse(MIDI_PORTS_Control& owner) : control(owner)
{
    // Announce the use before reading the handle: a message thread that clears the handle
    // afterwards then waits for this use to end before it frees the device.
    control.activeOutputUsers.fetch_add(1);
    port = control.activeOutput.load();
}

MIDI_PORTS_Control::OutputUse::~OutputUse()
{
    control.activeOutputUsers.fetch_sub(1);
}

MIDI_PORTS_Control::MIDI_PORTS_Control(std::shared_ptr<MidiDeviceAccess> deviceAccess) : devices(std::move(deviceAccess)) {}

MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
    // The handle is cleared and senders drained before clearing the lists releases the entries and
    // their devices.
    detachOutput(activeOutput.load());
    outputOpen = false;

    if (selectedInput >= 0)
        closeDevice(true, selectedInput);

    inputDevices.clear();
    outputDevices.clear();
}

juce::ReferenceCountedArray<MidiDeviceListEntry>& MIDI_PORTS_Control::listFor(bool isInput)
{
    return isInput ? inputDevices : outputDevices;
}

void MIDI_PORTS_Control::detachOutput(const MidiOutputPort* port)
{
    // Only the port currently active is detached; null or another port leaves the handle alone.
    if (port == nullptr || activeOutput.load() != port)
        return;

    activeOutput.store(nullptr);
    // Yields until every OutputUse begun before the store has ended; a long system-exclusive send
    // keeps this waiting through all its slices.
    while (activeOutputUsers.load() != 0)
        juce::Thread::yield();
}

void MIDI_PORTS_Control::updateDeviceList(bool isInput)
{
    const auto available = isInput ? devices->getAvailableInputs() : devices->getAvailableOutputs();
    auto& list = listFor(isInput);

    // When every position still names the same device nothing changes, so entries and their open
    // ports survive a refresh.
    bool unchanged = available.size() == list.size();
    for (int i = 0; unchanged && i < available.size(); ++i)
        unchanged = sameDevice(available.getReference(i), list.getObjectPointerUnchecked(i)->info);
    if (unchanged)
        return;

    juce::ReferenceCountedArray<MidiDeviceListEntry> fresh;
    juce::Array<bool> carried;
    // carried marks old entries already reused, so two identical listings each take a separate old
    // entry instead of both taking the first.
    carried.insertMultiple(0, false, list.size());

    for (const auto& info : available)
    {
        MidiDeviceListEntry::Ptr entry;
        for (int i = 0; i < list.size() && entry == nullptr; ++i)
        {
            if (! carried[i] && sameDevice(list.getObjectPointerUnchecked(i)->info, info))
            {
                carried.set(i, true);
                entry = list[i];
            }
        }
        // Example: old list A,B and platform B,C give fresh B (the old entry with its open port)
        // then a new C; A is left in the old list.
        fresh.add(entry != nullptr ? entry : MidiDeviceListEntry::Ptr(new MidiDeviceListEntry(info)));
    }

    // The selection follows its entry; a direction whose selected device vanished is closed.
    auto& selected = isInput ? selectedInput : selectedOutput;
    const int oldSelected = selected.load();
    if (oldSelected >= 0 && oldSelected < list.size())
    {
        auto* entry = list.getObjectPointerUnchecked(oldSelected);
        const int moved = fresh.indexOf(entry);
        // Example: selection 1 (B) in A,B becomes 0 in B,C; it becomes -1 when its entry was not
        // carried.
        selected = moved;
        if (moved < 0)
        {
            if (isInput)
            {
                inputOpen = false;
            }
            else
            {
                outputOpen = false;
                detachOutput(entry->openOutput.get());
            }
        }
    }

    list.swapWith(fresh); // the entries left in `fresh` are released here, with their devices
}

void MIDI_PORTS_Control::rebuildDeviceNames(bool isInput)
{
    auto& names = isInput ? inputNames : outputNames;
    names.clear();
    for (const auto& info : isInput ? devices->getAvailableInputs() : devices->getAvailableOutputs())
        names.add(info.name);
}

int MIDI_PORTS_Control::indexOfDevice(bool isInput, const juce::String& name) const
{
    const auto& list = isInput ? inputDevices : outputDevices;
    for (int i = 0; i < list.size(); ++i)
        if (list.getObjectPointerUnchecked(i)->info.name == name)
            return i;
    return -1;
}

bool MIDI_PORTS_Control::openDevice(bool isInput, int index, juce::MidiInputCallback& callback)
{
    if (isInput)
    {
        // Selection and flag are cleared first, so each failing return leaves the input deselected
        // and closed.
        selectedInput = -1;
        inputOpen = false;
        rebuildDeviceNames(true);

        if (index < 0 || index >= inputDevices.size())
            return false;

        auto& entry = *inputDevices.getObjectPointerUnchecked(index);
        // An empty identifier counts as not openable. The new port opens before the entry's old
        // one stops, and the assignment frees the old one.
        auto input = entry.info.identifier.isEmpty() ? nullptr : devices->openInput(entry.info.identifier, callback);
        if (entry.openInput != nullptr)
            entry.openInput->stop();
        entry.openInput = std::move(input);

        if (entry.openInput == nullptr)
            return false;

        inputOpen = true;
        entry.openInput->start();
        selectedInput = index;
        return true;
    }

    rebuildDeviceNames(false);
    selectedOutput = -1;
    outputOpen = false;
    // Detached before the entry's port is replaced below, so no sender still holds the port that
    // assignment frees.
    detachOutput(activeOutput.load());

    if (index < 0 || index >= outputDevices.size())
        return false;

    auto& entry = *outputDevices.getObjectPointerUnchecked(index);
    entry.openOutput = entry.info.identifier.isEmpty() ? nullptr : devices->openOutput(entry.info.identifier);

    if (entry.openOutput == nullptr)
        return false;

    // The queue's thread starts before the handle is published, so the first send finds it
    // running.
    entry.openOutput->startBackgroundThread();
    {
        // A device that was just opened has seen no NRPN select yet.
        const juce::ScopedLock sl(nrpnLock);
        ++nrpnEpoch;
    }
    activeOutput = entry.openOutput.get();
    outputOpen = true;
    selectedOutput = index;
    return true;
}

void MIDI_PORTS_Control::closeDevice(bool isInput, int index)
{
    auto& list = listFor(isInput);
    if (index < 0 || index >= list.size())
        return;

    auto& entry = *list.getObjectPointerUnchecked(index);
    if (isInput)
    {
        if (entry.openInput != nullptr)
            entry.openInput->stop();
        entry.openInput.reset();
        inputOpen = false;
        return;
    }

    // The flag is cleared before detaching, so later senders return early without counting
    // themselves in.
    outputOpen = false;
    detachOutput(activeOutput.load());
    entry.openOutput.reset();
}

double MIDI_PORTS_Control::now()
{
    return (double) juce::Time::getMillisecondCounter();
}

juce::MidiBuffer& MIDI_PORTS_Control::scratchBuffer()
{
    // Each sending thread gets its own buffer, reserved once at that thread's first call.
    thread_local juce::MidiBuffer buffer = []
    {
        juce::MidiBuffer reserved;
        reserved.ensureSize(256);
        return reserved;
    }();
    buffer.clear();
    return buffer;
}

bool MIDI_PORTS_Control::transmit(const juce::MidiBuffer& buffer, double startMilliseconds, double sampleRate)
{
    if (! outputOpen)
        return false;

    OutputUse use(*this);
    if (use.port == nullptr)
        return false;

    return use.port->sendBlockOfMessages(buffer, startMilliseconds, sampleRate);
}

bool MIDI_PORTS_Control::sendBlock(const juce::MidiBuffer& buffer, double startMilliseconds, double sampleRate)
{
    if (! touchesNrpn(buffer))
        return transmit(buffer, startMilliseconds, sampleRate);

    const juce::ScopedLock sl(nrpnLock);
    if (! transmit(buffer, startMilliseconds, sampleRate))
        return false;

    // The epoch moves only after a successful send, so a block that found no output leaves the
    // running sender's select standing.
    ++nrpnEpoch;
    // Example: start 1000 ms, last event at sample 4800, rate 48000 gives due 1100 ms;
    // foreignNrpnDue only moves forward.
    const double due = startMilliseconds + buffer.getLastEventTime() * 1000.0 / sampleRate;
    foreignNrpnDue = juce::jmax(foreignNrpnDue, due);
    return true;
}

bool MIDI_PORTS_Control::sendNow(const juce::MidiBuffer& buffer)
{
    return sendBlock(buffer, now(), 1000.0);
}

bool MIDI_PORTS_Control::sendRunningNrpnBlock(const juce::MidiBuffer& buffer, double startMilliseconds, double sampleRate)
{
    // No epoch change, so the running sender's own blocks keep its select valid.
    return transmit(buffer, startMilliseconds, sampleRate);
}

void MIDI_PORTS_Control::sendControlChange(int channel, int controller, int value)
{
    sendChannelMessage(0xB0, channel, controller, value);
}

void MIDI_PORTS_Control::sendPitchBend(int channel, int value)
{
    // The 14-bit value goes out low 7 bits then high 7 bits, each masked; 8192 gives 0x00 then
    // 0x40.
    sendChannelMessage(0xE0, channel, value, value >> 7);
}

void MIDI_PORTS_Control::sendChannelMessage(int kind, int channel, int data1, int data2)
{
    const int ch = usableChannel(channel);
    if (ch == 0 || ! outputOpen)
        return;

    const juce::uint8 bytes[3] = { (juce::uint8) ((kind & 0xF0) + ch - 1), (juce::uint8) (data1 & 0x7F), (juce::uint8) (data2 & 0x7F) };
    auto& buffer = scratchBuffer();
    // The length from the status byte drops data2 for 0xC0 and 0xD0.
    buffer.addEvent(bytes, juce::MidiMessage::getMessageLengthFromFirstByte(bytes[0]), 0);
    sendNow(buffer);
}

void MIDI_PORTS_Control::sendSysEx(const void* data, int size)
{
    if (data == nullptr || size <= 0 || ! outputOpen)
        return;

    const int chunk = sysExChunkFlag.load() != 0 ? 256 : 6000;
    if (size <= chunk)
    {
        auto& buffer = scratchBuffer();
        buffer.addEvent(data, size, 0);
        transmit(buffer, now(), 1000.0);
        return;
    }

    // Keeps two long messages from interleaving slices or restarting each other's background
    // thread.
    const juce::ScopedLock sl(longSysExLock);
    OutputUse use(*this);
    if (use.port == nullptr)
        return;

    const auto* bytes = static_cast<const juce::uint8*>(data);
    {
        // Delayed NRPN selects dropped with the queue never reach the synthesizer.
        const juce::ScopedLock nl(nrpnLock);
        use.port->clearAllPendingMessages();
        ++nrpnEpoch;
    }
    use.port->stopBackgroundThread();

    // Example: 600 bytes with the flag set go out as slices of 256, 256 and 88.
    int offset = 0;
    while (offset + chunk < size)
    {
        use.port->sendBytesNow(bytes + offset, chunk);
        offset += chunk;
    }
    use.port->sendBytesNow(bytes + offset, size - offset);

    use.port->startBackgroundThread();
}
