// Links: varnex_model
// The program dump decoders on any bytes: a single dump (program, edit buffer, or anything else),
// packed program data, a run of dumps into a group, and a group read from a data buffer.
//
// Input: a mode byte (the group index for the data buffer), then the bytes.

#include "model/Bank_Program.h"
#include "model/DSI_Program.h"
#include "model/ProgramConstants.h"
#include "support/FuzzProcess.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareFuzzProcess();

    FuzzBytes in(data, size);
    const int k = in.byte();
    size_t count = in.remaining();
    const auto* bytes = in.take(count);
    const ByteArray block(bytes, bytes + count);

    DSI_Program program;
    if (program.loadFromSysex(bytes, (int) count))
        program.programName();
    program.unpackProgramData(bytes, (int) count);
    program.programName();

    Bank_Program group("fuzz");
    group.loadGroupFromDumps(block, 40);
    for (int slot = 0; slot < programsPerGroup; ++slot)
        group.slotName(slot);

    Bank_Program stored("fuzz");
    stored.loadGroupFromDataBuffer(k % 12 - 1, block);
    for (int slot = 0; slot < programsPerGroup; ++slot)
        stored.slotName(slot);
    return 0;
}
