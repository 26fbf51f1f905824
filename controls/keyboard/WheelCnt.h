#pragma once

#include "controls/widgets/KelWidget.h"
#include "look/ZoomScale.h"

class Cable_Listener;
class MidiCntrState;

// An on-screen wheel drawn from a filmstrip: the pitch-bend wheel, which springs back to its
// middle (64, bend 8192) when released, or the modulation wheel, which stays where it is left.
// Dragging moves it one step per pixel (upward raises it), the mouse wheel by one step. Each
// change made with the mouse sends pitch bend value x 128 or controller 1 on the engine's channel
// and reports host parameter 415 or 160 (internal numbers) to hostParameters; the control edition
// builds its wheels without one and reports nothing.
class WheelCnt : public KelWidget, public juce::ChangeBroadcaster, public ZoomScale
{
public:
    static constexpr int pitchBendParameter = 415;
    static constexpr int modulationParameter = 160;
    static constexpr int restValue = 64;
    // Frames lie 54 pixels apart in the filmstrip, each 55 x 200.
    static constexpr int framePitch = 54;
    static constexpr int frameWidth = 55;
    static constexpr int frameHeight = 200;

    // value is limited to 0..127; nothing is sent. hostParameters is not owned and may be null.
    WheelCnt(MidiCntrState* engine, int value, bool isPitch, Cable_Listener* hostParameters);
    ~WheelCnt() override;

    // Limits v to minimum..maximum; when that differs from the value, shows it and, with notify,
    // reports it to the host and sends it to the synthesizer.
    void setWheelValue(int v, bool notify);

    // The filmstrip frame of a value: value x framesPerStep, the product of the stored factor
    // taken exactly and truncated, so 127 shows the last frame, 33.
    int frameOf(int v) const noexcept;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    MidiCntrState* engine;
    Cable_Listener* hostParameters;
    float value = 0.0f;
    float framesPerStep = 0.26771653f; // the float nearest 34 / 127
    int frame = 0;
    float minimum = 0.0f;
    float maximum = 127.0f;
    bool isPitch;
    // x, y, width, height at scale 1 (the keyboard panel places the wheel by them).
    juce::Rectangle<float> baseBounds;
    juce::Image filmstrip;
    int dragStartY = 0;
    int dragStartValue = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WheelCnt)
};
