#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// Timed MIDI for one output, handed to a sink by a thread of the queue's own. Any thread may push
// a block of messages; each message falls due at startMilliseconds + samplePosition * 1000 /
// sampleRate on juce::Time::getMillisecondCounterHiRes(). The queue's thread delivers messages in
// due-time order, those due at the same time in the order they were pushed, and anything already
// due at once.
//
// Pushing neither allocates nor waits for the delivering thread, so the audio thread may push: all
// storage is reserved at construction, pushers take turns on a spin lock held only while they copy
// their block in, and the queue's thread takes the messages out without that lock. The price is a
// fixed capacity: a block that does not fit is refused whole.
class TimedMidiQueue : private juce::Thread
{
public:
    using Sink = std::function<void(const juce::uint8* data, int size)>;

    // At most this many messages, and this many bytes of them, wait at once; delivered or cleared
    // messages free their room. Enough for a dense stream many blocks ahead, or for ten
    // system-exclusive messages of 6000 bytes. One message may be as long as byteCapacity.
    static constexpr int recordCapacity = 4096;
    static constexpr int byteCapacity = 65536;

    // The sink is called on the queue's thread only, one complete message at a time.
    explicit TimedMidiQueue(Sink sink);

    // Stops the thread; messages still waiting are dropped.
    ~TimedMidiQueue() override;

    // Queues every message of the buffer, or none when they don't all fit (returns false). Works
    // whether or not the thread runs. Times that are not finite count as due at once.
    bool push(const juce::MidiBuffer& buffer, double startMilliseconds, double sampleRate) noexcept;

    // Drops every message waiting. One that the thread is handing to the sink right now still goes out.
    void clear();

    // Stopping waits (at most five seconds) for a message being handed to the sink, and keeps the
    // messages still waiting for the next start.
    void start();
    void stop();
    bool isRunning() const;

private:
    struct Record
    {
        double due = 0.0;
        int size = 0;
    };

    struct Waiting
    {
        double due = 0.0;
        std::uint64_t order = 0; // push order
        int size = 0;
        int offset = 0;          // into arena
    };

    void run() override;
    void wake();
    void sleepUntil(double wakeAt, std::uint64_t seen);

    // Heap order: the front is the earliest due, of those the first pushed.
    static bool dueLater(const Waiting& a, const Waiting& b);

    // The queue's thread (or clear), holding storeLock.
    void takeFromRing();
    int reserveArena(int size);
    void compactArena();
    int popEarliest();
    void finish(std::uint64_t messages, std::uint64_t bytes);

    Sink sink;

    // Pushers to the queue's thread: a ring of records and one of their bytes, both in push order.
    // Only pushers write, under pushLock; `published` tells the queue's thread how far it may read.
    juce::SpinLock pushLock;
    std::vector<Record> records;
    std::vector<juce::uint8> ringBytes;
    std::uint64_t pushedBytes = 0; // guarded by pushLock
    std::atomic<std::uint64_t> published { 0 };

    // Delivered or cleared so far: what was pushed minus these is waiting, which bounds both the
    // rings' unread part and the store below, so neither can overflow.
    std::atomic<std::uint64_t> finishedMessages { 0 }, finishedBytes { 0 };

    // The queue's thread: messages taken out of the rings, as a heap by due time and push order,
    // their bytes in an arena compacted when its end is reached. Guarded by storeLock, which
    // pushers never take.
    std::mutex storeLock;
    std::uint64_t taken = 0, takenBytes = 0;
    std::vector<Waiting> waiting;
    std::vector<juce::uint8> arena;
    int arenaEnd = 0;
    std::vector<int> compactionOrder;
    std::vector<juce::uint8> outgoing; // the message being handed to the sink, the thread's own

    // When the queue's thread means to wake (-infinity while awake or stopped): a pusher whose
    // block falls due earlier wakes it.
    std::atomic<double> sleepingUntil;
    std::mutex wakeLock;
    std::condition_variable wakeCondition;
    bool wakeRequested = false; // guarded by wakeLock

    JUCE_DECLARE_NON_COPYABLE(TimedMidiQueue)
};
