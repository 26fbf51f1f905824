#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The two byte layouts the host stores as plug-in state, which are also the contents of FX bank
// (".fxb") and FX preset (".fxp") files. Both begin with a header of ASCII bytes without a
// terminator: a word for the layout followed by "Version100".
//
// Bank state, 5273 bytes:
//   0     24    "Ph_5VarnexBank" "Version100"
//   24    5120  the 40 host programs, 128 bytes each (slot s at 24 + 128 s)
//   5144  128   the current program (the edit buffer)
//   5272  1     the host program index, 0..39
// followed by the host-values trailer, 526 bytes (a state of 5,799 bytes in all):
//   5273  8     "HostVals"
//   5281  1     the synthesizer's location: group 0..9, 0xFF for none
//   5282  1     ... and slot 0..39, 0xFF for none
//   5283  516   the last value of each of the 258 channel parameters (controllers 0..127,
//               aftertouch of keys 0..127, pitch bend, channel pressure), two bytes each, high
//               byte first; 0xFFFF for a value never set
// Readers take 5144..5273 bytes as before (the edit buffer and index only from 5273 bytes on);
// bytes after 5273 are the trailer when they begin with its marker and hold it whole, and are
// ignored otherwise. Other readers of the plain layout ignore everything after byte 5273.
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

constexpr int trailerOffset = bankStateSize;
constexpr int trailerMarkerSize = 8;
constexpr int trailerLocationOffset = trailerOffset + trailerMarkerSize;
constexpr int trailerValuesOffset = trailerLocationOffset + 2;
constexpr int numChannelValues = 258;
constexpr int bankStateWithTrailerSize = trailerValuesOffset + 2 * numChannelValues; // 5799

constexpr int programHeaderSize = 28;
constexpr int programOffset = programHeaderSize;
constexpr int programStateSize = 156;
} // namespace PluginStateLayout

// "Ph_5VarnexBank" followed by "Version100".
juce::String bankStateHeader();

// What the bank state's trailer carries; -1 stands for "none" in every field.
struct BankStateTrailer
{
    int group = -1;
    int slot = -1;
    // Controllers 0..127, aftertouch of keys 0..127, pitch bend, channel pressure.
    std::array<int, PluginStateLayout::numChannelValues> values;

    BankStateTrailer() { values.fill(-1); }
};

// "HostVals".
juce::String bankStateTrailerMarker();

// Appends the trailer's 526 bytes. A group outside 0..9 or slot outside 0..39 is written as none,
// and so is a value outside 0..65534.
void appendBankStateTrailer(const BankStateTrailer& trailer, juce::MemoryBlock& block);

// Reads the trailer of a bank state of `size` bytes into `trailer`; false, leaving it untouched,
// when the state carries none. A location byte out of range reads as none; values are returned as
// stored (0xFFFF as -1), for the reader to fit to its range.
bool readBankStateTrailer(const void* data, int size, BankStateTrailer& trailer);

// "Ph_5VarnexSettings" followed by "Version100".
juce::String programStateHeader();

// Appends each character of the text to the block as one byte (its low 8 bits), in order,
// without a terminator.
void appendStringBytes(const juce::String& text, juce::MemoryBlock& block);

// Whether the data begins with the header's bytes.
bool startsWithHeader(const void* data, int size, const juce::String& header);
