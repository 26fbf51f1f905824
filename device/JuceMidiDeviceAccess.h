/*
 * Declares the device access that lists the platform's MIDI inputs and outputs and opens one by
 * identifier as a port, or yields null when opening fails.
 */
#pragma once

#include "device/MidiDeviceAccess.h"

// The platform's MIDI devices, reached through juce::MidiInput and juce::MidiOutput.
class JuceMidiDeviceAccess : public MidiDeviceAccess
{
public:
    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override;
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override;
    std::unique_ptr<MidiInputPort> openInput(const juce::String& identifier, juce::MidiInputCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput(const juce::String& identifier) override;
};
