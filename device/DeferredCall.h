#pragma once

#include <juce_events/juce_events.h>

// Calls a plain function once on the message thread, soon after it was scheduled from any thread:
// for work that must not hold up the caller (an instance being built). Scheduling again before the
// call came makes no second call. Destroying the object drops a call that has not come yet, so
// nothing runs on behalf of an object that is gone, and nothing is left queued that outlives the
// plug-in. The function takes no state of the owner: it may still be running on the message
// thread while an owner on another thread is destroyed.
class DeferredCall : private juce::AsyncUpdater
{
public:
    explicit DeferredCall(void (*function)());
    ~DeferredCall() override;

    void schedule();

private:
    void handleAsyncUpdate() override;

    void (*const call)();

    JUCE_DECLARE_NON_COPYABLE(DeferredCall)
};
