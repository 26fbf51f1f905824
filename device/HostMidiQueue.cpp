/*
 * Keeps the last few hundred milliseconds of short MIDI messages in a fixed ring buffer: append
 * drops expired and overflowing entries from the front, then writes at the back, and operator[]
 * reads relative to the oldest kept entry.
 */
#include "device/HostMidiQueue.h"

void HostMidiQueue::append(const juce::uint8* data, int size, juce::uint32 stamp)
{
    if (data == nullptr || size < 1 || size > 3)
        return;

    // Stamps are compared as differences so that the counter's wrap-around does no harm.
    const juce::uint32 oldestKept = stamp - keepMilliseconds;
    // Example: stamp 1000 gives oldestKept 500; an entry stamped 499 differs by -1 and is dropped,
    // one stamped 500 is kept.
    while (count > 0 && (juce::int32) (entries[(size_t) first].stamp - oldestKept) < 0)
    {
        first = (first + 1) % capacity;
        --count;
    }

    if (count == capacity)
    {
        first = (first + 1) % capacity;
        --count;
    }

    auto& entry = entries[(size_t) ((first + count) % capacity)];
    entry.stamp = stamp;
    entry.size = size;
    for (int i = 0; i < 3; ++i)
        entry.data[i] = i < size ? data[i] : 0;
    ++count;
}

const HostMidiQueue::Entry& HostMidiQueue::operator[](int index) const
{
    jassert(index >= 0 && index < count);
    // The clamp keeps release builds, where jassert is gone, inside the ring; with count 0 it
    // yields the slot at first.
    return entries[(size_t) ((first + juce::jlimit(0, juce::jmax(0, count - 1), index)) % capacity)];
}

void HostMidiQueue::clear()
{
    first = 0;
    count = 0;
}
