#pragma once

#include "controls/widgets/KelWidget.h"
#include "controls/keyboard/KeyOverlay.h"
#include "controls/keyboard/PianoKey.h"

class MidiCntrState;

// The on-screen piano: 65 keys from C to the E five octaves higher (38 white, 27 black) under a
// KeyOverlay that takes the mouse. Keys are laid out for a scale: white keys int(25 s) apart,
// black keys at their offset in the octave.
class PianoPad : public KelWidget
{
public:
    static constexpr int numKeys = 65;
    static constexpr int numWhiteKeys = 38;

    explicit PianoPad(MidiCntrState* engine);
    ~PianoPad() override;

    // Places the pad, the keys and the overlay for scale s.
    void layoutKeys(float s);

    void paint(juce::Graphics& g) override;

    MidiCntrState* engine;
    // x, y, width, height at scale 1; the width is not used.
    juce::Rectangle<float> baseBounds;
    juce::OwnedArray<PianoKey> keys;
    float scale = 1.0f;
    KeyOverlay overlay;
    // Per key position over 12 octaves: 0 white, 1 black; a black key's x in its octave at
    // scale 1 (25 for a white key).
    juce::Array<int> keyKinds;
    juce::Array<int> keyOffsets;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PianoPad)
};
