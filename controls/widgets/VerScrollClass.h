#pragma once

#include "controls/widgets/KelWidget.h"

// A vertical scroll bar: arrow zones as high as the bar is wide step the value by one, a press on
// the track above or below the thumb steps it by pageStep, and a drag that follows any press puts
// the thumb's middle under the pointer. There is no auto-repeat. Every change of value repaints
// and sends a change message; the owner reads value.
//
// A maximum of 0 or less shows no thumb, and a track no longer than the thumb does not follow
// the pointer: neither divides by zero.
class VerScrollClass : public KelWidget, public juce::ChangeBroadcaster
{
public:
    VerScrollClass();
    ~VerScrollClass() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    int pageStep = 1;
    float maximum = 80.0f;
    int value = 80;
    int thumbLength = 60;
    // Only its rows 5 and 6, columns 0 to 13, are drawn.
    juce::Image barImage;

private:
    // Pixels of thumb travel per unit of value; 0 when there is no travel or no range.
    float scale() const noexcept;
    void setLimitedValue(int v);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VerScrollClass)
};
