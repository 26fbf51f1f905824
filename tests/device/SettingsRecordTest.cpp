/*
 * Checks the settings record held by SettingsBlock and how engine start-up loads, validates and
 * writes it back. Fields are read and written by byte or as big-endian 32-bit values, and anything
 * outside the record reads as 0 and is never written. freshRecord is the 400-byte record a first
 * start writes; storedRecord turns it into a valid file by adding the latency marker and chosen
 * bytes. Engine tests write the file, build an engine with makeEngine, inspect what it read, then
 * reset it, which writes the record back.
 */
#include "DeviceTestSupport.h"

#include <gmock/gmock.h>

namespace
{
using SettingsRecord = SettingsFolderTest;

// Bytes 30-31 and 62-63 hold 1000 big-endian as 0x03, 0xE8; byte 222 is the key velocity, 100.
Bytes freshRecord()
{
    Bytes record(400, 0);
    record[0] = record[1] = record[2] = 255;
    record[3] = 100;
    record[30] = 0x03, record[31] = 0xE8; // panel zoom 1000
    record[62] = 0x03, record[63] = 0xE8; // keyboard scale 1000
    record[222] = 100;
    return record;
}

// A valid record as a file: fresh, with the latency marker and the given changes.
Bytes storedRecord(std::initializer_list<std::pair<int, int>> changedBytes, size_t size = 400)
{
    auto record = freshRecord();
    // Any bytes past 400 are 0x5A, so a longer record's tail is seen to survive a load and save.
    record.resize(size, 0x5A);
    // 333 is 0x014D, stored big-endian at 70..71 as 0x01, 0x4D.
    record[71] = 0x4D, record[70] = 0x01; // marker 333
    for (const auto& [offset, value] : changedBytes)
        record[(size_t) offset] = (juce::uint8) value;
    return record;
}
} // namespace

TEST(SettingsBlockFields, ThirtyTwoBitFieldsAreBigEndianTwosComplement)
{
    SettingsBlock record;
    // -5 in 32-bit two's complement is 0xFFFFFFFB; editorX starts at byte 12, so byte 12 is 0xFF
    // and byte 15 is 0xFB.
    record.setInt32(SettingsBlock::editorX, -5);
    EXPECT_EQ(record.getByte(12), 0xFF);
    EXPECT_EQ(record.getByte(15), 0xFB);
    EXPECT_EQ(record.getInt32(SettingsBlock::editorX), -5);

    record.setInt32(SettingsBlock::latencyMarker, 333);
    EXPECT_EQ(record.getByte(70), 0x01);
    EXPECT_EQ(record.getByte(71), 0x4D);

    // Outside the record nothing is read or written.
    record.setInt32(398, 7);
    record.setByte(400, 7);
    record.setByte(-1, 7);
    // A field at 398 would span 398..401 and run past the 400-byte record; reading 0 shows not
    // even its first two bytes were written.
    EXPECT_EQ(record.getInt32(398), 0);
    EXPECT_EQ(record.getByte(400), 0);
    EXPECT_EQ(record.getSize(), 400);
}

TEST_F(SettingsRecord, FirstStartWritesAFreshRecordAndValidatesItInMemory)
{
    auto engine = makeEngine();

    // The file gets freshRecord as it is, while the copy in memory is already validated: marker
    // 333, mode 402, channel 1.
    EXPECT_EQ(fileBytes(settingsFilePath()), freshRecord());
    EXPECT_EQ(engine->settings.getInt32(SettingsBlock::latencyMarker), 333);
    EXPECT_EQ(engine->settings.getInt32(SettingsBlock::latencyMode), 402);
    EXPECT_EQ(engine->settings.getByte(SettingsBlock::midiChannel), 1);
    EXPECT_EQ(engine->midiChannel.load(), 1);
    // The engine's mode stays 0 even though the record says 402, since the default host does not
    // use latency settings.
    EXPECT_EQ(engine->latencyMode.load(), 0);

    engine.reset();
    const auto written = fileBytes(settingsFilePath());
    ASSERT_EQ(written.size(), 400u);
    EXPECT_EQ(written[6], 1);
    // 402 is 0x0192, so the low byte of the mode field at 196..199 is 0x92.
    EXPECT_EQ(written[199], 0x92); // 402
}

TEST_F(SettingsRecord, ShortFilesAreIgnoredAndLongerOnesCarriedWhole)
{
    // 399 bytes is one short of a record, so the content is ignored.
    writeFileBytes(settingsFilePath(), Bytes(399, 9));
    auto engine = makeEngine();
    EXPECT_EQ(engine->settings.getSize(), 400);
    EXPECT_EQ(engine->settings.getByte(0), 255);
    // Loading alone does not rewrite the file; the reset below does.
    EXPECT_EQ(fileBytes(settingsFilePath()).size(), 399u); // until the next write
    engine.reset();
    EXPECT_EQ(fileBytes(settingsFilePath()).size(), 400u);

    // A 500-byte record with channel byte 6 set to 5 is kept whole, 0x5A tail included.
    const auto longer = storedRecord({ { 6, 5 } }, 500);
    writeFileBytes(settingsFilePath(), longer);
    engine = makeEngine();
    EXPECT_EQ(engine->settings.getSize(), 500);
    engine.reset();
    EXPECT_EQ(fileBytes(settingsFilePath()), longer);
}

TEST(SettingsBlockFields, AnEmptyBlockReplacesTheRecordAndAFullOneRestoresIt)
{
    SettingsBlock record;
    // After an empty replacement the size is 0 and reads return 0.
    record.replaceWith({});
    EXPECT_EQ(record.getSize(), 0);
    EXPECT_EQ(record.getByte(0), 0);
    EXPECT_EQ(record.toMemoryBlock().getSize(), 0u);

    const Bytes stored(400, 7);
    record.replaceWith(juce::MemoryBlock(stored.data(), stored.size()));
    EXPECT_EQ(bytesOf(record.toMemoryBlock()), stored);
}

// An empty file (a crash while it was written, a full disk) is short like any other.
TEST_F(SettingsRecord, AnEmptyFileGivesAFreshRecord)
{
    writeFileBytes(settingsFilePath(), {});
    auto engine = makeEngine();
    EXPECT_EQ(engine->settings.getSize(), 400);
    EXPECT_EQ(engine->settings.getByte(0), 255);
    EXPECT_EQ(engine->settings.getByte(SettingsBlock::keyVelocity), 100);
    engine.reset();
    EXPECT_EQ(fileBytes(settingsFilePath()).size(), 400u);
}

TEST_F(SettingsRecord, StoredVelocityBelowTwentyReadsAsOneHundred)
{
    // Values 20 to 127 are kept; 19, 200 and 0 read as 100.
    for (const auto& [stored, read] : { std::pair<int, int> { 19, 100 }, { 20, 20 }, { 127, 127 }, { 200, 100 }, { 0, 100 } })
    {
        writeFileBytes(settingsFilePath(), storedRecord({ { 222, stored } }));
        auto engine = makeEngine();
        EXPECT_EQ(engine->settings.getByte(SettingsBlock::keyVelocity), read) << stored;
    }
}

TEST_F(SettingsRecord, MidiChannelOutsideOneToSixteenBecomesOne)
{
    // 0, 17 and 255 become 1; 1, 9 and 16 stay as they are.
    for (const auto& [stored, channel] : { std::pair<int, int> { 0, 1 }, { 17, 1 }, { 255, 1 }, { 16, 16 }, { 1, 1 }, { 9, 9 } })
    {
        writeFileBytes(settingsFilePath(), storedRecord({ { 6, stored } }));
        auto engine = makeEngine();
        EXPECT_EQ(engine->midiChannel.load(), channel) << stored;
        EXPECT_EQ(engine->settings.getByte(SettingsBlock::midiChannel), channel) << stored;
    }
}

TEST_F(SettingsRecord, FlagsComeFromTheRecordAndHostForwardingIsAlwaysOn)
{
    // Byte 4 is 0 here and 1 in the second case, yet thruHostToOut is true in both; byte 7 set to
    // 2 turns clockOn off, so only 1 counts as on.
    writeFileBytes(settingsFilePath(), storedRecord({ { 4, 0 }, { 7, 1 }, { 10, 1 }, { 11, 1 } }));
    auto engine = makeEngine();
    EXPECT_TRUE(engine->thruHostToOut);
    EXPECT_TRUE(engine->clockOn);
    EXPECT_TRUE(engine->thruInToHost);
    EXPECT_TRUE(engine->programChangeAutomation);
    engine.reset();

    writeFileBytes(settingsFilePath(), storedRecord({ { 4, 1 }, { 7, 2 }, { 10, 0 }, { 11, 0 } }));
    engine = makeEngine();
    EXPECT_TRUE(engine->thruHostToOut);
    EXPECT_FALSE(engine->clockOn);
    EXPECT_FALSE(engine->thruInToHost);
    EXPECT_FALSE(engine->programChangeAutomation);
}

TEST_F(SettingsRecord, LatencySettingsAreUsedOnlyUnderTheHostThatNeedsThem)
{
    // Marker 333, delays 10..15 for the six rates, mode 401, USER delay 99.
    auto record = storedRecord({ { 199, 0x91 }, { 198, 0x01 }, { 203, 99 } });
    // Each delay goes in the low byte of a 32-bit field, at 175, 179, up to 195; mode bytes
    // 198-199 hold 0x0191, which is 401, and byte 203 holds the user delay.
    for (int i = 0; i < 6; ++i)
        record[(size_t) (175 + 4 * i)] = (juce::uint8) (10 + i);

    // Only host code 6 takes mode 401; codes 0 and 17 get 0, while the delays load in every case.
    for (const auto& [hostCode, mode] : { std::pair<int, int> { 6, 401 }, { 0, 0 }, { 17, 0 } })
    {
        writeFileBytes(settingsFilePath(), record);
        auto engine = makeEngine(hostCode);
        EXPECT_EQ(engine->hostNeedsLatency.load(), hostCode == 6 ? 1 : 0);
        EXPECT_EQ(engine->latencyMode.load(), mode) << hostCode;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(engine->rateDelays[(size_t) i].load(), 10 + i);
        // Index 6 holds the user delay, after the six rate delays.
        EXPECT_EQ(engine->rateDelays[6].load(), 99);
    }
}

TEST_F(SettingsRecord, ARecordWithoutTheLatencyMarkerIsReset)
{
    // freshRecord has zero at bytes 70-71, so the marker check fails and the stray delay bytes
    // must be cleared.
    auto record = freshRecord();
    record[175] = 44;
    record[203] = 55;
    for (int hostCode : { 6, 0 })
    {
        writeFileBytes(settingsFilePath(), record);
        auto engine = makeEngine(hostCode);
        EXPECT_EQ(engine->settings.getInt32(SettingsBlock::latencyMarker), 333);
        EXPECT_EQ(engine->settings.getInt32(SettingsBlock::latencyMode), 402);
        EXPECT_EQ(engine->settings.getInt32(SettingsBlock::rateDelays), 0);
        EXPECT_EQ(engine->settings.getInt32(SettingsBlock::userDelay), 0);
        // The reset mode 402 reaches the engine only under host code 6.
        EXPECT_EQ(engine->latencyMode.load(), hostCode == 6 ? 402 : 0);
        EXPECT_EQ(engine->rateDelays[0].load(), 0);
        EXPECT_EQ(engine->rateDelays[6].load(), 0);
    }
}

TEST_F(SettingsRecord, AFolderNamedLikeTheSettingsFileGivesAFreshRecordAndStaysUntouched)
{
    ASSERT_TRUE(settingsFilePath().getChildFile("keep.txt").create());
    auto engine = makeEngine();
    EXPECT_EQ(engine->settings.getSize(), 400);
    EXPECT_EQ(engine->settings.getByte(222), 100);
    engine.reset();
    EXPECT_TRUE(settingsFilePath().getChildFile("keep.txt").existsAsFile());
}

TEST_F(SettingsRecord, WriteModeStoresTheRecordAsItIs)
{
    auto engine = makeEngine();
    // 1234 is 0x04D2, so the editorWidth field at 20..23 ends with bytes 0x04 and 0xD2;
    // computerKeysOn sits at 220.
    engine->settings.setByte(SettingsBlock::computerKeysOn, 1);
    engine->settings.setInt32(SettingsBlock::editorWidth, 1234);
    engine->loadSettings(1);

    const auto written = fileBytes(settingsFilePath());
    ASSERT_EQ(written.size(), 400u);
    EXPECT_EQ(written[220], 1);
    EXPECT_EQ(written[22], 0x04);
    EXPECT_EQ(written[23], 0xD2);
}
