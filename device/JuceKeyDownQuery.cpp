/*
 * Asks JUCE whether the given key code is held down now.
 */
#include "device/JuceKeyDownQuery.h"

#include <juce_gui_basics/juce_gui_basics.h>

bool JuceKeyDownQuery::isKeyDown(int keyCode) const
{
    return juce::KeyPress::isKeyCurrentlyDown(keyCode);
}
