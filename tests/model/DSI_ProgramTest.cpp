/*
 * Pins how DSI_Program holds a 128-byte program and its 16-character name, which sits in data
 * bytes 65 to 80 and is also kept as padded text in the name member. setProgramName cuts text to
 * 16 code points, pads with blanks, stores code points 0x14 to 0x9F as bytes and anything else as
 * a blank, and leaves bytes 81 to 84 untouched. programName reads bytes below 0x20 as 'A' and the
 * others as their code point. setProgramData and setProgramBlock replace the bytes under different
 * size rules.
 */
#include "model/DSI_Program.h"
#include "model/ProgramConstants.h"
#include "ProgramTestData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAreArray;

namespace
{
// Copies the 16 name bytes, offsets 65 through 80, of a program that starts base bytes into data.
ByteArray nameBytesOf(const ByteArray& data, size_t base = 0)
{
    return ByteArray(data.begin() + static_cast<std::ptrdiff_t>(base + 65),
                     data.begin() + static_cast<std::ptrdiff_t>(base + 81));
}

TEST(DSI_Program, StartsAsTheDefaultProgramWithAnEmptyName)
{
    DSI_Program program;
    EXPECT_THAT(program.data, ElementsAreArray(defaultProgram));
    EXPECT_TRUE(program.name.isEmpty());
}

TEST(DSI_Program, ProgramNameOfANewProgramIsBasicProgramPaddedTo16)
{
    DSI_Program program;
    // The default program carries this padded name in its bytes, and reading it also fills the
    // name member, which starts empty.
    EXPECT_EQ(program.programName(), "Basic Program   ");
    EXPECT_EQ(program.name, "Basic Program   ");
}

struct NameWriteCase
{
    const char* label;
    juce::String text;
    ByteArray expectedBytes;
    juce::String expectedName;
};

void PrintTo(const NameWriteCase& c, std::ostream* os) { *os << c.label; }

class SetProgramName : public ::testing::TestWithParam<NameWriteCase>
{
};

TEST_P(SetProgramName, WritesSixteenBytesAndStoresThePaddedText)
{
    const auto& c = GetParam();
    DSI_Program program;
    // Bytes 81 to 84 get marked values so each case proves the writer stops after 16 bytes.
    for (int i = 81; i <= 84; ++i)
        program.data[static_cast<size_t>(i)] = static_cast<uint8_t>(0xE0 + i); // must survive

    auto expectedData = program.data;
    // The expected data is the old program with only the 16 name bytes replaced.
    std::copy(c.expectedBytes.begin(), c.expectedBytes.end(), expectedData.begin() + 65);

    program.setProgramName(c.text);

    EXPECT_EQ(program.data, expectedData) << c.label;
    EXPECT_EQ(program.name, c.expectedName) << c.label;
    EXPECT_EQ(program.name.length(), 16) << c.label;
}

// Builds a one-character string from a code point, letting cases reach control and high characters
// that string literals can't spell plainly.
juce::String fromCodePoint(juce::juce_wchar c) { return juce::String::charToString(c); }

// Stored bytes and kept name differ: "Café" stores a blank for é yet name keeps é, and in the last
// case fifteen é plus Z store fifteen blanks and 0x5A while q, the seventeenth code point, is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetProgramName,
    ::testing::Values(
        NameWriteCase { "emptyText", "", ByteArray(16, 0x20), juce::String::repeatedString(" ", 16) },
        NameWriteCase { "twentyCharactersKeepTheFirst16", "ABCDEFGHIJKLMNOPQRST",
                        bytesOf("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLMNOP" },
        NameWriteCase { "eAcuteIsAbove9F",
                        juce::String(juce::CharPointer_UTF8("Caf\xc3\xa9")),
                        { 0x43, 0x61, 0x66, 0x20, 0x20, 0x20, 0x20, 0x20,
                          0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20 },
                        juce::String(juce::CharPointer_UTF8("Caf\xc3\xa9")) + juce::String::repeatedString(" ", 12) },
        NameWriteCase { "u0014IsTheLowestStored", fromCodePoint(0x14) + "x",
                        { 0x14, 0x78, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                          0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20 },
                        fromCodePoint(0x14) + "x" + juce::String::repeatedString(" ", 14) },
        NameWriteCase { "u0013BecomesABlank", fromCodePoint(0x13) + "x",
                        { 0x20, 0x78, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                          0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20 },
                        fromCodePoint(0x13) + "x" + juce::String::repeatedString(" ", 14) },
        NameWriteCase { "u009FIsTheHighestStored", fromCodePoint(0x9F),
                        { 0x9F, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                          0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20 },
                        fromCodePoint(0x9F) + juce::String::repeatedString(" ", 15) },
        NameWriteCase { "u00A0BecomesABlank", fromCodePoint(0xA0),
                        ByteArray(16, 0x20),
                        fromCodePoint(0xA0) + juce::String::repeatedString(" ", 15) },
        NameWriteCase { "charactersAreCodePoints",
                        juce::String(juce::CharPointer_UTF8("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                                                            "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9Zq")),
                        { 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                          0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x5A },
                        juce::String(juce::CharPointer_UTF8("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                                                            "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9Z")) }));

struct NameReadCase
{
    uint8_t byte;
    juce::juce_wchar expected;
};

// Names each case by its byte in hex, so byte 0x14 prints as byte14.
void PrintTo(const NameReadCase& c, std::ostream* os) { *os << "byte" << std::hex << std::uppercase << int(c.byte); }

class ProgramNameRead : public ::testing::TestWithParam<NameReadCase>
{
};

TEST_P(ProgramNameRead, LowBytesReadAsAOthersAsTheirCodePoint)
{
    DSI_Program program;
    // Only the first name byte changes; the rest of the default name must read back unchanged.
    program.data[65] = GetParam().byte;
    const auto text = program.programName();
    ASSERT_EQ(text.length(), 16);
    EXPECT_EQ(text[0], GetParam().expected);
    EXPECT_EQ(text.substring(1), "asic Program   ");
}

// 0x14 is the lowest byte setProgramName stores, yet every byte below 0x20 reads back as 'A', so
// such a character doesn't survive a round trip.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramNameRead,
                         ::testing::Values(NameReadCase { 0x00, 'A' },
                                           NameReadCase { 0x14, 'A' }, // storable, yet reads as "A"
                                           NameReadCase { 0x1F, 'A' },
                                           NameReadCase { 0x20, ' ' },
                                           NameReadCase { 0x7E, '~' },
                                           NameReadCase { 0x80, 0x80 },
                                           NameReadCase { 0xFF, 0xFF }));

TEST(DSI_Program, NameBytesWithBit7SetSurviveAWriteAndReadBack)
{
    DSI_Program program;
    // 0x80 and 0x9F lie inside the stored range, so both bytes keep bit 7 and the text reads back
    // as written plus ten blanks.
    const auto text = fromCodePoint(0x80) + fromCodePoint(0x9F) + "Lead";
    program.setProgramName(text);
    EXPECT_EQ(program.data[65], 0x80);
    EXPECT_EQ(program.data[66], 0x9F);
    EXPECT_EQ(program.programName(), text + juce::String::repeatedString(" ", 10));
}

TEST(DSI_Program, SetProgramDataKeepsAtMost128Bytes)
{
    DSI_Program program;
    ByteArray longArray(200);
    for (size_t i = 0; i < longArray.size(); ++i)
        longArray[i] = static_cast<uint8_t>(i + 3);

    // 200 bytes valued i + 3; only the first 128 are kept.
    program.setProgramData(longArray);
    EXPECT_EQ(program.data, ByteArray(longArray.begin(), longArray.begin() + 128));
}

TEST(DSI_Program, SetProgramDataWithAShortArrayGivesAShortProgramNamedWithAs)
{
    DSI_Program program;
    // A 50-byte program stays at 50 bytes; every name offset lies past its end, yet the name reads
    // as sixteen A's.
    program.setProgramData(ByteArray(50, 0x41));
    EXPECT_EQ(program.data, ByteArray(50, 0x41));
    EXPECT_EQ(program.programName(), "AAAAAAAAAAAAAAAA");
}

TEST(DSI_Program, SetProgramBlockTakesOnlyExactly128Bytes)
{
    // Each wrong size, including 0, leaves the default program in place instead of taking part of
    // the block.
    for (size_t size : { 0u, 127u, 129u, 256u })
    {
        DSI_Program program;
        program.setProgramBlock(juce::MemoryBlock(size, true));
        EXPECT_THAT(program.data, ElementsAreArray(defaultProgram)) << size << " bytes";
    }

    DSI_Program program;
    ByteArray bytes(128);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(255 - i);
    program.setProgramBlock(juce::MemoryBlock(bytes.data(), bytes.size()));
    EXPECT_EQ(program.data, bytes);
}

TEST(DSI_Program, NamingLeavesOutOfRangeValuesAlone)
{
    DSI_Program program;
    program.data[53] = 10; // beyond its editing maximum, as in stored factory programs
    program.setProgramName("Strings");
    // Byte 14 keeps 0x7F, above the 120 maximum the parameter tables give it, so naming clamps
    // neither this byte nor byte 53.
    EXPECT_EQ(program.data[14], 0x7F);
    EXPECT_EQ(program.data[53], 10);
    EXPECT_EQ(nameBytesOf(program.data), bytesOf("Strings         "));
}
} // namespace
