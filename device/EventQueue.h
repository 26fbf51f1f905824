#pragma once

#include "device/EventCode.h"

#include <vector>

// The engine's queue of event codes for the main editor. Its storage is reserved once, so posting
// from the MIDI input, automation or audio thread never allocates. When it is full (no editor has
// drained it for a long time) it keeps only what a later editor needs to show the current state:
// the newest code of each kind, of each note and controller, and of each program byte not
// superseded by a newer whole-program refresh. The caller holds the engine lock.
class EventQueue
{
public:
    static constexpr int capacity = 4096;

    EventQueue();

    void push(juce::int32 code);

    // Appends every waiting code, oldest first, to `out` and empties the queue.
    void takeAll(juce::Array<juce::int32>& out);

    int size() const { return (int) codes.size(); }

private:
    void compact();

    std::vector<juce::int32> codes;
};
