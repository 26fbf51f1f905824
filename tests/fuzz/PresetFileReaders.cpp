// Links: varnex_library
// The preset (".fxp") and preset bank (".fxb") files the PRESET BANK page loads: any bytes, with or
// without the right header in front, judged by the page's file check and, when taken, restored
// into an instance that is then read back. A file that is taken must be one whole state.
//
// Input: a mode byte (bit 0: preset file instead of bank file; bit 1: put the right header in
// front of the rest), then the file's bytes.

#include "library/PresetFileFormat.h"
#include "support/StateFuzzing.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareFuzzProcess();
    static ProcessorFixture fixture;
    auto& processor = fixture.processor;

    FuzzBytes in(data, size);
    const auto file = readFuzzedState(in);
    const bool presetFile = file.programState;

    const auto* bytes = file.bytes.getData();
    const size_t length = file.bytes.getSize();
    if (presetFile)
    {
        const bool taken = PresetFileFormat::isPresetFile(bytes, length);
        if (taken != PresetFileFormat::presetFileRefusal(bytes, length).isEmpty()
            || (taken && length != (size_t) PluginStateLayout::programStateSize))
            std::abort();
        if (taken)
            processor.setCurrentProgramStateInformation(bytes, (int) length);
    }
    else
    {
        const bool taken = PresetFileFormat::isBankFile(bytes, length);
        if (taken != PresetFileFormat::bankFileRefusal(bytes, length).isEmpty()
            || (taken && length != (size_t) PluginStateLayout::bankStateSize
                && length != (size_t) PluginStateLayout::bankStateWithTrailerSize))
            std::abort();
        if (taken)
            processor.setStateInformation(bytes, (int) length);
    }

    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    if (! PresetFileFormat::isBankFile(saved.getData(), saved.getSize()))
        std::abort(); // what the processor writes must load again
    saved.reset();
    processor.getCurrentProgramStateInformation(saved);
    if (! PresetFileFormat::isPresetFile(saved.getData(), saved.getSize()))
        std::abort();

    processor.engine.drainEvents();
    processor.engine.drainHostParameters();
    return 0;
}
