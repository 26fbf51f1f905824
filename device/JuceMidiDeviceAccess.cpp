#include "device/JuceMidiDeviceAccess.h"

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

class JuceOutputPort : public MidiOutputPort
{
public:
    explicit JuceOutputPort(std::unique_ptr<juce::MidiOutput> out) : output(std::move(out)) {}

    void sendBytesNow(const juce::uint8* data, int size) override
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

    void sendBlockOfMessages(const juce::MidiBuffer& buffer, double startMilliseconds, double sampleRate) override
    {
        output->sendBlockOfMessages(buffer, startMilliseconds, sampleRate);
    }

    void clearAllPendingMessages() override { output->clearAllPendingMessages(); }
    void startBackgroundThread() override { output->startBackgroundThread(); }
    void stopBackgroundThread() override { output->stopBackgroundThread(); }

private:
    std::unique_ptr<juce::MidiOutput> output;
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
