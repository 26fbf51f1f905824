/*
 * Checks the settings-file helpers: where the settings folder and its three files are placed and
 * how XDG_CONFIG_HOME is accepted or ignored. Other tests show that a write replaces the whole
 * file, leaves only that file in the folder even when it fails part-way, and refuses to touch a
 * folder standing where the file should be. Reading gives an empty block for a missing file or a
 * folder. The last test maps executable paths to host codes through detectHostFromPath. Every test
 * runs inside the folder that SettingsFolderTest prepares.
 */
#include "DeviceTestSupport.h"
#include "FileSizeLimit.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

using ::testing::IsEmpty;

namespace
{
using SettingsFiles = SettingsFolderTest;

// Byte i is (i * 7 + seed) mod 256, so size 3 with seed 1 gives 1, 8, 15; different seeds give
// different contents of equal size, letting a test tell old bytes from new.
Bytes patternOfSize(size_t size, int seed)
{
    Bytes content(size);
    for (size_t i = 0; i < size; ++i)
        content[i] = (juce::uint8) ((i * 7 + (size_t) seed) & 0xFF);
    return content;
}

juce::MemoryBlock blockOf(const Bytes& content)
{
    return juce::MemoryBlock(content.data(), content.size());
}
} // namespace

TEST_F(SettingsFiles, TheSettingsFolderLivesUnderXdgConfigHome)
{
    const juce::File configHome(std::getenv("XDG_CONFIG_HOME"));
    EXPECT_EQ(settingsFolder(), configHome.getChildFile("VarnexSettings"));
    EXPECT_EQ(settingsFilePath(), settingsFolder().getChildFile("v5erarav.dat"));
    EXPECT_EQ(banksFilePath(), settingsFolder().getChildFile("De5_data.dat"));
    EXPECT_EQ(portsFilePath(), settingsFolder().getChildFile("vuzadoz5plports.dat"));
}

// The environment may hold any bytes. XDG_CONFIG_HOME is taken only as a path from the root in
// UTF-8; otherwise the settings folder is where it is without the variable.
TEST_F(SettingsFiles, XdgConfigHomeIsTakenOnlyAsAPathFromTheRootInUtf8)
{
    // Copies the variable on entry and writes it back in the destructor, so later tests see the
    // fixture's value even when an ASSERT below returns early; the variable must be set on entry,
    // because building a std::string from a null pointer is undefined.
    struct RestoredConfigHome
    {
        std::string value = std::getenv("XDG_CONFIG_HOME");
        ~RestoredConfigHome() { ::setenv("XDG_CONFIG_HOME", value.c_str(), 1); }
    } own;
    const auto withoutTheVariable =
        juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory).getChildFile("VarnexSettings");

    // Every value here must fall back to the location used without the variable: byte sequences
    // that are not UTF-8, a tilde path, a relative path and an empty string.
    for (const char* value : { "/tmp/\x80" "AAAAAAAAA", "/tmp/\xe0" "AAAAAAAAAA", "/tmp/Caf\xe9", "~varnex", "relative/folder", "" })
    {
        SCOPED_TRACE(value);
        ASSERT_EQ(::setenv("XDG_CONFIG_HOME", value, 1), 0);
        EXPECT_EQ(settingsFolder(), withoutTheVariable);
    }

    // The same name written as well-formed UTF-8 is taken, and the expected File is built with
    // fromUTF8 so both sides compare decoded text.
    ASSERT_EQ(::setenv("XDG_CONFIG_HOME", "/tmp/Caf\xc3\xa9", 1), 0);
    EXPECT_EQ(settingsFolder(), juce::File(juce::String::fromUTF8("/tmp/Caf\xc3\xa9/VarnexSettings")));
}

TEST_F(SettingsFiles, WritingReplacesTheWholeFileAndCreatesTheFolder)
{
    const auto file = settingsFilePath();
    const auto longer = patternOfSize(1000, 1);
    const auto shorter = patternOfSize(10, 2);

    // Writing 1000 bytes and then 10 shows the file is truncated, not overwritten in place;
    // otherwise 990 old bytes would trail the new ones.
    EXPECT_TRUE(writeBlockToFile(blockOf(longer), file));
    EXPECT_EQ(fileBytes(file), longer);
    EXPECT_TRUE(writeBlockToFile(blockOf(shorter), file));
    EXPECT_EQ(fileBytes(file), shorter);
    // An empty block still leaves a file, of size 0, rather than removing it.
    EXPECT_TRUE(writeBlockToFile({}, file));
    EXPECT_TRUE(file.existsAsFile());
    EXPECT_EQ(file.getSize(), 0);

    EXPECT_EQ(filesIn(settingsFolder()), juce::StringArray({ "v5erarav.dat" })); // no temporary file left
}

TEST_F(SettingsFiles, AnInterruptedWriteLeavesThePreviousFileWhole)
{
    const auto file = banksFilePath();
    // 51226 bytes against a 20000-byte limit makes the second write fail part-way; seed 4 differs
    // from seed 3, so any partly replaced content would show in the comparison.
    const auto previous = patternOfSize(51226, 3);
    ASSERT_TRUE(writeBlockToFile(blockOf(previous), file));

    {
        // The limit lives only in this scope, so the reads below are not limited.
        const FileSizeLimit diskFullAfter(20000);
        EXPECT_FALSE(writeBlockToFile(blockOf(patternOfSize(51226, 4)), file));
    }

    EXPECT_EQ(fileBytes(file), previous);
    EXPECT_EQ(filesIn(settingsFolder()), juce::StringArray({ "De5_data.dat" }));
}

TEST_F(SettingsFiles, AFolderInThePlaceOfTheFileIsLeftAlone)
{
    const auto file = settingsFilePath();
    // Creating a child inside the settings path turns that path into a folder.
    ASSERT_TRUE(file.getChildFile("keep.txt").create());

    EXPECT_FALSE(writeBlockToFile(blockOf(patternOfSize(400, 5)), file));
    EXPECT_TRUE(file.getChildFile("keep.txt").existsAsFile());
    // The folder and its child stay; reading the path as a file gives no bytes.
    EXPECT_THAT(fileBytes(file), IsEmpty());
    EXPECT_EQ(filesIn(settingsFolder()), juce::StringArray({ "v5erarav.dat" }));
}

TEST_F(SettingsFiles, ReadingGivesNothingForAMissingFileOrAFolder)
{
    EXPECT_EQ(readFileIfExists(settingsFilePath()).getSize(), 0u);
    ASSERT_TRUE(settingsFilePath().createDirectory());
    EXPECT_EQ(readFileIfExists(settingsFilePath()).getSize(), 0u);
}

TEST_F(SettingsFiles, HostDetection)
{
    struct Case
    {
        const char* path;
        int code;
    };
    // Codes are compared as they stand: a bare executable named REAPER gives 0 while the path
    // inside REAPER.app gives 11, and Cubase 12 gives 17 where 4 to 7 give 14, 15, 18 and 19.
    const std::vector<Case> cases {
        { "/Applications/Ableton Live 6.0/Live.app/Contents/MacOS/Live", 1 },
        { "/Applications/Ableton Live 7.1/Live.app/Contents/MacOS/Live", 2 },
        { "/Applications/Ableton Live 8.2/Host.app/Contents/MacOS/Host", 3 }, // path only, no "Live" in the name
        { "/Applications/Live.app/Contents/MacOS/Live", 4 },
        { "/Applications/Adobe Premiere Pro.app/Contents/MacOS/Adobe Premiere Pro", 5 },
        { "/Applications/Logic Pro X.app/Contents/MacOS/Logic Pro X", 6 },
        { "/Applications/x/Contents/MacOS/MainStage LOGIC edition", 6 },
        { "/Applications/x/Contents/MacOS/logic", 6 },
        { "/Applications/Pro Tools.app/Contents/MacOS/Pro Tools", 9 },
        { "/Applications/x/Contents/MacOS/Cubase 4", 14 },
        { "/Applications/x/Contents/MacOS/Cubase 5", 15 },
        { "/Applications/x/Contents/MacOS/Cubase 6", 18 },
        { "/Applications/x/Contents/MacOS/Cubase 7", 19 },
        { "/Applications/x/Contents/MacOS/Cubase 12", 17 },
        { "/Applications/Wavelab 7/x/Contents/MacOS/Host", 22 },
        { "/Applications/x/Contents/MacOS/Wavelab 9", 23 },
        { "/Applications/x/Contents/MacOS/WaveBurner", 27 },
        { "/Applications/x/Contents/MacOS/DIGITAL performer", 28 },
        { "/Applications/REAPER.app/Contents/MacOS/reaper", 11 },
        { "/Applications/x/Contents/MacOS/REAPER", 0 },
        { "/Applications/Studio One 5.app/Contents/MacOS/Host", 29 },
        { "/usr/bin/varnex_device_tests", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ(detectHostFromPath(c.path), c.code) << c.path;
}
