#pragma once

#include "controls/widgets/KelWidget.h"

// The horizontal scroll bar: 14-pixel arrow zones at both ends that step the value by one (at once,
// then every 500 ms while held), and between them a track 28 pixels shorter than the bar with a
// thumb of thumbLength whose position maps linearly onto 0..maximum. A press on the track puts the
// thumb's middle under the pointer and starts a drag; a press on the thumb only starts the drag.
// Every change of value repaints and sends a change message; the owner reads value.
//
// A maximum of 0 or less keeps the value at 0 and shows no thumb, and a bar too short for its
// thumb does not follow the pointer: neither divides by zero.
class HorScrollClass : public KelWidget,
                       public juce::Timer,
                       public juce::ChangeBroadcaster,
                       public juce::SettableTooltipClient
{
public:
    HorScrollClass();
    ~HorScrollClass() override;

    // value := clamp(value + delta, 0, maximum); a change repaints and sends a change message.
    void stepBy(int delta);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    void timerCallback() override;

    int maximum = 1764;
    int value = 0;
    int thumbLength = 60;
    // Only its columns 5 and 6, rows 0 to 13, are drawn.
    juce::Image barImage;
    bool isDragging = false;
    bool isRepeating = false;
    // 1 steps +1 (right arrow), 2 steps -1 (left arrow).
    int repeatDirection = 0;

private:
    // Pixels of thumb travel per unit of value; 0 when the pointer cannot set a value.
    float scale() const noexcept;
    void setValueFromPointer(int x);
    void startRepeat(int direction);
    void stopRepeat();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HorScrollClass)
};
