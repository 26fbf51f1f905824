#pragma once

// Runs the message thread's queue from inside a test: async updates, change messages, callAsync
// lambdas and (when time is allowed to pass) timers. The test thread is the message thread.
namespace MessagePump
{
// Delivers every message that is already waiting, and those they post in turn; returns how many ran.
int dispatchPending();

// Keeps dispatching for the given wall-clock time, so that timers due within it fire.
void runFor(int milliseconds);
} // namespace MessagePump
