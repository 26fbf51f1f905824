#include "device/DeferredCall.h"

DeferredCall::DeferredCall(void (*function)()) : call(function) {}

DeferredCall::~DeferredCall()
{
    // Dropped here, so the framework does not find a call pending in an object destroyed on
    // another thread than the message thread.
    cancelPendingUpdate();
}

void DeferredCall::schedule()
{
    triggerAsyncUpdate();
}

void DeferredCall::handleAsyncUpdate()
{
    if (call != nullptr)
        call();
}
