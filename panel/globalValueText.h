#pragma once

#include <juce_core/juce_core.h>

// The text the global settings panel shows for value `value` of a row whose values are named by
// option list `optionList` (GlobalSettingsLayout::Row::optionList). A value the list has no name
// for (one only a received dump can carry, or the fourth entry of list 10, whose meaning on the
// synthesizer is unknown) shows as its decimal number; list 8 (the lamps) has no texts.
juce::String globalValueText(int optionList, int value);

// The name of alternative tuning 0..16; any other value as its decimal number.
juce::String alternativeTuningName(int value);
