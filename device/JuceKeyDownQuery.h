#pragma once

#include "device/KeyDownQuery.h"

// The platform's keyboard as JUCE reports it (juce::KeyPress::isKeyCurrentlyDown). Message thread;
// it needs a display, as a key event does.
class JuceKeyDownQuery : public KeyDownQuery
{
public:
    bool isKeyDown(int keyCode) const override;
};
