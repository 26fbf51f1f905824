#pragma once

#include <array>
#include <atomic>

class MidiCntrState;

// The sample-rate index of a rate in whole hertz: 1 for 48000, 2 for 88200, 3 for 96000,
// 4 for 176400, 5 for 192000, 0 for any other rate.
int sampleRateIndexOf(int rate);

// The delay in milliseconds that clock, thru and automated program-byte messages wait so that
// they reach the synthesizer in step with the host's audio. A latency mode of 99 or less takes
// the stored delay of the sample-rate index, 400 the USER delay (the seventh entry), 401..403 the
// SMALL, MEDIUM and LARGE tables; any other mode none. Stored delays are limited to 0..1000 ms,
// the latency slider's range, so a damaged settings record cannot hold MIDI back indefinitely.
int latencyDelayMilliseconds(int latencyMode, int rateIndex, const std::array<std::atomic<int>, 7>& rateDelays);

// The delay for the engine's current latency mode and sample-rate index.
int latencyDelayMilliseconds(const MidiCntrState& engine);
