#pragma once

#include "model/ByteArray.h"
#include "model/ProgramConstants.h"

#include <string>

// Programs and byte strings that the model tests build their cases from.

inline ByteArray defaultBytes() { return ByteArray(defaultProgram.begin(), defaultProgram.end()); }

// A 128-byte program whose bytes all differ from one another (37 is odd), and differ at every
// place from the program of any other seed 0..255, so a byte that lands in the wrong place or a
// program that lands in the wrong slot shows.
inline ByteArray patternProgram(int seed)
{
    ByteArray program(128);
    for (size_t i = 0; i < program.size(); ++i)
        program[i] = static_cast<uint8_t>((static_cast<int>(i) * 37 + seed * 11 + 5) & 0xFF);
    return program;
}

// The bytes of a text, one per char.
inline ByteArray bytesOf(const std::string& text) { return ByteArray(text.begin(), text.end()); }
