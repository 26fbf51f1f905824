#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Closes a dialog or overlay from inside one of its own callbacks (a click on its OK button, its
// change message, its timer) and deletes it once that callback has returned.
//
// At once: the component leaves the modal state, is hidden and is taken out of its parent, so
// nothing can reach it any more and no parent deletes it with its other children. The deletion
// itself runs from the message loop, after the mouse event or message being delivered has
// finished with the component and its children; should the framework shut down first, the
// component is deleted with the other shutdown objects.
//
// Deleting such a component synchronously is not safe: a change broadcaster deleted in its own
// change callback, or a button deleted by the listener it is notifying, leaves the framework and
// the widget working on freed memory after the callback returns.
void deleteAfterClick(std::unique_ptr<juce::Component> component);
