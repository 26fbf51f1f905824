#pragma once

#include "library/WindowMover.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Lib_Manager_Comp;

// The library window: a desktop window of its own, without title bar or buttons, on a black
// background, that holds a Lib_Manager_Comp. The content is not resized with the window (a full
// screen window keeps the content at its own size). The window itself never keeps the keyboard
// focus: whatever gives it the focus (the platform's focus arriving, a toFront) gives it to the
// content's focus target unless something inside has it already. Message thread only.
class Lib_Manager_Win : public juce::DocumentWindow, public WindowMover
{
public:
    // Puts the window on the desktop when asked to (never without a display).
    explicit Lib_Manager_Win(bool addToDesktop);
    // Deletes the content first, then the window.
    ~Lib_Manager_Win() override;

    // Takes the content (owned) and sizes the window to it.
    void setLibraryContent(std::unique_ptr<Lib_Manager_Comp> newContent);

    // Centred on the screen with this size; with no display, only the size.
    void centreOnScreen(int width, int height);

    // The content's focus target (Lib_Manager_Comp::keyboardFocusTarget) takes the keys, for an
    // opening: at once where the platform's focus is on the window or can be had now (the window
    // mapped), otherwise as soon as the window is mapped or the focus arrives from the window
    // manager.
    void giveKeysToContent();

    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void focusOfChildComponentChanged(FocusChangeType cause) override;
    void broughtToFront() override;

    void moveWindowBy(int dx, int dy) override;
    // No frame: the window is exactly its content.
    juce::BorderSize<int> getBorderThickness() override { return {}; }
    void paint(juce::Graphics&) override {}
    void resized() override {}
    // The window stays; the content's own caption strip and DONE buttons hide it.
    void closeButtonPressed() override {}

    // Whether a window can be put on the desktop at all (false with no display).
    static bool desktopAvailable();

    Lib_Manager_Comp* content = nullptr;

private:
    // Set by an opening that could not give the keys yet; cleared once they are given, or once a
    // press or Tab has put the focus in the window.
    bool keysWhenFocusArrives = false;

    // Gives the target the keys if the platform's focus is on the window or can be had now; false
    // when it cannot.
    bool focusContentTarget();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Lib_Manager_Win)
};
