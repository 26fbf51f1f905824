#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// What the bundle tests do as a host: load a built bundle through JUCE's VST3 hosting, run a
// block, and read the plug-in's own state out of the host's record.
namespace HostedBundle
{
using Bytes = std::vector<juce::uint8>;

// Where the plug-in's bank state keeps what the tests read (their own figures, not the plug-in's):
// the 40 programs after a 24-byte header, the edit buffer, the host's program index.
constexpr size_t bankStateSize = 5273;
constexpr size_t editBufferOffset = 5144;
constexpr size_t indexOffset = 5272;
constexpr size_t cutoffByte = 17; // in a program

// The bundle's one plug-in, with its buses enabled and prepared for 512 samples at 48 kHz;
// nullptr when the bundle does not hold exactly one.
std::unique_ptr<juce::AudioPluginInstance> load(const char* bundle);

// One silent 512-sample block with no MIDI.
void runBlock(juce::AudioPluginInstance& instance);

// The plug-in's own state inside the host's record of the VST3 component's state.
Bytes componentState(juce::AudioPluginInstance& instance);

// The host's record of a VST3 component whose own state is the given bytes: what
// setStateInformation takes back.
juce::MemoryBlock hostRecord(const void* component, size_t size);
} // namespace HostedBundle
