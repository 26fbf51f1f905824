// Loads the built instrument bundle through JUCE's VST3 hosting and checks what a host sees of
// its programs, parameters and state.

#include "HostedBundle.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <vector>

namespace
{
using HostedBundle::Bytes;

using HostedBundle::bankStateSize;
using HostedBundle::cutoffByte;
using HostedBundle::editBufferOffset;
using HostedBundle::indexOffset;

std::unique_ptr<juce::AudioPluginInstance> loadInstrument()
{
    return HostedBundle::load(VARNEX_INSTRUMENT_BUNDLE);
}

using HostedBundle::componentState;
using HostedBundle::runBlock;

// A program's name is 16 bytes at byte 65 of its 128-byte slot, after the 24-byte header. Slot 2,
// for example, reads bytes 345 to 360. Zero bytes are skipped rather than ending the name, and
// trailing spaces are trimmed. The index is not checked, so the state must hold the whole bank.
juce::String slotNameIn(const Bytes& state, int slot)
{
    juce::String name;
    for (int i = 0; i < 16; ++i)
        if (const auto c = state[(size_t) (24 + 128 * slot + 65 + i)])
            name += juce::String::charToString((juce::juce_wchar) c);
    return name.trimEnd();
}

// Returns the first parameter with that name, or nullptr. Some tests dereference the result
// without a check, so there the name must exist.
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
        // The names a host sees must be the names stored in the state's program slots.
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
    // Selecting program 7 copies its slot, bytes 920 to 1047, into the 128-byte edit buffer.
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
    // The byte for the top of the lane is taken from the plug-in, not assumed.
    const int maximum = componentState(*instance)[editBufferOffset + cutoffByte];
    ASSERT_GT(maximum, 0);

    cutoff->setValue(0.3f);
    runBlock(*instance);
    const auto state = componentState(*instance);
    // The byte scales linearly and is rounded: a maximum of 120 would give 36 at 0.3.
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
    // The record is taken and the instance destroyed before a fresh load, so the state can only
    // come back from the record.
    instance.reset();

    auto restored = loadInstrument();
    ASSERT_NE(restored, nullptr);
    restored->setStateInformation(hostRecord.getData(), (int) hostRecord.getSize());
    const auto state = componentState(*restored);

    ASSERT_GE(state.size(), (size_t) bankStateSize);
    // Only the bank part is compared; any bytes after bankStateSize are left out.
    EXPECT_EQ(Bytes(state.begin(), state.begin() + bankStateSize), Bytes(saved.begin(), saved.begin() + bankStateSize));
    EXPECT_EQ(restored->getCurrentProgram(), 12);
}

TEST_F(InstrumentBundle, GarbageStateChangesNothing)
{
    instance->setCurrentProgram(3);
    runBlock(*instance);
    const auto before = componentState(*instance);

    juce::XmlElement record("VST3PluginState");
    // Bytes of the bank's full length, with byte i set to i times 31 cut to a char. The size is
    // right but the contents are meaningless, and the plug-in must keep its program-3 state.
    juce::MemoryBlock garbage(bankStateSize, true);
    for (size_t i = 0; i < garbage.getSize(); ++i)
        garbage[i] = (char) (i * 31);
    record.createNewChildElement("IComponent")->addTextElement(garbage.toBase64Encoding());
    juce::MemoryBlock hostRecord;
    juce::AudioProcessor::copyXmlToBinary(record, hostRecord);
    instance->setStateInformation(hostRecord.getData(), (int) hostRecord.getSize());

    EXPECT_EQ(componentState(*instance), before);
}

//==============================================================================
// What a host's automation lanes and generic editors show: texts for any value, typed values,
// stepped lanes and defaults, under the parameter ids 0..316.
TEST_F(InstrumentBundle, ParametersShowTextsTakeTypedValuesAndAreStepped)
{
    const auto& parameters = instance->getParameters();
    // The first 317 hosted parameters must carry the IDs "0" to "316", in order.
    ASSERT_GE(parameters.size(), 317);
    for (int index = 0; index < 317; ++index)
        ASSERT_EQ(instance->getHostedParameter(index)->getParameterID(), juce::String(index)) << index;

    // steps is the number of values on the lane; the three texts are for the values 0, 0.5 and 1.
    struct Case
    {
        const char* name;
        int steps;
        const char* textAt0;
        const char* textAtHalf;
        const char* textAt1;
    };
    const Case cases[] = {
        { "FILTER CUTOFF", 121, "0", "60", "120" },
        { "FILTER FLT KEYBOARD", 3, "OFF", "HALF", "FULL" },
        { "VOICE COUNT", 7, "1 Voice", "4 Voices", "Chord" },
        { "OSC A FREQ", 121, "C0", "F#2", "C4" },
        { "PROGRAM", 400, "U: 1  1  1", "F:1  1  1", "F:5  5  8" },
        { "CC# 74", 128, "0", "64", "127" },
        { "PITCHBEND", 16384, "0", "8192", "16383" },
    };

    for (const auto& c : cases)
    {
        auto* parameter = parameterNamed(*instance, c.name);
        ASSERT_NE(parameter, nullptr) << c.name;

        EXPECT_EQ(parameter->getText(0.0f, 128), c.textAt0) << c.name;
        EXPECT_EQ(parameter->getText(0.5f, 128), c.textAtHalf) << c.name;
        EXPECT_EQ(parameter->getText(1.0f, 128), c.textAt1) << c.name;

        // Typing a text gives back the value it stands for.
        const float half = parameter->getValueForText(c.textAtHalf);
        EXPECT_EQ(parameter->getText(half, 128), c.textAtHalf) << c.name;
        // The typed value must be within half a step of 0.5: for 121 steps that is 0.5/120, about
        // 0.0042.
        EXPECT_NEAR(half, 0.5f, 0.5f / (float) (c.steps - 1) + 1.0e-6f) << c.name;
        EXPECT_EQ(parameter->getText(parameter->getValueForText(c.textAt1), 128), c.textAt1) << c.name;

        EXPECT_TRUE(parameter->isDiscrete()) << c.name;
        EXPECT_EQ(parameter->getNumSteps(), c.steps) << c.name;
    }

    // "Chord" is the top of the VOICE COUNT lane.
    EXPECT_FLOAT_EQ(parameterNamed(*instance, "VOICE COUNT")->getValueForText("Chord"), 1.0f);
    // Lowercase and single spaces are accepted, giving step 200 on a 0 to 399 lane.
    EXPECT_FLOAT_EQ(parameterNamed(*instance, "PROGRAM")->getValueForText("f:1 1 1"), 200.0f / 399.0f);
    EXPECT_FLOAT_EQ(parameterNamed(*instance, "PROGRAM")->getDefaultValue(), 0.0f);
    EXPECT_FLOAT_EQ(parameterNamed(*instance, "CC# 74")->getDefaultValue(), 0.0f);
    // Pitch bend defaults to its centre, 8192 on 0 to 16383.
    EXPECT_FLOAT_EQ(parameterNamed(*instance, "PITCHBEND")->getDefaultValue(), 8192.0f / 16383.0f);
    // A program byte's default is the fresh program's value, a step of its lane.
    for (const char* name : { "FILTER CUTOFF", "VOICE COUNT", "OSC A FREQ" })
    {
        auto* parameter = parameterNamed(*instance, name);
        const float steps = (float) (parameter->getNumSteps() - 1);
        // Scaled onto the lane's steps, the default must be a whole number to within 0.001.
        const float scaled = parameter->getDefaultValue() * steps;
        EXPECT_NEAR(scaled, std::round(scaled), 1.0e-3f) << name;
    }
}

namespace
{
// Values of the first 317 entries in getParameters order, so two whole parameter sets can be
// compared.
std::vector<float> firstValues(juce::AudioPluginInstance& instance)
{
    std::vector<float> values;
    for (int index = 0; index < 317; ++index)
        values.push_back(instance.getParameters()[index]->getValue());
    return values;
}

// Sets a parameter to one of its steps, as a host's stepped lane does.
void setStep(juce::AudioPluginInstance& instance, const char* name, int step)
{
    auto* parameter = parameterNamed(instance, name);
    ASSERT_NE(parameter, nullptr) << name;
    // A step becomes step/(steps-1): PROGRAM step 133 gives 133/399, as checked below.
    parameter->setValue((float) step / (float) (parameter->getNumSteps() - 1));
}
} // namespace

TEST_F(InstrumentBundle, ProjectReloadBringsBackEveryParameter)
{
    setStep(*instance, "PROGRAM", 133);
    setStep(*instance, "CC# 74", 100);
    setStep(*instance, "AT# 60", 50);
    setStep(*instance, "PITCHBEND", 4096);
    setStep(*instance, "CHANNELPRESS", 30);
    setStep(*instance, "FILTER CUTOFF", 33);
    // One block after all the changes, before the values are read and the state is taken.
    runBlock(*instance);

    const auto saved = firstValues(*instance);
    EXPECT_FLOAT_EQ(saved[0], 133.0f / 399.0f);
    juce::MemoryBlock hostRecord;
    instance->getStateInformation(hostRecord);

    setStep(*instance, "PROGRAM", 7);
    setStep(*instance, "CC# 74", 1);
    setStep(*instance, "AT# 60", 2);
    setStep(*instance, "PITCHBEND", 16000);
    setStep(*instance, "CHANNELPRESS", 3);
    setStep(*instance, "FILTER CUTOFF", 90);
    runBlock(*instance);
    // The second set must differ from the saved one, or the restore below would prove nothing.
    ASSERT_NE(firstValues(*instance), saved);

    instance->setStateInformation(hostRecord.getData(), (int) hostRecord.getSize());
    EXPECT_EQ(firstValues(*instance), saved);

    // And in a new instance, as when the host opens the project again.
    auto reloaded = loadInstrument();
    ASSERT_NE(reloaded, nullptr);
    reloaded->setStateInformation(hostRecord.getData(), (int) hostRecord.getSize());
    EXPECT_EQ(firstValues(*reloaded), saved);
}

TEST_F(InstrumentBundle, StateWithoutTheTrailerStillRestoresProgramsAndEditBuffer)
{
    instance->setCurrentProgram(21);
    runBlock(*instance);
    parameterNamed(*instance, "FILTER CUTOFF")->setValue(0.0f);
    runBlock(*instance);
    const auto full = componentState(*instance);
    // The trailer is whatever follows bankStateSize, so the state must be longer than the bank.
    ASSERT_GT(full.size(), (size_t) bankStateSize);
    const Bytes plain(full.begin(), full.begin() + bankStateSize);
    instance.reset();

    auto restored = loadInstrument();
    ASSERT_NE(restored, nullptr);
    // The record carries only the bank bytes, without the trailer.
    const auto hostRecord = HostedBundle::hostRecord(plain.data(), plain.size());
    restored->setStateInformation(hostRecord.getData(), (int) hostRecord.getSize());

    const auto state = componentState(*restored);
    // The restored instance writes a trailer again, and its bank part equals the bytes it was
    // given.
    ASSERT_GT(state.size(), (size_t) bankStateSize);
    EXPECT_EQ(Bytes(state.begin(), state.begin() + bankStateSize), plain);
    EXPECT_EQ(restored->getCurrentProgram(), 21);
    // The cutoff parameter follows the restored edit buffer's byte 0, not a saved trailer.
    EXPECT_FLOAT_EQ(parameterNamed(*restored, "FILTER CUTOFF")->getValue(), 0.0f);
}
