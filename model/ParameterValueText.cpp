/*
 * Turns a program byte's value into text by its display type; one switch picks the formatter and
 * the helpers hold no state.
 */
#include "model/ParameterValueText.h"

#include "model/ParamTables.h"

namespace
{
const juce::String noText ("*/*");

// 64-bit arithmetic keeps the offsets defined for any int the caller passes.
juce::String valueLess60Text (int value)
{
    return juce::String ((juce::int64) value - 60);
}

// Two steps per semitone, 24 per octave; the text stops at C4 (value 96).
juce::String noteNameText (int value)
{
    static const char* const letters[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    // Values above 96 show as C4; e.g. 51 gives octave 2, step 3, hence "C#2+", the plus marking
    // an odd step.
    const int v = juce::jmin (value, 96);
    const int octave = v / 24;
    const int step = v - 24 * octave;

    // Reached only by negative values that are not a multiple of 24, since division truncates
    // toward zero: -25 gives step -1.
    if (step < 0 || step > 23)
        return noText;

    return juce::String (letters[step / 2]) + juce::String (octave) + ((step % 2) != 0 ? "+" : "");
}

juce::String voiceCountText (int value)
{
    if (value == 0)
        return "1 Voice";

    if (value == 6)
        return "Chord";

    if (value > 6)
        return noText;

    // 1..5 give "2 Voices".."6 Voices"; negatives land here too, -1 giving "0 Voices".
    return juce::String ((juce::int64) value + 1) + " Voices";
}
} // namespace

juce::String parameterValueText (unsigned int type, int value)
{
    switch (type)
    {
        case DisplayType::number:      return juce::String (value);
        case DisplayType::onOff:       return value == 0 ? "OFF" : "ON";
        case DisplayType::noteName:    return noteNameText (value);
        case DisplayType::voiceCount:  return voiceCountText (value);
        case DisplayType::valueLess60: return valueLess60Text (value);

        case DisplayType::offHalfFull:
            switch (value)
            {
                case 0:  return "OFF";
                case 1:  return "HALF";
                case 2:  return "FULL";
                // Other values show 60 lower, e.g. 3 as "-57".
                default: return valueLess60Text (value);
            }

        default: return noText;
    }
}
