#pragma once

#include <juce_core/juce_core.h>

// Which files the PRESET BANK page takes. A preset file (".fxp") holds the processor's program
// state and a bank file (".fxb") its bank state, so the page takes what the processor's state
// readers take: a file with the state's own header and at least the bytes those readers use.
//
// - A bank file of 5,144 bytes or more gives the 40 programs; from 5,273 bytes on also the edit
//   buffer and the host program index; the host-values trailer only when it is there whole with
//   its marker. Whatever lies beyond is ignored, as in a state written by a later version.
// - A preset file of 156 bytes or more gives its program; bytes beyond the 156 are ignored.
//
// A shorter file, or one whose header is another's, would put part of itself or foreign bytes
// into the presets, so it is refused. Files beyond the file helper's size cap are never read.
namespace PresetFileFormat
{
// "Ph_5VarnexSettings" "Version100" and at least 156 bytes.
bool isPresetFile(const void* data, size_t size);

// "Ph_5VarnexBank" "Version100" and at least 5,144 bytes.
bool isBankFile(const void* data, size_t size);

// Why a file is not taken, for the page to show; empty when it is taken.
juce::String presetFileRefusal(const void* data, size_t size);
juce::String bankFileRefusal(const void* data, size_t size);
} // namespace PresetFileFormat
