// An instance's creation must not wait for a listing of the settings folder, which may hold
// thousands of other files: the leftovers of killed writes of the settings, bank-data and port
// files are removed by one listing after the processor is built, on the message thread.

#include "FolderListings.h"
#include "device/SettingsFiles.h"
#include "device/VarnexAudioProcessor.h"
#include "support/InMemoryMidiDevice.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
// A temporary as a killed write of the file leaves it, ten minutes old.
juce::File leftoverOf(const juce::File& file)
{
    const auto temporary = file.getSiblingFile("." + file.getFileName() + ".varnex-tmp-Kil1ed");
    temporary.replaceWithText("half a file");
    temporary.setLastModificationTime(juce::Time::getCurrentTime() - juce::RelativeTime::minutes(10));
    return temporary;
}

std::unique_ptr<VarnexAudioProcessor> makeProcessor()
{
    return std::make_unique<VarnexAudioProcessor>(std::make_shared<InMemoryMidiDevice>(), 0);
}
} // namespace

TEST(SettingsFolderListing, BuildingAProcessorListsTheSettingsFolderOnceAndOnlyAfterwards)
{
    settingsFolder().deleteRecursively();
    makeProcessor().reset(); // a former instance wrote the three files
    MessagePump::dispatchPending();

    juce::Array<juce::File> leftovers;
    for (const auto& file : { settingsFilePath(), banksFilePath(), portsFilePath() })
    {
        ASSERT_TRUE(file.existsAsFile());
        leftovers.add(leftoverOf(file));
    }

    FolderListings::watch(settingsFolder());
    auto processor = makeProcessor();
    EXPECT_EQ(FolderListings::count(), 0) << "no listing while the processor is built";
    for (const auto& leftover : leftovers)
        EXPECT_TRUE(leftover.existsAsFile()) << leftover.getFileName();

    MessagePump::dispatchPending();
    EXPECT_EQ(FolderListings::count(), 1);
    for (const auto& leftover : leftovers)
        EXPECT_FALSE(leftover.exists()) << leftover.getFileName();

    processor.reset();
    settingsFolder().deleteRecursively();
}

TEST(SettingsFolderListing, AProcessorGoneBeforeTheMessageThreadCameListsNothing)
{
    settingsFolder().deleteRecursively();
    FolderListings::watch(settingsFolder());
    makeProcessor().reset();
    MessagePump::dispatchPending();
    EXPECT_EQ(FolderListings::count(), 0);
    settingsFolder().deleteRecursively();
}
