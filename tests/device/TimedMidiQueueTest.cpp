#include "DeviceTestSupport.h"
#include "device/TimedMidiQueue.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace
{
double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}

// How late a delivery may be: a loaded machine (parallel builds and tests) can keep the queue's
// thread from running for tens of milliseconds, while a mistaken time is off by far more.
constexpr double allowedLateness = 200.0;

void sleepFor(double milliseconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(milliseconds));
}

// A distinct three-byte message per number.
Bytes note(int number)
{
    return { (juce::uint8) 0x90, (juce::uint8) (number & 0x7F), (juce::uint8) ((number >> 7) & 0x7F) };
}

struct Event
{
    Bytes bytes;
    int samplePosition = 0;
};

juce::MidiBuffer block(const std::vector<Event>& events)
{
    juce::MidiBuffer buffer;
    for (const auto& event : events)
        buffer.addEvent(event.bytes.data(), (int) event.bytes.size(), event.samplePosition);
    return buffer;
}

// What the sink was handed, with the moment of each call.
class Recorder
{
public:
    struct Delivery
    {
        Bytes bytes;
        double at = 0.0;
    };

    TimedMidiQueue::Sink sink()
    {
        return [this](const juce::uint8* data, int size)
        {
            const std::lock_guard<std::mutex> sl(lock);
            delivered.push_back({ Bytes(data, data + size), now() });
            changed.notify_all();
        };
    }

    // Waits until at least `count` messages have arrived; false on time-out.
    bool waitFor(size_t count, double timeoutMilliseconds = 3000.0)
    {
        std::unique_lock<std::mutex> sl(lock);
        return changed.wait_for(sl, std::chrono::duration<double, std::milli>(timeoutMilliseconds),
                                [&] { return delivered.size() >= count; });
    }

    std::vector<Delivery> deliveries() const
    {
        const std::lock_guard<std::mutex> sl(lock);
        return delivered;
    }

    std::vector<Bytes> messages() const
    {
        std::vector<Bytes> result;
        for (const auto& delivery : deliveries())
            result.push_back(delivery.bytes);
        return result;
    }

private:
    mutable std::mutex lock;
    std::condition_variable changed;
    std::vector<Delivery> delivered;
};

class TimedQueue : public ::testing::Test
{
protected:
    // At rate 1000 a sample position is a millisecond offset.
    bool pushAt(double start, const std::vector<Event>& events) { return queue.push(block(events), start, 1000.0); }

    Recorder recorder;
    TimedMidiQueue queue { recorder.sink() };
};
} // namespace

// Messages go out by due time across and within blocks; those due at the same moment keep the
// order in which they were pushed.
TEST_F(TimedQueue, DeliversByDueTimeThenByPushOrder)
{
    const double base = now() + 15.0;
    ASSERT_TRUE(pushAt(base, { { note(1), 6 }, { note(2), 0 }, { note(3), 6 } }));
    ASSERT_TRUE(pushAt(base, { { note(4), 0 }, { note(5), 6 } }));
    ASSERT_TRUE(pushAt(base - 4.0, { { note(6), 0 }, { note(7), 4 } })); // note 7 is due with 2 and 4
    queue.start();

    ASSERT_TRUE(recorder.waitFor(7));
    EXPECT_THAT(recorder.messages(), ElementsAreArray({ note(6), note(2), note(4), note(7), note(1), note(3), note(5) }));
}

// The thread sleeps until the first message falls due; one pushed later but due sooner wakes it
// and goes first, on time.
TEST_F(TimedQueue, AMessageDueSoonerOvertakesOneAlreadyWaiting)
{
    queue.start();
    const double late = now() + 300.0;
    ASSERT_TRUE(pushAt(late, { { note(1), 0 } }));
    sleepFor(5.0);
    const double soon = now() + 10.0;
    ASSERT_TRUE(pushAt(soon, { { note(2), 0 } }));

    ASSERT_TRUE(recorder.waitFor(2));
    const auto delivered = recorder.deliveries();
    EXPECT_EQ(delivered[0].bytes, note(2));
    EXPECT_GE(delivered[0].at, soon);
    EXPECT_LT(delivered[0].at, soon + allowedLateness); // not held back until the first one is due
    EXPECT_EQ(delivered[1].bytes, note(1));
    EXPECT_GE(delivered[1].at, late);
}

// Each message falls due at start + samplePosition * 1000 / sampleRate, never earlier and only a
// little later.
TEST_F(TimedQueue, TimesMessagesBySamplePositionAtTheBlockRate)
{
    queue.start();
    for (const double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE(rate);
        const std::vector<int> positions { 0, 441, 2400, 14400 };
        std::vector<Event> events;
        for (size_t i = 0; i < positions.size(); ++i)
            events.push_back({ note((int) i), positions[i] });

        const auto before = recorder.deliveries().size();
        const double start = now() + 5.0;
        ASSERT_TRUE(queue.push(block(events), start, rate));
        ASSERT_TRUE(recorder.waitFor(before + positions.size()));

        const auto delivered = recorder.deliveries();
        for (size_t i = 0; i < positions.size(); ++i)
        {
            const double due = start + positions[i] * 1000.0 / rate;
            const auto& got = delivered[before + i];
            EXPECT_EQ(got.bytes, note((int) i));
            EXPECT_GE(got.at, due) << "position " << positions[i];
            EXPECT_LT(got.at, due + allowedLateness) << "position " << positions[i];
        }
    }
}

// Anything already due goes out at once, in push order; so does a block whose time is nonsense,
// which must not upset the order of what is waiting.
TEST_F(TimedQueue, MessagesDueInThePastOrWithoutAUsableTimeGoAtOnce)
{
    struct Case
    {
        const char* name;
        double startFromNow;
        double rate;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        { "an hour ago", -3600000.0, 48000.0 },
        { "start not a number", nan, 48000.0 },
        { "start infinite", infinity, 48000.0 },
        { "rate zero", 0.0, 0.0 },
        { "rate not a number", 0.0, nan },
    };

    queue.start();
    const double afterwards = now() + 1000.0; // after every case below
    ASSERT_TRUE(pushAt(afterwards, { { note(100), 0 } }));

    int number = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto before = recorder.deliveries().size();
        const double pushedAt = now();
        // A second later at a usable rate, so only an ignored or past time sends it now.
        ASSERT_TRUE(queue.push(block({ { note(number), 0 }, { note(number + 1), 48000 } }), pushedAt + c.startFromNow, c.rate));
        ASSERT_TRUE(recorder.waitFor(before + 2, 500.0));

        const auto delivered = recorder.deliveries();
        EXPECT_EQ(delivered[before].bytes, note(number));
        EXPECT_EQ(delivered[before + 1].bytes, note(number + 1));
        EXPECT_LT(delivered[before + 1].at - pushedAt, allowedLateness);
        number += 2;
    }

    ASSERT_TRUE(recorder.waitFor((size_t) number + 1));
    const auto last = recorder.deliveries().back();
    EXPECT_EQ(last.bytes, note(100));
    EXPECT_GE(last.at, afterwards);
}

// clear() drops what the thread already holds and what it has not yet taken in, running or not;
// what is pushed afterwards still goes out.
TEST_F(TimedQueue, ClearDropsEverythingWaiting)
{
    for (const bool running : { true, false })
    {
        SCOPED_TRACE(running ? "running" : "stopped");
        if (running)
            queue.start();
        else
            queue.stop();

        const auto before = recorder.deliveries().size();
        ASSERT_TRUE(pushAt(now() + 30.0, { { note(1), 0 } }));
        sleepFor(5.0); // a running thread has taken note 1 in by now
        ASSERT_TRUE(pushAt(now() + 30.0, { { note(2), 0 }, { note(3), 1 } }));
        queue.clear();
        const double due = now() + 10.0;
        ASSERT_TRUE(pushAt(due, { { note(4), 0 } }));

        queue.start();
        ASSERT_TRUE(recorder.waitFor(before + 1));
        sleepFor(60.0);
        const auto messages = recorder.messages();
        EXPECT_THAT(std::vector<Bytes>(messages.begin() + (long) before, messages.end()), ElementsAreArray({ note(4) }));
    }
}

// A full queue refuses a block whole, delivers what it accepted, and takes blocks again once
// delivering has made room.
TEST_F(TimedQueue, RefusesMessagesBeyondItsCapacityWithoutLosingThoseAccepted)
{
    const double due = now();
    for (int i = 0; i < TimedMidiQueue::recordCapacity - 1; ++i)
        ASSERT_TRUE(pushAt(due, { { note(i), 0 } })) << i;

    EXPECT_FALSE(pushAt(due, { { note(9000), 0 }, { note(9001), 0 } }));
    EXPECT_TRUE(pushAt(due, { { note(TimedMidiQueue::recordCapacity - 1), 0 } }));
    EXPECT_FALSE(pushAt(due, { { note(9002), 0 } }));

    queue.start();
    ASSERT_TRUE(recorder.waitFor((size_t) TimedMidiQueue::recordCapacity));
    sleepFor(10.0);
    const auto messages = recorder.messages();
    ASSERT_EQ(messages.size(), (size_t) TimedMidiQueue::recordCapacity);
    for (int i = 0; i < TimedMidiQueue::recordCapacity; ++i)
        ASSERT_EQ(messages[(size_t) i], note(i)) << i;

    EXPECT_TRUE(pushAt(now(), { { note(9003), 0 } }));
    ASSERT_TRUE(recorder.waitFor((size_t) TimedMidiQueue::recordCapacity + 1));
}

// The room for message bytes is just as finite: ten system-exclusive messages of 6000 bytes fit,
// an eleventh does not, the exact remainder does, and clearing frees it all.
TEST_F(TimedQueue, RefusesBytesBeyondItsCapacity)
{
    const double due = now();
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(pushAt(due, { { sysExOfSize(6000, i), 0 } })) << i;

    EXPECT_FALSE(pushAt(due, { { sysExOfSize(6000, 10), 0 } }));
    EXPECT_TRUE(pushAt(due, { { sysExOfSize(TimedMidiQueue::byteCapacity - 60000, 11), 0 } }));
    EXPECT_FALSE(pushAt(due, { { Bytes { 0xF8 }, 0 } }));

    queue.clear();
    EXPECT_TRUE(pushAt(due, { { sysExOfSize(6000, 12), 0 }, { Bytes { 0xF8 }, 0 } }));
    queue.start();
    ASSERT_TRUE(recorder.waitFor(2));
    EXPECT_THAT(recorder.messages(), ElementsAreArray({ sysExOfSize(6000, 12), Bytes { 0xF8 } }));
}

// A 6000-byte system-exclusive message reaches the sink whole and unchanged in one call, also
// when its bytes wrap around the end of the queue's storage and when a long message waiting
// for later has to be moved to make room for the ones passing it.
TEST_F(TimedQueue, LongSystemExclusiveMessagesPassWhole)
{
    queue.start();
    const auto waitingLong = sysExOfSize(6000, 99);
    const double start = now();
    const double later = start + 300.0;
    ASSERT_TRUE(pushAt(start, { { note(1000), 0 }, { waitingLong, 300 } }));
    ASSERT_TRUE(recorder.waitFor(1));

    std::vector<Bytes> expected { note(1000) };
    for (int round = 0; round < 13; ++round)
    {
        const auto message = sysExOfSize(6000, round);
        ASSERT_TRUE(pushAt(now(), { { note(round), 0 }, { message, 0 } })) << round;
        ASSERT_TRUE(recorder.waitFor(expected.size() + 2)) << round;
        expected.push_back(note(round));
        expected.push_back(message);
    }
    expected.push_back(waitingLong);

    ASSERT_TRUE(recorder.waitFor(expected.size()));
    EXPECT_EQ(recorder.messages(), expected);
    EXPECT_GE(recorder.deliveries().back().at, later);
}

// Stopping keeps what waits for the next start; the thread hands nothing over while stopped.
// Destroying the queue ends its thread at once and drops what still waits.
TEST_F(TimedQueue, StoppingKeepsWaitingMessagesForTheNextStart)
{
    queue.start();
    ASSERT_TRUE(pushAt(now() + 20.0, { { note(1), 0 } }));
    queue.stop();
    EXPECT_FALSE(queue.isRunning());
    ASSERT_TRUE(pushAt(now() + 25.0, { { note(2), 0 } }));
    sleepFor(50.0);
    EXPECT_THAT(recorder.messages(), IsEmpty());

    queue.start();
    ASSERT_TRUE(recorder.waitFor(2));
    EXPECT_THAT(recorder.messages(), ElementsAreArray({ note(1), note(2) }));

    Recorder other;
    const double before = now();
    {
        TimedMidiQueue doomed(other.sink());
        doomed.start();
        ASSERT_TRUE(doomed.push(block({ { note(3), 0 } }), now() + 30.0, 1000.0));
    }
    EXPECT_LT(now() - before, 500.0);
    sleepFor(50.0);
    EXPECT_THAT(other.messages(), IsEmpty());
}

// Several threads push at once while another stops and starts the queue: every message arrives
// exactly once, each thread's in the order it pushed them (each block is due when pushed).
TEST_F(TimedQueue, ManyProducersAtOnce)
{
    constexpr int producers = 4;
    constexpr int blocksEach = 400;
    constexpr int perBlock = 3;

    queue.start();
    std::atomic<int> running { producers };
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
    {
        threads.emplace_back(
            [&, p]
            {
                juce::MidiBuffer buffer;
                for (int b = 0; b < blocksEach; ++b)
                {
                    buffer.clear();
                    for (int m = 0; m < perBlock; ++m)
                    {
                        const int counter = b * perBlock + m;
                        const juce::uint8 bytes[] = { (juce::uint8) (0x90 + p), (juce::uint8) (counter & 0x7F), (juce::uint8) (counter >> 7) };
                        buffer.addEvent(bytes, 3, 0);
                    }
                    while (! queue.push(buffer, now(), 48000.0))
                        std::this_thread::yield();
                }
                --running;
            });
    }
    threads.emplace_back(
        [&]
        {
            while (running > 0)
            {
                queue.stop();
                sleepFor(1.0);
                queue.start();
                sleepFor(3.0);
            }
        });
    for (auto& thread : threads)
        thread.join();

    const size_t total = (size_t) (producers * blocksEach * perBlock);
    ASSERT_TRUE(recorder.waitFor(total, 10000.0));
    sleepFor(10.0);
    const auto messages = recorder.messages();
    ASSERT_EQ(messages.size(), total);

    std::vector<int> next(producers, 0);
    for (const auto& message : messages)
    {
        ASSERT_EQ(message.size(), 3u);
        const int p = message[0] - 0x90;
        ASSERT_TRUE(p >= 0 && p < producers);
        ASSERT_EQ(message[1] + (message[2] << 7), next[(size_t) p]) << "producer " << p;
        ++next[(size_t) p];
    }
}
