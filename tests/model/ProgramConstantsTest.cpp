/*
 * Pins the constants that the model uses for the factory bank and for a fresh program: the
 * embedded factory blob and the markers that frame it, the offsets of its groups, the bytes and
 * name of the default program, and the category name table with its fallback text for unnamed
 * indices.
 */
#include "model/ProgramConstants.h"

#include <FactoryData.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
TEST(FactoryGroupData, Holds25626BytesFramedByBothMarkers)
{
    // 25626 = 13-byte start marker + 5 groups of 5120 bytes + 13-byte end marker.
    ASSERT_EQ(factoryGroupData.size(), 25626u);
    ASSERT_EQ(static_cast<size_t>(FactoryData::factory_programs_binSize), factoryGroupData.size());
    // Same address, so factoryGroupData views the embedded bytes in place rather than holding its
    // own copy.
    EXPECT_EQ(factoryGroupData.data(), reinterpret_cast<const uint8_t*>(FactoryData::factory_programs_bin));

    EXPECT_EQ(std::memcmp(factoryGroupData.data(), "Zarad05 Data>", 13), 0);
    EXPECT_EQ(std::memcmp(factoryGroupData.data() + 25613, "<Zarad05 Data", 13), 0);
    EXPECT_EQ(std::memcmp(factoryGroupData.data(), factoryStartMarker, dataMarkerSize), 0);
    EXPECT_EQ(std::memcmp(factoryGroupData.data() + 25613, factoryEndMarker, dataMarkerSize), 0);
}

TEST(FactoryGroupData, GroupOffsetsFollowTheStartMarker)
{
    EXPECT_EQ(factoryGroupOffset(0), 13u);
    EXPECT_EQ(factoryGroupOffset(4), 13u + 4u * 5120u);
    // 13 + 5 × 5120 = 25613, the offset at which the end marker starts.
    EXPECT_EQ(factoryGroupOffset(5), 25613u); // one past the last group is the end marker
}

TEST(DefaultProgram, IsNamedBasicProgramAndKeepsItsOutOfRangeByte)
{
    // Bytes 65..84 form the 20-character name field, padded with spaces.
    const std::string nameBytes(defaultProgram.begin() + 65, defaultProgram.begin() + 85);
    EXPECT_EQ(nameBytes, "Basic Program       ");
    EXPECT_EQ(defaultProgram[14], 0x7F);
    EXPECT_EQ(defaultProgram[21], 0x56);
    EXPECT_EQ(defaultProgram[86], 0x06);
    EXPECT_EQ(defaultProgram[88], 0x7F);
    EXPECT_EQ(defaultProgram[93], 0x00);
    EXPECT_EQ(defaultProgram[127], 0x00);
}

TEST(CategoryNames, TwentyNamesIndexedByCategoryByte)
{
    ASSERT_EQ(categoryNames.size(), 20u);
    EXPECT_STREQ(categoryNames[0], "- Not Assigned -");
    EXPECT_STREQ(categoryNames[9], "Bright Bass");
    EXPECT_STREQ(categoryNames[10], "Sub Bass");
    EXPECT_STREQ(categoryNames[15], "Sound FX");
    EXPECT_STREQ(categoryNames[19], "User 4");
}

TEST(CategoryNames, IndexWithoutANameShowsStarSlashStar)
{
    EXPECT_EQ(categoryText(0), "- Not Assigned -");
    EXPECT_EQ(categoryText(19), "User 4");
    // 20 is one past the last name, so the lookup must bound-check rather than index the table.
    EXPECT_EQ(categoryText(20), "*/*");
    EXPECT_EQ(categoryText(255), "*/*");
}
} // namespace
