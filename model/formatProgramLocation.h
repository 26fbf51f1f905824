#pragma once

#include <juce_core/juce_core.h>

// The location of a program slot as the displays and lists show it: the group (0..4 user groups,
// 5..9 factory groups), then the bank (1..5) and the program (1..8) within the group, e.g.
// "U: 3  4  2" for slot 25 of group 2 and "F:5  5  8" for slot 39 of group 9. Any other group or
// slot follows the same arithmetic (group -1 shows as user group 0).
juce::String formatProgramLocation(int group, int slot);
