#include "library/DefaultLibraryStore.h"

#include "device/AtomicFileReplacement.h"
#include "device/WellFormedUtf8.h"
#include "library/FileMan.h"
#include "library/KelFile.h"
#include "library/LibraryEntry.h"
#include "library/LibraryFileLock.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
constexpr int lastSideFileNumber = 999;
// The note is a few lines; anything larger is not ours and is not shown.
constexpr juce::int64 noteCap = 64 * 1024;

const char* const busyReason = "was being written by another instance";
const char* const writeFailedReason = "could not be written";

enum class Creation { created, taken, refused };

// Creates the file, empty, only when nothing of that name exists (a link included, also one that
// leads nowhere); `error` says why the folder refused.
Creation createNew(const juce::File& file, juce::String& error)
{
#if ! JUCE_WINDOWS
    int fd;
    do
        fd = ::open(file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        if (errno == EEXIST)
            return Creation::taken;
        error = std::strerror(errno);
        return Creation::refused;
    }
    ::close(fd);
    return Creation::created;
#else
    if (file.exists())
        return Creation::taken;
    const auto result = file.create();
    error = result.getErrorMessage();
    return result.wasOk() ? Creation::created : Creation::refused;
#endif
}

// Whether anything has that name: a file, a folder, or a link, wherever it leads.
bool nameTaken(const juce::File& file)
{
#if ! JUCE_WINDOWS
    struct stat status {};
    return ::lstat(file.getFullPathName().toRawUTF8(), &status) == 0;
#else
    return file.exists();
#endif
}

DefaultLibraryStore::SeenContent seenContent(ByteArray bytes)
{
    return { true, std::move(bytes) };
}

juce::String inParentheses(const juce::String& systemError)
{
    return systemError.isEmpty() ? juce::String() : " (" + systemError + ")";
}

juce::String tooLargeReason()
{
    return "would be larger than " + LibraryFile::maxFileSizeText() + " with these changes";
}
} // namespace

std::atomic<void (*)()> DefaultLibraryStore::beforeReplace { nullptr };
std::atomic<void (*)()> DefaultLibraryStore::beforeThreadStart { nullptr };

// One write, handed to the store's thread: everything it reads was copied or moved in, and
// everything it finds goes into the outcome fields, which the message thread reads only after
// `done`.
struct DefaultLibraryStore::Job
{
    juce::File target;
    bool shared = true;    // the default library: locked, and merged with what others wrote
    ByteArray library;     // the page's library when the write started
    LibraryJournal changes; // the page's changes that no landed write holds
    SeenContent known;      // the file as the page last saw it; what was written, once it landed
    int waitForLock = 0;
    std::atomic<bool> cancelled { false };

    Ending ending = Ending::failed;
    juce::String reason;      // unreadable: why, as a phrase after the file's name
    juce::String systemError; // failed: why, in the system's words
    std::optional<ByteArray> mergedLibrary;

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

DefaultLibraryStore::DefaultLibraryStore(juce::File defaultFile)
    : file(std::move(defaultFile))
{
}

DefaultLibraryStore::~DefaultLibraryStore()
{
    if (running != nullptr)
    {
        running->cancelled = true;
        waitForRunning(-1);
    }
    cancelPendingUpdate();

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

juce::File DefaultLibraryStore::noteFileFor(const juce::File& libraryFile)
{
    return libraryFile.getSiblingFile("." + libraryFile.getFileName() + ".varnex-note");
}

juce::File DefaultLibraryStore::sideFile() const
{
    if (chosenSideFile != juce::File())
        return chosenSideFile;
    for (int number = 2; number <= lastSideFileNumber; ++number)
        if (const auto candidate = numberedSibling(file, number); ! nameTaken(candidate))
            return candidate;
    return {};
}

juce::String DefaultLibraryStore::asidePhrase() const
{
    return reason + (reasonIsUnreadable ? " and was not read" : "");
}

juce::String DefaultLibraryStore::asideMessage() const
{
    return FileMan::quotedName(file) + " " + asidePhrase() + "; changes go to " + FileMan::quotedName(sideFile()) + ".";
}

bool DefaultLibraryStore::chooseSideFile(juce::String& error)
{
    file.getParentDirectory().createDirectory();
    for (int number = 2; number <= lastSideFileNumber; ++number)
    {
        const auto candidate = numberedSibling(file, number);
        switch (createNew(candidate, error))
        {
            case Creation::created:
                chosenSideFile = candidate;
                known = seenContent({});
                return true;
            case Creation::taken:
                continue; // whatever has the name, a link to nowhere included, is left alone
            case Creation::refused:
                return false;
        }
    }
    error = "every number up to " + juce::String(lastSideFileNumber) + " is taken";
    return false;
}

void DefaultLibraryStore::keptNowhere(const juce::String& why)
{
    failureWhy = why;
    failure = "The changes made here are not kept anywhere yet: " + why
              + ". Use SAVE to keep the library in another file before closing this window.";
}

bool DefaultLibraryStore::sameFile(const juce::File& candidateTarget, const juce::File& own)
{
    if (own == juce::File())
        return false;
    const auto ownTarget = AtomicFileReplacement::followLinks(own);
    if (candidateTarget == ownTarget)
        return true;
#if ! JUCE_WINDOWS
    // Another name of the same file (a hard link, a folder reached another way).
    struct stat a {}, b {};
    return ::stat(candidateTarget.getFullPathName().toRawUTF8(), &a) == 0 && ::stat(ownTarget.getFullPathName().toRawUTF8(), &b) == 0
           && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
#else
    return false;
#endif
}

bool DefaultLibraryStore::writesTo(const juce::File& candidate) const
{
    const auto target = AtomicFileReplacement::followLinks(candidate);
    return sameFile(target, file) || sameFile(target, chosenSideFile);
}

juce::String DefaultLibraryStore::saveRefusal(const juce::File& candidate) const
{
    // A library that could not be read is not written by this window at all: the save would
    // write over what could not be read, and the page's changes are in the side file.
    if (currentState == State::notRead && ! sameFile(AtomicFileReplacement::followLinks(candidate), chosenSideFile))
        return FileMan::quotedName(candidate) + " " + asidePhrase() + "; this window keeps its changes in "
               + FileMan::quotedName(sideFile()) + ". Choose another name to save a copy.";
    return FileMan::quotedName(candidate) + " is the file this window keeps the library in, and it is written on its own. "
                                            "Choose another name to save a copy.";
}

bool DefaultLibraryStore::hasUnwrittenChanges() const noexcept
{
    return running != nullptr || (list != nullptr && ! list->journal.isEmpty());
}

//==============================================================================
DefaultLibraryStore::Reading DefaultLibraryStore::read(const juce::File& libraryFile)
{
    Reading reading;
    auto whole = LibraryFile::readWholeFile(libraryFile);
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
    reading.seen = seenContent(std::move(whole.content));
    return reading;
}

DefaultLibraryStore::State DefaultLibraryStore::load(KelFile& listToWrite)
{
    loadLibrary(listToWrite);
    // What an earlier page's close could not show: said once, by the first page to load.
    if (const auto noted = takeNote(file); noted.isNotEmpty())
        notice << (notice.isEmpty() ? "" : "\n") << noted;
    return currentState;
}

void DefaultLibraryStore::loadLibrary(KelFile& listToWrite)
{
    list = &listToWrite;
    failure.clear();
    auto reading = read(file);
    reason = reading.reason;
    reasonIsUnreadable = true;
    known = std::move(reading.seen);

    if (! reading.exists)
        list->journal.clear();
    else
        list->replaceLibrary(reading.state == State::readWhole ? std::move(reading.entries) : ByteArray());
    currentState = reading.state;

    notice = currentState == State::notRead ? asideMessage() : juce::String();
}

juce::String DefaultLibraryStore::takeNote(const juce::File& libraryFile)
{
    return readNote(libraryFile, true);
}

juce::String DefaultLibraryStore::readNote(const juce::File& libraryFile, bool remove)
{
    const auto note = noteFileFor(libraryFile);
    const auto noted = LibraryFile::readWholeFile(note, noteCap);
    if (noted.outcome == LibraryFile::ReadOutcome::missing)
        return {};
    if (remove && noted.outcome != LibraryFile::ReadOutcome::notRegular)
        note.deleteFile();
    const auto* text = (const char*) noted.content.data();
    const auto length = (int) noted.content.size();
    if (noted.outcome != LibraryFile::ReadOutcome::read || length == 0 || ! isWellFormedUtf8(text, (size_t) length))
        return {};
    return juce::String::fromUTF8(text, length).trim();
}

//==============================================================================
std::unique_ptr<DefaultLibraryStore::Job> DefaultLibraryStore::makeJob(int waitForLock)
{
    if (currentState == State::notLoaded || list == nullptr || running != nullptr || list->journal.isEmpty())
        return nullptr;

    if (juce::String error; currentState == State::notRead && chosenSideFile == juce::File() && ! chooseSideFile(error))
    {
        keptNowhere(FileMan::quotedName(file) + " " + asidePhrase() + ", and no file could be made beside it" + inParentheses(error));
        return nullptr;
    }

    auto job = std::make_unique<Job>();
    job->shared = currentState == State::readWhole;
    job->target = job->shared ? file : chosenSideFile;
    job->library = list->library;
    job->changes = std::move(list->journal);
    list->journal.clear();
    // Moved, not copied: copying or freeing 16 MiB here would cost the message thread about a
    // millisecond. The write reuses their buffer, and they come back when nothing landed.
    job->known = std::move(known);
    job->waitForLock = waitForLock;
    return job;
}

bool DefaultLibraryStore::begin(std::unique_ptr<Job> job)
{
    running = std::move(job);
    try
    {
        if (auto* hook = beforeThreadStart.load())
            hook();
        worker = std::thread([this, job = running.get()] {
            perform(*job);
            {
                const std::lock_guard<std::mutex> guard(job->mutex);
                job->done = true;
            }
            job->finished.notify_all();
            triggerAsyncUpdate();
        });
    }
    catch (...)
    {
        // No thread to write with just now (out of threads or memory): the changes are the
        // page's again, for the next try, and no job is left running that nothing will end.
        known = std::move(running->known);
        list->journal.prepend(std::move(running->changes));
        running.reset();
        return false;
    }
    return true;
}

bool DefaultLibraryStore::startWrite()
{
    auto job = makeJob(lockWaitMs);
    if (job == nullptr || ! begin(std::move(job)))
        return false;
    // Only a write that runs may take the last failure's place: until it ends, the page keeps
    // saying that the changes are kept nowhere.
    failure.clear();
    return true;
}

bool DefaultLibraryStore::writeHasEnded() const
{
    if (running == nullptr)
        return false;
    const std::lock_guard<std::mutex> guard(running->mutex);
    return running->done;
}

bool DefaultLibraryStore::waitForRunning(int waitMs)
{
    {
        std::unique_lock<std::mutex> lock(running->mutex);
        const auto isDone = [this] { return running->done; };
        if (waitMs < 0)
            running->finished.wait(lock, isDone);
        else if (! running->finished.wait_for(lock, std::chrono::milliseconds(waitMs), isDone))
            return false;
    }
    worker.join();
    return true;
}

void DefaultLibraryStore::perform(Job& job)
{
    // Only another writer's lock makes this write wait; where no lock can be had at all, it goes
    // on without one.
    std::optional<LibraryFileLock> lock;
    if (job.shared)
    {
        lock.emplace(job.target, job.waitForLock, &job.cancelled);
        if (lock->wasBusy())
        {
            job.ending = Ending::busy;
            return;
        }
    }

    // What is on disk now, read whole every time: another instance's writes can give back the
    // very inode, size and times this page last saw, so only the content tells.
    const auto disk = LibraryFile::readWholeFile(job.target);
    if (disk.outcome != LibraryFile::ReadOutcome::missing)
    {
        if (disk.outcome != LibraryFile::ReadOutcome::read)
        {
            job.ending = Ending::unreadable;
            job.reason = LibraryFile::refusalReason(disk);
            return;
        }
        if (! job.known.isExactly(disk.content))
        {
            // An empty library is written as its two markers: a file of 0 bytes where this page
            // saw programs was cut short, and its programs are only in the page now.
            const bool emptied = disk.content.empty() && job.known.exists && job.known.bytes.size() > 2 * LibraryFile::markerSize;
            const auto onDisk = emptied ? std::nullopt : LibraryFile::wholeLibraryEntries(disk.content);
            if (! onDisk)
            {
                job.ending = Ending::unreadable;
                job.reason = "is damaged";
                return;
            }
            // Rewritten by another instance: this page's changes go on top of its work.
            job.mergedLibrary = job.changes.applyTo(*onDisk);
        }
    }
    // Removed meanwhile (or never there): nothing to keep, the page's library is the truth.

    const auto& result = job.mergedLibrary ? *job.mergedLibrary : job.library;
    if (! LibraryFile::fitsInFile(entryCount(result)))
    {
        job.ending = Ending::tooLarge;
        return;
    }

    const auto image = LibraryFile::image(result);
    AtomicFileReplacement replacement(job.target);
    if (! replacement.write(image.getData(), image.getSize()))
    {
        job.systemError = replacement.failureReason();
        return;
    }
    if (auto* hook = beforeReplace.load())
        hook();
    if (! replacement.commit())
    {
        job.systemError = replacement.failureReason();
        return;
    }

    // What the page has seen now, in the buffer of the bytes it replaces: a fresh 16 MiB for every
    // write was measured to slow the message thread's share of the next one by a fifth.
    const auto* imageBytes = static_cast<const uint8_t*>(image.getData());
    job.known.bytes.assign(imageBytes, imageBytes + image.getSize());
    job.known.exists = true;
    job.ending = Ending::written;
}

DefaultLibraryStore::Taken DefaultLibraryStore::takeOutcome()
{
    auto job = std::move(running);
    merged = false;
    const Taken taken { job->ending, job->shared, job->reason };
    // What the page has now seen of the file: what landed, or what it saw before the write.
    known = std::move(job->known);
    switch (job->ending)
    {
        case Ending::written:
            failure.clear();
            failureWhy.clear();
            if (job->target == chosenSideFile)
                sideFileWritten = true;
            if (job->mergedLibrary)
            {
                // Changes made while the write ran go on top of what was written.
                auto library = list->journal.isEmpty() ? std::move(*job->mergedLibrary) : list->journal.applyTo(*job->mergedLibrary);
                if (library != list->library)
                {
                    merged = true;
                    list->takeMergedLibrary(std::move(library));
                }
            }
            break;

        case Ending::busy:
        case Ending::failed:
        case Ending::unreadable:
        case Ending::tooLarge:
            // Nothing landed: the changes are the page's to write again.
            list->journal.prepend(std::move(job->changes));
            if (job->ending == Ending::failed && job->target == chosenSideFile && ! sideFileWritten)
                // The side file is still the empty placeholder, removed at the end: none was made.
                keptNowhere(FileMan::quotedName(file) + " " + asidePhrase() + ", and no file could be made beside it"
                            + inParentheses(job->systemError));
            else if (job->ending == Ending::failed)
                keptNowhere(FileMan::quotedName(job->target) + " could not be written" + inParentheses(job->systemError));
            else if (job->ending == Ending::unreadable && ! job->shared)
                keptNowhere(FileMan::quotedName(job->target) + " " + job->reason);
            else if (job->ending == Ending::tooLarge && ! job->shared)
                keptNowhere(FileMan::quotedName(job->target) + " " + tooLargeReason());
            break;
    }
    return taken;
}

bool DefaultLibraryStore::movesAside(const Taken& taken)
{
    // The library went bad (or would) under this page: it stays as it is, and the changes go to
    // a side file, as when it could not be read at the load.
    if (! taken.shared || (taken.ending != Ending::unreadable && taken.ending != Ending::tooLarge))
        return false;
    moveAside(taken.ending == Ending::tooLarge ? tooLargeReason() : taken.reason, taken.ending == Ending::unreadable);
    return true;
}

void DefaultLibraryStore::moveAside(const juce::String& why, bool unreadable)
{
    currentState = State::notRead;
    reason = why;
    reasonIsUnreadable = unreadable;
}

bool DefaultLibraryStore::completeWrite(int waitMs)
{
    if (running == nullptr)
        return true;
    if (! waitForRunning(waitMs))
        return false;
    cancelPendingUpdate();

    if (movesAside(takeOutcome()))
    {
        notice = asideMessage();
        startWrite();
    }
    if (onWriteFinished)
        onWriteFinished();
    return true;
}

void DefaultLibraryStore::handleAsyncUpdate()
{
    completeWrite(0);
}

bool DefaultLibraryStore::write()
{
    if (startWrite())
        while (! completeWrite(-1) || running != nullptr)
            continue;
    return failure.isEmpty() && ! hasUnwrittenChanges();
}

DefaultLibraryStore::Taken DefaultLibraryStore::runToEnd(int waitForLock)
{
    failure.clear();
    auto job = makeJob(waitForLock);
    if (job == nullptr)
        return { failure.isEmpty() ? Ending::written : Ending::failed, false, {} };
    // The close waits for this write whichever thread does it: it is done here, where no thread
    // has to be started for it.
    perform(*job);
    running = std::move(job);
    return takeOutcome();
}

std::optional<DefaultLibraryStore::ChangesKeptNowhere> DefaultLibraryStore::takeChangesKeptNowhere()
{
    if (list == nullptr || running != nullptr || list->journal.isEmpty())
        return std::nullopt;
    ChangesKeptNowhere kept { std::move(list->journal), failureWhy, keptNowhereNote };
    list->journal.clear();
    return kept;
}

void DefaultLibraryStore::adoptChangesKeptNowhere(ChangesKeptNowhere kept)
{
    if (list == nullptr || kept.changes.isEmpty())
        return;
    list->takeMergedLibrary(kept.changes.applyTo(list->library));
    list->journal.prepend(std::move(kept.changes));
    keptNowhere(kept.why);
    auto lines = juce::StringArray::fromLines(notice);
    lines.remove(lines.indexOf(kept.note)); // the close's note, said better by the failure now
    lines.add(failure);
    lines.removeEmptyStrings();
    notice = lines.joinIntoString("\n");
}

juce::String DefaultLibraryStore::keepChangesAtEnd(const juce::File& defaultFile, ChangesKeptNowhere kept)
{
    // The note stays for the page that loads next, but for the close's line that these changes
    // were kept nowhere: this attempt says anew what became of them where that is needed.
    // Only that close's line: another instance's close may have left the very same one.
    auto noted = juce::StringArray::fromLines(readNote(defaultFile, false));
    const int closeLine = kept.note.isEmpty() ? -1 : noted.indexOf(kept.note);
    if (closeLine >= 0)
    {
        noteFileFor(defaultFile).deleteFile();
        noted.remove(closeLine);
        noted.removeEmptyStrings();
    }

    KelFile list;
    DefaultLibraryStore store(defaultFile);
    store.loadLibrary(list);
    if (closeLine >= 0 && ! noted.isEmpty())
        store.leaveNote(noted.joinIntoString("\n"));
    store.adoptChangesKeptNowhere(std::move(kept));
    return store.close();
}

bool DefaultLibraryStore::leaveNote(const juce::String& text) const
{
#if ! JUCE_WINDOWS
    // Appended in one write, so the notes of two closing pages never mix; a line the disk took
    // only in part is taken back rather than shown cut off.
    const auto line = (text + "\n").toStdString();
    const int fd = ::open(noteFileFor(file).getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    const auto written = ::write(fd, line.data(), line.size());
    const bool landed = written == (ssize_t) line.size();
    if (! landed && sized)
    {
        const int truncated = ::ftruncate(fd, before.st_size);
        juce::ignoreUnused(truncated);
    }
    ::close(fd);
    return landed;
#else
    return noteFileFor(file).appendText(text + "\n");
#endif
}

juce::String DefaultLibraryStore::close()
{
    onWriteFinished = nullptr;
    bool movedAtClose = false;
    if (running != nullptr)
    {
        // A write waiting for the lock gives up at once; one that holds it finishes its file work.
        running->cancelled = true;
        waitForRunning(-1);
        cancelPendingUpdate();
        movedAtClose = movesAside(takeOutcome());
    }
    if (list == nullptr || list->journal.isEmpty())
        return {};

    if (currentState == State::readWhole)
    {
        // One more try, waiting a little for another instance's write; what still cannot go into
        // the library goes beside it.
        const auto taken = runToEnd(closeLockWaitMs);
        if (list->journal.isEmpty())
            return {};
        movedAtClose = true;
        if (! movesAside(taken))
            moveAside(taken.ending == Ending::busy ? busyReason : writeFailedReason, false);
    }

    const auto defaultFailure = failure;
    runToEnd(0);
    if (! list->journal.isEmpty())
    {
        // Kept nowhere: the next page to load says so, where the folder still takes a note.
        keptNowhereNote = "The changes made when the library window last closed could not be kept anywhere: " + failureWhy + ".";
        if (! leaveNote(keptNowhereNote))
            keptNowhereNote.clear(); // not in the note: nothing there is this close's to take back
        return defaultFailure.isNotEmpty() ? defaultFailure : failure;
    }
    if (! movedAtClose)
        return {};

    // Nobody may see what is told now (the host may be releasing the plug-in): the next page to
    // load says it again.
    const auto what = FileMan::quotedName(file) + " " + asidePhrase();
    const auto where = FileMan::quotedName(sideFile());
    leaveNote("The changes made when the library window last closed could not go into " + FileMan::quotedName(file) + " (it "
              + asidePhrase() + "); they are in " + where + ".");
    return what + "; the changes are in " + where + ".";
}
