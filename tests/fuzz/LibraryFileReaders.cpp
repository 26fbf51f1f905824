// Links: varnex_library
// The program library's readers on any file content: the default library's load (taken only
// when whole: both markers and whole entries, else refused as damaged and kept), then the merge
// of a page's changes into what it read, and the library import, which reads a file with the
// library's head marker by records and any other file as a program group file. What was read is
// then named and counted as the list does with it.
//
// The note a closing page leaves beside the default library for the next load is read too.
//
// Input: a mode byte (bit 0: the import, else the default library's load; bit 1 with the load:
// the content is the note beside it), then the file's content.

#include "library/DefaultLibraryStore.h"
#include "library/LibraryEntry.h"
#include "library/LibraryFile.h"
#include "library/LibraryJournal.h"
#include "model/ProgramConstants.h"
#include "support/FuzzProcess.h"

#include <array>

namespace
{
// A page's changes on the entries read: the first removed, the second renamed to the third, the
// fourth added again; applied to what was read, as when another instance wrote the file.
ByteArray mergedChanges(const ByteArray& entries)
{
    LibraryJournal journal;
    const int n = entryCount(entries);
    const auto at = [&](int i) { return entries.data() + (size_t) i * programSize; };
    if (n > 0)
        journal.removed(at(0));
    if (n > 2)
        journal.renamed(at(1), at(2));
    if (n > 3)
        journal.added(at(3));
    return journal.applyTo(entries);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareFuzzProcess();
    static const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                       .getNonexistentChildFile("varnex-fuzz-library", ".p5_l");

    FuzzBytes in(data, size);
    const auto mode = in.byte();
    const bool import = (mode & 1) != 0;
    size_t count = in.remaining();
    const auto* bytes = in.take(count);

    ByteArray entries;
    if (! import && (mode & 2) != 0)
    {
        const auto note = DefaultLibraryStore::noteFileFor(file);
        if (note.replaceWithData(bytes, count))
            DefaultLibraryStore::takeNote(file).length();
        note.deleteFile();
    }
    else if (import)
    {
        entries = LibraryFile::importFileEntries(ByteArray(bytes, bytes + count));
    }
    else
    {
        if (! file.replaceWithData(bytes, count))
            return 0;
        const auto reading = DefaultLibraryStore::read(file);
        if (reading.state == DefaultLibraryStore::State::readWhole)
            entries = mergedChanges(reading.entries);
        file.deleteFile();
    }

    std::array<int, 256> counts {};
    for (int i = 0; i < entryCount(entries); ++i)
    {
        entryNameText(entries, i);
        ++counts[entryCategory(entries, i)];
        entryCategoryText(entryCategory(entries, i));
    }
    return 0;
}
