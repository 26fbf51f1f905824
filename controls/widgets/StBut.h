#pragma once

#include "controls/widgets/KelListenerList.h"
#include "controls/widgets/KelWidget.h"
#include "controls/widgets/StButListener.h"

// A text button on a grey strip. A press with any button tells the listeners 1215 at once; a
// release inside after it repaints, sends a change message and then tells the listeners 1216.
// Only the upper half of the strip is drawn, stretched over the button's height.
class StBut : public KelWidget, public juce::ChangeBroadcaster
{
public:
    static constexpr int pressCode = 1215;
    static constexpr int releaseCode = 1216;

    StBut(const juce::String& label, int buttonId);
    ~StBut() override;

    // Records the rectangle in homeBounds, picks the strip by height (18 or less the 18-pixel
    // strip, 19 or 20 the 20-pixel strip, above 20 the 22-pixel strip), sets black text, white
    // pressed text and a font height of 12, and gives the button those bounds.
    void setBoundsAndImage(int x, int y, int width, int height);

    void addListener(StButListener* listener);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    KelListenerList<StButListener> listeners;
    juce::Rectangle<int> homeBounds;
    juce::String label;
    int buttonId;
    juce::uint32 textColour = 0xff000000;
    juce::uint32 pressedTextColour = 0xffffffff;
    int imageHeight = 18;
    float fontHeight = 12.0f;
    bool isPressed = false;
    bool isHovered = false;
    juce::Image backgroundImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StBut)
};
