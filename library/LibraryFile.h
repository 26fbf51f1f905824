#pragma once

#include "model/ByteArray.h"

#include <juce_core/juce_core.h>

// The program library file (".p5_l"):
//
//   offset        bytes     content
//   0             13        "PX______Libr>" (ASCII, no terminator)
//   13            128 N     the N entries in library order
//   13 + 128 N    13        "<PX______Libr"
//
// The system writes 26 + 128 N bytes with N of at least 1. Readers cut records from byte 13 on
// by length alone, so a file written here reads back as exactly its N entries (the trailer is
// too short for a record).
namespace LibraryFile
{
constexpr int markerSize = 13;
constexpr char headMarker[] = "PX______Libr>";
constexpr char tailMarker[] = "<PX______Libr";

// Files are read whole into memory; anything larger is not a library the system wrote (16 MiB
// hold 131,000 entries) and reads as no data.
constexpr juce::int64 maxFileSize = 16 * 1024 * 1024;

// The file image of a library block: head marker, the block's whole entries, tail marker.
juce::MemoryBlock image(const ByteArray& library);

// The whole file when it exists, is no folder and is at most maxFileSize bytes; else nothing.
// The file helper's whole-file reads go through it too.
ByteArray readWhole(const juce::File& file);

// Whether the data begins with the head marker.
bool startsWithHeadMarker(const ByteArray& data) noexcept;

// The floor((size - offset) / 128) whole 128-byte records from the offset on, back to back;
// empty when the data is shorter than offset + 128.
ByteArray recordsFrom(const ByteArray& data, size_t offset);

// The 159-byte program dumps found in the data (F0 01 32 02 with an F7 158 bytes after the F0),
// back to back in file order; the search goes on after each dump and skips whatever lies between
// dumps. The file helper's program group reader uses it too.
ByteArray collectProgramDumps(const ByteArray& data);

// The entries that a file picked for the library import gives, each once, in file order: a file
// that begins with the head marker gives its records from byte 13 (by length alone); any other
// file is read as a program group file, giving the programs of its dumps, so a group file yields
// its programs rather than slices of its dumps. Anything else gives nothing.
ByteArray importFileEntries(const ByteArray& fileData);

// The library that the default library file's content holds: its records from byte 13, or
// nothing when it is too short for one (fewer than 141 bytes).
ByteArray defaultLibraryEntries(const ByteArray& fileContent);
} // namespace LibraryFile

// The default library: "default_Lib..p5_l" (two dots) in the settings folder.
juce::File defaultLibraryFile();
