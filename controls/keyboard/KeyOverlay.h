#pragma once

#include "controls/widgets/KelWidget.h"

class PianoKey;

// The transparent layer over the on-screen piano that takes the mouse: a press plays the key
// under the pointer, a drag plays a glissando (the key left ends as the pointer reaches the next
// one, which sounds at the following drag event), a release ends every key. In the upper band
// (the height of the black keys) a key begins at its upperHitX, so a white key next to a black
// one begins 2 x scale pixels right of the black key's edge; in the lower band only white keys
// are hit.
class KeyOverlay : public KelWidget
{
public:
    KeyOverlay();
    ~KeyOverlay() override;

    // The index of the key at (x, y), or -1.
    int keyAt(int x, int y) const;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    // In index order; not owned.
    juce::Array<PianoKey*> keys;
    int keyCount = 0;
    int glissandoKey = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeyOverlay)
};
