// Links: varnex_library
// The program library's readers on any file content: the default library's load (records from
// byte 13 by length alone) and the library import, which reads a file with the library's head
// marker by records and any other file as a program group file. What was read is then named and
// counted as the list does with it.
//
// Input: a mode byte (even: the default library's load, odd: the import), then the file's content.

#include "library/LibraryEntry.h"
#include "library/LibraryFile.h"
#include "support/FuzzProcess.h"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareFuzzProcess();
    static const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                       .getNonexistentChildFile("varnex-fuzz-library", ".p5_l");

    FuzzBytes in(data, size);
    const bool import = (in.byte() & 1) != 0;
    size_t count = in.remaining();
    const auto* bytes = in.take(count);

    ByteArray entries;
    if (import)
    {
        entries = LibraryFile::importFileEntries(ByteArray(bytes, bytes + count));
    }
    else
    {
        if (! file.replaceWithData(bytes, count))
            return 0;
        entries = LibraryFile::defaultLibraryEntries(LibraryFile::readWhole(file));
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
