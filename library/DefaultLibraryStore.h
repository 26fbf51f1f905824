#pragma once

#include "library/LibraryFile.h"

#include <juce_core/juce_core.h>

class KelFile;

// The library page's tie to the default library file: it loads the file into the page's list and
// writes the list's changes back, so that no program is lost.
//
// - A file that could not be read whole and valid (damaged, too large, unreadable, not a regular
//   file) is never written over: the page's changes go to a side file beside it, named with a
//   number ("default_Lib (2)..p5_l"), created once per page and never over an existing file.
// - Before each write the file on disk is compared with what this page last read or wrote there
//   (size and content hash). When another instance rewrote it meanwhile, the page's own changes
//   (the list's journal) are applied to what the file now holds, and the result is written and
//   taken into the list; the other instance's work stays.
// - A result that could not be read back (past the read cap) is not written.
// A page that never loaded the default library writes nothing. Message thread only.
class DefaultLibraryStore
{
public:
    explicit DefaultLibraryStore(juce::File defaultFile);
    // Removes the side file when this page created it and could never write into it.
    ~DefaultLibraryStore();

    enum class State { notLoaded, readWhole, notRead };

    // What this page last read from, or wrote to, the file it writes.
    struct Fingerprint
    {
        bool exists = false;
        juce::int64 size = 0;
        uint64_t hash = 0;
    };

    // What a default library file holds, as its load takes it: a missing file is readWhole with
    // no entries (and exists false); a whole library is readWhole with its entries; anything else
    // is notRead, with the reason as a phrase after the file's name ("is damaged").
    struct Reading
    {
        State state = State::notRead;
        bool exists = false;
        ByteArray entries;
        juce::String reason;
        Fingerprint fingerprint;
    };
    static Reading read(const juce::File& libraryFile);

    // Loads the default library into the list: a missing file leaves the list as it is (nothing
    // to lose, the first write creates the file); a whole one replaces its library; any other
    // file leaves the list empty and the store in the notRead state. The rows are rebuilt without
    // filter whenever the file exists, and the list's journal starts empty.
    State load(KelFile& list);

    // Writes the list's unwritten changes (nothing when it has none, or before load). True when
    // there was nothing to write or the write succeeded; false with failureText set otherwise,
    // leaving the file as it was and the changes unwritten.
    bool write(KelFile& list);

    State state() const noexcept { return currentState; }
    const juce::File& defaultFile() const noexcept { return file; }
    // Why the default library was not read (a phrase after its name), in the notRead state.
    const juce::String& notReadReason() const noexcept { return reason; }
    // The side file the page's changes go to in the notRead state: the one chosen at the first
    // write, before that the name it will probably get.
    juce::File sideFile() const;
    // Why the last write failed, as a sentence for the user; empty after a success.
    const juce::String& failureText() const noexcept { return failure; }

    // The side file name with a number: "default_Lib..p5_l" -> "default_Lib (2)..p5_l".
    static juce::File numberedSibling(const juce::File& file, int number);

private:
    static Fingerprint fingerprintOf(const uint8_t* data, size_t size);
    bool matches(const LibraryFile::WholeFile& disk) const;
    bool chooseSideFile();
    bool fail(const juce::File& target, const juce::String& why);

    juce::File file;
    State currentState = State::notLoaded;
    juce::String reason;
    juce::File chosenSideFile;
    bool sideFileWritten = false;
    Fingerprint known;
    juce::String failure;
};
