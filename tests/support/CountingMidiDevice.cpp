/*
 * Gives the counting device one output port that bumps shared atomic counters by each message's
 * first byte, whether the message arrives as raw bytes or inside a block. No inputs are ever
 * listed or opened. Every port holds the same Counts through a shared pointer, so the device's
 * readers see what any port was sent, and the counters outlive the device.
 */
#include "support/CountingMidiDevice.h"

namespace
{
class CountingOutput : public MidiOutputPort
{
public:
    explicit CountingOutput(std::shared_ptr<CountingMidiDevice::Counts> c) : counts(std::move(c)) {}

    void sendBytesNow(const juce::uint8* data, int size) override
    {
        // An empty raw send is not counted at all.
        if (size > 0)
            count(data[0]);
    }

    bool sendBlockOfMessages(const juce::MidiBuffer& buffer, double, double) override
    {
        // A block counts once even when it is empty, and its non-empty messages are then counted
        // one by one.
        ++counts->blocks;
        for (const auto metadata : buffer)
            if (metadata.numBytes > 0)
                count(metadata.data[0]);
        return true;
    }

    void clearAllPendingMessages() override {}
    void startBackgroundThread() override {}
    void stopBackgroundThread() override {}

private:
    void count(juce::uint8 status)
    {
        ++counts->messages;
        ++counts->byStatus[status];
    }

    std::shared_ptr<CountingMidiDevice::Counts> counts;
};
} // namespace

int CountingMidiDevice::ofKind(int kind) const
{
    int total = 0;
    // Masks the kind to its upper nibble and sums the sixteen channels: a kind of 0x93 becomes
    // 0x90, which adds the counts for statuses 0x90 through 0x9F.
    for (int channel = 0; channel < 16; ++channel)
        total += withStatus((kind & 0xF0) + channel);
    return total;
}

juce::Array<juce::MidiDeviceInfo> CountingMidiDevice::getAvailableInputs()
{
    return {};
}

juce::Array<juce::MidiDeviceInfo> CountingMidiDevice::getAvailableOutputs()
{
    return { juce::MidiDeviceInfo(outputName, "counting-out") };
}

std::unique_ptr<MidiInputPort> CountingMidiDevice::openInput(const juce::String&, juce::MidiInputCallback&)
{
    return nullptr;
}

std::unique_ptr<MidiOutputPort> CountingMidiDevice::openOutput(const juce::String& identifier)
{
    if (identifier != "counting-out")
        return nullptr;
    return std::make_unique<CountingOutput>(counts);
}
