#pragma once

#include "model/ByteArray.h"

#include <juce_core/juce_core.h>

// Name bytes of a program: bytes base + 65 .. base + 80 of a program or group array.

// Writes the first 16 characters of the text, padded with blanks, into the name bytes by the
// byte-array write rule; a code point outside 0x14..0x9F is written as a blank. Bytes 81..84 are
// never touched. Returns the padded 16-character text.
juce::String writeProgramName(ByteArray& data, int base, const juce::String& text);

// The name bytes as text, one character per byte value; a 0 byte or a byte beyond the end of the
// array adds no character. Nothing is trimmed.
juce::String readNameBytes(const ByteArray& data, int base);
