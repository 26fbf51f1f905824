// Loads both built bundles as a host would and checks the identity each one publishes.

#include "host/Vst3FactoryProbe.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// One row per built bundle: its path and what both JUCE's scanner and the raw factory must report
// for it.
struct Edition
{
    const char* bundle;
    const char* name;
    // Compared with JUCE's category and with the factory's sub-category string, so both must use
    // the same separators.
    const char* category;
    const char* classIdTail; // manufacturer code followed by plug-in code
    unsigned classFlags;     // 2: simple mode supported
    bool isInstrument;
};

// gtest prints a parameter with this in failure messages, showing the edition's name instead of
// raw struct bytes.
void PrintTo(const Edition& edition, std::ostream* out) { *out << edition.name; }

const Edition editions[] = {
    { VARNEX_INSTRUMENT_BUNDLE, "Prophet 5-10 Varnex", "Instrument|Synth", "BklwP5Kd", 2, true },
    { VARNEX_CONTROL_BUNDLE, "Prophet 5-10 Varnex Control", "Fx", "BklwP5dc", 0, false },
};

class BundleIdentity : public ::testing::TestWithParam<Edition>
{
};

TEST_P(BundleIdentity, JuceHostSeesNameVendorCategoryAndVersion)
{
    const auto& edition = GetParam();
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, juce::File(edition.bundle).getFullPathName());
    // Each bundle must hold exactly one plug-in type; the test stops here, before getFirst is
    // read.
    ASSERT_EQ(found.size(), 1);

    const auto& description = *found.getFirst();
    EXPECT_EQ(description.name, edition.name);
    EXPECT_EQ(description.manufacturerName, "Varnex Audio");
    EXPECT_EQ(description.category, edition.category);
    EXPECT_EQ(description.version, "1.4.1");
    EXPECT_EQ(description.isInstrument, edition.isInstrument);

    juce::String error;
    auto instance = format.createInstanceFromDescription(description, 48000.0, 512, error);
    ASSERT_NE(instance, nullptr) << error;
    // Both editions must take and send MIDI, the control edition as well as the instrument.
    EXPECT_TRUE(instance->acceptsMidi());
    EXPECT_TRUE(instance->producesMidi());
}

TEST_P(BundleIdentity, FactoryClassIdEndsWithManufacturerAndPluginCodeAndCarriesTheClassFlags)
{
    const auto& edition = GetParam();
    // Reads the factory without JUCE, so the raw class identifier and flags can be compared.
    const auto probe = probeVst3Factory(edition.bundle);
    ASSERT_TRUE(probe.loaded) << probe.error;
    EXPECT_EQ(probe.audioClassName, edition.name);
    EXPECT_EQ(probe.audioClassIdTail, edition.classIdTail);
    EXPECT_EQ(probe.audioClassSubCategories, edition.category);
    EXPECT_EQ(probe.audioClassVendor, "Varnex Audio");
    EXPECT_EQ(probe.audioClassVersion, "1.4.1");
    EXPECT_EQ(probe.audioClassFlags, edition.classFlags);
}

// Test names end in Instrument or Control. Names must stay unique, so this rule only works while
// the two editions differ in isInstrument.
INSTANTIATE_TEST_SUITE_P(Editions, BundleIdentity, ::testing::ValuesIn(editions),
                         [](const auto& info) { return info.param.isInstrument ? std::string("Instrument") : std::string("Control"); });
} // namespace
