#pragma once

#include <juce_core/juce_core.h>

// Which files the PRESET BANK page takes. A preset file (".fxp") is exactly the processor's
// program state and a bank file (".fxb") exactly its bank state, as the processor writes them, so
// a file is taken only when it is one whole: its own header and one of the sizes the processor
// writes. A file cut short (a bank without its host program index, a preset without its last
// bytes) or one of another kind would otherwise overwrite the presets with part of itself or
// with foreign bytes, so it is refused. The host's own state path keeps its wider rules.
namespace PresetFileFormat
{
// "Ph_5VarnexSettings" "Version100" and exactly 156 bytes.
bool isPresetFile(const void* data, size_t size);

// "Ph_5VarnexBank" "Version100" and either the plain 5,273 bytes or the 5,799 bytes of a state
// that carries the host-values trailer whole.
bool isBankFile(const void* data, size_t size);

// Why a file is not taken, for the page to show; empty when it is taken.
juce::String presetFileRefusal(const void* data, size_t size);
juce::String bankFileRefusal(const void* data, size_t size);
} // namespace PresetFileFormat
