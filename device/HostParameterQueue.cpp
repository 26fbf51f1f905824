#include "device/HostParameterQueue.h"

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
    const int count = (int) pairs.size();

    for (int i = count; --i >= 0;)
    {
        const int number = pairs[(size_t) i].number;
        const bool wanted = isReportable(number) && ! seen[(size_t) number];
        if (wanted)
            seen[(size_t) number] = true;
        keep[(size_t) i] = wanted;
    }

    int written = 0;
    for (int i = 0; i < count; ++i)
        if (keep[(size_t) i])
            pairs[(size_t) written++] = pairs[(size_t) i];
    pairs.resize((size_t) written);
}
