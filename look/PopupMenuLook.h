#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one look of every popup menu of the plug-in: black menus, white text, a grey highlight with
// white text; everything else is the framework's LookAndFeel_V2.
//
// A single object serves every open instance of the plug-in. It is made at the first call of
// makePopupMenuLook and deleted when the framework shuts down, which happens only after the last
// instance of the plug-in has gone, so no instance can lose it while a menu of another is open.
class PopupMenuLook : public juce::LookAndFeel_V2, private juce::DeletedAtShutdown
{
public:
    PopupMenuLook();
    ~PopupMenuLook() override;

    JUCE_DECLARE_SINGLETON(PopupMenuLook, false)

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PopupMenuLook)
};

// The shared popup look, to be given to every popup menu with setLookAndFeel before it is shown.
// The caller does not own it and does not delete it.
juce::LookAndFeel_V2* makePopupMenuLook();
