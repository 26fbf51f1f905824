#pragma once

#include "device/KeyDownQuery.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>

class MidiCntrState;

// Plays the synthesizer from the computer keyboard (the engine's computer-key operations forward
// here). Codes are lower-case letters, or 64 for the space bar:
//   z s x d c v g b h n j m   the notes keyBaseNote + 0 .. 11 (settings byte 221, signed)
//   o / p                     keyBaseNote down 12 while above 0 / up 12 while 114 or less
//   u / i                     keyVelocity (settings byte 222) down 5 while above 5 / up 5 while
//                             121 or less; it never steps to 0, as a note-on with velocity 0
//                             would end the note instead
//   64                        a note-off for every note 0 .. 127
// Each note key remembers the note and the channel it started, and its note-off goes there, so a
// key never leaves a note sounding whatever moved in between (octave, channel, the switch).
// Writes the engine's keyStatusText and computerKeyHeld marks; posts the octave and velocity
// events for the on-screen keyboard. Message thread only.
class ComputerKeyPlayer
{
public:
    static constexpr int allNotesOffCode = 64;
    static constexpr int numNoteKeys = 12;

    explicit ComputerKeyPlayer(MidiCntrState& engine);

    // Performs the action of the code and returns true; any other code returns false.
    bool keyPressed(int code);

    // Plays keyBaseNote + offset (0..11) on the engine's channel with keyVelocity, unless that
    // note lies outside 0..127, already sounds from a computer key, or this key already holds a
    // note (key repeat).
    void playNote(int offset);

    // On every change of key state: ends the note of the first note key (in offset order) that
    // is no longer down, and returns true when there was one. With the computer keys switched
    // off and no note sounding it does nothing and returns false.
    bool keysReleased();

    // The key of each offset, 0 to 11.
    static constexpr std::array<char, numNoteKeys> noteKeys { 'z', 's', 'x', 'd', 'c', 'v', 'g', 'b', 'h', 'n', 'j', 'm' };

    // "C", "C#" ... "B" by note % 12, followed by note / 12 ("C5" for 60).
    static juce::String noteName(int note);

    // Which keys are down; the platform's keyboard unless a test puts its own here.
    std::shared_ptr<KeyDownQuery> keyDown;

private:
    struct HeldKey
    {
        int note = -1; // -1: the key holds no note
        int channel = 0;
    };

    void stepOctave(int step);
    void stepVelocity(int step);
    void allNotesOff();

    MidiCntrState& engine;
    std::array<HeldKey, numNoteKeys> heldKeys;

    JUCE_DECLARE_NON_COPYABLE(ComputerKeyPlayer)
};
