#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Pairs of internal parameter number and value waiting to be reported to the host. Its storage
// is reserved once, so appending from the MIDI input, automation or audio thread never
// allocates. When it is full (the host's message thread has not drained it for a long time) only
// the newest value of each reportable number is kept: the host needs the current values, not
// every step. The caller holds the engine lock.
class HostParameterQueue
{
public:
    static constexpr int capacity = 4096;

    struct Pair
    {
        int number;
        int value;
    };

    HostParameterQueue();

    void append(int number, int value);

    // Appends every waiting pair, oldest first, to `out` and empties the queue.
    void takeAll(juce::Array<Pair>& out);

    int size() const { return (int) pairs.size(); }

private:
    void compact();

    std::vector<Pair> pairs;
};
