#pragma once

#include "device/Cable_Listener.h"
#include "device/SettingsFiles.h"
#include "device/VarnexAudioProcessor.h"
#include "support/FakeKeyDownQuery.h"
#include "support/InMemoryMidiDevice.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using Bytes = std::vector<juce::uint8>;

// A key press with the modifier flags given (juce::ModifierKeys), as the framework delivers it.
inline juce::KeyPress key(int code, int modifiers = 0)
{
    return juce::KeyPress(code, juce::ModifierKeys(modifiers), 0);
}

inline Bytes noteOnBytes(int channel, int note, int velocity)
{
    return { (juce::uint8) (0x90 + channel - 1), (juce::uint8) note, (juce::uint8) velocity };
}

inline Bytes noteOffBytes(int channel, int note)
{
    return { (juce::uint8) (0x80 + channel - 1), (juce::uint8) note, 0 };
}

// The reports a wheel makes to the host, in order.
class RecordingCable : public Cable_Listener
{
public:
    void reportParameterToHost(int internalNumber, int value) override { reports.emplace_back(internalNumber, value); }
    void flushParameterQueue() override {}

    std::vector<std::pair<int, int>> reports;
};

// A processor on an in-memory device whose output "Synth Out" is open, with nothing sent yet, a
// fresh settings record and a keyboard the test holds.
class KeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settingsFolder().deleteRecursively();
        device->setOutputs({ InMemoryMidiDevice::device("Synth Out", "out-1") });
        processor = std::make_unique<VarnexAudioProcessor>(device, 0);
        engine().ports->updateDeviceList(false);
        ASSERT_TRUE(engine().openDevice(false, 0));
        engine().keyPlayer.keyDown = keyboard;
        engine().drainEvents();
        device->clearSent();
    }

    void TearDown() override
    {
        processor.reset();
        settingsFolder().deleteRecursively();
    }

    MidiCntrState& engine() { return processor->engine; }
    std::vector<Bytes> sent() const { return device->sentBytes(); }

    void setBase(int note) { engine().settings.setByte(SettingsBlock::keyBaseNote, note); }
    void setVelocity(int velocity) { engine().settings.setByte(SettingsBlock::keyVelocity, velocity); }
    void setComputerKeys(bool on) { engine().settings.setByte(SettingsBlock::computerKeysOn, on ? 1 : 0); }

    std::shared_ptr<InMemoryMidiDevice> device = std::make_shared<InMemoryMidiDevice>();
    std::shared_ptr<FakeKeyDownQuery> keyboard = std::make_shared<FakeKeyDownQuery>();
    std::unique_ptr<VarnexAudioProcessor> processor;
};
