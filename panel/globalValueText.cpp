/*
 * Turns a global setting's stored value into the text the settings panel shows. Each option list
 * either picks a fixed table of names, shifts the value by an offset, or words it as a channel or
 * a curve. Any value outside a table falls back to its decimal number.
 */
#include "panel/globalValueText.h"

namespace
{
// Indexes the name list by value. A negative value, or one at or past the list's length (for
// example 3 against the three names of list 6), shows as its number instead.
juce::String nameOrNumber(std::initializer_list<const char*> names, int value)
{
    if (value >= 0 && value < (int) names.size())
        return *(names.begin() + value);
    return juce::String(value);
}
} // namespace

juce::String alternativeTuningName(int value)
{
    return nameOrNumber({ "Equal Temperam.", "HrmA1-60", "HrmA-12T", "Meantone", "1/4 Tone Equal Temp.",
                          "19 Tone Equal Temp.", "31 Tone Equal Temp.", "Pythagorean C", "JI A7/5D", "3-5 Latt A",
                          "3-7 Latt A", "7 Lim Blk C", "Pel Slen B", "JI Maj Yam", "JI Min Yam", "Partch 11",
                          "Arabian C" },
                        value);
}

juce::String globalValueText(int optionList, int value)
{
    switch (optionList)
    {
        // Shown offset by 12: stored 0 reads -12 and stored 12 reads 0.
        case 1: return juce::String(value - 12);
        // Centred on 50: stored 50 reads 0 and stored 0 reads -50.
        case 2: return juce::String(value - 50);
        case 3:
            if (value == 0)
                return "All Channels";
            if (value >= 1 && value <= 16)
                return "Channel " + juce::String(value);
            return juce::String(value);
        case 4: return nameOrNumber({ "OFF", "Out Master", "Slave", "Slave Thru" }, value);
        case 5: return nameOrNumber({ "MIDI port", "USB" }, value);
        case 6:
        case 7: return nameOrNumber({ "OFF", "CC", "NRPN" }, value);
        // List 8 yields an empty text for every value.
        case 8: return {};
        case 9: return nameOrNumber({ "MIDI", "USB" }, value);
        case 10: return nameOrNumber({ "MIDI", "USB", "MIDI/USB" }, value);
        case 11: return nameOrNumber({ "Relative", "PassThru", "Jump" }, value);
        case 12: return nameOrNumber({ "Normal", "Trigger", "Gate", "Trigger+Gate" }, value);
        case 13: return nameOrNumber({ "Norm Open", "Norm Closed", "Sus O/Seq C", "Sus C/Seq O" }, value);
        case 16: return nameOrNumber({ "Stereo", "Mono" }, value);
        case 17: return alternativeTuningName(value);
        // Lists 50 and 51 number curves from one, so 0 reads "Curve 1" and 3 reads "Curve 4".
        case 50:
        case 51:
            if (value >= 0 && value <= 3)
                return "Curve " + juce::String(value + 1);
            return juce::String(value);
        default: return juce::String(value);
    }
}
