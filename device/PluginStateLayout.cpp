/*
 * Writes and reads the bank state's host-values trailer and the byte headers of both state
 * layouts, taking each character as its low 8 bits. appendBankStateTrailer and
 * readBankStateTrailer are inverses for in-range fields, and the reader checks the marker through
 * startsWithHeader before it trusts any trailer byte.
 */
#include "device/PluginStateLayout.h"

juce::String bankStateHeader()
{
    return "Ph_5VarnexBank" "Version100";
}

juce::String bankStateTrailerMarker()
{
    return "HostVals";
}

void appendBankStateTrailer(const BankStateTrailer& trailer, juce::MemoryBlock& block)
{
    using namespace PluginStateLayout;

    // The scratch array is exactly the trailer's 526 bytes, zero-filled, and goes into the block
    // in one append.
    juce::uint8 bytes[bankStateWithTrailerSize - trailerOffset] {};
    int i = 0;
    for (auto character : bankStateTrailerMarker())
        bytes[i++] = (juce::uint8) (character & 0xFF);

    bytes[i++] = (juce::uint8) (juce::isPositiveAndBelow(trailer.group, 10) ? trailer.group : 0xFF);
    bytes[i++] = (juce::uint8) (juce::isPositiveAndBelow(trailer.slot, 40) ? trailer.slot : 0xFF);
    for (const int value : trailer.values)
    {
        // Example: 300 is stored as 0x01 0x2C and read back as 1 * 256 + 44 = 300; -5 or 70000
        // becomes 0xFFFF, which the reader returns as -1.
        const int stored = juce::isPositiveAndBelow(value, 0xFFFF) ? value : 0xFFFF;
        bytes[i++] = (juce::uint8) (stored >> 8);
        bytes[i++] = (juce::uint8) (stored & 0xFF);
    }
    block.append(bytes, sizeof(bytes));
}

bool readBankStateTrailer(const void* data, int size, BankStateTrailer& trailer)
{
    using namespace PluginStateLayout;

    // The size check comes first, so a short state returns false before the trailer is touched.
    if (data == nullptr || size < bankStateWithTrailerSize)
        return false;

    const auto* bytes = static_cast<const juce::uint8*>(data);
    if (! startsWithHeader(bytes + trailerOffset, size - trailerOffset, bankStateTrailerMarker()))
        return false;

    const int group = bytes[trailerLocationOffset];
    const int slot = bytes[trailerLocationOffset + 1];
    // A group byte of 12, or the 0xFF written for none, reads back as -1.
    trailer.group = group < 10 ? group : -1;
    trailer.slot = slot < 40 ? slot : -1;
    for (int k = 0; k < numChannelValues; ++k)
    {
        const int value = bytes[trailerValuesOffset + 2 * k] * 256 + bytes[trailerValuesOffset + 2 * k + 1];
        trailer.values[(size_t) k] = value == 0xFFFF ? -1 : value;
    }
    return true;
}

juce::String programStateHeader()
{
    return "Ph_5VarnexSettings" "Version100";
}

void appendStringBytes(const juce::String& text, juce::MemoryBlock& block)
{
    for (auto character : text)
    {
        const auto byte = (juce::uint8) (character & 0xFF);
        block.append(&byte, 1);
    }
}

bool startsWithHeader(const void* data, int size, const juce::String& header)
{
    // Shorter data cannot hold the header and is refused before any byte is read.
    if (data == nullptr || size < header.length())
        return false;

    const auto* bytes = static_cast<const juce::uint8*>(data);
    int i = 0;
    for (auto character : header)
        if (bytes[i++] != (juce::uint8) (character & 0xFF))
            return false;
    return true;
}
