#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// What the bundle tests do as a host: load a built bundle through JUCE's VST3 hosting, run a
// block, and read the plug-in's own state out of the host's record.
namespace HostedBundle
{
using Bytes = std::vector<juce::uint8>;

// The bundle's one plug-in, with its buses enabled and prepared for 512 samples at 48 kHz;
// nullptr when the bundle does not hold exactly one.
std::unique_ptr<juce::AudioPluginInstance> load(const char* bundle);

// One silent 512-sample block with no MIDI.
void runBlock(juce::AudioPluginInstance& instance);

// The plug-in's own state inside the host's record of the VST3 component's state.
Bytes componentState(juce::AudioPluginInstance& instance);
} // namespace HostedBundle
