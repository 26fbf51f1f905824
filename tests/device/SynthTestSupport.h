/*
 * Gives tests a connected engine with a SynthSimulator on its device and helpers for checking what
 * passed between them. Reading helpers copy program data under engine.lock. EngineSnapshot records
 * everything a message from the synthesizer could change, so two snapshots show whether one
 * changed anything. The filters pick system-exclusive and program-dump messages out of the bytes
 * the device sent. The event-code builders produce the sequences a transfer is expected to raise.
 */
#pragma once

#include "DeviceTestSupport.h"
#include "support/SynthSimulator.h"

#include <gmock/gmock.h>

// An engine whose ports are open, with a simulated synthesizer on the other end.
class SimulatedSynthTest : public ConnectedEngineTest
{
protected:
    void SetUp() override
    {
        ConnectedEngineTest::SetUp();
        // The simulator needs the device the base SetUp opened, and it is reset before the base
        // TearDown closes it.
        synth = std::make_unique<SynthSimulator>(*device);
    }

    void TearDown() override
    {
        synth.reset();
        ConnectedEngineTest::TearDown();
    }

    std::unique_ptr<SynthSimulator> synth;
};

inline ByteArray slotProgram(MidiCntrState& engine, int group, int slot)
{
    const juce::ScopedLock sl(engine.lock);
    return slotOf(*engine.groups[group], slot);
}

inline ByteArray currentProgram(MidiCntrState& engine)
{
    const juce::ScopedLock sl(engine.lock);
    return engine.programGroup->currentProgram;
}

// Everything a message from the synthesizer could change, to show that one changed nothing.
struct EngineSnapshot
{
    // Program data is copied under engine.lock; the atomics and counters are read after the lock
    // is released.
    explicit EngineSnapshot(MidiCntrState& engine)
    {
        {
            const juce::ScopedLock sl(engine.lock);
            for (auto* g : engine.groups)
                groups.push_back(g->data);
            current = engine.programGroup->currentProgram;
        }
        for (const auto& value : engine.globalParameters)
            globals.push_back(value.load());
        group = engine.currentGroup;
        slot = engine.currentSlot;
        channel = engine.midiChannel;
        // The stored channel is kept apart from the live one, so a change to either one is caught.
        storedChannel = engine.settings.getByte(SettingsBlock::midiChannel);
    }

    bool operator==(const EngineSnapshot& other) const
    {
        return groups == other.groups && current == other.current && globals == other.globals && group == other.group
            && slot == other.slot && channel == other.channel && storedChannel == other.storedChannel;
    }

    std::vector<ByteArray> groups;
    ByteArray current;
    std::vector<juce::uint8> globals;
    int group = 0, slot = 0, channel = 0, storedChannel = 0;
};

// The system-exclusive messages that went out, oldest first.
inline std::vector<Bytes> sysExSent(const InMemoryMidiDevice& device)
{
    std::vector<Bytes> result;
    for (const auto& message : device.sentBytes())
        if (! message.empty() && message.front() == 0xF0)
            result.push_back(message);
    return result;
}

// The (group, slot) of every program dump that went out, oldest first.
inline std::vector<std::pair<int, int>> programDumpsSent(const InMemoryMidiDevice& device)
{
    std::vector<std::pair<int, int>> result;
    // A 159-byte message with 0x02 at index 3 counts as a program dump; bytes 4 and 5 give its
    // group and slot.
    for (const auto& message : sysExSent(device))
        if (message.size() == 159 && message[3] == 0x02)
            result.emplace_back(message[4], message[5]);
    return result;
}

// One code per slot, 40 per group, so groups 0 to 1 give 80 codes.
inline std::vector<juce::int32> progressEvents(int firstGroup, int lastGroup)
{
    std::vector<juce::int32> codes;
    for (int g = firstGroup; g <= lastGroup; ++g)
        for (int s = 0; s < 40; ++s)
            codes.push_back(EventCode::progress(g, s));
    return codes;
}

inline std::vector<juce::int32> withTransferEnd(std::vector<juce::int32> codes)
{
    codes.push_back(EventCode::groupContentsChanged);
    codes.push_back(EventCode::transferEnded);
    return codes;
}
