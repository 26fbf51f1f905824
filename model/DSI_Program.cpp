/*
 * Converts between a program's raw parameter bytes and the synthesizer's dump messages. Packing
 * splits the program into groups; each group is sent as one byte gathering the data bytes' top
 * bits, followed by the data bytes with bit 7 cleared. Unpacking rebuilds the bytes in a work
 * buffer and copies programSize of them into data. loadFromSysex picks the decoding path by
 * message length and then refreshes name. setProgramData and setProgramBlock change data alone, so
 * name follows them only after programName is called.
 */
#include "model/DSI_Program.h"

#include "model/ProgramConstants.h"
#include "model/ProgramDumpLayout.h"
#include "model/ProgramName.h"

#include <algorithm>
#include <limits>

namespace
{
// Packs the program bytes (0 for any index beyond the end) into PackedProgramData::size bytes.
void appendPackedProgram(ByteArray& out, const ByteArray& program)
{
    for (int g = 0; g < PackedProgramData::groupCount; ++g)
    {
        uint8_t msBits = 0;
        uint8_t dataBytes[PackedProgramData::dataBytesPerGroup] {};

        for (int k = 0; k < PackedProgramData::dataBytesPerGroup; ++k)
        {
            const auto index = static_cast<size_t>(g * PackedProgramData::dataBytesPerGroup + k);
            // Indices past the end of a short program are sent as 0, so the dump always has its
            // full packed length.
            const uint8_t b = index < program.size() ? program[index] : 0;

            // Example: b = 0x85 at k = 2 sets bit 2 of msBits (value 4) and stores 0x05.
            if ((b & 0x80) != 0)
                msBits = static_cast<uint8_t>(msBits | (1 << k));

            dataBytes[k] = static_cast<uint8_t>(b & 0x7F);
        }

        out.push_back(msBits);
        out.insert(out.end(), std::begin(dataBytes), std::end(dataBytes));
    }
}
} // namespace

DSI_Program::DSI_Program()
    : data(defaultProgram.begin(), defaultProgram.end())
{
}

DSI_Program::~DSI_Program() = default;

juce::String DSI_Program::programName()
{
    // Zero-initialised, so chars[nameLength] stays 0 and ends the string for CharPointer_UTF32.
    juce::juce_wchar chars[nameLength + 1] {};

    for (int j = 0; j < nameLength; ++j)
    {
        const auto index = static_cast<size_t>(nameOffset + j);
        const bool readable = index < data.size() && data[index] >= 0x20;
        chars[j] = readable ? static_cast<juce::juce_wchar>(data[index]) : 'A';
    }

    name = juce::String(juce::CharPointer_UTF32(chars));
    return name;
}

void DSI_Program::setProgramName(const juce::String& text)
{
    name = writeProgramName(data, 0, text);
}

void DSI_Program::setProgramData(const ByteArray& bytes)
{
    // Longer input is cut to programSize; shorter input stays short, so 10 bytes give a 10-byte
    // data.
    const auto count = std::min(bytes.size(), static_cast<size_t>(programSize));
    data.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

void DSI_Program::setProgramBlock(const juce::MemoryBlock& block)
{
    if (block.getSize() == static_cast<size_t>(programSize))
        data = toByteArray(block);
}

void DSI_Program::unpackProgramData(const uint8_t* packed, int length)
{
    // With no usable input the group loop below runs zero times, so packed is never read.
    if (packed == nullptr || length < 0)
        length = 0;

    ByteArray work;
    fitWorkBuffer(work);

    constexpr int groupSize = PackedProgramData::groupSize;
    constexpr int dataBytes = PackedProgramData::dataBytesPerGroup;

    // Only groups whose last byte lies inside length are decoded. With 8-byte groups and length
    // 20, groups 0 and 1 (bytes 0..15) are read and bytes 16..19 are ignored.
    for (int g = 0; groupSize * g + (groupSize - 1) < length; ++g)
    {
        int msBits = packed[groupSize * g];

        for (int k = 0; k < dataBytes; ++k)
            writeByte(work, dataBytes * g + k, packed[groupSize * g + 1 + k]);

        // The weights are taken from the top down and each one that fits flips bit 7 of its data
        // byte; for valid 7-bit input this is "bit k of the MS byte sets bit 7 of data byte k".
        for (int k = dataBytes - 1; k >= 0; --k)
        {
            const int weight = 1 << k;

            // Example: msBits 5 takes weight 4 (flipping byte 2, leaving 1), skips weight 2, then
            // takes weight 1 (flipping byte 0).
            if (msBits >= weight)
            {
                // writeByte has just written this byte above, so the index is inside work.
                auto& b = work[static_cast<size_t>(dataBytes * g + k)];
                b = static_cast<uint8_t>(b ^ 0x80);
                msBits -= weight;
            }
        }
    }

    // Decoded bytes past programSize are dropped.
    data.assign(work.begin(), work.begin() + programSize);
}

void DSI_Program::unpackProgramData(const ByteArray& packed)
{
    // Sizes beyond the int range are clamped so the cast cannot wrap; an empty vector gives length
    // 0, so nothing is decoded.
    unpackProgramData(packed.data(), static_cast<int>(std::min(packed.size(), static_cast<size_t>(std::numeric_limits<int>::max()))));
}

bool DSI_Program::loadFromSysex(const uint8_t* bytes, int length)
{
    if (bytes == nullptr)
        return false;

    if (length == ProgramDump::size)
        unpackProgramData(bytes + ProgramDump::packedOffset, PackedProgramData::size);
    else if (length == EditBufferDump::size)
        unpackProgramData(bytes + EditBufferDump::packedOffset, PackedProgramData::size);
    else if (length == programSize)
        setProgramData(ByteArray(bytes, bytes + programSize));
    else
        return false;

    // Called only to rebuild name from the new data; the returned string is not needed here.
    programName();
    return true;
}

ByteArray DSI_Program::packEditBufferDump(const ByteArray& program)
{
    ByteArray dump { SysexBytes::start, SysexBytes::manufacturer, SysexBytes::device, EditBufferDump::command };
    // Reserving the full dump length up front lets the packed groups and the end byte be appended
    // without reallocating.
    dump.reserve(static_cast<size_t>(EditBufferDump::size));
    appendPackedProgram(dump, program);
    dump.push_back(SysexBytes::end);
    return dump;
}

ByteArray DSI_Program::packProgramDump(int group, int slot, const ByteArray& program)
{
    ByteArray dump { SysexBytes::start, SysexBytes::manufacturer, SysexBytes::device, ProgramDump::command,
                     static_cast<uint8_t>(group), static_cast<uint8_t>(slot) };
    dump.reserve(static_cast<size_t>(ProgramDump::size));
    appendPackedProgram(dump, program);
    dump.push_back(SysexBytes::end);
    return dump;
}
