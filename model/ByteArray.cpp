/*
 * Helpers for the model's byte vectors: a single-byte write that overwrites or appends, and a copy
 * of a juce::MemoryBlock's bytes.
 */
#include "model/ByteArray.h"

void writeByte(ByteArray& array, int index, uint8_t value)
{
    if (index < 0)
        return;

    if (static_cast<size_t>(index) < array.size())
        array[static_cast<size_t>(index)] = value;
    else
        array.push_back(value);
}

ByteArray toByteArray(const juce::MemoryBlock& block)
{
    const auto* bytes = static_cast<const uint8_t*>(block.getData());
    return ByteArray(bytes, bytes + block.getSize());
}
