// Links: varnex_device
// The synthesizer's MIDI as the engine receives it: raw bytes cut into arbitrary chunks and
// assembled into messages by JUCE's MIDI byte assembler (as a device's input thread does), with
// or without a group receive waiting for answers. Covers NRPN assembly, bank select and program
// change, the notes and controllers queued for the host, and every system-exclusive path
// (globals, program and edit-buffer dumps, partial messages).

#include "support/EngineMidiFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareFuzzProcess();
    static OpenEngineFixture fixture { Edition::instrument };
    auto& engine = fixture.engine;

    FuzzBytes in(data, size);
    const int mode = in.byte();
    startReceiveOfMode(engine, mode);
    receiveInChunks(engine, in);

    forgetInput(engine);
    return 0;
}
