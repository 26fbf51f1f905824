/*
 * Turns each audio block's transport position into sample-timed MIDI clock, stop, continue and
 * song position messages. Stopping or jumping sends stop and a song position and marks continue as
 * due; continue then goes out at the first sample that reaches the sixteenth-note resume boundary.
 * Clock pulses fall where the sample count from the song's start is a multiple of a rounded
 * interval, so they stay in phase across blocks. Fields kept between calls decide what counts as a
 * jump and which messages are still due.
 */
#include "device/MidiClockState.h"

#include <cmath>
#include <limits>

namespace
{
constexpr int highestSongPosition = 0x3FFF;
constexpr double clocksPerQuarterNote = 24.0;

// The sixteenth-note boundary at or after the position, in quarter notes; never before the song's start.
double boundaryAtOrAfter(double position)
{
    return juce::jmax(0.0, std::ceil(4.0 * position) / 4.0);
}
} // namespace

MidiClockState::MidiClockState()
    : clockMessage(juce::MidiMessage::midiClock()),
      continueMessage(juce::MidiMessage::midiContinue()),
      stopMessage(juce::MidiMessage::midiStop()),
      songPositionMessage(juce::MidiMessage::songPositionPointer(0))
{
}

void MidiClockState::addSongPosition(double position, juce::MidiBuffer& out)
{
    // Rounding up keeps the sent position at or after the playing point: 2.3 quarter notes gives
    // ceil(9.2) = 10 sixteenths.
    const double sixteenths = juce::jlimit(0.0, (double) highestSongPosition, std::ceil(4.0 * position));
    songPositionMessage = juce::MidiMessage::songPositionPointer((int) sixteenths);
    out.addEvent(songPositionMessage, 0);
}

void MidiClockState::processBlock(const juce::AudioPlayHead::CurrentPositionInfo& transport,
                                  int numSamples,
                                  double sampleRate,
                                  juce::MidiBuffer& out)
{
    const double bpm = transport.bpm;
    const double position = std::isfinite(transport.ppqPosition) ? transport.ppqPosition : 0.0;
    const bool tempoUsable = std::isfinite(bpm) && bpm > 0.0 && bpm <= maximumTempo
                             && std::isfinite(sampleRate) && sampleRate > 0.0;

    const double quartersPerSample = tempoUsable ? bpm / 60.0 / sampleRate : 0.0;
    // Converts jumpTolerance seconds into quarter notes: 0.001 s at 120 bpm is 0.002. With an
    // unusable tempo it is 0, so any change of position is a jump.
    const double tolerance = jumpTolerance * sampleRate * quartersPerSample;
    // lastPosition is the previous block's last sample, so a block that simply follows on starts
    // one sample later, inside the tolerance. The initial -999 makes the first block a jump.
    const bool jump = lastPosition - tolerance > position || position > lastPosition + tolerance;

    if (! (transport.isPlaying || transport.isRecording))
    {
        if (running || jump)
        {
            out.addEvent(stopMessage, 0);
            addSongPosition(position, out);
        }
        lastPosition = position;
        // Assigning continueDue also clears stopSentBeforeLoopEnd.
        pending = continueDue;
        running = false;
        return;
    }

    if (running)
    {
        if (jump)
        {
            resumePosition = boundaryAtOrAfter(position);
            // A zero pending means no stop has gone out yet, so the jump is preceded by one.
            if (pending == 0)
                out.addEvent(stopMessage, 0);
            addSongPosition(position, out);
            pending = continueDue;
        }
    }
    else
    {
        resumePosition = boundaryAtOrAfter(position);
        if (jump)
            addSongPosition(position, out);
    }

    // Samples per clock, and the first sample of the block counted from the song's start; a clock
    // falls where that count is a multiple of the clock interval.
    double samplesPerClock = 0.0;
    juce::int64 nextClock = -1;
    if (tempoUsable)
        samplesPerClock = std::nearbyint(60.0 * sampleRate / (bpm * clocksPerQuarterNote));

    const bool clocksUsable = samplesPerClock >= 1.0 && samplesPerClock <= (double) std::numeric_limits<int>::max();
    if (clocksUsable)
    {
        // 1.51 quarter notes at 120 bpm and 48 kHz is sample 36240, phase 240, so the block's
        // first clock lands at sample 760.
        const double blockStart = std::floor(60.0 / bpm * position * sampleRate + 0.5);
        double phase = std::isfinite(blockStart) ? std::fmod(blockStart, samplesPerClock) : 0.0;
        // fmod keeps the sign of a pre-roll's negative count; adding the interval brings the phase
        // into 0..interval.
        if (phase < 0.0)
            phase += samplesPerClock;
        const auto interval = (juce::int64) samplesPerClock;
        const auto offset = (juce::int64) phase;
        nextClock = offset == 0 ? 0 : interval - offset;
    }

    const bool loopUsable = clocksUsable && transport.isLooping && transport.ppqLoopStart != transport.ppqLoopEnd;

    for (int i = 0; i < numSamples; ++i)
    {
        const double p = position + i * quartersPerSample;
        lastPosition = p;

        if (p >= resumePosition)
        {
            if ((pending & continueDue) != 0)
            {
                out.addEvent(continueMessage, i);
                pending = (juce::uint8) (pending & ~continueDue);
            }

            if (loopUsable && (pending & stopSentBeforeLoopEnd) == 0)
            {
                const double samplesToLoopEnd = std::floor(60.0 / bpm * std::abs(transport.ppqLoopEnd - p) * sampleRate + 0.5);
                // Stop goes out once the loop end is at most one clock interval away; the flag
                // limits it to one until pending is reset.
                if (samplesPerClock >= samplesToLoopEnd)
                {
                    out.addEvent(stopMessage, i);
                    pending = (juce::uint8) (pending | stopSentBeforeLoopEnd);
                }
            }
        }

        if (i == nextClock)
        {
            if (clockEnabled)
                out.addEvent(clockMessage, i);
            // The schedule advances even when clockEnabled is off, so pulses stay in phase when it
            // is switched back on.
            nextClock += (juce::int64) samplesPerClock;
        }
    }

    running = true;
}
