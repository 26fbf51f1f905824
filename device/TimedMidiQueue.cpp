/*
 * Implements the timed queue in two stages. push() copies a block into fixed rings of records and
 * bytes under a spin lock and advances published. The queue's thread moves published records into
 * a heap ordered by due time and push order, with their bytes in an arena. run() hands one due
 * message at a time to the sink outside storeLock, and otherwise sleeps until the earliest due
 * time or a wake. Each delivered or cleared message passes through finish(), which frees ring room
 * for later pushes.
 */
#include "device/TimedMidiQueue.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Masking a position with capacity - 1 equals taking it modulo the capacity only for powers of
// two.
static_assert((TimedMidiQueue::recordCapacity & (TimedMidiQueue::recordCapacity - 1)) == 0, "ring sizes are powers of two");
static_assert((TimedMidiQueue::byteCapacity & (TimedMidiQueue::byteCapacity - 1)) == 0, "ring sizes are powers of two");
static_assert(std::atomic<double>::is_always_lock_free, "pushers read the wake time without a lock");

constexpr std::uint64_t recordMask = (std::uint64_t) TimedMidiQueue::recordCapacity - 1;
constexpr std::uint64_t byteMask = (std::uint64_t) TimedMidiQueue::byteCapacity - 1;
// Pushers compare their earliest due time with sleepingUntil: nothing is earlier than awake, so an
// awake thread is never woken, and any finite time is earlier than nothingWaiting.
constexpr double awake = -std::numeric_limits<double>::infinity();
constexpr double nothingWaiting = std::numeric_limits<double>::infinity();

// The thread looks for work this often even when nothing is due, so a missed wake costs no more.
constexpr double longestSleepMilliseconds = 500.0;

void copyIntoRing(std::vector<juce::uint8>& ring, std::uint64_t position, const juce::uint8* data, int size)
{
    const auto at = (size_t) (position & byteMask);
    // Example: at ring position 65530, a 10-byte message puts 6 bytes at the end and the other 4
    // at the start; push() keeps size within the ring.
    const auto first = std::min((size_t) size, ring.size() - at);
    std::memcpy(ring.data() + at, data, first);
    std::memcpy(ring.data(), data + first, (size_t) size - first);
}

void copyOutOfRing(const std::vector<juce::uint8>& ring, std::uint64_t position, juce::uint8* destination, int size)
{
    const auto at = (size_t) (position & byteMask);
    const auto first = std::min((size_t) size, ring.size() - at);
    std::memcpy(destination, ring.data() + at, first);
    std::memcpy(destination + first, ring.data(), (size_t) size - first);
}
} // namespace

TimedMidiQueue::TimedMidiQueue(Sink s)
    : juce::Thread("MIDI output queue"),
      sink(std::move(s)),
      records((size_t) recordCapacity),
      ringBytes((size_t) byteCapacity),
      arena((size_t) byteCapacity),
      compactionOrder((size_t) recordCapacity),
      outgoing((size_t) byteCapacity),
      sleepingUntil(awake)
{
    // waiting never holds more than recordCapacity messages, so push_back in takeFromRing does not
    // reallocate.
    waiting.reserve((size_t) recordCapacity);
}

TimedMidiQueue::~TimedMidiQueue()
{
    stop();
}

bool TimedMidiQueue::push(const juce::MidiBuffer& buffer, double startMilliseconds, double sampleRate) noexcept
{
    std::uint64_t count = 0, bytes = 0;
    for (const auto metadata : buffer)
    {
        if (metadata.numBytes > 0)
        {
            ++count;
            bytes += (std::uint64_t) metadata.numBytes;
        }
    }

    // An empty block, or one of only empty messages, is accepted without touching the lock.
    if (count == 0)
        return true;
    if (count > (std::uint64_t) recordCapacity || bytes > (std::uint64_t) byteCapacity)
        return false;

    // Example: at 48000 Hz a message at sample 480 is due 10 ms after startMilliseconds; a rate of
    // 0, or one that is not finite, makes every message due at startMilliseconds.
    const double millisecondsPerSample = sampleRate > 0.0 && std::isfinite(sampleRate) ? 1000.0 / sampleRate : 0.0;
    double earliest = nothingWaiting;
    {
        const juce::SpinLock::ScopedLockType sl(pushLock);

        const auto first = published.load(std::memory_order_relaxed);
        // The counters only grow, so published minus finishedMessages is the count still unread or
        // waiting, and the same holds for bytes; the new block must fit beside them.
        if (first - finishedMessages.load(std::memory_order_acquire) + count > (std::uint64_t) recordCapacity
            || pushedBytes - finishedBytes.load(std::memory_order_acquire) + bytes > (std::uint64_t) byteCapacity)
            return false;

        auto next = first;
        for (const auto metadata : buffer)
        {
            if (metadata.numBytes <= 0)
                continue;

            double due = startMilliseconds + millisecondsPerSample * metadata.samplePosition;
            if (! std::isfinite(due))
                due = 0.0;

            records[(size_t) (next++ & recordMask)] = { due, metadata.numBytes };
            copyIntoRing(ringBytes, pushedBytes, metadata.data, metadata.numBytes);
            pushedBytes += (std::uint64_t) metadata.numBytes;
            earliest = std::min(earliest, due);
        }

        // Stored after every record and byte is written, so the thread's acquire load of published
        // sees them whole.
        published.store(next);
    }

    if (earliest < sleepingUntil.load())
        wake();
    return true;
}

void TimedMidiQueue::clear()
{
    const std::lock_guard<std::mutex> sl(storeLock);

    std::uint64_t messages = waiting.size(), bytes = 0;
    for (const auto& message : waiting)
        bytes += (std::uint64_t) message.size;

    // Records published but not yet taken are skipped without being copied, which frees their ring
    // room too.
    const auto available = published.load(std::memory_order_acquire);
    for (; taken < available; ++taken)
    {
        const auto size = (std::uint64_t) records[(size_t) (taken & recordMask)].size;
        takenBytes += size;
        bytes += size;
        ++messages;
    }

    waiting.clear();
    arenaEnd = 0;
    finish(messages, bytes);
}

void TimedMidiQueue::start()
{
    // High, as timed MIDI (clock, thru) is only as punctual as this thread wakes.
    startThread(juce::Thread::Priority::high);
}

void TimedMidiQueue::stop()
{
    signalThreadShouldExit();
    // Waking makes a sleeping thread see the exit request at once, rather than after up to 500 ms.
    wake();
    stopThread(5000);
}

bool TimedMidiQueue::isRunning() const
{
    return isThreadRunning();
}

void TimedMidiQueue::run()
{
    while (! threadShouldExit())
    {
        int size = 0;
        double wakeAt = nothingWaiting;
        std::uint64_t seen = 0;
        {
            const std::lock_guard<std::mutex> sl(storeLock);
            takeFromRing();
            seen = taken;
            if (! waiting.empty())
            {
                if (waiting.front().due <= juce::Time::getMillisecondCounterHiRes())
                    size = popEarliest();
                else
                    wakeAt = waiting.front().due;
            }
        }

        // Outside storeLock, so clear() never waits for a slow device.
        if (size > 0)
        {
            if (sink)
                sink(outgoing.data(), size);
        }
        else
        {
            sleepUntil(wakeAt, seen);
        }
    }
}

void TimedMidiQueue::wake()
{
    {
        const std::lock_guard<std::mutex> sl(wakeLock);
        // The flag, set under wakeLock, is what the sleeper's predicate reads, so a notify sent
        // before the wait begins is not lost.
        wakeRequested = true;
    }
    wakeCondition.notify_one();
}

void TimedMidiQueue::sleepUntil(double wakeAt, std::uint64_t seen)
{
    sleepingUntil.store(wakeAt);

    // A pusher that published after takeFromRing() but read the wake time before the store above
    // saw "awake" and did not wake this thread; it is seen here instead. Either this load sees its
    // block or its load sees wakeAt (both are sequentially consistent).
    if (published.load() == seen)
    {
        std::unique_lock<std::mutex> lock(wakeLock);
        // Example: with wakeAt 2000 ms away, the thread waits 500 ms and loops; a wakeAt already
        // past skips the wait.
        const double remaining = std::min(wakeAt - juce::Time::getMillisecondCounterHiRes(), longestSleepMilliseconds);
        if (remaining > 0.0)
            wakeCondition.wait_for(lock, std::chrono::duration<double, std::milli>(remaining),
                                   [this] { return wakeRequested || threadShouldExit(); });
        // Cleared after the wait, so a pending request is used up here rather than cutting short a
        // later sleep.
        wakeRequested = false;
    }

    sleepingUntil.store(awake);
}

bool TimedMidiQueue::dueLater(const Waiting& a, const Waiting& b)
{
    // Greater-than makes the std heap a min-heap: the front has the smallest due time, and ties go
    // to the smaller order.
    return a.due > b.due || (a.due == b.due && a.order > b.order);
}

void TimedMidiQueue::takeFromRing()
{
    const auto available = published.load(std::memory_order_acquire);
    for (; taken < available; ++taken)
    {
        const auto& record = records[(size_t) (taken & recordMask)];
        const int offset = reserveArena(record.size);
        copyOutOfRing(ringBytes, takenBytes, arena.data() + offset, record.size);
        takenBytes += (std::uint64_t) record.size;

        waiting.push_back({ record.due, taken, record.size, offset });
        std::push_heap(waiting.begin(), waiting.end(), dueLater);
    }
}

int TimedMidiQueue::reserveArena(int size)
{
    // Everything in the store came out of the waiting room that push() checked, so after
    // compaction the message always fits.
    if (arenaEnd + size > byteCapacity)
        compactArena();
    jassert(arenaEnd + size <= byteCapacity);

    const int offset = arenaEnd;
    arenaEnd += size;
    return offset;
}

void TimedMidiQueue::compactArena()
{
    const auto count = (std::ptrdiff_t) waiting.size();
    for (std::ptrdiff_t i = 0; i < count; ++i)
        compactionOrder[(size_t) i] = (int) i;
    // Moving messages in offset order means each moves only downward, onto room already vacated,
    // and memmove handles overlap. Example: sizes 20 at offset 40 and 10 at offset 100 move to 0
    // and 20, so the arena ends at 30.
    std::sort(compactionOrder.begin(), compactionOrder.begin() + count,
              [this](int a, int b) { return waiting[(size_t) a].offset < waiting[(size_t) b].offset; });

    int end = 0;
    for (std::ptrdiff_t i = 0; i < count; ++i)
    {
        auto& message = waiting[(size_t) compactionOrder[(size_t) i]];
        std::memmove(arena.data() + end, arena.data() + message.offset, (size_t) message.size);
        message.offset = end;
        end += message.size;
    }
    arenaEnd = end;
}

int TimedMidiQueue::popEarliest()
{
    std::pop_heap(waiting.begin(), waiting.end(), dueLater);
    const auto message = waiting.back();
    waiting.pop_back();

    // Copied out so the next takeFromRing can reuse this arena room while the sink runs without
    // storeLock.
    std::memcpy(outgoing.data(), arena.data() + message.offset, (size_t) message.size);
    if (waiting.empty())
        arenaEnd = 0;

    // Room is freed before the sink is called, as the bytes now live in outgoing.
    finish(1, (std::uint64_t) message.size);
    return message.size;
}

void TimedMidiQueue::finish(std::uint64_t messages, std::uint64_t bytes)
{
    // Release: the room is reused only after this thread is done reading the rings there.
    finishedMessages.fetch_add(messages, std::memory_order_release);
    finishedBytes.fetch_add(bytes, std::memory_order_release);
}
