/*
 * Checks the program group model, which holds a name, a flat data array of 128-byte programs and a
 * separate current program. A full group has 40 programs, or 5120 bytes. Groups are filled from
 * defaults, from compiled-in factory data, from joined 159-byte program dumps and from a bank-data
 * file. Single slots are then read and written, along with their 16-byte names from byte 65 and
 * their category byte 93. Several tests copy data before an out-of-range or incomplete call and
 * expect it unchanged afterwards.
 */
#include "model/Bank_Program.h"
#include "model/DSI_Program.h"
#include "model/ProgramConstants.h"
#include "ProgramTestData.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Copies the 128 bytes of one slot; the slot must already lie inside data.
ByteArray slotOf(const Bank_Program& group, int slot)
{
    const auto first = group.data.begin() + slot * 128;
    return ByteArray(first, first + 128);
}

ByteArray joinedDumps(int count)
{
    // Joins count program dumps, each packing patternProgram(i) so slot i can be recognised after
    // loading. The second argument repeats every 40 dumps, and the header test shows it plays no
    // part in where a program lands.
    ByteArray joined;
    for (int i = 0; i < count; ++i)
    {
        const auto dump = DSI_Program::packProgramDump(0, i % 40, patternProgram(i));
        joined.insert(joined.end(), dump.begin(), dump.end());
    }
    return joined;
}

ByteArray withNameBytes(ByteArray program, const ByteArray& name)
{
    // Overwrites the name field, which starts at byte 65; the tests pass 16 bytes.
    std::copy(name.begin(), name.end(), program.begin() + 65);
    return program;
}

// A group of 40 default programs whose every byte can be told from the new ones.
struct Bank_ProgramOf40 : ::testing::Test
{
    Bank_Program group { "User 1" };
    // Each fixture test starts from 40 default programs, 5120 bytes.
    void SetUp() override { group.initGroup(false); }
};

TEST(Bank_Program, StartsNamedAndEmpty)
{
    Bank_Program group("Factory 3");
    // Construction only sets the name; both byte arrays stay empty until a fill.
    EXPECT_EQ(group.name, "Factory 3");
    EXPECT_TRUE(group.data.empty());
    EXPECT_TRUE(group.currentProgram.empty());
}

TEST(Bank_Program, InitGroupWithoutFactoryGives40DefaultPrograms)
{
    Bank_Program group("g");
    // A current program set beforehand is replaced by the default program.
    group.currentProgram = { 1, 2, 3 };
    group.initGroup(false);

    ASSERT_EQ(group.data.size(), 5120u);
    for (int slot = 0; slot < 40; ++slot)
        EXPECT_EQ(slotOf(group, slot), defaultBytes()) << "slot " << slot;
    EXPECT_EQ(group.currentProgram, defaultBytes());
}

TEST(Bank_Program, InitGroupFromFactoryTakesFactoryGroupZero)
{
    Bank_Program group("g");
    group.currentProgram = ByteArray(200, 9);
    group.initGroup(true);

    ASSERT_EQ(group.data.size(), 5120u);
    // Factory group 0 begins 13 bytes into factoryGroupData, and group k at 13 + 5120 x k.
    EXPECT_TRUE(std::equal(group.data.begin(), group.data.end(), factoryGroupData.begin() + 13));
    EXPECT_EQ(group.currentProgram, defaultBytes());
}

TEST(Bank_Program, LoadFactoryGroupCopiesGroupKAndKeepsTheCurrentProgram)
{
    for (int k = 0; k < 5; ++k)
    {
        Bank_Program group("g");
        // A distinct current program shows that loadFactoryGroup leaves it alone, unlike
        // initGroup.
        group.currentProgram = patternProgram(k);
        group.loadFactoryGroup(k);

        ASSERT_EQ(group.data.size(), 5120u);
        EXPECT_TRUE(std::equal(group.data.begin(), group.data.end(), factoryGroupData.begin() + 13 + 5120 * k)) << k;
        EXPECT_EQ(group.currentProgram, patternProgram(k));
    }
}

TEST_F(Bank_ProgramOf40, LoadFactoryGroupOutsideTheFiveGroupsChangesNothing)
{
    const auto before = group.data;
    // Only 0 to 4 are factory groups; anything else leaves data as it was.
    for (int k : { -1, 5, 1000 })
    {
        group.loadFactoryGroup(k);
        EXPECT_EQ(group.data, before) << k;
    }
}

// ---- current program ----

TEST_F(Bank_ProgramOf40, SetCurrentFromA100ByteArrayZeroesTheRest)
{
    const ByteArray bytes(100, 0xC3);
    // A 100-byte block fills the first 100 bytes, and the remaining 28 become zero, giving 128.
    group.setCurrentFromBlock(bytes);
    ASSERT_EQ(group.currentProgram.size(), 128u);
    EXPECT_EQ(ByteArray(group.currentProgram.begin(), group.currentProgram.begin() + 100), bytes);
    EXPECT_EQ(ByteArray(group.currentProgram.begin() + 100, group.currentProgram.end()), ByteArray(28, 0));
}

TEST(Bank_Program, SetCurrentFromBlockFillsAnEmptyCurrentProgramWithTheFirst128Bytes)
{
    Bank_Program group("g");
    ByteArray bytes = patternProgram(3);
    bytes.resize(300, 0xEE);
    // Only the first 128 bytes are taken; the 0xEE tail beyond them is dropped.
    group.setCurrentFromBlock(bytes);
    EXPECT_EQ(group.currentProgram, patternProgram(3));
}

TEST(Bank_Program, CurrentNameKeepsTrailingBlanksAndDropsZeroBytes)
{
    Bank_Program group("g");
    // An empty current program has an empty name.
    EXPECT_EQ(group.currentName(), "");

    group.setCurrentFromBlock(defaultBytes());
    // The current name keeps its trailing blanks, unlike slotName.
    EXPECT_EQ(group.currentName(), "Basic Program   ");

    group.currentProgram[65] = 0;
    group.currentProgram[66] = 0x80;
    // A zero byte is dropped and each other byte becomes one character, so 0x80 shows as U+0080.
    EXPECT_EQ(group.currentName(), juce::String::charToString(0x80) + "sic Program   ");
}

TEST(Bank_Program, CurrentNameOfAShortCurrentProgramReadsOnlyTheBytesPresent)
{
    Bank_Program group("g");
    // With only 70 bytes, the name field from byte 65 holds five of them, giving Basic.
    group.currentProgram = ByteArray(defaultProgram.begin(), defaultProgram.begin() + 70);
    EXPECT_EQ(group.currentName(), "Basic");
}

// ---- slot names and categories ----

struct SlotNameCase
{
    const char* label;
    ByteArray nameBytes;
    juce::String expected;
};

// Lets gtest print a parameter by its label.
void PrintTo(const SlotNameCase& c, std::ostream* os) { *os << c.label; }

class SlotName : public ::testing::TestWithParam<SlotNameCase>
{
};

TEST_P(SlotName, ReadsTheNameBytesTrimmedAtTheEnd)
{
    Bank_Program group("g");
    group.initGroup(false);
    group.setSlotFromBlock(6, withNameBytes(defaultBytes(), GetParam().nameBytes));
    EXPECT_EQ(group.slotName(6), GetParam().expected) << GetParam().label;
    // Slot 5 still holds the default. This shows only slot 6 was written and that slotName trims
    // trailing blanks.
    EXPECT_EQ(group.slotName(5), "Basic Program");
}

// Each case writes 16 name bytes, and the zero-byte case builds its std::string with an explicit
// length so the embedded zero is kept. Only the end is trimmed, of blanks, tabs and line ends.
// Inner and leading blanks and bytes from 0x80 up stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotName,
    ::testing::Values(
        SlotNameCase { "blanksTrimmed", bytesOf("Basic Program   "), "Basic Program" },
        SlotNameCase { "zeroByteDropped", bytesOf(std::string("Basic \0rogram   ", 16)), "Basic rogram" },
        SlotNameCase { "tabsAndLineEndsTrimmed", bytesOf("Lead\t\n\r        "), "Lead" },
        SlotNameCase { "innerBlanksKept", bytesOf("  Bass  Line    "), "  Bass  Line" },
        SlotNameCase { "allBlanks", bytesOf("                "), "" },
        SlotNameCase { "highBytesKept", { 0x80, 0x9F, 0xFF, 0x20, 0x20, 0x20, 0x20, 0x20,
                                            0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20 },
                       juce::String::charToString(0x80) + juce::String::charToString(0x9F)
                           + juce::String::charToString(0xFF) }));

TEST_F(Bank_ProgramOf40, SlotNameOutsideTheGroupIsEmpty)
{
    // Negative slots, slot 40 and beyond, and 1 << 28, where slot x 128 would not fit in an int,
    // all give an empty name.
    for (int slot : { -1, -1000, 40, 41, 1 << 28 })
        EXPECT_EQ(group.slotName(slot), "") << slot;
}

TEST_F(Bank_ProgramOf40, SetSlotNameWritesOnlyThatSlotsNameBytes)
{
    // A marker at byte 81, just past the 16-byte name field, must survive the write.
    group.data[2 * 128 + 81] = 0x5A; // byte 81..84 are outside the name that is written
    auto expected = group.data;
    const auto name = bytesOf("Brass Stab      ");
    // setSlotName pads the name with blanks to 16 bytes.
    std::copy(name.begin(), name.end(), expected.begin() + 2 * 128 + 65);

    group.setSlotName(2, "Brass Stab");
    EXPECT_EQ(group.data, expected);
    EXPECT_EQ(group.slotName(2), "Brass Stab");

    group.setSlotName(3, juce::String(juce::CharPointer_UTF8("Caf\xc3\xa9 Organ With More")));
    // The é comes back as a blank and the name is cut to 16 bytes: Caf  Organ With plus a blank
    // that slotName trims.
    EXPECT_EQ(group.slotName(3), "Caf  Organ With");
}

TEST_F(Bank_ProgramOf40, SetSlotCategoryStoresAnyByteInByte93)
{
    group.setSlotCategory(5, 12);
    group.setSlotCategory(39, 200); // no name, shown as "*/*", stored unchanged
    EXPECT_EQ(group.data[5 * 128 + 93], 12);
    EXPECT_EQ(group.data[39 * 128 + 93], 200);
    // A neighbouring slot's category keeps the default 0.
    EXPECT_EQ(group.data[4 * 128 + 93], 0);
}

TEST_F(Bank_ProgramOf40, NameAndCategoryWritesOutsideTheGroupChangeNothing)
{
    const auto before = group.data;
    for (int slot : { -1, 40, 41, 1 << 28 })
    {
        // Out-of-range writes, 1 << 28 included, leave every byte unchanged.
        group.setSlotName(slot, "Nowhere");
        group.setSlotCategory(slot, 7);
        EXPECT_EQ(group.data, before) << slot;
    }
}

// ---- whole slots ----

TEST_F(Bank_ProgramOf40, SetSlotFromBlockReplacesOnlyThatSlot)
{
    auto expected = group.data;
    const auto program = patternProgram(1);
    // Slot 3 starts at 3 x 128 = 384.
    std::copy(program.begin(), program.end(), expected.begin() + 384);

    group.setSlotFromBlock(3, program);
    EXPECT_EQ(group.data, expected);

    // The MemoryBlock overload must give the same result as the ByteArray one.
    group.setSlotFromBlock(3, juce::MemoryBlock(program.data(), program.size()));
    EXPECT_EQ(group.data, expected);
}

TEST_F(Bank_ProgramOf40, SetSlotFromBlockWithAWholeGroupAtSlotZeroReplacesAll40)
{
    ByteArray all;
    for (int slot = 0; slot < 40; ++slot)
    {
        const auto program = patternProgram(slot);
        all.insert(all.end(), program.begin(), program.end());
    }
    // A full 5120-byte block at slot 0 replaces all 40 slots at once.
    group.setSlotFromBlock(0, all);
    EXPECT_EQ(group.data, all);
}

TEST(Bank_Program, SetSlotFromBlockAppendsSlotNButRefusesGapsAndNegativeSlots)
{
    Bank_Program group("g");
    group.setSlotFromBlock(0, patternProgram(0));
    group.setSlotFromBlock(1, patternProgram(1));
    ASSERT_EQ(group.data.size(), 256u);
    EXPECT_EQ(slotOf(group, 0), patternProgram(0));
    EXPECT_EQ(slotOf(group, 1), patternProgram(1));

    // Slot 3 would leave a gap after slots 0 and 1, and -1 is negative. Both are refused, so data
    // stays at 256 bytes.
    group.setSlotFromBlock(3, patternProgram(3));
    group.setSlotFromBlock(-1, patternProgram(4));
    EXPECT_EQ(group.data.size(), 256u);
}

TEST_F(Bank_ProgramOf40, CopyCurrentIntoSlotWritesAndReturnsTheCurrentProgram)
{
    group.setCurrentFromBlock(patternProgram(9));
    // The returned copy is the current program exactly as written into the slot.
    const auto copy = group.copyCurrentIntoSlot(4);
    EXPECT_EQ(copy, patternProgram(9));
    EXPECT_EQ(slotOf(group, 4), patternProgram(9));
    EXPECT_EQ(slotOf(group, 5), defaultBytes());
    EXPECT_EQ(group.data.size(), 5120u);
}

TEST_F(Bank_ProgramOf40, CopyCurrentIntoSlotPadsAShortCurrentProgramWithZeros)
{
    group.currentProgram = ByteArray(100, 0x44);
    auto expected = ByteArray(100, 0x44);
    expected.resize(128, 0);

    // A 100-byte current program is padded with 28 zeros, both in the slot and in the copy
    // returned.
    EXPECT_EQ(group.copyCurrentIntoSlot(0), expected);
    EXPECT_EQ(slotOf(group, 0), expected);
}

TEST_F(Bank_ProgramOf40, CopyCurrentIntoASlotOutsideTheGroupOnlyReturnsTheCopy)
{
    group.setCurrentFromBlock(patternProgram(2));
    const auto before = group.data;
    for (int slot : { -1, 40, 1 << 28 })
    {
        // Out of range, the padded copy is still returned but data is not touched.
        EXPECT_EQ(group.copyCurrentIntoSlot(slot), patternProgram(2)) << slot;
        EXPECT_EQ(group.data, before) << slot;
    }
}

// ---- group files: joined program dumps ----

TEST_F(Bank_ProgramOf40, ThreeDumpsReplaceSlotsZeroToTwoOnly)
{
    // The second run adds 100 bytes, fewer than one 159-byte dump, and these are ignored.
    // initGroup resets the group between runs.
    for (size_t extra : { 0u, 100u })
    {
        group.initGroup(false);
        auto dumps = joinedDumps(3);
        dumps.resize(dumps.size() + extra, 0xF0);

        group.loadGroupFromDumps(dumps);
        // Three dumps loaded into a 40-program group overwrite from slot 0 and keep the size at
        // 5120 bytes.
        ASSERT_EQ(group.data.size(), 5120u) << extra;
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(slotOf(group, slot), patternProgram(slot)) << slot;
        for (int slot = 3; slot < 40; ++slot)
            EXPECT_EQ(slotOf(group, slot), defaultBytes()) << slot;
    }
}

TEST_F(Bank_ProgramOf40, LessThanOneWholeDumpChangesNothing)
{
    const auto before = group.data;
    auto dumps = joinedDumps(1);
    dumps.pop_back(); // 158 bytes
    group.loadGroupFromDumps(dumps);
    // An empty buffer changes nothing either.
    group.loadGroupFromDumps({});
    EXPECT_EQ(group.data, before);
}

TEST(Bank_Program, FortyOneDumpsGiveAnEmptyGroup41ProgramsInFileOrder)
{
    Bank_Program group("file");
    // An empty group takes every whole dump, so 41 dumps give 41 programs with no limit of 40.
    group.loadGroupFromDumps(joinedDumps(41));
    ASSERT_EQ(group.data.size(), 41u * 128u);
    for (int slot = 0; slot < 41; ++slot)
        EXPECT_EQ(slotOf(group, slot), patternProgram(slot)) << slot;
}

TEST_F(Bank_ProgramOf40, AMaximumOf40KeepsAnEngineGroupAt40Programs)
{
    // The maximum caps how many dumps are taken: 40 of 41 here, and 40 of 45 for an empty group
    // below.
    group.loadGroupFromDumps(joinedDumps(41), 40);
    ASSERT_EQ(group.data.size(), 5120u);
    for (int slot = 0; slot < 40; ++slot)
        EXPECT_EQ(slotOf(group, slot), patternProgram(slot)) << slot;

    Bank_Program empty("file");
    empty.loadGroupFromDumps(joinedDumps(45), 40);
    EXPECT_EQ(empty.data.size(), 5120u);
}

TEST_F(Bank_ProgramOf40, AMaximumOfZeroOrLessTakesNoDump)
{
    const auto before = group.data;
    // Zero and negative maximums take nothing.
    group.loadGroupFromDumps(joinedDumps(2), 0);
    group.loadGroupFromDumps(joinedDumps(2), -5);
    EXPECT_EQ(group.data, before);
}

TEST_F(Bank_ProgramOf40, DumpHeadersPlayNoPartInLoading)
{
    // Changes the first dump's start and command bytes and the second dump's group and slot bytes,
    // yet the programs still land in file order.
    auto dumps = joinedDumps(2);
    dumps[0] = 0x00;   // not even F0
    dumps[3] = 0x03;   // command
    dumps[159 + 4] = 9; // group
    dumps[159 + 5] = 0; // slot
    group.loadGroupFromDumps(dumps);
    EXPECT_EQ(slotOf(group, 0), patternProgram(0));
    EXPECT_EQ(slotOf(group, 1), patternProgram(1));
}

// ---- bank-data file contents ----

ByteArray bankDataContents()
{
    // A 13-byte start marker, ten groups of 5120 bytes and a 13-byte end marker make 13 + 51200 +
    // 13 = 51226 bytes.
    ByteArray contents;
    const std::string start = "Didor12 Data>", end = "<Didor12 Data";
    contents.insert(contents.end(), start.begin(), start.end());
    // Byte i of group k is k x 16 plus a low nibble from i modulo 251. The first byte of group k
    // is therefore k x 16, and the pattern does not repeat every 128 bytes.
    for (int k = 0; k < 10; ++k)
        for (int i = 0; i < 5120; ++i)
            contents.push_back(static_cast<uint8_t>(k * 16 + (i % 251) % 16));
    contents.insert(contents.end(), end.begin(), end.end());
    return contents;
}

TEST(Bank_Program, LoadGroupFromDataBufferTakesGroupKAndKeepsTheCurrentProgram)
{
    const auto contents = bankDataContents();
    ASSERT_EQ(contents.size(), 51226u);

    for (int k : { 0, 1, 9 })
    {
        Bank_Program group("g");
        group.initGroup(false);
        group.setCurrentFromBlock(patternProgram(k));
        group.loadGroupFromDataBuffer(k, contents);

        // Group k begins after the 13-byte marker, at 13 + 5120 x k.
        const auto first = contents.begin() + 13 + 5120 * k;
        EXPECT_EQ(group.data, ByteArray(first, first + 5120)) << k;
        // The current program is left as it was set before the load.
        EXPECT_EQ(group.currentProgram, patternProgram(k));
    }
}

TEST_F(Bank_ProgramOf40, LoadGroupFromDataBufferTooShortOrNegativeChangesNothing)
{
    const auto before = group.data;
    auto contents = bankDataContents();
    contents.resize(13 + 5120 * 10 - 1); // group 9 lacks its last byte

    group.loadGroupFromDataBuffer(9, contents);
    // Group 10 is past the ten groups, and INT_MAX makes 13 + 5120 x k overflow an int. A k of -1
    // and an empty buffer are refused as well.
    group.loadGroupFromDataBuffer(10, bankDataContents());
    group.loadGroupFromDataBuffer(std::numeric_limits<int>::max(), bankDataContents());
    group.loadGroupFromDataBuffer(-1, bankDataContents());
    group.loadGroupFromDataBuffer(0, {});
    EXPECT_EQ(group.data, before);

    group.loadGroupFromDataBuffer(8, contents); // group 8 is complete
    // Group 8 is still whole, so it loads, and its first byte is 8 x 16 = 128.
    EXPECT_EQ(group.data[0], 8 * 16);
}
} // namespace
