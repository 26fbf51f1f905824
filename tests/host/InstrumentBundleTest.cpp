// Loads the built instrument bundle through JUCE's VST3 hosting and checks what a host sees of
// its programs, parameters and state.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <vector>

namespace
{
using Bytes = std::vector<juce::uint8>;

constexpr int bankStateSize = 5273;
constexpr int editBufferOffset = 5144;
constexpr int indexOffset = 5272;
constexpr int cutoffByte = 17;

std::unique_ptr<juce::AudioPluginInstance> loadInstrument()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, juce::File(VARNEX_INSTRUMENT_BUNDLE).getFullPathName());
    if (found.size() != 1)
        return nullptr;

    juce::String error;
    auto instance = format.createInstanceFromDescription(*found.getFirst(), 48000.0, 512, error);
    if (instance != nullptr)
    {
        instance->enableAllBuses();
        instance->prepareToPlay(48000.0, 512);
    }
    return instance;
}

void runBlock(juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> audio(juce::jmax(2, instance.getTotalNumOutputChannels()), 512);
    audio.clear();
    juce::MidiBuffer midi;
    instance.processBlock(audio, midi);
}

// The plug-in's own state inside the host's record of the VST3 component's state.
Bytes componentState(juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation(block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary(block.getData(), (int) block.getSize());
    if (xml == nullptr || xml->getChildByName("IComponent") == nullptr)
        return {};

    juce::MemoryBlock component;
    component.fromBase64Encoding(xml->getChildByName("IComponent")->getAllSubText());
    const auto* data = static_cast<const juce::uint8*>(component.getData());
    return Bytes(data, data + component.getSize());
}

juce::String slotNameIn(const Bytes& state, int slot)
{
    juce::String name;
    for (int i = 0; i < 16; ++i)
        if (const auto c = state[(size_t) (24 + 128 * slot + 65 + i)])
            name += juce::String::charToString((juce::juce_wchar) c);
    return name.trimEnd();
}

juce::AudioProcessorParameter* parameterNamed(juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName(100) == name)
            return parameter;
    return nullptr;
}

class InstrumentBundle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instance = loadInstrument();
        ASSERT_NE(instance, nullptr);
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace

TEST_F(InstrumentBundle, OffersFortyProgramsNamedAfterTheStoredPrograms)
{
    ASSERT_EQ(instance->getNumPrograms(), 40);
    const auto state = componentState(*instance);
    ASSERT_GE(state.size(), (size_t) bankStateSize);

    for (int i = 0; i < 40; ++i)
    {
        EXPECT_TRUE(instance->getProgramName(i).isNotEmpty()) << i;
        EXPECT_EQ(instance->getProgramName(i), slotNameIn(state, i)) << i;
    }
}

TEST_F(InstrumentBundle, ProgramParameterAndProgramSelectionReachThePlugIn)
{
    auto* program = parameterNamed(*instance, "PROGRAM");
    ASSERT_NE(program, nullptr);
    EXPECT_NE(parameterNamed(*instance, "CHANNELPRESS"), nullptr);

    instance->setCurrentProgram(7);
    runBlock(*instance);
    EXPECT_EQ(instance->getCurrentProgram(), 7);

    const auto state = componentState(*instance);
    ASSERT_GE(state.size(), (size_t) bankStateSize);
    EXPECT_EQ(state[indexOffset], 7);
    EXPECT_EQ(Bytes(state.begin() + editBufferOffset, state.begin() + editBufferOffset + 128),
              Bytes(state.begin() + 24 + 7 * 128, state.begin() + 24 + 8 * 128));
}

TEST_F(InstrumentBundle, AutomatedParameterLandsInTheSavedEditBuffer)
{
    auto* cutoff = parameterNamed(*instance, "FILTER CUTOFF");
    ASSERT_NE(cutoff, nullptr);

    cutoff->setValue(0.0f);
    runBlock(*instance);
    ASSERT_EQ(componentState(*instance)[editBufferOffset + cutoffByte], 0);

    cutoff->setValue(1.0f);
    runBlock(*instance);
    const int maximum = componentState(*instance)[editBufferOffset + cutoffByte];
    ASSERT_GT(maximum, 0);

    cutoff->setValue(0.3f);
    runBlock(*instance);
    const auto state = componentState(*instance);
    EXPECT_EQ(state[editBufferOffset + cutoffByte], (int) std::nearbyint((float) maximum * 0.3f));
}

TEST_F(InstrumentBundle, StateRoundTripRestoresProgramsEditBufferAndIndex)
{
    instance->setCurrentProgram(12);
    runBlock(*instance);
    parameterNamed(*instance, "FILTER CUTOFF")->setValue(0.0f);
    runBlock(*instance);
    const auto saved = componentState(*instance);
    ASSERT_GE(saved.size(), (size_t) bankStateSize);
    ASSERT_EQ(saved[editBufferOffset + cutoffByte], 0);

    juce::MemoryBlock hostRecord;
    instance->getStateInformation(hostRecord);
    instance.reset();

    auto restored = loadInstrument();
    ASSERT_NE(restored, nullptr);
    restored->setStateInformation(hostRecord.getData(), (int) hostRecord.getSize());
    const auto state = componentState(*restored);

    ASSERT_GE(state.size(), (size_t) bankStateSize);
    EXPECT_EQ(Bytes(state.begin(), state.begin() + bankStateSize), Bytes(saved.begin(), saved.begin() + bankStateSize));
    EXPECT_EQ(restored->getCurrentProgram(), 12);
}

TEST_F(InstrumentBundle, GarbageStateChangesNothing)
{
    instance->setCurrentProgram(3);
    runBlock(*instance);
    const auto before = componentState(*instance);

    juce::XmlElement record("VST3PluginState");
    juce::MemoryBlock garbage(bankStateSize, true);
    for (size_t i = 0; i < garbage.getSize(); ++i)
        garbage[i] = (char) (i * 31);
    record.createNewChildElement("IComponent")->addTextElement(garbage.toBase64Encoding());
    juce::MemoryBlock hostRecord;
    juce::AudioProcessor::copyXmlToBinary(record, hostRecord);
    instance->setStateInformation(hostRecord.getData(), (int) hostRecord.getSize());

    EXPECT_EQ(componentState(*instance), before);
}
