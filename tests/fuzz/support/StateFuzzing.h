#pragma once

#include "device/PluginStateLayout.h"
#include "device/VarnexAudioProcessor.h"
#include "support/CountingMidiDevice.h"
#include "support/FuzzProcess.h"

#include <memory>

// The pieces the targets that hand an instance a state (or a file holding one) share.

// An instance on a device that keeps nothing, built once per process.
struct ProcessorFixture
{
    std::shared_ptr<CountingMidiDevice> device = std::make_shared<CountingMidiDevice>();
    VarnexAudioProcessor processor { device, 0 };
};

// A state decoded from the input: a mode byte (bit 0: a program state instead of a bank state;
// bit 1: put the right header in front of the rest), then the state's bytes.
struct FuzzedState
{
    bool programState = false;
    juce::MemoryBlock bytes;
};

inline FuzzedState readFuzzedState(FuzzBytes& in)
{
    FuzzedState state;
    const int mode = in.byte();
    state.programState = (mode & 1) != 0;
    if ((mode & 2) != 0)
        appendStringBytes(state.programState ? programStateHeader() : bankStateHeader(), state.bytes);
    size_t count = in.remaining();
    state.bytes.append(in.take(count), count);
    return state;
}
