#include "device/JuceMidiDeviceAccess.h"
#include "device/TimedMidiQueue.h"

#include <cstring>

namespace
{
class JuceInputPort : public MidiInputPort
{
public:
    explicit JuceInputPort(std::unique_ptr<juce::MidiInput> in) : input(std::move(in)) {}

    void start() override { input->start(); }
    void stop() override { input->stop(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};

// Timed blocks go through a TimedMidiQueue instead of juce::MidiOutput's own background thread,
// whose sendBlockOfMessages allocates and takes a lock shared with that thread: the audio thread
// sends blocks here.
class JuceOutputPort : public MidiOutputPort
{
public:
    explicit JuceOutputPort(std::unique_ptr<juce::MidiOutput> out)
        : output(std::move(out)), queue([this](const juce::uint8* data, int size) { send(data, size); })
    {
    }

    void sendBytesNow(const juce::uint8* data, int size) override { send(data, size); }

    // A block that no longer fits in the queue is dropped rather than allocating on the caller's thread.
    bool sendBlockOfMessages(const juce::MidiBuffer& buffer, double startMilliseconds, double sampleRate) override
    {
        return queue.push(buffer, startMilliseconds, sampleRate);
    }

    void clearAllPendingMessages() override { queue.clear(); }
    void startBackgroundThread() override { queue.start(); }
    void stopBackgroundThread() override { queue.stop(); }

private:
    void send(const juce::uint8* data, int size)
    {
        if (data == nullptr || size <= 0)
            return;

        // juce::MidiMessage insists that a message of three bytes or fewer starting below 0xF0 is a
        // complete channel message; a raw slice may be any bytes, so it is copied in afterwards.
        if (size > 3)
        {
            output->sendMessageNow(juce::MidiMessage(data, size));
            return;
        }

        const juce::uint8 placeholder[3] = { 0xF7, 0xF7, 0xF7 };
        juce::MidiMessage message(placeholder, size);
        std::memcpy(const_cast<juce::uint8*>(message.getRawData()), data, (size_t) size);
        output->sendMessageNow(message);
    }

    std::unique_ptr<juce::MidiOutput> output;
    TimedMidiQueue queue; // after output: its thread ends before the device closes
};
} // namespace

juce::Array<juce::MidiDeviceInfo> JuceMidiDeviceAccess::getAvailableInputs()
{
    return juce::MidiInput::getAvailableDevices();
}

juce::Array<juce::MidiDeviceInfo> JuceMidiDeviceAccess::getAvailableOutputs()
{
    return juce::MidiOutput::getAvailableDevices();
}

std::unique_ptr<MidiInputPort> JuceMidiDeviceAccess::openInput(const juce::String& identifier, juce::MidiInputCallback& callback)
{
    if (auto input = juce::MidiInput::openDevice(identifier, &callback))
        return std::make_unique<JuceInputPort>(std::move(input));
    return nullptr;
}

std::unique_ptr<MidiOutputPort> JuceMidiDeviceAccess::openOutput(const juce::String& identifier)
{
    if (auto output = juce::MidiOutput::openDevice(identifier))
        return std::make_unique<JuceOutputPort>(std::move(output));
    return nullptr;
}
