#pragma once

#include "device/MidiDeviceAccess.h"

#include <array>
#include <atomic>

// One MIDI output, "Counting Out", that only counts what it is given: no storage grows, so
// sending through it never allocates. For tests and benchmarks of the audio thread's path.
class CountingMidiDevice : public MidiDeviceAccess
{
public:
    static constexpr const char* outputName = "Counting Out";

    struct Counts
    {
        std::atomic<int> messages { 0 };
        std::atomic<int> blocks { 0 };
        std::array<std::atomic<int>, 256> byStatus {}; // by first byte
    };

    int messages() const { return counts->messages; }
    int blocks() const { return counts->blocks; }
    int withStatus(int status) const { return counts->byStatus[(size_t) (status & 0xFF)]; }
    // Messages of a kind (the status's upper nibble) on any channel.
    int ofKind(int kind) const;

    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override;
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override;
    std::unique_ptr<MidiInputPort> openInput(const juce::String& identifier, juce::MidiInputCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput(const juce::String& identifier) override;

private:
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();
};
