/*
 * Pins the panel geometry ParamTables builds: for each of the 128 program bytes a control kind, a
 * rectangle relative to its section and a section number, plus a rectangle for each of 30
 * sections. The fixture builds the program parameter table, then the control layout, then the
 * section geometry. expectLayoutMatches and expectSectionsMatch compare every row with the tables
 * below, and are reused to show that rebuilding doesn't grow the tables.
 */
#include "model/ParamTables.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// One expected layout row: byte, section, control kind and the rectangle within the section.
struct ExpectedControl
{
    int byte;
    int section;
    int kind;
    int x;
    int y;
    int width;
    int height;
};

// The bytes that have a panel control.
const ExpectedControl expectedControls[] =
{
    { 0, 1, 3, 25, 12, 66, 60 },
    { 1, 2, 3, 25, 12, 66, 60 },
    { 2, 2, 3, 110, 12, 66, 60 },
    { 3, 1, 103, 116, 29, 26, 35 },
    { 4, 1, 103, 164, 29, 26, 35 },
    { 5, 2, 103, 199, 29, 26, 35 },
    { 6, 2, 103, 247, 29, 26, 35 },
    { 7, 2, 103, 295, 29, 26, 35 },
    { 8, 1, 3, 218, 12, 66, 60 },
    { 9, 2, 3, 349, 12, 66, 60 },
    { 10, 1, 103, 308, 29, 26, 35 },
    { 11, 2, 103, 440, 29, 26, 35 },
    { 12, 2, 103, 488, 29, 26, 35 },
    { 13, 8, 3, 25, 12, 66, 60 },
    { 14, 4, 3, 25, 12, 66, 60 },
    { 15, 4, 3, 110, 12, 66, 60 },
    { 16, 4, 3, 195, 12, 66, 60 },
    { 17, 11, 3, 79, 12, 66, 60 },
    { 18, 11, 3, 164, 12, 66, 60 },
    { 19, 11, 111, 338, 29, 26, 35 },
    { 20, 11, 110, 26, 29, 26, 35 },
    { 21, 7, 3, 103, 12, 66, 60 },
    { 22, 7, 3, 20, 12, 66, 60 },
    { 23, 7, 103, 193, 29, 26, 35 },
    { 24, 7, 103, 241, 29, 26, 35 },
    { 25, 7, 103, 289, 29, 26, 35 },
    { 26, 6, 3, 20, 12, 66, 60 },
    { 27, 6, 103, 97, 29, 26, 35 },
    { 28, 6, 103, 145, 29, 26, 35 },
    { 29, 6, 103, 193, 29, 26, 35 },
    { 30, 6, 103, 241, 29, 26, 35 },
    { 31, 6, 103, 289, 29, 26, 35 },
    { 32, 5, 3, 20, 12, 66, 60 },
    { 33, 5, 3, 103, 12, 66, 60 },
    { 34, 5, 103, 193, 29, 26, 35 },
    { 35, 5, 103, 241, 29, 26, 35 },
    { 36, 5, 103, 289, 29, 26, 35 },
    { 37, 10, 3, 20, 12, 66, 60 },
    { 38, 14, 102, 104, 29, 13, 35 },
    { 39, 14, 104, 118, 29, 13, 35 },
    { 40, 11, 3, 248, 12, 66, 60 },
    { 41, 14, 102, 22, 29, 13, 35 },
    { 42, 14, 104, 36, 29, 13, 35 },
    { 43, 12, 3, 38, 12, 66, 60 },
    { 44, 3, 3, 34, 12, 66, 60 },
    { 45, 12, 3, 122, 12, 66, 60 },
    { 46, 3, 3, 118, 12, 66, 60 },
    { 47, 12, 3, 206, 12, 66, 60 },
    { 48, 3, 3, 202, 12, 66, 60 },
    { 49, 12, 3, 290, 12, 66, 60 },
    { 50, 3, 3, 286, 12, 66, 60 },
    { 51, 13, 103, 52, 29, 26, 35 },
    { 52, 9, 103, 17, 29, 26, 35 },
    { 85, 0, 103, 438, 29, 26, 35 },
    { 89, 13, 3, 160, 12, 66, 60 },
};

// The other bytes have kind -1 and one of two placeholder rows.
const int bytesWithTallPlaceholder[] = { 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 86, 87, 90, 91, 92, 93 };
// Tall placeholders are 36 by 36 at y -32 and empty ones 0 by 0 at y -16, both with kind -1 at x
// 0.
const int bytesWithEmptyPlaceholder[] =
{
    63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 88, 94,
    95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114,
    115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127
};

struct ExpectedSection
{
    int section;
    int x;
    int y;
    int width;
    int height;
};

// Sixteen sections have rectangles; indexes 0 and 17 to 29 must stay all zero.
const ExpectedSection expectedSections[] =
{
    { 1, 351, 26, 355, 96 },
    { 2, 351, 122, 535, 96 },
    { 3, 1375, 122, 365, 96 },
    { 4, 711, 26, 282, 96 },
    { 5, 10, 26, 344, 96 },
    { 6, 10, 218, 344, 96 },
    { 7, 10, 122, 344, 96 },
    { 8, 351, 218, 101, 96 },
    { 9, 457, 218, 62, 96 },
    { 10, 891, 122, 102, 96 },
    { 11, 993, 26, 580, 96 },
    { 12, 993, 122, 390, 96 },
    { 13, 1375, 218, 365, 96 },
    { 14, 1575, 26, 165, 96 },
    { 15, 519, 218, 856, 96 },
    { 16, -1375, 26, 200, 96 },
};

// Compares the five layout columns of one byte at once, so a failure prints the whole row through
// operator<<.
struct Row
{
    int kind, x, y, width, height;
    bool operator== (const Row& o) const
    {
        return kind == o.kind && x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

std::ostream& operator<< (std::ostream& os, const Row& r)
{
    return os << "kind " << r.kind << " (" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

// Reads byte b's row across the five parallel column arrays.
Row rowOf (const ParamTables& t, int b)
{
    return { t.controlKind[b], t.controlX[b], t.controlY[b], t.controlWidth[b], t.controlHeight[b] };
}

void expectLayoutMatches (const ParamTables& tables)
{
    // Checking sizes first stops a short column from failing every row separately; ASSERT returns
    // from this helper at the first wrong size.
    for (const auto* column : { &tables.controlKind, &tables.controlX, &tables.controlY,
                                &tables.controlWidth, &tables.controlHeight })
        ASSERT_EQ (column->size(), 128);

    // 55 control rows, 16 tall and 57 empty placeholders make 128, so a final count of 128 means
    // every byte was checked.
    int rowsSeen = 0;

    for (const auto& c : expectedControls)
    {
        // The expected row is built in kind, x, y, width, height order to match rowOf.
        EXPECT_EQ (rowOf (tables, c.byte), (Row { c.kind, c.x, c.y, c.width, c.height })) << "byte " << c.byte;
        EXPECT_EQ (tables.panelSection[c.byte], c.section) << "byte " << c.byte;
        ++rowsSeen;
    }

    for (int b : bytesWithTallPlaceholder)
    {
        EXPECT_EQ (rowOf (tables, b), (Row { -1, 0, -32, 36, 36 })) << "byte " << b;
        ++rowsSeen;
    }

    for (int b : bytesWithEmptyPlaceholder)
    {
        EXPECT_EQ (rowOf (tables, b), (Row { -1, 0, -16, 0, 0 })) << "byte " << b;
        ++rowsSeen;
    }

    EXPECT_EQ (rowsSeen, 128);
}

void expectSectionsMatch (const ParamTables& tables)
{
    for (const auto* column : { &tables.sectionX, &tables.sectionY, &tables.sectionWidth, &tables.sectionHeight })
        ASSERT_EQ (column->size(), 30);

    // Marks the sections given above; every other index must be all zeros, so a stray rectangle in
    // an unused section fails.
    bool given[30] = {};

    for (const auto& s : expectedSections)
    {
        EXPECT_EQ (tables.sectionX[s.section], s.x) << "section " << s.section;
        EXPECT_EQ (tables.sectionY[s.section], s.y) << "section " << s.section;
        EXPECT_EQ (tables.sectionWidth[s.section], s.width) << "section " << s.section;
        EXPECT_EQ (tables.sectionHeight[s.section], s.height) << "section " << s.section;
        given[s.section] = true;
    }

    for (int s = 0; s < 30; ++s)
    {
        if (given[s])
            continue;

        EXPECT_EQ (tables.sectionX[s], 0) << "section " << s;
        EXPECT_EQ (tables.sectionY[s], 0) << "section " << s;
        EXPECT_EQ (tables.sectionWidth[s], 0) << "section " << s;
        EXPECT_EQ (tables.sectionHeight[s], 0) << "section " << s;
    }
}

struct PanelLayoutTest : ::testing::Test
{
    // Each test gets freshly built tables, in this order.
    PanelLayoutTest()
    {
        tables.buildProgramParameterTable();
        tables.buildControlLayoutTable();
        tables.buildSectionGeometry();
    }

    ParamTables tables;
};
} // namespace

TEST_F (PanelLayoutTest, EveryControlLayoutRowMatches)
{
    expectLayoutMatches (tables);
}

TEST_F (PanelLayoutTest, SectionRectanglesMatch)
{
    expectSectionsMatch (tables);
}

TEST_F (PanelLayoutTest, RebuildingGivesTheSameTablesNeverMore)
{
    // A second layout build and two more geometry builds must replace the rows, leaving 128 and 30
    // entries.
    tables.buildControlLayoutTable();
    tables.buildSectionGeometry();
    tables.buildSectionGeometry();

    expectLayoutMatches (tables);
    expectSectionsMatch (tables);
}

TEST_F (PanelLayoutTest, ControlCountsByKind)
{
    std::map<int, int> count;
    for (int b = 0; b < 128; ++b)
        ++count[tables.controlKind[b]];

    // 27 + 22 + 2 + 2 + 1 + 1 = 55 controls and 73 = 16 + 57 placeholders, together the 128 bytes.
    EXPECT_EQ (count[3], 27);
    EXPECT_EQ (count[103], 22);
    EXPECT_EQ (count[102], 2);
    EXPECT_EQ (count[104], 2);
    EXPECT_EQ (count[110], 1);
    EXPECT_EQ (count[111], 1);
    EXPECT_EQ (count[-1], 73);
}

TEST_F (PanelLayoutTest, ControlsWithoutAPlaceOnThePanel)
{
    // Bytes 53, 54 and 87 lie in the unison section but have no control; byte 85 has a switch
    // row but no section.
    for (int b : { 53, 54, 87 })
    {
        // PanelSection::unison equals section 9 and ControlKind::none equals kind -1 in the tables
        // above.
        EXPECT_EQ (tables.panelSection[b], PanelSection::unison) << b;
        EXPECT_EQ (tables.controlKind[b], ControlKind::none) << b;
    }

    // ControlKind::pushSwitch is kind 103 and PanelSection::none is section 0.
    EXPECT_EQ (tables.controlKind[85], ControlKind::pushSwitch);
    EXPECT_EQ (tables.panelSection[85], PanelSection::none);

    // Sections 15 and 16 have rectangles, yet no byte may be placed in them.
    for (int b = 0; b < 128; ++b)
        EXPECT_FALSE (tables.panelSection[b] == 15 || tables.panelSection[b] == 16) << b;
}

TEST_F (PanelLayoutTest, NarrowSwitchPairsSit14PixelsApart)
{
    for (auto [left, right] : { std::pair { 38, 39 }, std::pair { 41, 42 } })
    {
        EXPECT_EQ (tables.controlKind[left], ControlKind::narrowSwitchLeft);
        EXPECT_EQ (tables.controlKind[right], ControlKind::narrowSwitchRight);
        // Left switches sit at x 104 and 22, right ones at 118 and 36.
        EXPECT_EQ (tables.controlX[right] - tables.controlX[left], 14);
        EXPECT_EQ (tables.panelSection[left], PanelSection::aftertouchAndVelocity);
        EXPECT_EQ (tables.panelSection[right], PanelSection::aftertouchAndVelocity);
    }
}

TEST_F (PanelLayoutTest, ControlRectangleOnThePanel)
{
    // Filter resonance: section 11 at (993, 26) plus the row's (164, 12).
    const int b = 18;
    const int s = tables.panelSection[b];
    // Control coordinates are relative to their section: x 993 + 164 = 1157, y 26 + 12 = 38.
    EXPECT_EQ (tables.sectionX[s] + tables.controlX[b], 1157);
    EXPECT_EQ (tables.sectionY[s] + tables.controlY[b], 38);
}
