#pragma once

#include "controls/widgets/KelListenerList.h"
#include "controls/widgets/KelWidget.h"
#include "controls/widgets/kelbutListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The labelled push button. Style 0 draws a grey metal strip with caps and a label in
// textColour (pressedTextColour while pressed); style 2 is a flat black box with a grey outline.
// A release inside after a press, with any mouse button, calls kelbutListener::buttonClicked on
// every listener, the last added first.
class KelBut : public KelWidget, public juce::SettableTooltipClient
{
public:
    KelBut(const juce::String& label, int buttonId, int style);
    ~KelBut() override;

    // Records the rectangle in homeBounds and picks the background strip by height (16, 18, or 24
    // for the 22-pixel strip; other heights take the nearest strip); styles 0 and 2 also get black
    // text, white pressed text and a font height of 12. The button is not moved: the owner calls
    // setBounds.
    void setButtonImage(int x, int y, int width, int height);

    // Moves the button to (x, y) with the width and height of homeBounds.
    void moveTo(int x, int y);

    void addListener(kelbutListener* listener);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    KelListenerList<kelbutListener> listeners;
    juce::Rectangle<int> homeBounds;
    juce::String label;
    int buttonId;
    juce::uint32 textColour = 0xff000000;
    juce::uint32 pressedTextColour = 0xffffffff;
    int style;
    int imageHeight = 18;
    float fontHeight = 12.0f;
    bool isPressed = false;
    bool isHovered = false;
    juce::Image backgroundImage;

private:
    void paintFlatButton(juce::Graphics& g, int w, int h);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KelBut)
};
