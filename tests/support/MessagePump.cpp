#include "support/MessagePump.h"

#include <juce_events/juce_events.h>

namespace juce
{
// The Linux message loop's own dispatch step; JUCE declares it only inside its event module.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace MessagePump
{
int dispatchPending()
{
    int delivered = 0;
    while (juce::dispatchNextMessageOnSystemQueue(true))
        ++delivered;
    return delivered;
}

void runFor(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        if (dispatchPending() == 0)
            juce::Thread::sleep(1);
    }
    dispatchPending();
}
} // namespace MessagePump
