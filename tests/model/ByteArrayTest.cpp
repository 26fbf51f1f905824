/*
 * Checks three byte-buffer helpers: writeByte overwrites an in-range index, appends exactly one
 * byte for any index at or past the end and ignores negative indexes; fitWorkBuffer forces a
 * buffer to exactly 1400 bytes; toByteArray copies a MemoryBlock byte for byte.
 */
#include "model/ByteArray.h"
#include "model/ProgramDumpLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{
struct WriteCase
{
    const char* label;
    ByteArray before;
    int index;
    ByteArray after;
};

// Makes gtest print each case by its label instead of dumping the struct's bytes.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.label; }

class WriteByteRule : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(WriteByteRule, OverwritesInsideAppendsBeyondIgnoresNegative)
{
    auto array = GetParam().before;
    writeByte(array, GetParam().index, 0xAB);
    EXPECT_EQ(array, GetParam().after) << GetParam().label;
}

// Index 100 on a 3-byte array still yields only 4 bytes, so writeByte never zero-fills a gap up to
// the index.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteByteRule,
    ::testing::Values(
        WriteCase { "firstByte", { 1, 2, 3 }, 0, { 0xAB, 2, 3 } },
        WriteCase { "lastByte", { 1, 2, 3 }, 2, { 1, 2, 0xAB } },
        WriteCase { "onePastTheEndAppends", { 1, 2, 3 }, 3, { 1, 2, 3, 0xAB } },
        WriteCase { "farBeyondTheEndAppendsOneByte", { 1, 2, 3 }, 100, { 1, 2, 3, 0xAB } },
        WriteCase { "emptyArrayGrowsByOne", {}, 5, { 0xAB } },
        WriteCase { "negativeIndexDoesNothing", { 1, 2, 3 }, -1, { 1, 2, 3 } }));

TEST(FitWorkBuffer, GrowsWithZerosOrCutsToExactly1400Bytes)
{
    ByteArray empty;
    fitWorkBuffer(empty);
    EXPECT_EQ(empty, ByteArray(1400, 0));

    ByteArray large(2000, 0x55);
    large[0] = 1;
    // Shrinking keeps the leading 1400 bytes: the first byte stays 1 and the last kept byte is an
    // original 0x55.
    fitWorkBuffer(large);
    ASSERT_EQ(large.size(), 1400u);
    EXPECT_EQ(large[0], 1);
    EXPECT_EQ(large[1399], 0x55);

    ByteArray small { 9, 8, 7 };
    fitWorkBuffer(small);
    ASSERT_EQ(small.size(), 1400u);
    EXPECT_THAT(ByteArray(small.begin(), small.begin() + 4), ElementsAre(9, 8, 7, 0));
}

TEST(ToByteArray, CopiesEveryByteOfAMemoryBlock)
{
    const uint8_t bytes[] = { 0x00, 0x80, 0xFF, 0x7F };
    EXPECT_THAT(toByteArray(juce::MemoryBlock(bytes, sizeof(bytes))), ElementsAreArray(bytes));
    EXPECT_TRUE(toByteArray(juce::MemoryBlock()).empty());
}
} // namespace
