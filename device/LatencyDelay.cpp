/*
 * Maps sample rates to indices and picks the MIDI latency delay for a latency mode: a stored
 * per-rate delay, the user delay or one of three fixed tables indexed by rate.
 */
#include "device/LatencyDelay.h"

#include "device/MidiCntrState.h"

namespace
{
constexpr int userDelayEntry = 6;
constexpr int longestStoredDelay = 1000;

constexpr int smallDelays[] = { 66, 62, 34, 32, 22, 20 };
constexpr int mediumDelays[] = { 67, 64, 34, 31, 23, 20 };
constexpr int largeDelays[] = { 138, 128, 70, 64, 45, 40 };
} // namespace

int sampleRateIndexOf(int rate)
{
    switch (rate)
    {
        case 48000: return 1;
        case 88200: return 2;
        case 96000: return 3;
        case 176400: return 4;
        case 192000: return 5;
        default: return 0;
    }
}

int latencyDelayMilliseconds(int latencyMode, int rateIndex, const std::array<std::atomic<int>, 7>& rateDelays)
{
    // An index outside 0..5 falls back to 0, so the user entry at 6 is reached only through mode
    // 400.
    const int index = rateIndex >= 0 && rateIndex < 6 ? rateIndex : 0;

    if (latencyMode <= 99)
        return juce::jlimit(0, longestStoredDelay, rateDelays[(size_t) index].load());

    switch (latencyMode)
    {
        case 400: return juce::jlimit(0, longestStoredDelay, rateDelays[(size_t) userDelayEntry].load());
        // Example: mode 402 at 96000 Hz, index 3, gives 31 ms.
        case 401: return smallDelays[index];
        case 402: return mediumDelays[index];
        case 403: return largeDelays[index];
        default: return 0;
    }
}

int latencyDelayMilliseconds(const MidiCntrState& engine)
{
    return latencyDelayMilliseconds(engine.latencyMode, engine.rateIndex, engine.rateDelays);
}
