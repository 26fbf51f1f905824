// Pushing timed MIDI is what the audio thread does for every block: once the queue is built, a
// push allocates nothing, whether the queue takes the block, delivers it meanwhile or is full.

#include "CountedScope.h"
#include "device/TimedMidiQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
// A block as dense as a busy track: notes, controllers, bend, clock, and now and then a
// system-exclusive message.
juce::MidiBuffer denseBlock(int k)
{
    juce::MidiBuffer buffer;
    buffer.ensureSize(2048);
    for (int i = 0; i < 8; ++i)
    {
        buffer.addEvent(juce::MidiMessage::noteOn(1, (k + i) % 128, (juce::uint8) 100), i * 60);
        buffer.addEvent(juce::MidiMessage::controllerEvent(1, 74, (k * i) % 128), i * 60 + 10);
        buffer.addEvent(juce::MidiMessage::noteOff(1, (k + i) % 128), i * 60 + 30);
    }
    buffer.addEvent(juce::MidiMessage::pitchWheel(1, (k * 100) % 16384), 200);
    buffer.addEvent(juce::MidiMessage::midiClock(), 0);
    buffer.addEvent(juce::MidiMessage::midiClock(), 256);
    if (k % 4 == 0)
    {
        std::vector<juce::uint8> sysex(300, (juce::uint8) (k % 0x7F));
        sysex.front() = 0xF0;
        sysex.back() = 0xF7;
        buffer.addEvent(sysex.data(), (int) sysex.size(), 300);
    }
    return buffer;
}
} // namespace

TEST(TimedMidiQueueAllocation, NoneOnThePushingThreadForADenseStreamNorWhenFull)
{
    std::atomic<int> delivered { 0 };
    TimedMidiQueue queue([&delivered](const juce::uint8*, int) { ++delivered; });
    queue.start();

    std::vector<juce::MidiBuffer> blocks;
    for (int k = 0; k < 16; ++k)
        blocks.push_back(denseBlock(k));

    // A block of 512 samples at 48 kHz every few milliseconds, each starting a little ahead:
    // the queue delivers while the stream goes on.
    const long before = allocationCount;
    int accepted = 0;
    {
        CountedScope counting;
        for (int k = 0; k < 600; ++k)
        {
            const auto& block = blocks[(size_t) (k % 16)];
            if (queue.push(block, juce::Time::getMillisecondCounterHiRes() + (k % 4), 48000.0))
                accepted += block.getNumEvents();
            if (k % 8 == 7)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    const long whileStreaming = allocationCount - before;

    // Everything accepted went out.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 3000.0;
    while (delivered < accepted && juce::Time::getMillisecondCounterHiRes() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(delivered, accepted);

    // With the thread stopped the queue fills up and refuses.
    queue.stop();
    int refused = 0;
    const long beforeFull = allocationCount;
    {
        CountedScope counting;
        for (int k = 0; k < 1000; ++k)
            if (! queue.push(blocks[(size_t) (k % 16)], juce::Time::getMillisecondCounterHiRes(), 48000.0))
                ++refused;
    }
    const long whileFull = allocationCount - beforeFull;

    EXPECT_EQ(whileStreaming, 0);
    EXPECT_EQ(whileFull, 0);
    EXPECT_GT(accepted, 4000);
    EXPECT_GT(refused, 500);
}
