#pragma once

#include "controls/widgets/KelWidget.h"
#include "look/ZoomScale.h"

class VarnexAudioProcessor;

// The front panel's three-digit location display: the group (user and factory groups alike,
// 1..5), the bank (1..5) and the program (1..8) of the current program, in red seven-segment
// digits. It reads the engine's location whenever it paints; its owner repaints it after a
// program change. A click sends a change message (the main editor toggles the bank page).
// Message thread only.
class SevenSeg : public KelWidget, public juce::ChangeBroadcaster, public ZoomScale
{
public:
    explicit SevenSeg(VarnexAudioProcessor& processor);
    ~SevenSeg() override;

    // The three digits shown for a location: group mod 5 + 1, slot / 8 + 1, slot mod 8 + 1.
    struct Digits
    {
        int group, bank, program;
    };
    static Digits digitsFor(int group, int slot) noexcept;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;

    VarnexAudioProcessor& processor;
    // 24 x 349: digit d in the 24 x 33 cell at y 35 d + 1.
    juce::Image digitStrip;
    // 160 x 79: the region (0, 0, 144, 70) is stretched over the display.
    juce::Image displayBackground;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SevenSeg)
};
