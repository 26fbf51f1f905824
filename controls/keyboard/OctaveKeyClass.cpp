/*
 * The octave strip picture with its notes outside the played range shaded. A press or drag sets
 * the base note from x and saves it to the settings, while setBaseNote only shows a value.
 */
#include "controls/keyboard/OctaveKeyClass.h"

#include "device/MidiCntrState.h"
#include "look/PictureStore.h"

#include <ArtworkData.h>

OctaveKeyClass::OctaveKeyClass(MidiCntrState* owner) : engine(owner)
{
    stripImage = PictureStore::get(ArtworkData::octave_strip_png, ArtworkData::octave_strip_pngSize);
    setOpaque(true);
    setSize(imageWidth, imageHeight);
}

OctaveKeyClass::~OctaveKeyClass() = default;

void OctaveKeyClass::setBaseNote(int note)
{
    baseNote = juce::jlimit(-128, 127, note);
    repaint();
}

int OctaveKeyClass::noteX(int note)
{
    // Start of each semitone within a 25-pixel octave: noteX(65) is 25 x 5 + 11 = 136.
    static const int offsets[] = { 0, 4, 6, 9, 10, 11, 14, 16, 20, 22, 23, 26 };
    if (note <= 0)
        return 0;
    return 25 * (note / 12) + offsets[note % 12];
}

void OctaveKeyClass::chooseOctaveAt(int x)
{
    // Presses past either end change nothing.
    if (x < 0 || x > getWidth())
        return;

    // White keys of 3.573 image pixels, counted from 25 x zoom image pixels right of the left end.
    const float whiteKeys = ((float) x / zoom - 25.0f * zoom) / 3.573f;
    // With x 100 at zoom 0.7: (142.9 - 17.5) / 3.573 gives 35.1 white keys, octave 5, so base note
    // 60. A negative count truncates toward zero, giving octave 0.
    const int octave = (int) (whiteKeys / 7.0f);
    baseNote = juce::jlimit(0, highestChoice, 12 * octave);
    repaint();
    engine->settings.setByte(SettingsBlock::keyBaseNote, baseNote);
}

void OctaveKeyClass::mouseDown(const juce::MouseEvent& event)
{
    chooseOctaveAt(event.x);
}

void OctaveKeyClass::mouseDrag(const juce::MouseEvent& event)
{
    chooseOctaveAt(event.x);
}

void OctaveKeyClass::paint(juce::Graphics& g)
{
    const int h = scaled(18.0f);

    g.setColour(juce::Colour(0xff000000));
    g.drawImage(stripImage, 0, 0, scaled(269.0f), h, 0, 0, imageWidth, imageHeight);

    // Shade the notes above and below the ones the keys play.
    g.setColour(juce::Colour(0x66000000));
    // With base 36 the upper shade starts at noteX(101) = 211 and the lower one ends at noteX(36)
    // = 75, both then scaled.
    const int above = juce::jmax(0, scaled((float) noteX(baseNote + keyCount)));
    g.fillRect(above, 0, juce::roundToInt(270.0f * zoom), h);
    g.fillRect(0, 0, scaled((float) noteX(baseNote)), h);
}
