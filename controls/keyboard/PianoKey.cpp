/*
 * One on-screen piano key that sounds a note while held and paints itself from the engine's
 * artwork. pressKey works out a velocity with velocityFor and the note from the settings, sends
 * note-on and keeps that note and channel. releaseKey sends note-off for exactly that pair. The
 * pressed flag makes the two alternate, and each starts a one-shot timer whose callback repaints.
 */
#include "controls/keyboard/PianoKey.h"

#include "device/MidiCntrState.h"

namespace
{
constexpr int pressRepaintMs = 20;
constexpr int releaseRepaintMs = 30;
} // namespace

PianoKey::PianoKey(MidiCntrState* owner, int keyKind, int keyIndex) : engine(owner), kind(keyKind), index(keyIndex)
{
    setOpaque(true);
}

PianoKey::~PianoKey() = default;

int PianoKey::velocityFor(int keyKind, int storedVelocity, int y)
{
    if (storedVelocity > 5)
        return storedVelocity;

    // By the height of the hit, in unscaled pixels whatever the scale.
    if (y > 152)
        return -1;
    int depth = 0;
    // Worked: on a white key y 100 gives depth 48, so 60; y 30 gives depth 0, raised to 5. On a
    // black key y 50 gives 63, and y 120 gives depth 127, held at 127.
    if (keyKind == white)
        depth = y > 52 ? y - 52 : 0;
    else
        depth = y <= 100 ? y : 127;
    return juce::jlimit(5, 127, (int) (depth * 1.27));
}

void PianoKey::pressKey(int y)
{
    if (pressed)
        return;

    const int velocity = velocityFor(kind, engine->settings.getSignedByte(SettingsBlock::keyVelocity), y);
    if (velocity < 0)
        return;

    const int note = engine->settings.getSignedByte(SettingsBlock::keyBaseNote) + index;
    if (note < 0 || note > 127)
        return;

    // Kept so releaseKey ends this note on this channel even if the base note or the channel
    // changes while it sounds.
    soundingNote = note;
    soundingChannel = engine->midiChannel.load();
    engine->sendNoteOn(soundingChannel, note, velocity);
    pressed = true;
    startTimer(pressRepaintMs);
}

void PianoKey::releaseKey()
{
    if (!pressed)
        return;

    engine->sendNoteOff(soundingChannel, soundingNote);
    soundingNote = -1;
    pressed = false;
    startTimer(releaseRepaintMs);
}

void PianoKey::timerCallback()
{
    // The timer fires once: it is stopped before the repaint, so each press or release gives one
    // delayed repaint.
    stopTimer();
    repaint();
}

void PianoKey::paint(juce::Graphics& g)
{
    const auto& images = engine->artwork.images;
    g.setColour(juce::Colour(0xff000000));
    if (kind == white)
        g.drawImage(images[pressed ? 7 : 6], 0, 0, (int) (25.0f * scale), (int) (152.0f * scale), 0, 0, 25, 152);
    else
        g.drawImage(images[pressed ? 9 : 8], 0, 0, (int) (16.0f * scale), (int) (100.0f * scale), 0, 0, 16, 100);
}
