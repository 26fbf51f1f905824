// Links: varnex_library
// The preset (".fxp") and preset bank (".fxb") files the PRESET BANK page loads: any bytes, with or
// without the right header in front, judged by the page's file check and, when taken, restored
// into an instance that is then read back. A file is taken exactly when it carries its header and
// the bytes the processor's reader uses (156 for a preset, 5,144 for a bank); what the processor
// writes must always be taken again.
//
// Input: a mode byte (bit 0: preset file instead of bank file; bit 1: put the right header in
// front of the rest), then the file's bytes.

#include "library/PresetFileFormat.h"
#include "support/StateFuzzing.h"

#include <cstdlib>

namespace
{
ByteArray bytesAt(const void* data, int offset, int count)
{
    const auto* first = static_cast<const uint8_t*>(data) + offset;
    return ByteArray(first, first + count);
}
} // namespace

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
        const bool whole = length >= (size_t) PluginStateLayout::programStateSize
                           && startsWithHeader(bytes, (int) length, programStateHeader());
        if (taken != whole || taken != PresetFileFormat::presetFileRefusal(bytes, length).isEmpty())
            std::abort();
        // As the page hands it on: the whole file; the processor takes the program and ignores
        // whatever follows it.
        if (taken)
        {
            processor.setCurrentProgramStateInformation(bytes, (int) length);
            if (processor.engine.programGroup->currentProgram != bytesAt(bytes, PluginStateLayout::programOffset, 128))
                std::abort(); // a file taken is a file applied
        }
    }
    else
    {
        const bool taken = PresetFileFormat::isBankFile(bytes, length);
        const bool whole = length >= (size_t) PluginStateLayout::bankCurrentProgramOffset
                           && startsWithHeader(bytes, (int) length, bankStateHeader());
        if (taken != whole || taken != PresetFileFormat::bankFileRefusal(bytes, length).isEmpty())
            std::abort();
        if (taken)
        {
            processor.setStateInformation(bytes, (int) length);
            if (processor.engine.programGroup->data != bytesAt(bytes, PluginStateLayout::bankSlotsOffset, 40 * 128))
                std::abort(); // a file taken is a file applied
        }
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
