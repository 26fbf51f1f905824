#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// MIDI clock for the synthesizer, derived block by block from the host's transport: clock pulses
// (24 per quarter note), continue, stop and song position. It never sends start: playback always
// resumes with continue at the sixteenth-note boundary given by the last song position. Just
// before a loop's end it sends stop once, so the jump back needs only a song position.
//
// Odd transport data never breaks it: a tempo that is not finite, not above 0 or above
// maximumTempo gives no clock pulses (positions still drive stop, song position and continue),
// a position that is not finite counts as 0, and song positions are limited to 0..16383; a
// negative position (a pre-roll) resumes at position 0.
class MidiClockState
{
public:
    static constexpr double maximumTempo = 1000.0;

    MidiClockState();

    // Adds the messages of one block of numSamples samples at sampleRate to `out`, by sample
    // position, from the transport as the host gave it at the end of the previous block.
    void processBlock(const juce::AudioPlayHead::CurrentPositionInfo& transport,
                      int numSamples,
                      double sampleRate,
                      juce::MidiBuffer& out);

    // Clock pulses are generated; a copy of the engine's clock switch taken when playback is
    // prepared or released.
    bool clockEnabled = true;
    // The transport was playing or recording in the previous block.
    bool running = false;
    // Position, in quarter notes, of the last sample handled.
    double lastPosition = -999.0;
    // A position further than this many seconds of playback from the last one is a jump.
    double jumpTolerance = 0.001;
    // The sixteenth-note boundary from which continue is due.
    double resumePosition = 0.0;
    // continueDue: continue is still to be sent; stopSentBeforeLoopEnd: stop went out ahead of
    // the loop's end.
    juce::uint8 pending = 0;
    static constexpr juce::uint8 stopSentBeforeLoopEnd = 1;
    static constexpr juce::uint8 continueDue = 2;

    const juce::MidiMessage clockMessage;
    const juce::MidiMessage continueMessage;
    const juce::MidiMessage stopMessage;
    juce::MidiMessage songPositionMessage;

private:
    void addSongPosition(double position, juce::MidiBuffer& out);
};
