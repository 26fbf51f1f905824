#pragma once

#include "model/ByteArray.h"

#include <cstdint>

// The synthesizer's system-exclusive program formats. Offsets are counted from the F0 byte.

// The 128 program bytes packed into 7-bit bytes: 19 groups of 8 bytes. Byte 0 of a group carries
// bit 7 of the group's seven data bytes (bit k for data byte k); bytes 1..7 are program bytes
// 7g..7g + 6 with bit 7 cleared. The last group carries only bytes 126 and 127.
struct PackedProgramData
{
    static constexpr int size = 152;
    static constexpr int groupCount = 19;
    static constexpr int groupSize = 8;
    static constexpr int dataBytesPerGroup = 7;
};

struct SysexBytes
{
    static constexpr uint8_t start = 0xF0;
    static constexpr uint8_t manufacturer = 0x01;
    static constexpr uint8_t device = 0x32;
    static constexpr uint8_t end = 0xF7;
};

// F0 01 32 02 group slot <152 packed bytes> F7
struct ProgramDump
{
    static constexpr int size = 159;
    static constexpr uint8_t command = 0x02;
    static constexpr int commandOffset = 3;
    static constexpr int groupOffset = 4;
    static constexpr int slotOffset = 5;
    static constexpr int packedOffset = 6;
};

// F0 01 32 03 <152 packed bytes> F7
struct EditBufferDump
{
    static constexpr int size = 157;
    static constexpr uint8_t command = 0x03;
    static constexpr int commandOffset = 3;
    static constexpr int packedOffset = 4;
};

// Size of the scratch area that unpacking works in.
constexpr int workBufferSize = 1400;

// Sets the array's size to exactly workBufferSize bytes, adding zero bytes or cutting the end.
void fitWorkBuffer(ByteArray& buffer);
