/*
 * Builds the library file image and reads files whole for the library and its imports.
 * readWholeFile is the one bounded reader: on POSIX it opens without blocking and checks the
 * descriptor it actually opened, and on Windows it goes through JUCE streams. refusalReason turns
 * a failed read into a phrase for messages. importFileEntries accepts either a marker-headed
 * library or a file of program dumps, which it unpacks through Bank_Program. wholeLibraryEntries
 * accepts only an intact library image or an empty file.
 */
#include "library/LibraryFile.h"

#include "device/SettingsFiles.h"
#include "library/FileMan.h"
#include "library/LibraryEntry.h"
#include "model/Bank_Program.h"
#include "model/ProgramConstants.h"
#include "model/ProgramDumpLayout.h"

#include <cerrno>
#include <cstring>

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace LibraryFile
{
static_assert(maxFileSize == FileMan::maximumFileSize, "every whole-file read of the library has one limit");

juce::MemoryBlock image(const ByteArray& library)
{
    // A trailing partial entry is dropped: a 300-byte block writes 256 entry bytes, giving a 26 +
    // 256 = 282-byte image.
    const size_t entryBytes = library.size() - library.size() % (size_t) programSize;
    juce::MemoryBlock block(2 * (size_t) markerSize + entryBytes);
    block.copyFrom(headMarker, 0, (size_t) markerSize);
    // An empty library copies no entries, so its image is the two markers alone, 26 bytes.
    if (entryBytes > 0)
        block.copyFrom(library.data(), markerSize, entryBytes);
    // The tail marker starts right after the entries, at 13 + entryBytes.
    block.copyFrom(tailMarker, markerSize + (int) entryBytes, (size_t) markerSize);
    return block;
}

#if ! JUCE_WINDOWS
namespace
{
// Closes the descriptor when the read ends, however it ends.
struct OpenFile
{
    // Owns the descriptor for the scope of one read; copying is deleted so the descriptor is
    // closed once.
    explicit OpenFile(int descriptor) noexcept : fd(descriptor) {}
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd;
};

WholeFile unreadable(int error)
{
    WholeFile result;
    result.outcome = ReadOutcome::unreadable;
    // strerror's text is copied into the juce::String at once.
    result.systemError = std::strerror(error);
    return result;
}

NotRegular notRegularKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return NotRegular::folder;
    if (S_ISFIFO(mode))
        return NotRegular::namedPipe;
    if (S_ISSOCK(mode))
        return NotRegular::socket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return NotRegular::device;
    return NotRegular::other;
}
} // namespace

WholeFile readWholeFile(const juce::File& file, juce::int64 cap)
{
    WholeFile result;
    // An empty path is reported as missing, the outcome a WholeFile starts with.
    if (file == juce::File())
        return result;

    // Without waiting for a writer (a pipe) or a carrier (a terminal), and never taking a
    // terminal as the host's controlling one.
    int fd;
    // The open is retried whenever a signal interrupts it.
    do
        fd = ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        // Both a missing file and a path that runs through a non-folder count as missing.
        if (errno == ENOENT || errno == ENOTDIR)
            return result;
        // A socket refuses to be opened (ENXIO), and so does a device without its driver: no
        // regular file either. What it is comes from its name, for the message alone.
        if (errno == ENXIO)
        {
            struct stat status {};
            result.outcome = ReadOutcome::notRegular;
            result.kind = ::stat(file.getFullPathName().toRawUTF8(), &status) == 0 ? notRegularKind(status.st_mode)
                                                                                    : NotRegular::other;
            return result;
        }
        return unreadable(errno);
    }
    // From here on, every return closes fd through this guard.
    const OpenFile opened(fd);

    // What was opened, not what the name points to now.
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return unreadable(errno);
    if (! S_ISREG(status.st_mode))
    {
        result.outcome = ReadOutcome::notRegular;
        result.kind = notRegularKind(status.st_mode);
        return result;
    }
    // The reported size is checked before anything is allocated, so an oversized file is refused
    // without being read.
    if ((juce::int64) status.st_size > cap)
    {
        result.outcome = ReadOutcome::tooLarge;
        return result;
    }

    // Until the end of this file, whatever its size said: one byte more than the size lets the
    // last read see the end, and a file that grew meanwhile grows the buffer, up to cap + 1.
    const auto limit = (size_t) cap + 1;
    auto& content = result.content;
    // The buffer starts at the size plus one: a 1000-byte file gets 1001 bytes, so after 1000
    // bytes have been read, the next read still has room and returns 0.
    content.resize(std::min(limit, (size_t) status.st_size + 1));
    size_t got = 0;
    for (;;)
    {
        if (got == content.size())
        {
            if (content.size() >= limit)
                break;
            // The buffer doubles, capped at cap + 1: a file that grew past 1000 bytes after fstat
            // goes from 1001 to 2002 bytes, and so on.
            content.resize(std::min(limit, content.size() * 2));
        }
        const auto n = ::read(fd, content.data() + got, content.size() - got);
        // An interrupted read is retried; any other error discards what was read so far.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return unreadable(errno);
        if (n == 0)
            break;
        got += (size_t) n;
    }

    // More than cap bytes means the file grew past the cap during the read, and nothing is
    // returned.
    if ((juce::int64) got > cap)
    {
        result.content = {};
        result.outcome = ReadOutcome::tooLarge;
        return result;
    }
    content.resize(got);
    result.outcome = ReadOutcome::read;
    return result;
}
#else
WholeFile readWholeFile(const juce::File& file, juce::int64 cap)
{
    WholeFile result;
    // The Windows path gives the same outcomes but tells apart only folders; any other existing
    // non-file counts as other.
    if (! file.exists())
        return result;
    if (! file.existsAsFile())
    {
        result.outcome = ReadOutcome::notRegular;
        result.kind = file.isDirectory() ? NotRegular::folder : NotRegular::other;
        return result;
    }

    juce::FileInputStream in(file);
    if (! in.openedOk())
    {
        result.outcome = ReadOutcome::unreadable;
        result.systemError = in.getStatus().getErrorMessage();
        return result;
    }

    juce::MemoryBlock block;
    // At most cap + 1 bytes are read, so getting more than cap shows the file exceeds the cap.
    in.readIntoMemoryBlock(block, cap + 1);
    if ((juce::int64) block.getSize() > cap)
    {
        result.outcome = ReadOutcome::tooLarge;
        return result;
    }
    result.content = toByteArray(block);
    result.outcome = ReadOutcome::read;
    return result;
}
#endif

juce::String maxFileSizeText()
{
    // 16 * 1024 * 1024 divided by 1048576 gives 16, so the text reads "16 MB".
    return juce::String(maxFileSize / (1024 * 1024)) + " MB";
}

juce::String refusalReason(const WholeFile& read)
{
    switch (read.outcome)
    {
        case ReadOutcome::read: return {};
        case ReadOutcome::missing: return "does not exist";
        case ReadOutcome::notRegular:
            switch (read.kind)
            {
                case NotRegular::folder: return "is a folder";
                case NotRegular::namedPipe: return "is a named pipe";
                case NotRegular::socket: return "is a socket";
                case NotRegular::device: return "is a device";
                // Both none and other fall through to the generic phrase.
                case NotRegular::none:
                case NotRegular::other: break;
            }
            return "is not a regular file";
        case ReadOutcome::tooLarge: return "is larger than " + maxFileSizeText();
        case ReadOutcome::unreadable: return "is not readable (" + read.systemError + ")";
    }
    return {};
}

ByteArray readWhole(const juce::File& file)
{
    auto read = readWholeFile(file);
    // Every refusal gives an empty array, the same as an empty file.
    return read.outcome == ReadOutcome::read ? std::move(read.content) : ByteArray();
}

bool startsWithHeadMarker(const ByteArray& data) noexcept
{
    return data.size() >= (size_t) markerSize && std::memcmp(data.data(), headMarker, markerSize) == 0;
}

ByteArray collectProgramDumps(const ByteArray& data)
{
    ByteArray dumps;
    const size_t last = (size_t) ProgramDump::size - 1;
    size_t i = 0;
    // The window of ProgramDump::size bytes must fit entirely inside the data.
    while (i + last < data.size())
    {
        // The start, end, manufacturer, device and command bytes must all match. A match takes the
        // whole dump and resumes after it; anything else slides one byte, so bytes between dumps
        // are skipped.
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
    if (startsWithHeadMarker(fileData))
        return distinctEntries(fileData.data() + markerSize, (fileData.size() - (size_t) markerSize) / (size_t) programSize);

    const auto dumps = collectProgramDumps(fileData);
    const int dumpCount = (int) (dumps.size() / (size_t) ProgramDump::size);
    if (dumpCount == 0)
        return {};

    // Unpacking the dumps through a group turns each one into its 128 program bytes; programAt
    // zero-fills whatever the group data lacks.
    Bank_Program group({});
    group.loadGroupFromDumps(dumps);
    ByteArray programs((size_t) dumpCount * programSize);
    for (int i = 0; i < dumpCount; ++i)
    {
        const auto program = programAt(group.data, i);
        std::copy(program.begin(), program.end(), programs.begin() + (std::ptrdiff_t) i * programSize);
    }
    return distinctEntries(programs.data(), (size_t) dumpCount);
}

std::optional<ByteArray> wholeLibraryEntries(const ByteArray& fileContent)
{
    if (fileContent.empty())
        return ByteArray();

    const size_t size = fileContent.size();
    const size_t markers = 2 * (size_t) markerSize;
    // The size must be 26 + 128 N and both markers must match: 27 bytes fails the remainder test,
    // and 25 bytes fails the first test.
    if (size < markers || (size - markers) % (size_t) programSize != 0 || ! startsWithHeadMarker(fileContent)
        || std::memcmp(fileContent.data() + size - (size_t) markerSize, tailMarker, (size_t) markerSize) != 0)
        return std::nullopt;

    // These are the bytes between the markers; with N = 0 the result is empty.
    return ByteArray(fileContent.begin() + markerSize, fileContent.end() - markerSize);
}
} // namespace LibraryFile

juce::File defaultLibraryFile()
{
    return settingsFolder().getChildFile("default_Lib..p5_l");
}
