#pragma once

#include "device/MidiInputPort.h"
#include "device/MidiOutputPort.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

// Every access of the engine to MIDI hardware goes through this interface: the plug-ins use the
// platform's devices (JuceMidiDeviceAccess), the tests an in-memory stand-in.
class MidiDeviceAccess
{
public:
    virtual ~MidiDeviceAccess() = default;

    // The devices the platform offers now, name and identifier each, in the platform's order.
    virtual juce::Array<juce::MidiDeviceInfo> getAvailableInputs() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() = 0;

    // Open by identifier; nullptr when the device is gone or the platform refuses. An input is
    // opened stopped and, once started, calls the callback on its own thread.
    virtual std::unique_ptr<MidiInputPort> openInput(const juce::String& identifier, juce::MidiInputCallback& callback) = 0;

    // An output is opened with its background thread not yet running.
    virtual std::unique_ptr<MidiOutputPort> openOutput(const juce::String& identifier) = 0;
};
