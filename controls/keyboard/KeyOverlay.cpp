/*
 * Turns pointer positions into indices of the keys list and presses or releases those PianoKeys.
 * The owner fills keys and keyCount, and keyAt uses whichever is smaller.
 */
#include "controls/keyboard/KeyOverlay.h"

#include "controls/keyboard/PianoKey.h"

KeyOverlay::KeyOverlay()
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

KeyOverlay::~KeyOverlay() = default;

int KeyOverlay::keyAt(int x, int y) const
{
    const int count = juce::jmin(keyCount, keys.size());
    // At least two keys are needed because keys[1]'s height marks the upper band.
    if (count < 2)
        return -1;

    int k = -1;
    if (y < keys[1]->getHeight())
    {
        k = 0;
        // The last key whose start is at or left of x wins, which relies on keys being in
        // left-to-right order.
        for (int i = 0; i < count; ++i)
            if ((float) x >= keys[i]->upperHitX)
                k = i;
    }
    else
    {
        for (int i = 0; i < count; ++i)
            if (keys[i]->kind == PianoKey::white && (float) x >= keys[i]->keyBounds.getX())
                k = i;
    }
    return k >= 0 && k < count ? k : -1;
}

void KeyOverlay::mouseDown(const juce::MouseEvent& event)
{
    const int k = keyAt(event.x, event.y);
    if (k >= 0)
        keys[k]->pressKey(event.y);
}

void KeyOverlay::mouseDrag(const juce::MouseEvent& event)
{
    const int k = keyAt(event.x, event.y);
    if (k < 0 || k == glissandoKey)
        return;

    if (glissandoKey < 0)
    {
        glissandoKey = k;
        keys[k]->pressKey(event.y);
    }
    else
    {
        keys[glissandoKey]->releaseKey();
        glissandoKey = -1;
    }
}

void KeyOverlay::mouseUp(const juce::MouseEvent&)
{
    for (auto* key : keys)
        key->releaseKey();
}
