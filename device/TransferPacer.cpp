#include "device/TransferPacer.h"

namespace
{
// How often the pacer looks at the clock: a tenth of the interval, 1 to 10 ms.
int checkPeriod(int intervalMilliseconds)
{
    return juce::jlimit(1, 10, intervalMilliseconds / 10);
}
} // namespace

TransferPacer::TransferPacer(std::function<void()> tick) : onTick(std::move(tick)) {}

TransferPacer::~TransferPacer()
{
    stopTimer();
}

void TransferPacer::start(int intervalMilliseconds)
{
    interval = intervalMilliseconds;
    lastTick = juce::Time::getMillisecondCounterHiRes();
    startTimer(checkPeriod(intervalMilliseconds));
}

void TransferPacer::stop()
{
    stopTimer();
}

void TransferPacer::timerCallback()
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    if (now - lastTick < interval)
        return;

    lastTick = now;
    if (onTick)
        onTick();
}
