#pragma once

#include "controls/pages/FirstShowingWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Puts an overlay (message box, progress box, about panel) into the modal state, with the
// keyboard focus, as soon as it is on screen: visible, in a parent chain that is showing in a
// window. An overlay is built before its owner adds it, and the framework can give the keyboard
// focus only to a component on screen; an overlay made modal any earlier would lose the modal
// state again as soon as it was added and never hold the focus.
//
// Declare it as a member of the overlay; it watches the overlay and its parents until the overlay
// is on screen for the first time.
class ModalOnScreen
{
public:
    explicit ModalOnScreen(juce::Component& overlay);

private:
    FirstShowingWatcher watcher;

    JUCE_DECLARE_NON_COPYABLE(ModalOnScreen)
};
