/*
 * Gives a scratch buffer the fixed size that unpacking works in.
 */
#include "model/ProgramDumpLayout.h"

void fitWorkBuffer(ByteArray& buffer)
{
    buffer.resize(static_cast<size_t>(workBufferSize), 0);
}
