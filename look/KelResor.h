#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The shared artwork set: ten picture slots that the engine owns, so they outlive every editor.
//   0      a wide panel strip; nothing draws it, so it stays empty
//   1      the knob indicator strip, 61 frames side by side (3655 x 55)
//   2..4   the knob bodies of kinds 0, 1 and 2 (80 x 80)
//   5      the envelope display background (202 x 76)
//   6, 7   white key up and down (25 x 152, no alpha)
//   8, 9   black key up and down (16 x 100)
// The set starts empty: a processor that never opens an editor decodes no picture. Each main
// editor fills the slots (loadPictures) before it builds what draws from them. The slots hold
// shared references to the pictures of PictureStore, decoded once per process; an empty slot
// draws nothing. Message thread only.
class KelResor : public juce::Component
{
public:
    KelResor();
    ~KelResor() override;

    // Fills slots 1 to 9 with their pictures (a slot emptied since is filled again); only the
    // first call in the process decodes them.
    void loadPictures();

    // Draws a knob at the top of a control of the given unscaled width: the body of the kind
    // (0, 1 or 2; any other kind has none) at the opacity 0xbb, a shadow disc, then indicator
    // frame 0..60; every coordinate and size is multiplied by zoom.
    void drawKnob(juce::Graphics& g, int width, int frame, int kind, float zoom) const;

    // Where frame 0..60 starts in the indicator strip: 60 x frame, less one for each of the
    // thresholds 6, 18, 30, 42 and 54 that the frame exceeds. Defined here so that the artwork
    // generator draws each frame exactly where the knob reads it.
    static int indicatorSourceX(int frame) noexcept
    {
        int x = 60 * frame;
        for (int threshold : { 6, 18, 30, 42, 54 })
            if (frame > threshold)
                --x;
        return x;
    }

    juce::Image images[10];

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KelResor)
};
