/*
 * Reads the 200 compiled-in factory programs straight from the embedded binary and checks their
 * names, their category byte and every byte against the ranges from ParamTables. Each test first
 * asserts the exact blob size, 13 + 200 × 128 + 13 = 25626 bytes, so the fixed offsets below can't
 * read past it.
 */
#include "model/ParamTables.h"

#include <FactoryData.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

// The compiled-in factory data: "Zarad05 Data>", five groups of 40 programs of 128 bytes,
// "<Zarad05 Data".
namespace
{
constexpr int markerSize = 13;
constexpr int programCount = 200;
constexpr int programBytes = 128;

const unsigned char* factoryProgram (int index)
{
    // Skips the 13-byte opening marker; program 5, for example, starts at 13 + 5 × 128 = 653.
    return reinterpret_cast<const unsigned char*> (FactoryData::factory_programs_bin) + markerSize + programBytes * index;
}

std::string nameOf (int index)
{
    // Takes the 16 name bytes at offset 65 as they are, without trimming, so distinctness compares
    // padded names.
    return std::string (reinterpret_cast<const char*> (factoryProgram (index)) + 65, 16);
}
} // namespace

TEST (FactoryPrograms, NamesArePrintableBlankPaddedAndDistinct)
{
    ASSERT_EQ (FactoryData::factory_programs_binSize, 25626);
    std::set<std::string> names;

    for (int i = 0; i < programCount; ++i)
    {
        const auto* program = factoryProgram (i);
        const auto name = nameOf (i);
        SCOPED_TRACE ("program " + std::to_string (i) + " \"" + name + "\"");

        for (int b = 65; b <= 80; ++b)
            EXPECT_TRUE (program[b] >= 0x20 && program[b] <= 0x7E) << "byte " << b << " is " << (int) program[b];

        for (int b = 81; b <= 84; ++b)
            EXPECT_EQ (program[b], ' ') << "byte " << b;

        // Padding comes after the name, never before it.
        EXPECT_NE (program[65], ' ');
        // set::insert returns false in .second when the name was already present.
        EXPECT_TRUE (names.insert (name).second) << "name used twice";
    }
}

TEST (FactoryPrograms, EveryCategoryIsNamedAndUsed)
{
    ASSERT_EQ (FactoryData::factory_programs_binSize, 25626);
    int perCategory[20] = {};

    for (int i = 0; i < programCount; ++i)
    {
        const int category = factoryProgram (i)[93];
        // Asserting before the increment keeps a bad byte from indexing perCategory out of bounds.
        ASSERT_LT (category, 20) << "program " << i;
        ++perCategory[category];
    }

    for (int c = 0; c < 20; ++c)
        EXPECT_GT (perCategory[c], 0) << "category " << c;
}

TEST (FactoryPrograms, EveryByteLiesInsideItsRange)
{
    ASSERT_EQ (FactoryData::factory_programs_binSize, 25626);
    ParamTables tables;
    // Only the program parameter table is needed for minimumValue and maximumValue.
    tables.buildProgramParameterTable();

    for (int i = 0; i < programCount; ++i)
    {
        const auto* program = factoryProgram (i);

        for (int b = 0; b < programBytes; ++b)
        {
            EXPECT_GE (program[b], tables.minimumValue[b]) << "program " << i << " (" << nameOf (i) << "), byte " << b;
            EXPECT_LE (program[b], tables.maximumValue[b]) << "program " << i << " (" << nameOf (i) << "), byte " << b;
        }
    }
}
