#include "device/HostParameterQueue.h"

#include "device/retainFromNewest.h"

#include <array>

namespace
{
// Numbers that name a host parameter: program bytes 0..99, the program number 100, then
// controllers, polyphonic aftertouch, pitch bend and channel pressure up to 416.
constexpr int numNumbers = 417;

bool isReportable(int number)
{
    return (number >= 0 && number <= 100) || (number >= 159 && number < numNumbers);
}
} // namespace

HostParameterQueue::HostParameterQueue()
{
    pairs.reserve((size_t) capacity);
}

void HostParameterQueue::append(int number, int value)
{
    if (pairs.size() >= (size_t) capacity)
        compact();
    pairs.push_back({ number, value });
}

void HostParameterQueue::takeAll(juce::Array<Pair>& out)
{
    out.addArray(pairs.data(), (int) pairs.size());
    pairs.clear();
}

void HostParameterQueue::compact()
{
    std::array<bool, numNumbers> seen {};
    retainFromNewest(pairs, [&seen](const Pair& pair)
    {
        if (! isReportable(pair.number) || seen[(size_t) pair.number])
            return false;
        seen[(size_t) pair.number] = true;
        return true;
    });
}
