// Links: varnex_device
// The bank and program states a host hands back (also the content of FX bank and preset files):
// any bytes, with or without the right header in front, restored into an instance that is then
// saved again and read through its programs and parameters.
//
// Input: a mode byte (bit 0: program state instead of bank state; bit 1: put the right header
// in front of the rest), then the state's bytes.

#include "support/StateFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareFuzzProcess();
    static ProcessorFixture fixture;
    auto& processor = fixture.processor;

    FuzzBytes in(data, size);
    const auto state = readFuzzedState(in);

    if (state.programState)
        processor.setCurrentProgramStateInformation(state.bytes.getData(), (int) state.bytes.getSize());
    else
        processor.setStateInformation(state.bytes.getData(), (int) state.bytes.getSize());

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
