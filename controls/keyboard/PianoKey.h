#pragma once

#include "controls/widgets/KelWidget.h"

class MidiCntrState;

// One key of the on-screen piano, drawn from the engine's artwork set (slots 6 and 7 white key up
// and down, 8 and 9 black key up and down). Its note is keyBaseNote (settings byte 221) + index,
// read when it is pressed; the note-off goes to that note on the channel it started on, whatever
// changed while it sounded. The picture follows 20 ms after a press and 30 ms after a release.
class PianoKey : public KelWidget, public juce::ChangeBroadcaster, public juce::Timer
{
public:
    static constexpr int white = 0;
    static constexpr int black = 1;

    PianoKey(MidiCntrState* engine, int kind, int index);
    ~PianoKey() override;

    // Starts the note, y being where the key is hit (the key's own pixels). With keyVelocity 5 or
    // less the velocity comes from y: lower on the key is louder.
    void pressKey(int y);
    // Ends the note started by the press.
    void releaseKey();

    // The velocity of a hit at y with the given stored velocity; -1 when the hit plays nothing.
    static int velocityFor(int kind, int storedVelocity, int y);

    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    MidiCntrState* engine;
    juce::Rectangle<float> keyBounds;
    float upperHitX = 0.0f;
    bool pressed = false;
    float scale = 1.0f;
    int kind;
    int index;

private:
    int soundingNote = -1;
    int soundingChannel = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PianoKey)
};
