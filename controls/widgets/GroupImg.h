#pragma once

#include "controls/widgets/KelWidget.h"

// A transient overlay over the synth panel: a veil of fillColour, or (with fillColour 0) a
// picture, drawn only while isShown. A click sends a change message; the timer hides the overlay
// and parks it off screen at (-100, -100, 2, 2), where it also starts.
class GroupImg : public KelWidget, public juce::ChangeBroadcaster, public juce::Timer
{
public:
    explicit GroupImg(juce::uint32 fillColour);
    ~GroupImg() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    bool isShown = false;
    juce::uint32 fillColour;
    juce::Image picture;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GroupImg)
};
