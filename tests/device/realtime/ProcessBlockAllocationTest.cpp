// The audio thread must never wait for the heap: processBlock, once prepared and warmed up,
// allocates nothing, with clock, thru, program selections and the synthesizer's notes all busy.

#include "CountedScope.h"
#include "device/SettingsFiles.h"
#include "device/VarnexAudioProcessor.h"
#include "support/CountingMidiDevice.h"
#include "support/FakePlayHead.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
constexpr int blockSize = 512;
constexpr double quartersPerBlock = blockSize * 120.0 / 60.0 / 48000.0;

class ProcessBlockAllocation : public ::testing::Test
{
protected:
    void SetUp() override { settingsFolder().deleteRecursively(); }
    void TearDown() override { settingsFolder().deleteRecursively(); }
};

// The host's track for block k: notes, controllers, bend, aftertouch, a system-exclusive
// message, and every few blocks a bank select or a program change.
void fillHostTrack(juce::MidiBuffer& track, int k)
{
    static const juce::uint8 sysex[] = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    track.clear();
    track.addEvent(juce::MidiMessage::noteOn(1, 60 + k % 12, (juce::uint8) 100), 0);
    track.addEvent(juce::MidiMessage::controllerEvent(1, 7, k % 128), 17);
    track.addEvent(juce::MidiMessage::controllerEvent(1, 1, (k * 3) % 128), 40);
    track.addEvent(juce::MidiMessage::pitchWheel(1, (k * 100) % 16384), 90);
    track.addEvent(juce::MidiMessage::aftertouchChange(1, 60, 40), 120);
    track.addEvent(juce::MidiMessage::controllerEvent(1, 99, 3), 150); // an NRPN controller, not forwarded
    if (k % 3 == 0)
        track.addEvent(juce::MidiMessage::programChange(1, k % 40), 200);
    if (k % 7 == 0)
        track.addEvent(juce::MidiMessage::controllerEvent(1, 32, k % 10), 210);
    if (k % 5 == 0)
        track.addEvent(sysex, (int) sizeof(sysex), 300);
    track.addEvent(juce::MidiMessage::noteOff(1, 60 + k % 12), 500);
}
} // namespace

TEST_F(ProcessBlockAllocation, NoneWithClockThruSelectionsAndSynthesizerNotes)
{
    auto device = std::make_shared<CountingMidiDevice>();
    VarnexAudioProcessor processor(device, 0);
    auto& engine = processor.engine;
    engine.ports->updateDeviceList(false);
    ASSERT_TRUE(engine.openDevice(false, 0));
    engine.clockOn = true;
    engine.rateDelays[1] = 20;

    FakePlayHead playHead;
    playHead.loop(0.0, 16.0);
    processor.setPlayHead(&playHead);
    processor.setRateAndBufferSizeDetails(48000.0, blockSize);
    processor.prepareToPlay(48000.0, blockSize);

    juce::AudioBuffer<float> audio(2, blockSize);
    audio.clear();
    juce::MidiBuffer track;
    track.ensureSize(4096);

    double position = 0.0;
    long counted = 0;
    const int warmUpBlocks = 8;
    const int blocks = 400;
    for (int k = 0; k < warmUpBlocks + blocks; ++k)
    {
        // Transport: playing through a loop, stopped and relocated now and then.
        if (k % 97 == 50)
            playHead.stopAt(position);
        else if (k % 61 == 30)
            position = 3.3;
        else
            playHead.playAt(position);
        position += quartersPerBlock;
        if (position >= 16.0)
            position -= 16.0;

        fillHostTrack(track, k);
        {
            const juce::ScopedLock sl(engine.lock);
            const juce::uint8 note[] = { 0x90, (juce::uint8) (48 + k % 24), 90 };
            const auto now = juce::Time::getMillisecondCounter();
            engine.hostMidiQueue.append(note, 3, now);
            engine.hostMidiQueue.append(note, 3, now + 2);
        }

        const long before = allocationCount;
        {
            CountedScope counting;
            processor.processBlock(audio, track);
        }
        if (k >= warmUpBlocks)
            counted += allocationCount - before;

        engine.drainEvents();
    }

    EXPECT_EQ(counted, 0);

    // The blocks were busy: clock, transport, thru and selections all went out.
    EXPECT_GT(device->withStatus(0xF8), 100);
    EXPECT_GT(device->withStatus(0xFB), 0);
    EXPECT_GT(device->withStatus(0xFC), 0);
    EXPECT_GT(device->withStatus(0xF2), 0);
    EXPECT_GE(device->ofKind(0x90), blocks);
    EXPECT_GE(device->ofKind(0x80), blocks);
    EXPECT_GE(device->ofKind(0xE0), blocks);
    EXPECT_GT(device->ofKind(0xC0), 50);
    EXPECT_GT(device->withStatus(0xF0), 50);
}

// Hosts automate on their audio thread: a program byte (NRPN), a controller, pitch bend, channel
// pressure and polyphonic aftertouch all go out without touching the heap once warmed up.
TEST_F(ProcessBlockAllocation, NoneWhenTheHostAutomatesEveryKindOfParameter)
{
    auto device = std::make_shared<CountingMidiDevice>();
    VarnexAudioProcessor processor(device, 0);
    auto& engine = processor.engine;
    engine.ports->updateDeviceList(false);
    ASSERT_TRUE(engine.openDevice(false, 0));
    processor.prepareToPlay(48000.0, blockSize);

    const int parameters[] = {
        processor.engine.tables.hostIndexOfByte[17], // filter cutoff, a program byte
        59 + 74,                                     // controller 74
        59 + 128 + 60,                               // aftertouch on key 60
        315,                                         // pitch bend
        316,                                         // channel pressure
    };

    long counted = 0;
    const int warmUpRounds = 4;
    for (int round = 0; round < warmUpRounds + 200; ++round)
    {
        const long before = allocationCount;
        {
            CountedScope counting;
            for (int index : parameters)
                processor.setParameter(index, (float) ((round * 7) % 100) / 100.0f);
        }
        if (round >= warmUpRounds)
            counted += allocationCount - before;
        engine.drainEvents();
    }

    EXPECT_EQ(counted, 0);
    EXPECT_GT(device->ofKind(0xB0), 200);
    EXPECT_GT(device->ofKind(0xE0), 100);
    EXPECT_GT(device->ofKind(0xD0), 100);
    EXPECT_GT(device->ofKind(0xA0), 100);
}

namespace
{
// Hands the object's address to code the optimiser cannot see into, so an allocation whose result
// is otherwise unused (a buffer built and dropped) is still made in a Release build.
template <typename T>
void keepObservable(T& object)
{
    asm volatile("" : : "r"(&object) : "memory");
}
} // namespace

TEST_F(ProcessBlockAllocation, TheCounterSeesAllocationsOnTheCountingThread)
{
    const long before = allocationCount;
    {
        CountedScope counting;
        juce::MidiBuffer buffer;
        buffer.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8) 1), 0);
        keepObservable(buffer);
        std::unique_ptr<int> value(new int(3));
        keepObservable(*value);
    }
    EXPECT_GE(allocationCount - before, 2);

    // Another thread's allocations are not counted.
    const long beforeOtherThread = allocationCount;
    std::thread other([] { std::unique_ptr<int> value(new int(4)); keepObservable(*value); });
    other.join();
    EXPECT_EQ(allocationCount - beforeOtherThread, 0);
}
