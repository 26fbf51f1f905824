// Links: varnex_device
// The synthesizer's MIDI as the control edition's engine receives it: raw bytes cut into arbitrary
// chunks and assembled into messages by JUCE's MIDI byte assembler, with or without a group
// receive waiting for answers. Covers the wheels, the volume controller, NRPN, bank select and
// program changes that count on into the following groups, the messages appended to an
// unfinished system-exclusive message, and the dumps.

#include "support/EngineMidiFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareFuzzProcess();
    static OpenEngineFixture fixture { Edition::control };
    auto& engine = fixture.engine;

    FuzzBytes in(data, size);
    const int mode = in.byte();
    engine.programChangeAutomation = (mode & 0x40) != 0;
    startReceiveOfMode(engine, mode);
    receiveInChunks(engine, in);

    // Nothing reaches the host as MIDI in this edition.
    if (engine.hostMidiQueue.size() != 0)
        __builtin_trap();

    forgetInput(engine);
    return 0;
}
