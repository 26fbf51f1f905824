#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The synthesizer's notes on their way to the host: short messages stamped with the millisecond
// counter at their arrival, in arrival order. Fixed storage (appending and draining never
// allocate), and it holds only the last 500 ms: each append drops older entries and, should the
// queue still be full, the oldest one. The caller holds the engine lock.
class HostMidiQueue
{
public:
    static constexpr int capacity = 1024;
    static constexpr juce::uint32 keepMilliseconds = 500;

    struct Entry
    {
        juce::uint32 stamp = 0;
        juce::uint8 data[3] {};
        int size = 0;
    };

    // Messages of one to three bytes; anything else is not queued.
    void append(const juce::uint8* data, int size, juce::uint32 stamp);

    int size() const { return count; }
    const Entry& operator[](int index) const; // 0 = oldest
    void clear();

private:
    std::array<Entry, capacity> entries {};
    int first = 0;
    int count = 0;
};
