#pragma once

#include "controls/widgets/KelWidget.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class KelResor;

// One envelope graph (filter or amplifier): the ADSR outline of its four values, 0..127 each,
// with three handles to drag: the attack peak (attack, horizontally), the sustain segment (decay
// horizontally, sustain vertically) and the release end (release, horizontally); one step per
// 1.5 pixels of mouse travel.
//
// The graph never changes the program itself: it changes its own values and announces each step
// with a change message; its listener reads eventCode, id and the values:
//   100 a popup-menu click, ignored
//    67 a handle was grabbed
//     1 a value changed while dragging
//    66 the drag is over (100 ms after the mouse-up)
// The owner writes the values from outside (not limited to 0..127) and then calls rebuildPath.
// Message thread only.
class Envel : public KelWidget, public juce::ChangeBroadcaster, public juce::Timer
{
public:
    static constexpr int ignoredClick = 100;
    static constexpr int handleGrabbed = 67;
    static constexpr int valueChanged = 1;
    static constexpr int dragFinished = 66;

    static constexpr int noHandle = -1;
    static constexpr int attackHandle = 0;
    static constexpr int sustainHandle = 1;
    static constexpr int releaseHandle = 2;

    // The size of the graph and of its background picture.
    static constexpr int graphWidth = 202;
    static constexpr int graphHeightPixels = 76;
    // Half the side of a handle's grab square.
    static constexpr float handleReach = 7.0f;
    static constexpr int finishDelayMs = 100;

    explicit Envel(KelResor& artworkSet);
    ~Envel() override;

    // The corner points and the outline from the four values.
    void rebuildPath();
    // The handle under (x, y), or noHandle.
    int hitTestHandle(float x, float y) const;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    KelResor& artwork;
    int eventCode = 0;
    float attack = 30.0f, decay = 30.0f, sustain = 30.0f, release = 30.0f;
    // 12 the filter envelope, 3 the amplifier envelope.
    int id = 0;
    juce::Path path;
    float x0 = 0.0f, x1 = 0.0f, x2 = 0.0f, x3 = 0.0f, x4 = 0.0f, yBase = 0.0f, ySustain = 0.0f;
    std::array<float, 4> dragStartValues {};
    // Pixels per value unit, and the outline's height and origin.
    float unit = 58.0f / 127.0f;
    float graphHeight = 64.0f;
    float left = 5.0f, top = 4.0f;
    bool dragArmed = false;
    int handle = noHandle;
    int maxSustain = 127, maxTime = 127;
    int downX = 0, downY = 0;
    int lastX = 0, lastY = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Envel)
};
