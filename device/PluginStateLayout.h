#pragma once

#include <juce_core/juce_core.h>

// The two byte layouts the host stores as plug-in state, which are also the contents of FX bank
// (".fxb") and FX preset (".fxp") files. Both begin with a header of ASCII bytes without a
// terminator: a word for the layout followed by "Version100".
//
// Bank state, 5273 bytes:
//   0     24    "Ph_5VarnexBank" "Version100"
//   24    5120  the 40 host programs, 128 bytes each (slot s at 24 + 128 s)
//   5144  128   the current program (the edit buffer)
//   5272  1     the host program index, 0..39
// Program state, 156 bytes:
//   0     28    "Ph_5VarnexSettings" "Version100"
//   28    128   one program
namespace PluginStateLayout
{
constexpr int bankHeaderSize = 24;
constexpr int bankSlotsOffset = bankHeaderSize;
constexpr int bankCurrentProgramOffset = 5144;
constexpr int bankIndexOffset = 5272;
constexpr int bankStateSize = 5273;

constexpr int programHeaderSize = 28;
constexpr int programOffset = programHeaderSize;
constexpr int programStateSize = 156;
} // namespace PluginStateLayout

// "Ph_5VarnexBank" followed by "Version100".
juce::String bankStateHeader();

// "Ph_5VarnexSettings" followed by "Version100".
juce::String programStateHeader();

// Appends each character of the text to the block as one byte (its low 8 bits), in order,
// without a terminator.
void appendStringBytes(const juce::String& text, juce::MemoryBlock& block);

// Whether the data begins with the header's bytes.
bool startsWithHeader(const void* data, int size, const juce::String& header);
