#include "model/formatProgramLocation.h"

juce::String formatProgramLocation(int group, int slot)
{
    // Integer division truncates toward zero, so a negative slot keeps the same rule.
    const int bank = slot / 8;
    const int program = slot % 8;

    // The user prefix carries a blank that the factory prefix does not.
    juce::String text = group > 4 ? "F:" + juce::String(group - 4) : "U: " + juce::String(group + 1);
    return text + "  " + juce::String(bank + 1) + "  " + juce::String(program + 1);
}
