#pragma once

#include <juce_core/juce_core.h>

// The text of a program byte's value for its DisplayType, as the panel controls, their value lists
// and the host's parameter text show it. "*/*" means the value has no text: value lists leave such
// values out. A type without a text of its own gives "*/*" for every value.
juce::String parameterValueText (unsigned int type, int value);
