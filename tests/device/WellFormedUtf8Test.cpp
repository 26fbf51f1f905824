/*
 * Runs isWellFormedUtf8 over a table of byte strings, each paired with whether it must be
 * accepted, then checks that only the given length of bytes is examined, including a null pointer
 * with length zero.
 */
#include "device/WellFormedUtf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(WellFormedUtf8, OnlyStrictUtf8WithoutAZeroByteIsTaken)
{
    using namespace std::string_literals;
    const struct
    {
        const char* what;
        // A std::string rather than a char pointer, so the zero-byte case built with the s literal
        // keeps its embedded zero and its full length.
        std::string bytes;
        bool taken;
    } cases[] = {
        { "nothing", "", true },
        { "ASCII", "Prophet 5 In", true },
        { "two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9", true },
        { "the last code point", "\xf4\x8f\xbf\xbf", true },
        { "a lone continuation byte", ".\x80" "AAAAAAAAA", false },
        { "a three-byte lead before ASCII", ".\xe0" "AAAAAAAAAA", false },
        { "a Latin-1 letter", "Caf\xe9 In", false },
        { "a four-byte lead before ASCII", "\xf0" "ABC", false },
        { "a sequence cut off at the end", "In \xe2\x82", false },
        { "an overlong dot", ".MyLib\xc0\xaep5_l", false },
        { "an overlong zero", "a\xc0\x80" "b", false },
        { "an overlong three-byte form", "\xe0\x80\xaf", false },
        { "an overlong four-byte form", "\xf0\x80\x80\xaf", false },
        { "a surrogate", "\xed\xa0\x80", false },
        { "past U+10FFFF", "\xf4\x90\x80\x80", false },
        { "a lead byte past 0xF4", "\xf5\x80\x80\x80", false },
        { "a zero byte", "In\0Out"s, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isWellFormedUtf8(c.bytes.data(), c.bytes.size()), c.taken) << c.what;

    // Only the bytes given are looked at.
    EXPECT_TRUE(isWellFormedUtf8("abc\x80", 3));
    // The two-byte sequence cut to its lead byte is an incomplete sequence, so it is refused.
    EXPECT_FALSE(isWellFormedUtf8("\xc3\xa9", 1));
    EXPECT_TRUE(isWellFormedUtf8(nullptr, 0));
}
