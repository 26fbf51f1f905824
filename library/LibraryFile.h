#pragma once

#include "model/ByteArray.h"

#include <juce_core/juce_core.h>

#include <optional>

// The program library file (".p5_l"):
//
//   offset        bytes     content
//   0             13        "PX______Libr>" (ASCII, no terminator)
//   13            128 N     the N entries in library order
//   13 + 128 N    13        "<PX______Libr"
//
// The system writes 26 + 128 N bytes; an empty library is the two markers alone. The import
// cuts records from byte 13 on by length alone, so a file written here reads back as exactly its
// N entries (the trailer is too short for a record). The default library is taken only whole
// (wholeLibraryEntries): anything else counts as damaged and is never written over.
namespace LibraryFile
{
constexpr int markerSize = 13;
constexpr char headMarker[] = "PX______Libr>";
constexpr char tailMarker[] = "<PX______Libr";

// Files are read whole into memory; anything larger is not a library the system wrote and is
// refused. What the system writes it must read back, so a library never grows past maxEntries.
constexpr juce::int64 maxFileSize = 16 * 1024 * 1024;
constexpr int maxEntries = (int) ((maxFileSize - 2 * markerSize) / 128); // 131,071

// The read cap as the messages say it: "16 MB".
juce::String maxFileSizeText();

// Whether a library of this many entries makes a file that can be read back.
constexpr bool fitsInFile(juce::int64 entries) noexcept { return entries >= 0 && entries <= maxEntries; }

// The file image of a library block: head marker, the block's whole entries, tail marker.
juce::MemoryBlock image(const ByteArray& library);

// How a whole-file read ended.
enum class ReadOutcome
{
    read,       // content holds the whole file
    missing,    // no such file
    notRegular, // a folder, a named pipe, a device or a socket: never opened for reading
    tooLarge,   // more than the cap
    unreadable  // it could not be opened or read (systemError says why)
};

// What a file that is not regular is.
enum class NotRegular
{
    none,
    folder,
    namedPipe,
    socket,
    device,
    other
};

struct WholeFile
{
    ReadOutcome outcome = ReadOutcome::missing;
    ByteArray content;
    NotRegular kind = NotRegular::none; // with notRegular: what the file is
    juce::String systemError; // with unreadable

    bool isFolder() const noexcept { return kind == NotRegular::folder; }
};

// Reads a regular file whole. The file is opened without waiting (a named pipe or a device is
// refused at once, never read, so the message thread cannot block on it) and read until the end
// of the file actually opened, at most cap + 1 bytes: a file renamed over it meanwhile gives the
// old or the new file whole, never a mix of one's size and the other's bytes. Every reader of
// program, group, library, preset and bank files goes through it (the file helper's too).
WholeFile readWholeFile(const juce::File& file, juce::int64 cap = maxFileSize);

// Why a read gave no content, as a phrase after the file's name ("is larger than 16 MB", "is a
// socket").
juce::String refusalReason(const WholeFile& read);

// The whole file when readWholeFile read it; else nothing.
ByteArray readWhole(const juce::File& file);

// Whether the data begins with the head marker.
bool startsWithHeadMarker(const ByteArray& data) noexcept;

// The 159-byte program dumps found in the data (F0 01 32 02 with an F7 158 bytes after the F0),
// back to back in file order; the search goes on after each dump and skips whatever lies between
// dumps. The file helper's program group reader uses it too.
ByteArray collectProgramDumps(const ByteArray& data);

// The entries that a file picked for the library import gives, each once, in file order: a file
// that begins with the head marker gives its records from byte 13 (by length alone); any other
// file is read as a program group file, giving the programs of its dumps, so a group file yields
// its programs rather than slices of its dumps. Anything else gives nothing.
ByteArray importFileEntries(const ByteArray& fileData);

// The entries of a library file's content when it is whole: the head marker, whole entries and
// the tail marker at the very end (26 + 128 N bytes, N >= 0, the only files this system ever
// wrote), or an empty file (all that an interrupted write of the older in-place writer could
// leave that holds no program, so nothing is lost by replacing it). Anything else is damaged
// (a cut-off or foreign file) and gives nothing.
std::optional<ByteArray> wholeLibraryEntries(const ByteArray& fileContent);
} // namespace LibraryFile

// The default library: "default_Lib..p5_l" (two dots) in the settings folder.
juce::File defaultLibraryFile();
