// Links: varnex_library
// The preset (".fxp") and preset bank (".fxb") files the PRESET BANK page loads: any bytes, with or
// without the right header in front, judged by the page's file check and, when taken, restored
// into an instance that is then read back. A file that is taken must be one whole state.
//
// Input: a mode byte (bit 0: preset file instead of bank file; bit 1: put the right header in
// front of the rest), then the file's bytes.

#include "device/PluginStateLayout.h"
#include "device/VarnexAudioProcessor.h"
#include "library/PresetFileFormat.h"
#include "support/CountingMidiDevice.h"
#include "support/FuzzProcess.h"

#include <cstdlib>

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
    const bool presetFile = (mode & 1) != 0;

    juce::MemoryBlock file;
    if ((mode & 2) != 0)
        appendStringBytes(presetFile ? programStateHeader() : bankStateHeader(), file);
    size_t count = in.remaining();
    file.append(in.take(count), count);

    const auto* bytes = file.getData();
    const size_t length = file.getSize();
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
