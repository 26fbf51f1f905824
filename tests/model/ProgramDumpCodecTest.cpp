/*
 * Tests DSI_Program's encoding of a 128-byte program into 7-bit groups and back, plus
 * loadFromSysex. Each 8-byte group starts with a byte that collects bit 7 of up to seven data
 * bytes, with weight 1 for the first data byte up to 64 for the seventh, followed by their low
 * seven bits. 128 bytes make 18 full groups and a nineteenth that carries bytes 126 and 127,
 * giving 152 packed bytes. The helpers strip a dump's header and its closing byte so the tests can
 * inspect the packed groups directly.
 */
#include "model/DSI_Program.h"
#include "model/ProgramConstants.h"
#include "model/ProgramDumpLayout.h"
#include "ProgramTestData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{
// The packed bytes of an edit-buffer dump.
ByteArray packed(const ByteArray& program)
{
    const auto dump = DSI_Program::packEditBufferDump(program);
    // Drops the header before packedOffset and the single closing byte, leaving only the packed
    // groups.
    return ByteArray(dump.begin() + EditBufferDump::packedOffset, dump.end() - 1);
}

ByteArray packedGroup(const ByteArray& packedBytes, int g)
{
    // Group g occupies packed bytes 8g..8g+7; the caller must keep g within 0..18.
    return ByteArray(packedBytes.begin() + 8 * g, packedBytes.begin() + 8 * g + 8);
}

ByteArray roundTrip(const ByteArray& program)
{
    // A fresh object each time, so nothing from an earlier decode can leak into the result.
    DSI_Program decoded;
    decoded.unpackProgramData(packed(program));
    return decoded.data;
}

TEST(ProgramDumpCodec, EveryByteValueAtEveryPositionSurvivesPackAndUnpack)
{
    // A program filled with one value tests that value in every position, 256 programs in all.
    for (int value = 0; value < 256; ++value)
    {
        const ByteArray program(128, static_cast<uint8_t>(value));
        const auto packedBytes = packed(program);

        ASSERT_EQ(packedBytes.size(), 152u);
        // Every packed byte must stay below 0x80 so the dump holds nothing but system-exclusive
        // data bytes.
        for (auto b : packedBytes)
            ASSERT_LT(b, 0x80) << "value " << value;

        EXPECT_EQ(roundTrip(program), program) << "value " << value;
    }
}

TEST(ProgramDumpCodec, DistinctBytesKeepTheirPositionsThroughPackAndUnpack)
{
    for (int seed = 0; seed < 8; ++seed)
    {
        auto program = patternProgram(seed);
        // Bytes 126 and 127 get bit 7 set (0xFF - seed keeps it for these seeds), so the short
        // last group's high bits are exercised too.
        program[126] = static_cast<uint8_t>(0x80 | seed);
        program[127] = static_cast<uint8_t>(0xFF - seed);
        EXPECT_EQ(roundTrip(program), program) << "seed " << seed;
    }
}

struct GroupCase
{
    int group;
    ByteArray bytes;
};

// Names each parameter "groupN" in test output instead of dumping the raw bytes.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << "group" << c.group; }

class DefaultProgramPacking : public ::testing::TestWithParam<GroupCase>
{
};

TEST_P(DefaultProgramPacking, GroupMatchesTheKnownBytes)
{
    EXPECT_EQ(packedGroup(packed(defaultBytes()), GetParam().group), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, DefaultProgramPacking,
    ::testing::Values(GroupCase { 0, { 0x00, 0x30, 0x30, 0x00, 0x01, 0x00, 0x00, 0x00 } },
                      GroupCase { 1, { 0x00, 0x00, 0x3F, 0x3F, 0x00, 0x00, 0x01, 0x00 } },
                      GroupCase { 2, { 0x00, 0x7F, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x01 } },
                      GroupCase { 9, { 0x00, 0x7F, 0x7F, 0x42, 0x61, 0x73, 0x69, 0x63 } },
                      GroupCase { 13, ByteArray(8, 0) },
                      GroupCase { 14, ByteArray(8, 0) },
                      GroupCase { 15, ByteArray(8, 0) },
                      GroupCase { 16, ByteArray(8, 0) },
                      GroupCase { 17, ByteArray(8, 0) },
                      GroupCase { 18, ByteArray(8, 0) }));

TEST(ProgramDumpCodec, LastGroupCarriesBytes126And127WithTheirHighBits)
{
    auto program = defaultBytes();
    program[126] = 0x85;

    program[127] = 0x22;
    // 0x85 puts its bit 7 into the leading byte with weight 1 and sends its low part 0x05; 0x22
    // has no bit 7, so the leading byte is 0x01.
    EXPECT_THAT(packedGroup(packed(program), 18), ElementsAre(0x01, 0x05, 0x22, 0, 0, 0, 0, 0));

    program[127] = 0xC4;
    // 0xC4 adds weight 2, so the leading byte becomes 0x03 and its low part 0x44 follows.
    EXPECT_THAT(packedGroup(packed(program), 18), ElementsAre(0x03, 0x05, 0x44, 0, 0, 0, 0, 0));
}

TEST(ProgramDumpCodec, MsByteCollectsBit7OfEachDataByte)
{
    ByteArray program(128, 0);
    program[7] = 0x80; // data byte 0 of group 1
    program[10] = 0xFF; // data byte 3
    program[13] = 0x81; // data byte 6
    // 0x49 = 1 + 8 + 64, the weights of data bytes 0, 3 and 6; 0xFF keeps 0x7F and 0x81 keeps
    // 0x01.
    EXPECT_THAT(packedGroup(packed(program), 1), ElementsAre(0x49, 0x00, 0, 0, 0x7F, 0, 0, 0x01));
}

TEST(ProgramDumpCodec, AMalformedMsByteFlipsBit7ByItsWeights)
{
    // 0x80 is at least every weight from 64 down to 1 in turn, so all seven data bytes flip; a
    // data byte that arrives with bit 7 set loses it.
    const uint8_t group[] = { 0x80, 0x01, 0x82, 0x03, 0x04, 0x05, 0x06, 0x87 };
    DSI_Program program;
    // The pointer and length overload decodes this single 8-byte group.
    program.unpackProgramData(group, 8);
    EXPECT_THAT(ByteArray(program.data.begin(), program.data.begin() + 7),
                ElementsAre(0x81, 0x02, 0x83, 0x84, 0x85, 0x86, 0x07));
    // Only one group came in, so the remaining 121 bytes are zero.
    EXPECT_EQ(ByteArray(program.data.begin() + 7, program.data.end()), ByteArray(121, 0));
}

TEST(ProgramDumpCodec, ShortProgramPacksMissingBytesAsZero)
{
    const ByteArray program(10, 0xFF);
    const auto packedBytes = packed(program);
    // The seven 0xFF bytes set all seven weights, so the leading byte is 0x7F.
    EXPECT_THAT(packedGroup(packedBytes, 0), ElementsAre(0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F));
    // Only bytes 7..9 exist, so only weights 1, 2 and 4 are set (0x07), and the missing bytes pack
    // as zero.
    EXPECT_THAT(packedGroup(packedBytes, 1), ElementsAre(0x07, 0x7F, 0x7F, 0x7F, 0, 0, 0, 0));
    for (int g = 2; g < 19; ++g)
        EXPECT_EQ(packedGroup(packedBytes, g), ByteArray(8, 0)) << "group " << g;
}

TEST(ProgramDumpCodec, EditBufferDumpIs157BytesWithItsHeaderAndEnd)
{
    // The empty program is included: even with no input the dump keeps its full size and is padded
    // with zeros.
    for (const auto& program : { defaultBytes(), patternProgram(3), ByteArray {} })
    {
        const auto dump = DSI_Program::packEditBufferDump(program);
        // 157 = 4-byte header + 152 packed bytes + the closing 0xF7.
        ASSERT_EQ(dump.size(), 157u);
        EXPECT_THAT(ByteArray(dump.begin(), dump.begin() + 4), ElementsAre(0xF0, 0x01, 0x32, 0x03));
        EXPECT_EQ(dump.back(), 0xF7);
        EXPECT_EQ(ByteArray(dump.begin() + 4, dump.end() - 1), packed(program));
    }
}

TEST(ProgramDumpCodec, ProgramDumpCarriesGroupAndSlot)
{
    const auto program = patternProgram(1);
    const auto dump = DSI_Program::packProgramDump(7, 39, program);
    // 159 = the 4-byte header, plus group and slot, plus 152 packed bytes and the closing byte;
    // slot 39 travels as 0x27.
    ASSERT_EQ(dump.size(), 159u);
    EXPECT_THAT(ByteArray(dump.begin(), dump.begin() + 6), ElementsAre(0xF0, 0x01, 0x32, 0x02, 0x07, 0x27));
    EXPECT_EQ(dump.back(), 0xF7);
    EXPECT_EQ(ByteArray(dump.begin() + 6, dump.end() - 1), packed(program));
}

TEST(ProgramDumpCodec, UnpackingReplacesTheWholeProgram)
{
    DSI_Program program;
    program.setProgramData(ByteArray(50, 0x11));
    // The 50-byte data set just before must not survive; the result is exactly the 128 decoded
    // bytes.
    program.unpackProgramData(packed(patternProgram(2)));
    EXPECT_EQ(program.data, patternProgram(2));
}

TEST(ProgramDumpCodec, UnpackingOnlyCompleteGroupsLeavesTheRestZero)
{
    auto source = patternProgram(4);
    source[126] = 0x85;
    source[127] = 0x7E;
    const auto packedBytes = packed(source);

    DSI_Program program;
    // 150 = 18 groups (144 bytes) + 6; the partial nineteenth group is ignored, so bytes 126 and
    // 127 stay zero rather than taking half a group.
    program.unpackProgramData(packedBytes.data(), 150); // 18 complete groups and 6 bytes
    ASSERT_EQ(program.data.size(), 128u);
    EXPECT_EQ(ByteArray(program.data.begin(), program.data.begin() + 126),
              ByteArray(source.begin(), source.begin() + 126));
    EXPECT_EQ(program.data[126], 0);
    EXPECT_EQ(program.data[127], 0);

    // 15 bytes give one complete group (8), so only data bytes 0..6 come back, and the decode from
    // 150 bytes just before leaves nothing behind.
    program.unpackProgramData(packedBytes.data(), 15); // one complete group
    EXPECT_EQ(ByteArray(program.data.begin(), program.data.begin() + 7), ByteArray(source.begin(), source.begin() + 7));
    EXPECT_EQ(ByteArray(program.data.begin() + 7, program.data.end()), ByteArray(121, 0));
}

TEST(ProgramDumpCodec, UnpackingNothingGives128ZeroBytes)
{
    DSI_Program program;
    program.unpackProgramData(ByteArray {});
    EXPECT_EQ(program.data, ByteArray(128, 0));

    program.setProgramData(defaultBytes());
    // A null pointer with a nonzero length also yields zeros, replacing the default program loaded
    // just before.
    program.unpackProgramData(nullptr, 152);
    EXPECT_EQ(program.data, ByteArray(128, 0));
}

TEST(ProgramDumpCodec, UnpackingMoreThanTheWorkAreaUsesOnlyTheFirst128Bytes)
{
    auto input = packed(patternProgram(5));
    input.resize(1700, 0x7F); // decodes past the 1,400-byte work area
    DSI_Program program;
    // The 0x7F padding would decode into bytes beyond 128; the result must still equal the source
    // program.
    program.unpackProgramData(input);
    EXPECT_EQ(program.data, patternProgram(5));
}

// ---- loadFromSysex ----

TEST(LoadFromSysex, ReadsAProgramDumpFromOffset6WhateverItsCommandByte)
{
    auto source = patternProgram(6);
    source[65] = 'P';
    auto dump = DSI_Program::packProgramDump(2, 17, source);
    // The command byte is set to the edit-buffer value, yet the 159-byte dump still decodes from
    // offset 6.
    dump[3] = 0x03;

    DSI_Program program;
    ASSERT_TRUE(program.loadFromSysex(dump.data(), static_cast<int>(dump.size())));
    EXPECT_EQ(program.data, source);
    EXPECT_EQ(program.name[0], 'P');
    // The name is filled in from the loaded data and padded to 16 characters.
    EXPECT_EQ(program.name.length(), 16);
}

TEST(LoadFromSysex, ReadsAnEditBufferDumpFromOffset4AndRebuildsTheName)
{
    DSI_Program named;
    named.setProgramName("Sweep Pad");
    const auto dump = DSI_Program::packEditBufferDump(named.data);

    DSI_Program program;
    ASSERT_TRUE(program.loadFromSysex(dump.data(), static_cast<int>(dump.size())));
    EXPECT_EQ(program.data, named.data);
    // The name is rebuilt from the decoded data, not left over, and padded with spaces to 16
    // characters.
    EXPECT_EQ(program.name, "Sweep Pad       ");
}

TEST(LoadFromSysex, Copies128RawBytesUnchanged)
{
    auto raw = patternProgram(7);
    raw[0] = 0xF0;
    raw[127] = 0xF7;

    DSI_Program program;
    // Exactly 128 bytes are taken as the program itself with no unpacking, even with sysex framing
    // values at both ends.
    ASSERT_TRUE(program.loadFromSysex(raw.data(), 128));
    EXPECT_EQ(program.data, raw);
}

TEST(LoadFromSysex, RefusesOtherLengthsAndKeepsDataAndName)
{
    const auto dump = DSI_Program::packProgramDump(0, 0, patternProgram(8));
    ByteArray longer = dump;
    longer.resize(200, 0);

    // Lengths around the accepted 157, 159 and 128, plus zero and negatives, are all refused.
    for (int length : { 158, 160, 156, 127, 129, 0, -1, -159 })
    {
        DSI_Program program;
        program.setProgramName("Keep Me");
        const auto dataBefore = program.data;

        EXPECT_FALSE(program.loadFromSysex(longer.data(), length)) << length;
        EXPECT_EQ(program.data, dataBefore) << length;
        // A refused load leaves the name exactly as setProgramName padded it.
        EXPECT_EQ(program.name, "Keep Me         ") << length;
    }

    DSI_Program program;
    EXPECT_FALSE(program.loadFromSysex(nullptr, 159));
    // A null pointer is refused even at a valid length, and a fresh object still holds the default
    // program.
    EXPECT_THAT(program.data, ElementsAreArray(defaultProgram));
}
} // namespace
