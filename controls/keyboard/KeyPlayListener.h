#pragma once

#include <juce_core/juce_core.h>

// Told by a key bar (KeyPlayClass) of its keys and of the mouse on it.
class KeyPlayListener
{
public:
    virtual ~KeyPlayListener() = default;

    // No key bar calls it; implementations leave it empty.
    virtual void spareCallback() = 0;

    // A key (keyCode: a KeyPlayCode, see KeyPlayClass) with the modifiers held; true when the
    // listener used it. senderId: the bar's KeyPlayClass::senderId.
    virtual bool keyCommand(juce::int32 senderId, juce::int32 keyCode, bool shift, bool alt, bool command, bool ctrl) = 0;

    // The mouse on the bar, in the coordinates of the bar's parent.
    virtual void keyBarMouseDown(juce::int32 x, juce::int32 y) = 0;
    virtual void keyBarMouseUp(juce::int32 x, juce::int32 y) = 0;
    virtual void keyBarMouseDrag(juce::int32 x, juce::int32 y) = 0;
};
