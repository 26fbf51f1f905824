#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// The clock of a group transmit: calls its tick function on the message thread, at least one
// interval apart, until stopped. A framework timer alone may fire its first callback early, so
// the pacer looks at the clock often and ticks only once the interval has really passed. Kept
// apart from the engine so the engine needs no user interface and tests can call the tick
// function directly instead of waiting.
class TransferPacer : private juce::Timer
{
public:
    explicit TransferPacer(std::function<void()> tick);
    ~TransferPacer() override;

    // Message thread. The first tick comes one interval after the start.
    void start(int intervalMilliseconds);
    void stop();

private:
    void timerCallback() override;

    std::function<void()> onTick;
    double interval = 0.0;
    double lastTick = 0.0;

    JUCE_DECLARE_NON_COPYABLE(TransferPacer)
};
