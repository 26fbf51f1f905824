#include "library/DefaultLibraryStore.h"

#include "device/SettingsFiles.h"
#include "library/FileMan.h"
#include "library/KelFile.h"
#include "library/LibraryEntry.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <fcntl.h>
 #include <unistd.h>
#endif

namespace
{
constexpr int lastSideFileNumber = 999;

// Creates the file, empty, only when no file of that name exists (a link included); true when
// this call created it.
bool createNew(const juce::File& file)
{
#if ! JUCE_WINDOWS
    int fd;
    do
        fd = ::open(file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
#else
    return ! file.exists() && file.create().wasOk();
#endif
}
} // namespace

DefaultLibraryStore::DefaultLibraryStore(juce::File defaultFile)
    : file(std::move(defaultFile))
{
}

DefaultLibraryStore::~DefaultLibraryStore()
{
    // An empty side file that never received the changes would only puzzle the user.
    if (chosenSideFile != juce::File() && ! sideFileWritten && chosenSideFile.existsAsFile()
        && chosenSideFile.getSize() == 0)
        chosenSideFile.deleteFile();
}

juce::File DefaultLibraryStore::numberedSibling(const juce::File& original, int number)
{
    const auto name = original.getFileName();
    const int dot = name.indexOfChar('.');
    const int at = dot > 0 ? dot : name.length();
    return original.getSiblingFile(name.substring(0, at) + " (" + juce::String(number) + ")" + name.substring(at));
}

juce::File DefaultLibraryStore::sideFile() const
{
    if (chosenSideFile != juce::File())
        return chosenSideFile;
    for (int number = 2; number <= lastSideFileNumber; ++number)
        if (const auto candidate = numberedSibling(file, number); ! candidate.exists())
            return candidate;
    return {};
}

bool DefaultLibraryStore::chooseSideFile()
{
    file.getParentDirectory().createDirectory();
    for (int number = 2; number <= lastSideFileNumber; ++number)
    {
        const auto candidate = numberedSibling(file, number);
        if (createNew(candidate))
        {
            chosenSideFile = candidate;
            known = fingerprintOf(nullptr, 0);
            return true;
        }
        if (! candidate.exists())
            return false; // not taken, yet it could not be made: the folder refuses
    }
    return false;
}

DefaultLibraryStore::Fingerprint DefaultLibraryStore::fingerprintOf(const uint8_t* data, size_t size)
{
    return { true, (juce::int64) size, contentHash(data, size) };
}

bool DefaultLibraryStore::matches(const LibraryFile::WholeFile& disk) const
{
    if (disk.outcome == LibraryFile::ReadOutcome::missing)
        return ! known.exists;
    if (disk.outcome != LibraryFile::ReadOutcome::read || ! known.exists)
        return false;
    return (juce::int64) disk.content.size() == known.size
           && contentHash(disk.content.data(), disk.content.size()) == known.hash;
}

bool DefaultLibraryStore::fail(const juce::File& target, const juce::String& why)
{
    failure = why.isEmpty()
                  ? "The library could not be written to " + FileMan::quotedName(target) + "; the file was left as it was."
                  : "The library was not written: " + why + ".";
    return false;
}

DefaultLibraryStore::Reading DefaultLibraryStore::read(const juce::File& libraryFile)
{
    Reading reading;
    const auto whole = LibraryFile::readWholeFile(libraryFile);
    if (whole.outcome == LibraryFile::ReadOutcome::missing)
    {
        reading.state = State::readWhole;
        return reading;
    }

    reading.exists = true;
    if (whole.outcome != LibraryFile::ReadOutcome::read)
    {
        reading.reason = LibraryFile::refusalReason(whole);
        return reading;
    }

    auto entries = LibraryFile::wholeLibraryEntries(whole.content);
    if (! entries)
    {
        reading.reason = "is damaged";
        return reading;
    }
    reading.state = State::readWhole;
    reading.entries = std::move(*entries);
    reading.fingerprint = fingerprintOf(whole.content.data(), whole.content.size());
    return reading;
}

DefaultLibraryStore::State DefaultLibraryStore::load(KelFile& list)
{
    failure.clear();
    auto reading = read(file);
    reason = reading.reason;
    known = reading.fingerprint;

    if (! reading.exists)
        list.journal.clear();
    else
        list.replaceLibrary(reading.state == State::readWhole ? std::move(reading.entries) : ByteArray());
    return currentState = reading.state;
}

bool DefaultLibraryStore::write(KelFile& list)
{
    failure.clear();
    if (currentState == State::notLoaded || ! list.hasUnwrittenChanges())
        return true;

    if (currentState == State::notRead && chosenSideFile == juce::File() && ! chooseSideFile())
        return fail(file, "no new file could be made beside " + FileMan::quotedName(file));

    const auto target = currentState == State::readWhole ? file : chosenSideFile;
    const auto disk = LibraryFile::readWholeFile(target);

    // Unchanged since this page read or wrote it (or removed meanwhile): the page's library is
    // the whole truth. Rewritten by another instance: this page's changes go on top of it.
    std::optional<ByteArray> merged;
    if (! matches(disk) && disk.outcome != LibraryFile::ReadOutcome::missing)
    {
        if (disk.outcome != LibraryFile::ReadOutcome::read)
            return fail(target, FileMan::quotedName(target) + " " + LibraryFile::refusalReason(disk));
        const auto onDisk = LibraryFile::wholeLibraryEntries(disk.content);
        if (! onDisk)
            return fail(target, FileMan::quotedName(target) + " is damaged");
        merged = list.journal.applyTo(*onDisk);
    }

    const auto& result = merged ? *merged : list.library;
    if (! LibraryFile::fitsInFile(entryCount(result)))
        return fail(target, "it would be larger than " + juce::String(LibraryFile::maxFileSize / (1024 * 1024)) + " MB");

    const auto image = LibraryFile::image(result);
    if (! writeBlockToFile(image, target))
        return fail(target, {});

    known = fingerprintOf(static_cast<const uint8_t*>(image.getData()), image.getSize());
    if (target == chosenSideFile)
        sideFileWritten = true;
    list.journal.clear();
    if (merged && *merged != list.library)
        list.takeMergedLibrary(std::move(*merged));
    return true;
}
