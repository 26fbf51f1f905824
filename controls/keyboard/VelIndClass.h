#pragma once

#include "controls/widgets/KelWidget.h"
#include "look/ZoomScale.h"

#include <array>

class MidiCntrState;

// The velocity setter of the keyboard panel: a vertical bar lit from the bottom up to the value,
// the value in figures and the title "Note Velocity". Dragging on the bar (a press left of 40 x
// zoom) sets 127 less the pointer's height; the value is keyVelocity (settings byte 222), which
// the on-screen and the computer keys play with (5 or less: the on-screen keys take it from where
// they are hit).
class VelIndClass : public KelWidget, public ZoomScale
{
public:
    explicit VelIndClass(MidiCntrState* engine);
    ~VelIndClass() override;

    // Shows keyVelocity limited to 0..127, and writes that back, when it differs from the value.
    void setValue();

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    MidiCntrState* engine;
    // x, y, height, width at scale 1 (the keyboard panel places the setter by them).
    std::array<int, 4> baseBounds { 35, 38, 120, 70 };
    bool armed = false;
    int value = -1;
    juce::Image iconImage;

private:
    void showValue(int newValue);
    void repaintBar();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VelIndClass)
};
