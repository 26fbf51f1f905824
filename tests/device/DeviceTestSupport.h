#pragma once

#include "device/MidiCntrState.h"
#include "device/SettingsFiles.h"
#include "support/InMemoryMidiDevice.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using Bytes = std::vector<juce::uint8>;

inline Bytes bytes(std::initializer_list<int> values)
{
    Bytes result;
    for (int v : values)
        result.push_back((juce::uint8) v);
    return result;
}

inline Bytes fileBytes(const juce::File& file)
{
    const auto block = readFileIfExists(file);
    const auto* data = static_cast<const juce::uint8*>(block.getData());
    return Bytes(data, data + block.getSize());
}

inline void writeFileBytes(const juce::File& file, const Bytes& content)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData(content.data(), content.size());
}

// The engine's waiting event codes, oldest first; the queue is left empty.
inline std::vector<juce::int32> drainedEvents(MidiCntrState& engine)
{
    const auto codes = engine.drainEvents();
    return std::vector<juce::int32>(codes.begin(), codes.end());
}

// Every test starts without a settings folder (the test main points XDG_CONFIG_HOME at a private
// folder for the process) and with an in-memory device that lists nothing.
class SettingsFolderTest : public ::testing::Test
{
protected:
    void SetUp() override { settingsFolder().deleteRecursively(); }
    void TearDown() override { settingsFolder().deleteRecursively(); }

    std::unique_ptr<MidiCntrState> makeEngine(int hostCode = 0)
    {
        return std::make_unique<MidiCntrState>(device, hostCode);
    }

    std::shared_ptr<InMemoryMidiDevice> device = std::make_shared<InMemoryMidiDevice>();
};

// An engine whose output "Synth Out" and input "Synth In" are open, with nothing recorded yet.
class ConnectedEngineTest : public SettingsFolderTest
{
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        device->setInputs({ InMemoryMidiDevice::device("Synth In", "in-1") });
        device->setOutputs({ InMemoryMidiDevice::device("Synth Out", "out-1") });
        engine = makeEngine();
        engine->ports->updateDeviceList(false);
        ASSERT_TRUE(engine->openDevice(false, 0));
        engine->ports->updateDeviceList(true);
        ASSERT_TRUE(engine->openDevice(true, 0));
        device->clearSent();
    }

    void TearDown() override
    {
        engine.reset();
        SettingsFolderTest::TearDown();
    }

    std::vector<Bytes> sent() const { return device->sentBytes(); }

    std::unique_ptr<MidiCntrState> engine;
};
