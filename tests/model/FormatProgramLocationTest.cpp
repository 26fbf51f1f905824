/*
 * Checks formatProgramLocation's text for a group and slot; the cases fit groups 0 to 4 as "U:
 * group + 1", higher groups as "F:group - 4", and slot 25 as bank 4, program 2 (25 / 8 + 1, 25 % 8
 * + 1).
 */
#include "model/formatProgramLocation.h"

#include <gtest/gtest.h>

TEST(FormatProgramLocation, NamesTheGroupBankAndProgramOfASlot)
{
    struct Case
    {
        int group, slot;
        const char* text;
    };
    const Case cases[] = {
        { 0, 0, "U: 1  1  1" },  { 0, 7, "U: 1  1  8" },  { 0, 8, "U: 1  2  1" },  { 2, 25, "U: 3  4  2" },
        { 4, 0, "U: 5  1  1" },  { 5, 0, "F:1  1  1" },   { 9, 39, "F:5  5  8" },  { 7, 16, "F:3  3  1" },
        // Values outside the groups and slots follow the same arithmetic.
        { -1, 0, "U: 0  1  1" }, { 12, 40, "F:8  6  1" }, { 0, -1, "U: 1  1  0" }, { 0, -9, "U: 1  0  0" },
    };

    for (const auto& c : cases)
        EXPECT_EQ(formatProgramLocation(c.group, c.slot), juce::String(c.text)) << c.group << ", " << c.slot;
}
