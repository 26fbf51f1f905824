#pragma once

#include "controls/widgets/KelWidget.h"

// A 200 x 18 millisecond slider: a minus end (x 0..17) and a plus end (x 183..199) that step the
// value by one every 100 ms while held, the first step 100 ms after the press, and between them a
// 164-pixel track that a drag follows. The value is a whole number in 0..maximum, shown followed
// by " ms". Every step and every drag event repaints and sends a change message, also when the
// value stays at a limit; setValue sends none.
//
// The arithmetic is single-precision float throughout, so that the track's right end (x 182)
// gives exactly the maximum.
class RateSlider : public KelWidget, public juce::ChangeBroadcaster, public juce::Timer
{
public:
    RateSlider();
    ~RateSlider() override;

    // value := v limited to 0..maximum; repaints without a change message.
    void setValue(int v);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    void timerCallback() override;

    bool isMinusPressed = false;
    bool isPlusPressed = false;
    bool isDragging = false;
    float value = 0.0f;
    float maximum = 1000.0f;
    float pixelsPerUnit;
    int repeatStep = 0;
    // The ends shown pressed; only (0, 0, 18, 18) and (182, 0, 18, 18) are drawn.
    juce::Image endImage;
    juce::Image backgroundImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RateSlider)
};
