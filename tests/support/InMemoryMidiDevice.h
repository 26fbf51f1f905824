#pragma once

#include "device/MidiDeviceAccess.h"

#include <functional>
#include <memory>
#include <vector>

// MIDI devices in memory, for tests: it lists the inputs and outputs a test sets up, records every
// message sent through an output with its scheduled time, and delivers messages to an open,
// started input's callback as a device's own thread would (on whichever thread calls deliver).
// Thread-safe. Ports opened from it stay valid after the device object is gone.
class InMemoryMidiDevice : public MidiDeviceAccess
{
public:
    struct Sent
    {
        juce::String output;              // identifier of the output it went through
        std::vector<juce::uint8> bytes;
        bool timed = false;               // true: handed to the background thread in a block; false: sent at once
        int block = -1;                   // messages of one block share a number; -1 for raw sends
        double startMilliseconds = 0.0;   // block start (raw sends: the moment of the call)
        double sampleRate = 0.0;          // block rate (raw sends: 0)
        int samplePosition = 0;
        double dueMilliseconds = 0.0;     // start + position * 1000 / rate
        bool backgroundThreadRunning = false;
    };

    InMemoryMidiDevice();
    ~InMemoryMidiDevice() override;

    static juce::MidiDeviceInfo device(const juce::String& name, const juce::String& identifier);

    // The devices listed from now on, in this order.
    void setInputs(const juce::Array<juce::MidiDeviceInfo>& devices);
    void setOutputs(const juce::Array<juce::MidiDeviceInfo>& devices);

    // Opening this identifier fails from now on, as a device that vanished or refuses would.
    void refuseToOpen(const juce::String& identifier);

    // While set, every output refuses timed blocks, as a full queue does.
    void setRefuseBlocks(bool refuse);

    // What went out, oldest first.
    std::vector<Sent> sent() const;
    std::vector<std::vector<juce::uint8>> sentBytes() const;
    void clearSent();

    // Called with every message right after it is recorded, on the sender's thread, with no lock
    // of the device held (a synthesizer simulator answers through deliver from here).
    void setSendObserver(std::function<void(const Sent&)> observer);

    // Outputs: how often each operation was called on the outputs opened with this identifier.
    int clearPendingCount(const juce::String& output) const;
    int stopThreadCount(const juce::String& output) const;
    bool isOutputOpen(const juce::String& output) const;
    bool isBackgroundThreadRunning(const juce::String& output) const;
    int openOutputCount() const;

    bool isInputOpen(const juce::String& input) const;
    bool isInputStarted(const juce::String& input) const;
    int openInputCount() const;

    // Hands a complete message to every open and started input; returns how many took it.
    int deliver(const juce::MidiMessage& message);
    // Hands part of a system-exclusive message, as the platform does while one is arriving.
    int deliverPartialSysex(const juce::uint8* data, int size, double timeStamp);

    struct State;

    std::unique_ptr<MidiInputPort> openInput(const juce::String& identifier, juce::MidiInputCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput(const juce::String& identifier) override;
    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override;
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override;

private:
    std::shared_ptr<State> state;
};
