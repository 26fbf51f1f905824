#pragma once

#include <cstddef>

// Bytes from outside (a folder entry's name, a link's target, the environment, a file's text)
// become a juce::String only when this holds for them. JUCE 7 sizes a string by the characters it
// decodes but copies the raw bytes, and it decodes a stray byte as no character (a lone 0x80, or
// 0xC0 / 0xE0 / 0xF0 before an ASCII letter) and an overlong form as a shorter one: such bytes
// overrun the string's memory, at once or when the string is copied later.
//
// True when the bytes are UTF-8 in its strict form: every sequence complete and as short as it
// can be, no surrogate, nothing beyond U+10FFFF, and no zero byte (which would end the text early).
bool isWellFormedUtf8(const char* bytes, size_t size) noexcept;
