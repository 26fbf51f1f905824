// Both built bundles loaded at once in one host process, each reading the plug-in state and the
// FX bank file that the other wrote.

#include "HostedBundle.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace
{
using HostedBundle::Bytes;

using HostedBundle::bankStateSize;
using HostedBundle::cutoffByte;
using HostedBundle::editBufferOffset;
using HostedBundle::indexOffset;

using HostedBundle::componentState;
using HostedBundle::runBlock;

// Its bank: the 40 programs, the edit buffer and the host program index.
Bytes bankState(juce::AudioPluginInstance& instance)
{
    const auto state = componentState(instance);
    // A state shorter than the bank gives an empty result, so the size checks fail rather than
    // read past the end. A longer state is cut to the bank, so whatever follows it stays out of
    // the comparisons.
    return state.size() < bankStateSize ? Bytes {} : Bytes(state.begin(), state.begin() + (std::ptrdiff_t) bankStateSize);
}

// Sets every parameter with that name, not just the first, and does nothing when none matches;
// names are compared as returned for up to 100 characters.
void setParameterNamed(juce::AudioPluginInstance& instance, const juce::String& name, float value)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName(100) == name)
            parameter->setValue(value);
}

class EditionsSideBySide : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh folder name on each run, so bank files from earlier runs cannot be read back.
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("varnex-editions", "");
        ASSERT_TRUE(folder.createDirectory());

        // Both bundles are loaded into this one process before either is checked.
        instrument = HostedBundle::load(VARNEX_INSTRUMENT_BUNDLE);
        control = HostedBundle::load(VARNEX_CONTROL_BUNDLE);
        ASSERT_NE(instrument, nullptr);
        ASSERT_NE(control, nullptr);

        // Two different states: another host program each, the cutoff at the two ends.
        instrument->setCurrentProgram(7);
        // The block after each change gives the plug-in a processing call before any state is
        // read.
        setParameterNamed(*instrument, "FILTER CUTOFF", 0.0f);
        runBlock(*instrument);
        control->setCurrentProgram(21);
        setParameterNamed(*control, "FILTER CUTOFF", 1.0f);
        runBlock(*control);
    }

    // The plug-ins go in reverse order of loading, before their bank files are deleted.
    void TearDown() override
    {
        control.reset();
        instrument.reset();
        folder.deleteRecursively();
    }

    // An FX bank file holding the plug-in's state, as the preset bank page saves it.
    juce::File writeBankFile(juce::AudioPluginInstance& instance, const juce::String& name)
    {
        // The file holds the raw component state, not the host's XML record; readBankFile wraps it
        // back into a record.
        const auto state = componentState(instance);
        const auto file = folder.getChildFile(name);
        EXPECT_TRUE(file.replaceWithData(state.data(), state.size()));
        return file;
    }

    static void readBankFile(juce::AudioPluginInstance& instance, const juce::File& file)
    {
        juce::MemoryBlock content;
        // A failed load ends only this helper, and the calling test goes on.
        ASSERT_TRUE(file.loadFileAsData(content));
        const auto record = HostedBundle::hostRecord(content.getData(), content.getSize());
        instance.setStateInformation(record.getData(), (int) record.getSize());
    }

    juce::File folder;
    std::unique_ptr<juce::AudioPluginInstance> instrument, control;
};
} // namespace

TEST_F(EditionsSideBySide, BothLoadInOneProcessEachWithItsOwnState)
{
    EXPECT_EQ(instrument->getName(), "Prophet 5-10 Varnex");
    EXPECT_EQ(control->getName(), "Prophet 5-10 Varnex Control");
    EXPECT_EQ(instrument->getCurrentProgram(), 7);
    EXPECT_EQ(control->getCurrentProgram(), 21);

    const auto fromInstrument = bankState(*instrument);
    const auto fromControl = bankState(*control);
    ASSERT_EQ(fromInstrument.size(), bankStateSize);
    ASSERT_EQ(fromControl.size(), bankStateSize);
    // Bytes 0 to 23 are the header that precedes the 40 programs.
    EXPECT_EQ(Bytes(fromInstrument.begin(), fromInstrument.begin() + 24), Bytes(fromControl.begin(), fromControl.begin() + 24))
        << "one header for both editions";
    EXPECT_EQ(fromInstrument[indexOffset], 7);
    EXPECT_EQ(fromControl[indexOffset], 21);
    // Cutoff was set to 0.0 on the instrument and 1.0 on the control, so the edit-buffer bytes
    // must differ as 0 against a positive value.
    EXPECT_EQ(fromInstrument[editBufferOffset + cutoffByte], 0);
    EXPECT_GT(fromControl[editBufferOffset + cutoffByte], 0);
}

TEST_F(EditionsSideBySide, EachReadsTheFxBankFileAndThePlugInStateTheOtherWrote)
{
    const auto instrumentBank = bankState(*instrument);
    const auto controlBank = bankState(*control);
    // If both banks were equal, the exchanges below could not show which bank each instance ends
    // up with.
    ASSERT_NE(instrumentBank, controlBank);

    // FX bank files, each written from one edition and read by the other.
    const auto instrumentFile = writeBankFile(*instrument, "Instrument.fxb");
    const auto controlFile = writeBankFile(*control, "Control.fxb");
    readBankFile(*instrument, controlFile);
    readBankFile(*control, instrumentFile);
    runBlock(*instrument);
    runBlock(*control);

    // After the file exchange each instance holds the other's bank and program index: the
    // instrument moves from 7 to 21, the control from 21 to 7.
    EXPECT_EQ(bankState(*instrument), controlBank);
    EXPECT_EQ(bankState(*control), instrumentBank);
    EXPECT_EQ(instrument->getCurrentProgram(), 21);
    EXPECT_EQ(control->getCurrentProgram(), 7);
    // Program names are compared at the first slot, the two selected slots and the last slot.
    for (const int program : { 0, 7, 21, 39 })
        EXPECT_EQ(instrument->getProgramName(program), control->getProgramName(program)) << program;

    // The hosts' saved states, likewise exchanged: each goes back to its own bank.
    juce::MemoryBlock instrumentRecord, controlRecord;
    // The records are taken after the file exchange, so the instrument's record now carries the
    // control's original bank, and the reverse.
    instrument->getStateInformation(instrumentRecord);
    control->getStateInformation(controlRecord);
    instrument->setStateInformation(controlRecord.getData(), (int) controlRecord.getSize());
    control->setStateInformation(instrumentRecord.getData(), (int) instrumentRecord.getSize());

    // Swapping the records again undoes the first exchange: the instrument is back to 7 and its
    // own bank, the control back to 21.
    EXPECT_EQ(bankState(*instrument), instrumentBank);
    EXPECT_EQ(bankState(*control), controlBank);
    EXPECT_EQ(instrument->getCurrentProgram(), 7);
    EXPECT_EQ(control->getCurrentProgram(), 21);
}

// The host's track selects programs in the instrument edition only: the plug-in entry of each
// bundle built its own edition.
TEST_F(EditionsSideBySide, OnlyTheInstrumentEditionTakesABankSelectFromTheHostsTrack)
{
    for (auto* instance : { instrument.get(), control.get() })
    {
        const auto before = bankState(*instance);
        juce::AudioBuffer<float> audio(2, 512);
        audio.clear();
        juce::MidiBuffer midi;
        // Controller 32 on channel 1 with value 4, placed at sample 0.
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 32, 4), 0);
        // The first block carries the controller; runBlock adds a second, empty block before the
        // state is read.
        instance->processBlock(audio, midi);
        runBlock(*instance);
        const auto after = bankState(*instance);

        ASSERT_EQ(after.size(), bankStateSize);
        // The edit buffer spans editBufferOffset up to indexOffset, so 5144 to 5272 gives its 128
        // bytes.
        const Bytes editBufferBefore(before.begin() + (std::ptrdiff_t) editBufferOffset, before.begin() + (std::ptrdiff_t) indexOffset);
        const Bytes editBufferAfter(after.begin() + (std::ptrdiff_t) editBufferOffset, after.begin() + (std::ptrdiff_t) indexOffset);
        // The edit buffer must change exactly when the instance is the instrument, and stay the
        // same for the control edition.
        EXPECT_EQ(editBufferAfter != editBufferBefore, instance == instrument.get()) << instance->getName();
    }
}
