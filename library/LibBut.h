#pragma once

#include "controls/widgets/KelListenerList.h"
#include "controls/widgets/KelWidget.h"
#include "library/LibButListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The push button of the library window and its overlays: a dark body picture with a right-hand
// cap and a centred caption. The press itself is the click (nothing waits for the release), and
// the button has no pressed, hover or disabled look: owners show and hide buttons instead. Presses
// and hovering go to every LibButListener, the last added first. Message thread only.
class LibBut : public KelWidget
{
public:
    // Caption and id as given, no help text, caption height 12, size 60 x 40.
    LibBut(const juce::String& caption, int id);
    ~LibBut() override;

    // Adds the listener once.
    void addListener(LibButListener* listener);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    // The body, half size and 100 wide whatever the width, at y = (height - 24) / 2; the cap
    // over the last 5 pixels; the caption centred in the whole button.
    void paint(juce::Graphics& g) override;
    void resized() override;

    KelListenerList<LibButListener> listeners;
    juce::String helpText;    // shown by the owner while the mouse is over the button
    juce::String caption;
    int id;
    float fontHeight = 12.0f;
    juce::Image bodyImage;    // 200 x 48
    juce::Image capImage;     // 10 x 48

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LibBut)
};
