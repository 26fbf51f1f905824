/*
 * Pins the lookup tables ParamTables builds for program bytes: a name, panel section, display type
 * and value range per byte, an ordered list of 59 host parameters with maps between host index and
 * byte, and the NRPN maps. The fixture runs buildProgramParameterTable, buildHostParameterList and
 * buildNrpnMaps once per test. The tests rely on indexing past the filled entries returning 0, and
 * on a rebuild replacing a table instead of appending to it.
 */
#include "model/ParamTables.h"

#include <gtest/gtest.h>

namespace
{
// One expected row for a program byte; maximum is converted to float for comparison, since
// maximumValue holds floats.
struct ExpectedByte
{
    int byte;
    const char* name;
    int section;
    int display;
    int minimum;
    int maximum;
};

// Rows 65 to 84 give name characters a minimum of 20, which is 0x14, the lowest byte
// setProgramName stores; among the unnamed rows only byte 100 has a maximum, 399.
const ExpectedByte expectedBytes[] =
{
    { 0, "FREQUENCY", 1, 13, 0, 120 },
    { 1, "FREQUENCY", 2, 13, 0, 120 },
    { 2, "FINE", 2, 21, 0, 120 },
    { 3, "SHAPE SAWTOOTH", 1, 12, 0, 1 },
    { 4, "SHAPE PULSE", 1, 12, 0, 1 },
    { 5, "SHAPE SAWTOOTH", 2, 12, 0, 1 },
    { 6, "SHAPE TRIANGLE", 2, 12, 0, 1 },
    { 7, "SHAPE PULSE", 2, 12, 0, 1 },
    { 8, "PULSE WIDTH", 1, 0, 0, 120 },
    { 9, "PULSE WIDTH", 2, 0, 0, 120 },
    { 10, "SYNC", 1, 12, 0, 1 },
    { 11, "LOW FREQ", 2, 12, 0, 1 },
    { 12, "KEYBOARD", 2, 12, 0, 1 },
    { 13, "RATE", 8, 0, 0, 120 },
    { 14, "MIX OSC A", 4, 0, 0, 120 },
    { 15, "MIX OSC B", 4, 0, 0, 120 },
    { 16, "MIX NOISE", 4, 0, 0, 120 },
    { 17, "FILTER CUTOFF", 11, 0, 0, 120 },
    { 18, "FILTER RESONANCE", 11, 0, 0, 120 },
    { 19, "FILTER KEYBOARD", 11, 70, 0, 2 },
    { 20, "REV", 11, 12, 0, 1 },
    { 21, "LFO FREQUENCY", 7, 0, 0, 120 },
    { 22, "LFO INITIAL AMT", 7, 0, 0, 120 },
    { 23, "LFO SHAPE SAW", 7, 12, 0, 1 },
    { 24, "LFO SHAPE TRI", 7, 12, 0, 1 },
    { 25, "LFO SHAPE SQR", 7, 12, 0, 1 },
    { 26, "WHEEL SRC MIX", 6, 0, 0, 120 },
    { 27, "WHEEL FREQ A", 6, 12, 0, 1 },
    { 28, "WHEEL FREQ B", 6, 12, 0, 1 },
    { 29, "WHEEL PW A", 6, 12, 0, 1 },
    { 30, "WHEEL PW B", 6, 12, 0, 1 },
    { 31, "FILTER", 6, 12, 0, 1 },
    { 32, "FILTER", 5, 0, 0, 120 },
    { 33, "OSC B", 5, 0, 0, 120 },
    { 34, "FREQ A", 5, 12, 0, 1 },
    { 35, "PW A", 5, 12, 0, 1 },
    { 36, "FILTER", 5, 12, 0, 1 },
    { 37, "VINTAGE", 10, 0, 0, 120 },
    { 38, "AFTERTOUCH FILTER", 14, 12, 0, 1 },
    { 39, "AFTERTOUCH LFO", 14, 12, 0, 1 },
    { 40, "FILTER ENV AMT", 11, 0, 0, 120 },
    { 41, "VELOCITY FILTER", 14, 12, 0, 1 },
    { 42, "VELOCITY AMP", 14, 12, 0, 1 },
    { 43, "ATTACK", 12, 0, 0, 120 },
    { 44, "ATTACK", 3, 0, 0, 120 },
    { 45, "DECAY", 12, 0, 0, 120 },
    { 46, "DECAY", 3, 0, 0, 120 },
    { 47, "SUSTAIN", 12, 0, 0, 120 },
    { 48, "SUSTAIN", 3, 0, 0, 120 },
    { 49, "RELEASE", 12, 0, 0, 120 },
    { 50, "RELEASE", 3, 0, 0, 120 },
    { 51, "RELEASE", 13, 12, 0, 1 },
    { 52, "UNISON", 9, 12, 0, 1 },
    { 53, "VOICE COUNT", 9, 20, 0, 6 },
    { 54, "DETUNE", 9, 0, 0, 120 },
    { 55, "NOTE 1", 18, 0, 0, 127 },
    { 56, "NOTE 2", 18, 0, 0, 127 },
    { 57, "NOTE 3", 18, 0, 0, 127 },
    { 58, "NOTE 4", 18, 0, 0, 127 },
    { 59, "NOTE 5", 18, 0, 0, 127 },
    { 60, "NOTE 6", 18, 0, 0, 127 },
    { 61, "NOTE 7", 18, 0, 0, 127 },
    { 62, "NOTE 8", 18, 0, 0, 127 },
    { 63, "", 0, 0, 0, 0 },
    { 64, "", 0, 0, 0, 0 },
    { 65, "Name Char 1", 0, 0, 20, 127 },
    { 66, "Name Char 2", 0, 0, 20, 127 },
    { 67, "Name Char 3", 0, 0, 20, 127 },
    { 68, "Name Char 4", 0, 0, 20, 127 },
    { 69, "Name Char 5", 0, 0, 20, 127 },
    { 70, "Name Char 6", 0, 0, 20, 127 },
    { 71, "Name Char 7", 0, 0, 20, 127 },
    { 72, "Name Char 8", 0, 0, 20, 127 },
    { 73, "Name Char 9", 0, 0, 20, 127 },
    { 74, "Name Char 10", 0, 0, 20, 127 },
    { 75, "Name Char 11", 0, 0, 20, 127 },
    { 76, "Name Char 12", 0, 0, 20, 127 },
    { 77, "Name Char 13", 0, 0, 20, 127 },
    { 78, "Name Char 14", 0, 0, 20, 127 },
    { 79, "Name Char 15", 0, 0, 20, 127 },
    { 80, "Name Char 16", 0, 0, 20, 127 },
    { 81, "Name Char 17", 0, 0, 20, 127 },
    { 82, "Name Char 18", 0, 0, 20, 127 },
    { 83, "Name Char 19", 0, 0, 20, 127 },
    { 84, "Name Char 20", 0, 0, 20, 127 },
    { 85, "Q COMP", 0, 0, 0, 1 },
    { 86, "P. B. RANGE", 17, 0, 0, 127 },
    { 87, "UNISON ASSIGN", 9, 0, 0, 127 },
    { 88, "", 0, 0, 0, 0 },
    { 89, "VOLUME", 13, 0, 0, 127 },
    { 90, "LINKED PROG H", 17, 0, 0, 127 },
    { 91, "LINKED PROG L", 17, 0, 0, 127 },
    { 92, "SPLIT POINT", 17, 0, 0, 127 },
    { 93, "LINKED PROG L", 17, 0, 0, 127 },
    { 94, "", 0, 0, 0, 0 },
    { 95, "", 0, 0, 0, 0 },
    { 96, "", 0, 0, 0, 0 },
    { 97, "", 0, 0, 0, 0 },
    { 98, "", 0, 0, 0, 0 },
    { 99, "", 0, 0, 0, 0 },
    { 100, "", 0, 0, 0, 399 },
    { 101, "", 0, 0, 0, 0 },
    { 102, "", 0, 0, 0, 0 },
    { 103, "", 0, 0, 0, 0 },
    { 104, "", 0, 0, 0, 0 },
    { 105, "", 0, 0, 0, 0 },
    { 106, "", 0, 0, 0, 0 },
    { 107, "", 0, 0, 0, 0 },
    { 108, "", 0, 0, 0, 0 },
    { 109, "", 0, 0, 0, 0 },
    { 110, "", 0, 0, 0, 0 },
    { 111, "", 0, 0, 0, 0 },
    { 112, "", 0, 0, 0, 0 },
    { 113, "", 0, 0, 0, 0 },
    { 114, "", 0, 0, 0, 0 },
    { 115, "", 0, 0, 0, 0 },
    { 116, "", 0, 0, 0, 0 },
    { 117, "", 0, 0, 0, 0 },
    { 118, "", 0, 0, 0, 0 },
    { 119, "", 0, 0, 0, 0 },
    { 120, "", 0, 0, 0, 0 },
    { 121, "", 0, 0, 0, 0 },
    { 122, "", 0, 0, 0, 0 },
    { 123, "", 0, 0, 0, 0 },
    { 124, "", 0, 0, 0, 0 },
    { 125, "", 0, 0, 0, 0 },
    { 126, "", 0, 0, 0, 0 },
    { 127, "", 0, 0, 0, 0 },
};

// One host parameter: its host name and the program byte it maps to.
struct ExpectedHostParameter
{
    const char* name;
    int programByte;
};

// Listed in host-index order: PROGRAM is index 0 on byte 100, VOLUME index 1 on byte 89, and after
// DETUNE on byte 54 the list jumps to bytes 86 and 87.
const ExpectedHostParameter expectedHostParameters[] =
{
    { "PROGRAM", 100 },
    { "VOLUME", 89 },
    { "OSC A FREQ", 0 },
    { "OSC B FREQ", 1 },
    { "OSC B FINE", 2 },
    { "OSC A SH. SAW", 3 },
    { "OSC A SH. PULSE", 4 },
    { "OSC B SH. SAW", 5 },
    { "OSC B SH. TRIAN", 6 },
    { "OSC B SH. PULSE", 7 },
    { "OSC A PULSE WTH", 8 },
    { "OSC B PULSE WTH", 9 },
    { "OSC SYNC", 10 },
    { "OSC B LOW FREQ", 11 },
    { "OSC B KEYBOARD", 12 },
    { "GLIDE RATE", 13 },
    { "OSC A MIX", 14 },
    { "OSC B MIX", 15 },
    { "NOISE", 16 },
    { "FILTER CUTOFF", 17 },
    { "FILTER RESONANCE ", 18 },
    { "FILTER FLT KEYBOARD", 19 },
    { "FILTER REV", 20 },
    { "LFO FREQUENCY", 21 },
    { "LFO INIT AMNT", 22 },
    { "LFO SHAPE SAW", 23 },
    { "LFO SHAPE TRI", 24 },
    { "LFO SHAPE SQR", 25 },
    { "WHEEL SRC MIX", 26 },
    { "WHEEL FREQ A", 27 },
    { "WHEEL FREQ B", 28 },
    { "WHEEL PW A", 29 },
    { "WHEEL PW B", 30 },
    { "WHEEL FILTER", 31 },
    { "POLY FILT AMT", 32 },
    { "POLY OSC B", 33 },
    { "POLY FREQ A", 34 },
    { "POLY PW A", 35 },
    { "POLY FILTER", 36 },
    { "VINTAGE", 37 },
    { "AFTCH  FILTER", 38 },
    { "AFTCH LFO", 39 },
    { "FILTER ENV AMNT", 40 },
    { "VELOCITY FILTER", 41 },
    { "VELOCITY AMP", 42 },
    { "FILTER ATTACK", 43 },
    { "AMP ATTACK", 44 },
    { "FILTER DECAY", 45 },
    { "AMP DECAY", 46 },
    { "FILTER SUSTAIN", 47 },
    { "AMP SUSTAIN", 48 },
    { "FILTER RELEASE", 49 },
    { "AMP RELEASE", 50 },
    { "RELEASE SW", 51 },
    { "UNISON", 52 },
    { "VOICE COUNT", 53 },
    { "DETUNE", 54 },
    { "P. B. RANGE", 86 },
    { "UNISON ASSIGN", 87 },
};

struct ParamTablesTest : ::testing::Test
{
    // Builds the three tables these tests read; layout and geometry are not built here.
    ParamTablesTest()
    {
        tables.buildProgramParameterTable();
        tables.buildHostParameterList();
        tables.buildNrpnMaps();
    }

    ParamTables tables;
};
} // namespace

TEST (ParamTablesFresh, AllArraysStartEmpty)
{
    // A default-constructed ParamTables has every column empty until a build call fills it.
    ParamTables fresh;
    EXPECT_EQ (fresh.parameterNames.size(), 0);
    EXPECT_EQ (fresh.hostParameterNames.size(), 0);
    EXPECT_EQ (fresh.displayType.size(), 0);
    EXPECT_EQ (fresh.maximumValue.size(), 0);
    EXPECT_EQ (fresh.controlKind.size(), 0);
    EXPECT_EQ (fresh.sectionX.size(), 0);
    EXPECT_EQ (fresh.nrpnOfByte.size(), 0);
    // Readers past the filled entries get 0.
    EXPECT_EQ (fresh.maximumValue[5], 0.0f);
    // This holds for int columns such as sectionX as well as for the float maximumValue.
    EXPECT_EQ (fresh.sectionX[1], 0);
}

TEST_F (ParamTablesTest, EveryProgramByteRowMatches)
{
    // parameterNames and maximumValue cover exactly the 128 program bytes, while the 256-entry
    // columns are checked below.
    ASSERT_EQ (tables.parameterNames.size(), 128);
    ASSERT_EQ (tables.maximumValue.size(), 128);

    for (const auto& row : expectedBytes)
    {
        SCOPED_TRACE ("byte " + std::to_string (row.byte));
        EXPECT_EQ (tables.parameterNames[row.byte], juce::String (row.name));
        EXPECT_EQ (tables.panelSection[row.byte], row.section);
        EXPECT_EQ (tables.displayType[row.byte], row.display);
        EXPECT_EQ (tables.minimumValue[row.byte], row.minimum);
        EXPECT_EQ (tables.maximumValue[row.byte], (float) row.maximum);
    }
}

TEST_F (ParamTablesTest, ByteColumnsHold256EntriesWithZerosAbove127)
{
    // Display type, section and minimum columns have 256 entries, 128 beyond the program bytes,
    // all zero there.
    for (const auto* column : { &tables.displayType, &tables.panelSection })
    {
        ASSERT_EQ (column->size(), 256);
        for (int b = 128; b < 256; ++b)
            EXPECT_EQ ((*column)[b], 0) << b;
    }

    ASSERT_EQ (tables.minimumValue.size(), 256);
    for (int b = 128; b < 256; ++b)
        EXPECT_EQ (tables.minimumValue[b], 0) << b;
}

TEST_F (ParamTablesTest, ProgramNumberAndNameEdges)
{
    // Byte 100 is the only byte whose maximum goes above 127.
    EXPECT_EQ (tables.maximumValue[100], 399.0f);
    // Byte 127 is inside the table yet has maximum 0, like every unnamed byte except 100.
    EXPECT_EQ (tables.maximumValue[127], 0.0f);
    // The program-byte name has no trailing blank, unlike host parameter 20 on the same byte.
    EXPECT_EQ (tables.parameterNames[18], "FILTER RESONANCE");
    // Bytes 91 and 93 are pinned to the same name.
    EXPECT_EQ (tables.parameterNames[93], tables.parameterNames[91]);
    // Past the table a maximum reads as 0.
    EXPECT_EQ (tables.maximumValue[128], 0.0f);
    EXPECT_EQ (tables.maximumValue[255], 0.0f);
}

TEST_F (ParamTablesTest, RebuildingReplacesInsteadOfAppending)
{
    // A second build of each table must keep the sizes 128, 256, 59 and 100, so each build clears
    // before filling.
    tables.buildProgramParameterTable();
    tables.buildHostParameterList();
    tables.buildNrpnMaps();

    EXPECT_EQ (tables.parameterNames.size(), 128);
    EXPECT_EQ (tables.maximumValue.size(), 128);
    EXPECT_EQ (tables.displayType.size(), 256);
    EXPECT_EQ (tables.hostParameterNames.size(), 59);
    EXPECT_EQ (tables.hostIndexOfByte.size(), 256);
    // Only bytes 0 to 99 get NRPN entries.
    EXPECT_EQ (tables.nrpnOfByte.size(), 100);
    EXPECT_EQ (tables.byteOfNrpn.size(), 100);
}

TEST_F (ParamTablesTest, HostParameterListInOrderWithItsByteMaps)
{
    ASSERT_EQ (tables.hostParameterNames.size(), 59);
    ASSERT_EQ (tables.byteOfHostIndex.size(), 256);
    ASSERT_EQ (tables.hostIndexOfByte.size(), 256);

    // Records which bytes have a host parameter, so the later loop can require hostIndexOfByte to
    // be 0 for every other byte.
    bool listed[256] = {};
    int index = 0;

    for (const auto& row : expectedHostParameters)
    {
        SCOPED_TRACE ("host index " + std::to_string (index));
        // The host index counts rows of expectedHostParameters, so a reordered table fails here.
        EXPECT_EQ (tables.hostParameterNames[index], juce::String (row.name));
        EXPECT_EQ (tables.byteOfHostIndex[index], row.programByte);
        EXPECT_EQ (tables.hostIndexOfByte[row.programByte], index);
        listed[row.programByte] = true;
        ++index;
    }

    // byteOfHostIndex has 256 entries though only 59 host indexes exist; the rest read 0.
    for (int i = 59; i < 256; ++i)
        EXPECT_EQ (tables.byteOfHostIndex[i], 0) << i;

    // 0 is also the real host index of byte 100, so a 0 in hostIndexOfByte can't by itself tell an
    // unmapped byte from PROGRAM.
    for (int b = 0; b < 256; ++b)
        EXPECT_TRUE (listed[b] || tables.hostIndexOfByte[b] == 0) << b;
}

TEST_F (ParamTablesTest, HostNamesKeepTheirBlanks)
{
    // Host names keep double and trailing blanks exactly, such as the blank after RESONANCE and
    // the two blanks in "AFTCH  FILTER".
    EXPECT_EQ (tables.hostParameterNames[20], "FILTER RESONANCE ");
    EXPECT_EQ (tables.hostParameterNames[40], "AFTCH  FILTER");
    EXPECT_EQ (tables.hostIndexOfByte[89], 1);
    EXPECT_EQ (tables.hostIndexOfByte[0], 2);
    EXPECT_EQ (tables.hostIndexOfByte[54], 56);
    EXPECT_EQ (tables.hostIndexOfByte[86], 57);
    EXPECT_EQ (tables.hostIndexOfByte[87], 58);
    // Byte 100 maps to host index 0, and index 0 maps back to byte 100.
    EXPECT_EQ (tables.hostIndexOfByte[100], 0);
    EXPECT_EQ (tables.byteOfHostIndex[0], 100);
    EXPECT_EQ (tables.byteOfHostIndex[1], 89);
    EXPECT_EQ (tables.byteOfHostIndex[2], 0);
}

TEST_F (ParamTablesTest, NrpnMapsAreTheIdentityOnBytes0To99)
{
    // Both maps hold exactly 100 entries, so the check of byte 100 below reads past the end and
    // gets 0, the same value as byte 0's NRPN number.
    ASSERT_EQ (tables.nrpnOfByte.size(), 100);
    ASSERT_EQ (tables.byteOfNrpn.size(), 100);

    // Byte n and NRPN n are the same number for 0 to 99.
    for (int n = 0; n < 100; ++n)
    {
        EXPECT_EQ (tables.nrpnOfByte[n], n);
        EXPECT_EQ (tables.byteOfNrpn[n], n);
    }

    // Bytes 100..127 have no NRPN number.
    EXPECT_EQ (tables.nrpnOfByte[100], 0);
}
