/*
 * Turns computer-key codes into notes and settings steps on the engine. keyPressed checks the
 * twelve note letters first, then the octave, velocity and all-notes-off codes. playNote stores
 * the note and channel it started in heldKeys and marks computerKeyHeld; keysReleased, called on
 * each key-state change, reads both back so the note-off goes where the note-on went. keyBaseNote
 * and keyVelocity are read on each press and written only by the step methods, which also set
 * keyStatusText and post an event.
 */
#include "device/ComputerKeyPlayer.h"

#include "device/JuceKeyDownQuery.h"
#include "device/MidiCntrState.h"

namespace
{
constexpr int octaveDownCode = 'o';
constexpr int octaveUpCode = 'p';
constexpr int velocityDownCode = 'u';
constexpr int velocityUpCode = 'i';
constexpr int octaveStep = 12;
constexpr int velocityStep = 5;
} // namespace

ComputerKeyPlayer::ComputerKeyPlayer(MidiCntrState& owner)
    : keyDown(std::make_shared<JuceKeyDownQuery>()), engine(owner)
{
}

juce::String ComputerKeyPlayer::noteName(int note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // The double modulo keeps the index in 0..11 for negative notes too: 61 gives index 1 and 61 /
    // 12 = 5, so "C#5".
    return juce::String(names[((note % 12) + 12) % 12]) + juce::String(note / 12);
}

bool ComputerKeyPlayer::keyPressed(int code)
{
    for (int offset = 0; offset < numNoteKeys; ++offset)
        if (code == noteKeys[(size_t) offset])
        {
            playNote(offset);
            return true;
        }

    switch (code)
    {
        case octaveDownCode: stepOctave(-octaveStep); return true;
        case octaveUpCode: stepOctave(octaveStep); return true;
        case velocityDownCode: stepVelocity(-velocityStep); return true;
        case velocityUpCode: stepVelocity(velocityStep); return true;
        case allNotesOffCode: allNotesOff(); return true;
        default: return false;
    }
}

void ComputerKeyPlayer::playNote(int offset)
{
    if (offset < 0 || offset >= numNoteKeys)
        return;

    // Key repeat while the key is held: the key already sounds its note, which may lie in
    // another octave by now.
    auto& key = heldKeys[(size_t) offset];
    if (key.note >= 0)
        return;

    // With base 48, the fourth offset ('c') gives note 52.
    const int note = engine.settings.getSignedByte(SettingsBlock::keyBaseNote) + offset;
    // A note that already sounds from some computer key is not started a second time.
    if (note < 0 || note > 127 || engine.computerKeyHeld[(size_t) note] == 1)
        return;

    const int channel = engine.midiChannel.load();
    const int velocity = engine.settings.getByte(SettingsBlock::keyVelocity);

    // Stored before the note-on so a later octave or channel change cannot redirect its note-off.
    engine.computerKeyHeld[(size_t) note] = 1;
    key = { note, channel };
    // A velocity of 0 would make the note-on a note-off.
    engine.sendNoteOn(channel, note, juce::jlimit(1, 127, velocity));

    engine.keyStatusText = "Play Chn: " + juce::String(channel) + " Key: " + noteName(note)
                           + " Vel: " + juce::String(velocity);
}

bool ComputerKeyPlayer::keysReleased()
{
    bool anyHeld = false;
    for (const auto& key : heldKeys)
        anyHeld = anyHeld || key.note >= 0;

    // A note started before the keys were switched off still ends with its key.
    if (engine.settings.getByte(SettingsBlock::computerKeysOn) != 1 && !anyHeld)
        return false;

    engine.keyStatusText.clear();

    for (int offset = 0; offset < numNoteKeys; ++offset)
    {
        auto& key = heldKeys[(size_t) offset];
        const int letter = noteKeys[(size_t) offset];
        // Both letter cases are asked, so a key still held with shift counts as down and keeps its
        // note.
        if (key.note < 0 || keyDown->isKeyDown(letter) || keyDown->isKeyDown(letter - 'a' + 'A'))
            continue;

        engine.computerKeyHeld[(size_t) key.note] = 0;
        engine.sendNoteOff(key.channel, key.note);
        key = {};
        return true;
    }
    return false;
}

void ComputerKeyPlayer::stepOctave(int step)
{
    const int base = engine.settings.getSignedByte(SettingsBlock::keyBaseNote);
    int newBase = base;
    // Up stops at 114, which steps to 126. Down steps from any base above 0, so 6 becomes -6;
    // playNote then skips offsets 0..5, whose notes lie below 0.
    if (step < 0 && base > 0)
        newBase = base + step;
    else if (step > 0 && base <= 127 - octaveStep - 1)
        newBase = base + step;
    engine.settings.setByte(SettingsBlock::keyBaseNote, newBase);

    // Base 48 shows "Octave 2".
    engine.keyStatusText = "Octave " + juce::String(newBase / 12 - 2);
    engine.postEvent(EventCode::keyOctaveChanged);
}

void ComputerKeyPlayer::stepVelocity(int step)
{
    const int velocity = engine.settings.getSignedByte(SettingsBlock::keyVelocity);
    int newVelocity = velocity;
    // Down from 6 gives 1 while 5 stays, and up from 121 gives 126 while 122 stays, so the
    // velocity never reaches 0.
    if (step < 0 && velocity > -step)
        newVelocity = velocity + step;
    else if (step > 0 && velocity <= 126 - step)
        newVelocity = velocity + step;
    engine.settings.setByte(SettingsBlock::keyVelocity, newVelocity);

    engine.keyStatusText = "Note Velocity: " + juce::String(newVelocity);
    engine.postEvent(EventCode::keyVelocityChanged);
}

void ComputerKeyPlayer::allNotesOff()
{
    const int channel = engine.midiChannel.load();

    // Notes started on a channel that has changed since need their own note-off (the senders
    // take channel 0 as 1).
    const auto sameChannel = [](int a, int b) { return juce::jmax(1, a) == juce::jmax(1, b); };
    for (auto& key : heldKeys)
    {
        // A note on the current channel is skipped here because the sweep below already ends it.
        if (key.note >= 0 && !sameChannel(key.channel, channel))
            engine.sendNoteOff(key.channel, key.note);
        key = {};
    }

    // The sweep sends a note-off for every note on the current channel, including notes that no
    // computer key started.
    for (int note = 0; note < 128; ++note)
    {
        engine.computerKeyHeld[(size_t) note] = 0;
        engine.sendNoteOff(channel, note);
    }
}
