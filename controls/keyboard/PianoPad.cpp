/*
 * Builds and lays out the on-screen keyboard. The constructor creates one key per position, its
 * kind taken from a repeated 12-step octave pattern, and also hands each key to the overlay.
 * layoutKeys then sizes the pad for a scale, lines the white keys up edge to edge and puts each
 * black key at its octave offset above them. baseBounds must be set before layoutKeys, as the
 * pad's position and height come from it.
 */
#include "controls/keyboard/PianoPad.h"

PianoPad::PianoPad(MidiCntrState* owner) : engine(owner)
{
    setOpaque(true);

    static const int octaveKinds[] = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };
    static const int octaveOffsets[] = { 25, 15, 25, 44, 25, 25, 90, 25, 116, 25, 142, 25 };
    // The pattern is repeated for 12 octaves, giving 144 entries, of which only the first numKeys
    // are used.
    for (int octave = 0; octave < 12; ++octave)
        for (int i = 0; i < 12; ++i)
        {
            keyKinds.add(octaveKinds[i]);
            keyOffsets.add(octaveOffsets[i]);
        }

    addChildComponent(overlay);
    for (int i = 0; i < numKeys; ++i)
    {
        auto* key = keys.add(new PianoKey(engine, keyKinds[i], i));
        addAndMakeVisible(key);
        overlay.keys.add(key);
    }
    overlay.setVisible(true);
}

PianoPad::~PianoPad()
{
    // The overlay holds the same key pointers that keys owns and deletes, so they are dropped from
    // it first.
    overlay.keys.clear();
}

void PianoPad::layoutKeys(float s)
{
    const int w = (int) (25.0f * s);
    scale = s;
    setBounds((int) (baseBounds.getX() * s), (int) (baseBounds.getY() * s), numWhiteKeys * w,
              (int) (baseBounds.getHeight() * s));

    for (auto* key : keys)
        key->scale = s;

    int x = 0;
    for (auto* key : keys)
        if (key->kind == PianoKey::white)
        {
            key->keyBounds = { (float) x, 0.0f, (float) w, (float) (int) (152.0f * s) };
            key->setBounds(key->keyBounds.toNearestInt());
            key->upperHitX = (float) x;
            x += w;
        }

    const int blackWidth = (int) (16.0f * s);
    for (int i = 0; i < keys.size(); ++i)
    {
        auto* key = keys[i];
        if (key->kind != PianoKey::black)
            continue;
        // The octave offset plus seven white widths per octave: at s 1, key 13 (the first black
        // key of the second octave) lands at 15 + 175 = 190.
        const int bx = (int) ((float) keyOffsets[i] * s + (float) ((i / 12) * 7 * w));
        key->keyBounds = { (float) bx, 0.0f, (float) blackWidth, (float) (int) (100.0f * s) };
        key->setBounds(key->keyBounds.toNearestInt());
        key->upperHitX = (float) bx;
        // The white key after a black one gets its upper hit edge moved right, past the black key
        // plus 2 s.
        if (auto* next = keys[i + 1])
            next->upperHitX = (float) (bx + blackWidth) + 2.0f * s;
        // Black keys go in front of the white ones, and the overlay later goes in front of all of
        // them, so the overlay gets the mouse.
        key->toFront(false);
    }

    overlay.setBounds(0, 0, getWidth(), (int) (152.0f * s));
    overlay.toFront(false);
    overlay.keyCount = numKeys;
}

void PianoPad::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff111111));
}
