#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// The byte buffer that holds programs, groups, dumps and file images.
using ByteArray = std::vector<uint8_t>;

// Writes one byte into a byte array: overwrites when the index is inside the array, appends one
// byte at the end when the index is at or beyond the end (however far), and ignores a negative
// index. Writing slots in ascending order therefore grows a group without leaving gaps.
void writeByte(ByteArray& array, int index, uint8_t value);

// A copy of a memory block's bytes, for callers that hold file or state data in a juce::MemoryBlock.
ByteArray toByteArray(const juce::MemoryBlock& block);
