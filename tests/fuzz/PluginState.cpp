// Links: varnex_device
// The bank and program states a host hands back (also the content of FX bank and preset files):
// any bytes, with or without the right header in front, restored into an instance that is then
// saved again and read through its programs and parameters.
//
// Input: a mode byte (bit 0: program state instead of bank state; bit 1: put the right header
// in front of the rest), then the state's bytes.

#include "device/PluginStateLayout.h"
#include "device/VarnexAudioProcessor.h"
#include "support/CountingMidiDevice.h"
#include "support/FuzzProcess.h"

namespace
{
struct Fixture
{
    std::shared_ptr<CountingMidiDevice> device = std::make_shared<CountingMidiDevice>();
    VarnexAudioProcessor processor { device, 0 };
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareFuzzProcess();
    static Fixture fixture;
    auto& processor = fixture.processor;

    FuzzBytes in(data, size);
    const int mode = in.byte();
    const bool programState = (mode & 1) != 0;

    juce::MemoryBlock state;
    if ((mode & 2) != 0)
        appendStringBytes(programState ? programStateHeader() : bankStateHeader(), state);
    size_t count = in.remaining();
    state.append(in.take(count), count);

    if (programState)
        processor.setCurrentProgramStateInformation(state.getData(), (int) state.getSize());
    else
        processor.setStateInformation(state.getData(), (int) state.getSize());

    // What a host does next: read the instance back.
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    processor.getCurrentProgramStateInformation(saved);
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        processor.getProgramName(i);
    for (auto* parameter : processor.getParameters())
        parameter->getText(parameter->getValue(), 128);

    processor.engine.drainEvents();
    processor.engine.drainHostParameters();
    return 0;
}
