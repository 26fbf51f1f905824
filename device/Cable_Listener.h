#pragma once

// How the panel controls, the wheels and the engine's host-parameter drain hand a value to the host.
// Implemented by the processor only; called on the message thread.
//
// The internal parameter number: 0..99 a program byte, 100 the program number (group * 40 + slot),
// 159 + controller, 287 + key (polyphonic aftertouch), 415 pitch bend (0..16383), 416 channel
// pressure. Other numbers name no host parameter and are dropped.
class Cable_Listener
{
public:
    virtual ~Cable_Listener() = default;

    // Reports one value to the host inside a change gesture.
    virtual void reportParameterToHost(int internalNumber, int value) = 0;

    // Reports every pair waiting in the engine's host-parameter queue now.
    virtual void flushParameterQueue() = 0;
};
