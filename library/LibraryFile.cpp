#include "library/LibraryFile.h"

#include "device/SettingsFiles.h"
#include "library/FileMan.h"
#include "library/LibraryEntry.h"
#include "model/Bank_Program.h"
#include "model/ProgramConstants.h"
#include "model/ProgramDumpLayout.h"

#include <cstring>

namespace LibraryFile
{
static_assert(maxFileSize == FileMan::maximumFileSize, "every whole-file read of the library has one limit");

juce::MemoryBlock image(const ByteArray& library)
{
    const size_t entryBytes = library.size() - library.size() % (size_t) programSize;
    juce::MemoryBlock block(2 * (size_t) markerSize + entryBytes);
    block.copyFrom(headMarker, 0, (size_t) markerSize);
    if (entryBytes > 0)
        block.copyFrom(library.data(), markerSize, entryBytes);
    block.copyFrom(tailMarker, markerSize + (int) entryBytes, (size_t) markerSize);
    return block;
}

ByteArray readWhole(const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxFileSize)
        return {};

    juce::FileInputStream in(file);
    if (! in.openedOk())
        return {};

    // Read what the stream holds, never more than the cap, in case the file grew meanwhile.
    const auto size = (size_t) std::min<juce::int64>(in.getTotalLength(), maxFileSize);
    ByteArray content(size);
    const auto got = size > 0 ? in.read(content.data(), (int) size) : 0;
    content.resize((size_t) std::max(0, got));
    return content;
}

bool startsWithHeadMarker(const ByteArray& data) noexcept
{
    return data.size() >= (size_t) markerSize && std::memcmp(data.data(), headMarker, markerSize) == 0;
}

ByteArray recordsFrom(const ByteArray& data, size_t offset)
{
    if (data.size() < offset + (size_t) programSize)
        return {};
    const size_t records = (data.size() - offset) / (size_t) programSize;
    return ByteArray(data.begin() + (std::ptrdiff_t) offset,
                     data.begin() + (std::ptrdiff_t) (offset + records * (size_t) programSize));
}

ByteArray collectProgramDumps(const ByteArray& data)
{
    ByteArray dumps;
    const size_t last = (size_t) ProgramDump::size - 1;
    size_t i = 0;
    while (i + last < data.size())
    {
        if (data[i] == SysexBytes::start && data[i + last] == SysexBytes::end && data[i + 1] == SysexBytes::manufacturer
            && data[i + 2] == SysexBytes::device && data[i + ProgramDump::commandOffset] == ProgramDump::command)
        {
            dumps.insert(dumps.end(), data.begin() + (std::ptrdiff_t) i,
                         data.begin() + (std::ptrdiff_t) (i + (size_t) ProgramDump::size));
            i += (size_t) ProgramDump::size;
        }
        else
        {
            ++i;
        }
    }
    return dumps;
}
ByteArray importFileEntries(const ByteArray& fileData)
{
    ByteArray entries;
    if (startsWithHeadMarker(fileData))
    {
        const auto records = recordsFrom(fileData, (size_t) markerSize);
        for (size_t at = 0; at < records.size(); at += (size_t) programSize)
            appendEntryIfNew(entries, records.data() + at, programSize);
        return entries;
    }

    const auto dumps = collectProgramDumps(fileData);
    const int dumpCount = (int) (dumps.size() / (size_t) ProgramDump::size);
    if (dumpCount == 0)
        return entries;

    Bank_Program group({});
    group.loadGroupFromDumps(dumps);
    for (int i = 0; i < dumpCount; ++i)
        appendEntryIfNew(entries, programAt(group.data, i).data(), programSize);
    return entries;
}

ByteArray defaultLibraryEntries(const ByteArray& fileContent)
{
    return recordsFrom(fileContent, (size_t) markerSize);
}
} // namespace LibraryFile

juce::File defaultLibraryFile()
{
    return settingsFolder().getChildFile("default_Lib..p5_l");
}
