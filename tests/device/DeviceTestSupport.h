#pragma once

#include "device/MidiCntrState.h"
#include "device/SettingsFiles.h"
#include "support/InMemoryMidiDevice.h"

#include <gtest/gtest.h>

#include <cstring>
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

// The characters of the text, one byte each, without a terminator.
inline Bytes ascii(const char* text)
{
    return Bytes(text, text + std::strlen(text));
}

inline Bytes bytesOf(const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const juce::uint8*>(block.getData());
    return Bytes(data, data + block.getSize());
}

inline Bytes joined(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The four controllers of a full NRPN message: 99 and 98 the number, 6 and 38 the value.
inline std::vector<Bytes> nrpn(int channel, int number, int value)
{
    const int status = 0xB0 + channel - 1;
    return { bytes({ status, 99, number >> 7 }), bytes({ status, 98, number & 0x7F }),
             bytes({ status, 6, value >> 7 }), bytes({ status, 38, value & 0x7F }) };
}

// F0, size - 2 data bytes of a pattern that the seed varies, F7.
inline Bytes sysExOfSize(int size, int seed = 0)
{
    Bytes message((size_t) size);
    for (int i = 1; i < size - 1; ++i)
        message[(size_t) i] = (juce::uint8) ((i * 7 + seed) % 0x7F);
    message.front() = 0xF0;
    message.back() = 0xF7;
    return message;
}

inline Bytes fileBytes(const juce::File& file)
{
    return bytesOf(readFileIfExists(file));
}

// The names of what a folder holds (hidden files too), sorted.
inline juce::StringArray filesIn(const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles(juce::File::findFilesAndDirectories, false))
        names.add(f.getFileName());
    names.sort(false);
    return names;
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

// The 128 bytes of a slot of a group that holds it.
inline ByteArray slotOf(const Bank_Program& group, int slot)
{
    return ByteArray(group.data.begin() + slot * programSize, group.data.begin() + (slot + 1) * programSize);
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
        return std::make_unique<MidiCntrState>(device, hostCode, edition);
    }

    // The device lists the synthesizer's ports, "Synth In" and "Synth Out".
    void listSynthPorts()
    {
        device->setInputs({ InMemoryMidiDevice::device("Synth In", "in-1") });
        device->setOutputs({ InMemoryMidiDevice::device("Synth Out", "out-1") });
    }

    // Opens "Synth Out" on the engine and forgets what was sent so far.
    void openSynthOutput(MidiCntrState& engine)
    {
        engine.ports->updateDeviceList(false);
        ASSERT_TRUE(engine.openDevice(false, 0));
        device->clearSent();
    }

    std::shared_ptr<InMemoryMidiDevice> device = std::make_shared<InMemoryMidiDevice>();
    // The edition of the engines and processors the fixtures build; a test of both sets it first.
    Edition edition = Edition::instrument;
};

// An engine whose output "Synth Out" and input "Synth In" are open, with nothing recorded yet.
class ConnectedEngineTest : public SettingsFolderTest
{
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        listSynthPorts();
        engine = makeEngine();
        engine->ports->updateDeviceList(true);
        ASSERT_TRUE(engine->openDevice(true, 0));
        openSynthOutput(*engine);
    }

    void TearDown() override
    {
        engine.reset();
        SettingsFolderTest::TearDown();
    }

    std::vector<Bytes> sent() const { return device->sentBytes(); }

    std::unique_ptr<MidiCntrState> engine;
};
