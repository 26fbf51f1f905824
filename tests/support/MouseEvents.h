#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse events for calling a component's handlers directly in a test (no window or display):
// the position is in the component's own coordinates.
namespace MouseEvents
{
juce::MouseEvent at(juce::Component& component, float x, float y,
                    juce::ModifierKeys modifiers = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
} // namespace MouseEvents
