#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>
#include <cstdint>

// Layout of a program (one byte per parameter) and of a group of programs.
constexpr int programSize = 128;
constexpr int programsPerGroup = 40;
constexpr int groupDataSize = programSize * programsPerGroup; // 5,120 bytes
constexpr int nameOffset = 65;     // first name-character byte
constexpr int nameLength = 16;     // name characters that are read and written (bytes 65..80)
constexpr int categoryOffset = 93; // index into categoryNames

// The 128 bytes every new program holds ("Basic Program").
extern const std::array<uint8_t, programSize> defaultProgram;

// The compiled-in factory programs: a 13-byte start marker, five groups of 40 programs, a 13-byte
// end marker. Group k starts at factoryGroupOffset(k).
constexpr int factoryGroupCount = 5;
constexpr int dataMarkerSize = 13;
constexpr char factoryStartMarker[] = "Zarad05 Data>";
constexpr char factoryEndMarker[] = "<Zarad05 Data";
constexpr size_t factoryGroupDataSize = dataMarkerSize + factoryGroupCount * groupDataSize + dataMarkerSize; // 25,626

// Where group k of this layout starts (the bank-data file has the same layout with ten groups).
// Computed in size_t so that a large k cannot overflow; callers reject a negative k.
constexpr size_t factoryGroupOffset(int k)
{
    return static_cast<size_t>(dataMarkerSize) + static_cast<size_t>(groupDataSize) * static_cast<size_t>(k);
}

// Read-only view of the compiled-in factory bytes. It holds no state of its own, so it can be read
// at any time, even during static initialisation of another file.
class FactoryGroupData
{
public:
    const uint8_t* data() const noexcept;
    size_t size() const noexcept { return factoryGroupDataSize; }
    uint8_t operator[](size_t index) const noexcept { return data()[index]; }
    const uint8_t* begin() const noexcept { return data(); }
    const uint8_t* end() const noexcept { return data() + size(); }
};

extern const FactoryGroupData factoryGroupData;

// The 20 category names, indexed by byte 93 of a program.
constexpr int categoryCount = 20;
extern const std::array<const char*, categoryCount> categoryNames;

// The text shown for a category index: its name, or "*/*" for an index that has none.
juce::String categoryText(int index);
