#pragma once

// Told that the engine posted an event. Called on the posting thread while the engine lock is
// held: schedule the work (for example an asynchronous update) and return at once, never waiting
// for another thread.
class stateListener
{
public:
    virtual ~stateListener() = default;
    virtual void stateChanged() = 0;
};
