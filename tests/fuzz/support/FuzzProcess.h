#pragma once

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>

// The process around the fuzz targets, set up once on first use: a private settings folder (so no
// run reads or replaces the user's files; removed when the process ends) and JUCE's message
// manager, which the engine and the processor expect. Every target calls it first.
void prepareFuzzProcess();

// Reads the fuzzer's bytes from the front, giving zeros once they run out.
class FuzzBytes
{
public:
    FuzzBytes(const uint8_t* bytes, size_t length) : data(bytes), size(length) {}

    bool empty() const { return position >= size; }
    size_t remaining() const { return size - position; }
    uint8_t byte() { return position < size ? data[position++] : 0; }
    int word()
    {
        const int high = byte();
        return high * 256 + byte();
    }
    // Up to `count` bytes from the current position; `count` shrinks to what is left.
    const uint8_t* take(size_t& count)
    {
        count = count < remaining() ? count : remaining();
        const auto* start = data + position;
        position += count;
        return start;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};
