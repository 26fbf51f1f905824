#pragma once

#include "controls/widgets/KelWidget.h"
#include "look/ZoomScale.h"

class MidiCntrState;

// The octave strip of the keyboard panel: a picture of all 128 notes (25 pixels an octave at
// zoom 1) with the notes outside the 65 that the on-screen keys play shaded. A click or drag
// chooses the lowest octave, 0 to 72 in steps of 12, and stores it as keyBaseNote (settings byte
// 221), which the on-screen keys and the computer keys play from.
class OctaveKeyClass : public KelWidget, public juce::ChangeBroadcaster, public ZoomScale
{
public:
    static constexpr int imageWidth = 269;
    static constexpr int imageHeight = 18;
    static constexpr int highestChoice = 72;

    explicit OctaveKeyClass(MidiCntrState* engine);
    ~OctaveKeyClass() override;

    // Shows note as the base the keys play: any value the settings byte holds (-128..127), as
    // the computer-key player moves the base up to 120. The settings byte is not written.
    void setBaseNote(int note);

    // Where note m starts in the strip picture, at zoom 1 (0 for notes below 0).
    static int noteX(int note);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    MidiCntrState* engine;
    int baseNote = 0;
    int keyCount = 65;
    juce::Image stripImage;

private:
    void chooseOctaveAt(int x);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OctaveKeyClass)
};
