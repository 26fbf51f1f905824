/*
 * Checks parameterValueText, which turns a display-type code and a stored int into the text a
 * parameter shows. One test walks a table of (type, value, text) rows and labels any failure with
 * the row's type and value. The other builds the 96 note names from four octave strings and
 * compares each value 0..120 of type 13 against them, expecting C4 from 96 up.
 */
#include "model/ParameterValueText.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
struct TextCase
{
    unsigned int type;
    int value;
    const char* text;
};

const TextCase textCases[] =
{
    // number
    { 0, -7, "-7" }, { 0, 0, "0" }, { 0, 399, "399" },
    // on / off
    { 12, 0, "OFF" }, { 12, 1, "ON" }, { 12, 255, "ON" }, { 12, -1, "ON" },
    // note name
    { 13, 0, "C0" }, { 13, 1, "C0+" }, { 13, 3, "C#0+" }, { 13, 48, "C2" }, { 13, 49, "C2+" },
    { 13, 94, "B3" }, { 13, 95, "B3+" }, { 13, 96, "C4" }, { 13, 97, "C4" }, { 13, 120, "C4" }, { 13, 255, "C4" },
    { 13, -1, "*/*" }, { 13, -24, "C-1" }, { 13, -25, "*/*" }, { 13, -48, "C-2" },
    { 13, INT_MIN, "*/*" }, { 13, INT_MAX, "C4" },
    // voice count
    { 20, 0, "1 Voice" }, { 20, 1, "2 Voices" }, { 20, 5, "6 Voices" }, { 20, 6, "Chord" },
    { 20, 7, "*/*" }, { 20, 10, "*/*" }, { 20, -1, "0 Voices" }, { 20, INT_MIN, "-2147483647 Voices" },
    // value less 60
    { 21, 0, "-60" }, { 21, 59, "-1" }, { 21, 60, "0" }, { 21, 61, "1" }, { 21, 120, "60" }, { 21, 255, "195" },
    { 21, INT_MIN, "-2147483708" },
    // off / half / full, then as value less 60
    { 70, 0, "OFF" }, { 70, 1, "HALF" }, { 70, 2, "FULL" }, { 70, 3, "-57" }, { 70, -1, "-61" },
    // codes without a text of their own
    { 1, 0, "*/*" }, { 1, 5, "*/*" }, { 11, 0, "*/*" }, { 22, 60, "*/*" }, { 71, 1, "*/*" },
    { 255, 0, "*/*" }, { 256, 0, "*/*" }, { 268, 0, "*/*" }, { 0xFFFFFFFFu, 0, "*/*" },
};

// Two steps per semitone, one line per octave; everything from 96 up reads C4.
const char* const noteNamesByOctave[] =
{
    "C0 C0+ C#0 C#0+ D0 D0+ D#0 D#0+ E0 E0+ F0 F0+ F#0 F#0+ G0 G0+ G#0 G#0+ A0 A0+ A#0 A#0+ B0 B0+",
    "C1 C1+ C#1 C#1+ D1 D1+ D#1 D#1+ E1 E1+ F1 F1+ F#1 F#1+ G1 G1+ G#1 G#1+ A1 A1+ A#1 A#1+ B1 B1+",
    "C2 C2+ C#2 C#2+ D2 D2+ D#2 D#2+ E2 E2+ F2 F2+ F#2 F#2+ G2 G2+ G#2 G#2+ A2 A2+ A#2 A#2+ B2 B2+",
    "C3 C3+ C#3 C#3+ D3 D3+ D#3 D#3+ E3 E3+ F3 F3+ F#3 F#3+ G3 G3+ G#3 G#3+ A3 A3+ A#3 A#3+ B3 B3+",
};
} // namespace

TEST (ParameterValueText, Cases)
{
    // Every row is checked even after a failure, and the streamed type and value identify the row
    // that failed.
    for (const auto& c : textCases)
        EXPECT_EQ (parameterValueText (c.type, c.value), juce::String (c.text))
            << "type " << c.type << ", value " << c.value;
}

TEST (ParameterValueText, NoteNamesOverTheWholeRange)
{
    juce::StringArray expected;
    // Splits each octave line on single spaces with no quote characters, appending its 24 names in
    // order so index v is the name for value v.
    for (auto* octave : noteNamesByOctave)
        expected.addTokens (octave, " ", "");

    // Four octaves of 24 names; if the strings lose or gain a token, every later index would
    // shift, so the test stops here.
    ASSERT_EQ (expected.size(), 96);

    // Runs past 95 up to 120 so the clamp region is checked value by value, not just at the
    // table's sample points 96, 97 and 120.
    for (int v = 0; v <= 120; ++v)
        EXPECT_EQ (parameterValueText (13, v), v < 96 ? expected[v] : juce::String ("C4")) << v;
}
