#pragma once

#include "library/LibraryFile.h"
#include "library/LibraryJournal.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

class KelFile;

// The library page's tie to the default library file: it loads the file into the page's list and
// writes the list's changes back, so that no program is lost, whatever other plug-in instances
// (in this process or in others) do to the same file.
//
// - A file that could not be read whole and valid (damaged, too large, unreadable, not a regular
//   file) is never written over: the page's changes go to a side file beside it, named with a
//   number ("default_Lib (2)..p5_l"), created once per page and never over an existing file. The
//   same holds when the file goes bad during the session (cut short, grown past the read cap, a
//   folder in its place) or when this page's changes would take it past the cap.
// - A write takes the library's lock (LibraryFileLock), then reads the file on disk and compares
//   it byte for byte with what this page last read or wrote there, every time (a file's inode and
//   times can come back the same after another instance's writes, and so can a fast hash of its
//   bytes after two renames of one character each). When another instance rewrote it meanwhile,
//   the page's own changes (the list's journal) are applied to what the file now holds, and the
//   result is written and taken into the list; the other instance's work stays. The lock is held
//   until the new file is renamed into place, so no other writer can slip in between. A file
//   emptied to 0 bytes under a page that saw programs in it counts as cut short, not as an empty
//   library.
// - The file work runs on a thread of the store's, one write at a time; the message thread only
//   hands over a copy of the library and the journal and takes the outcome back. The page
//   forgets its changes only when a write holding them has landed; a write that found the lock
//   busy or failed gives them back, and the next write takes them again.
// - At the close, the store waits a short, bounded time for the lock; changes that still cannot
//   go into the default library go to a side file, and the next load of a page says where they
//   are (a hidden note beside the library). The close shows nothing itself: the host may be
//   releasing the plug-in.
// - Changes that could be written neither to the library nor beside it are said, while the page
//   is open, to be kept nowhere yet and why, so that the user can save them elsewhere. Those a
//   close kept nowhere are handed out (takeChangesKeptNowhere) for the plug-in instance's next
//   page to take up as its own (adoptChangesKeptNowhere), or, when the instance ends first, for
//   one more attempt (keepChangesAtEnd).
//
// A page that never loaded the default library writes nothing. Message thread only, but for the
// writing thread, which touches nothing of the page.
class DefaultLibraryStore : private juce::AsyncUpdater
{
public:
    explicit DefaultLibraryStore(juce::File defaultFile);
    // Waits for a running write (its wait for the lock cut short) and removes the side file when
    // this page created it and could never write into it.
    ~DefaultLibraryStore() override;

    enum class State { notLoaded, readWhole, notRead };

    // How long a write waits for another instance's write before it gives up until the next try,
    // and how long the close waits before the changes go to a side file.
    static constexpr int lockWaitMs = 1000;
    static constexpr int closeLockWaitMs = 1500;

    // What this page last read from, or wrote to, the file it writes: its bytes, whole, since
    // nothing shorter tells every rewrite by another instance from none.
    struct SeenContent
    {
        bool exists = false;
        ByteArray bytes;

        // Whether the file's content is exactly what was seen.
        bool isExactly(const ByteArray& content) const { return exists && bytes == content; }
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
        SeenContent seen;
    };
    static Reading read(const juce::File& libraryFile);

    // Loads the default library into the list, which the store then writes from: a missing file
    // leaves the list as it is (nothing to lose, the first write creates the file); a whole one
    // replaces its library; any other file leaves the list empty and the store in the notRead
    // state. The rows are rebuilt without filter whenever the file exists, and the list's journal
    // starts empty. Takes the note that an earlier page's close left (pendingNotice).
    State load(KelFile& list);

    // Starts writing the list's unwritten changes on the store's thread. False when there is
    // nothing to write, before load, while a write runs, or when no thread could be started (the
    // changes stay in the list's journal; the page tries again later).
    bool startWrite();
    bool isWriting() const noexcept { return running != nullptr; }
    // Whether the running write's file work is done (its outcome not yet taken in).
    bool writeHasEnded() const;
    // Waits up to waitMs for the running write to end; when it has, takes its outcome in (the
    // list, the state, failureText, pendingNotice), goes on to the side file when the library
    // went bad, and calls onWriteFinished. True when no write runs any more. The store's own
    // asynchronous update calls it with 0 as soon as the thread is done; tests call it directly.
    bool completeWrite(int waitMs);
    // A whole write, waiting for it: true when there was nothing to write or it landed; false
    // with failureText set otherwise (the changes stay unwritten).
    bool write();
    // The page's end: waits for a running write, then writes what is left, waiting at most
    // closeLockWaitMs for the lock; what cannot go into the default library goes to a side file
    // and a note for the next load (which also says so when the changes could be kept nowhere).
    // Returns what went wrong, empty when all is written; it is for the caller's records only,
    // as nothing may be shown from a page's end. Changes it could keep nowhere stay in the list's
    // journal, for takeChangesKeptNowhere.
    juce::String close();

    // Changes that a page's close could write neither into the library nor beside it (a full
    // disk), and why, as a clause ("\"default_Lib..p5_l\" could not be written (...)").
    struct ChangesKeptNowhere
    {
        LibraryJournal changes;
        juce::String why;
        // The line the close left in the note for whichever page loads next (empty where the note
        // did not take it): the page that takes the changes up says instead that they are not
        // kept anywhere yet.
        juce::String note;
    };
    // After close: the changes it kept nowhere, taken out of the list; none when all were kept.
    std::optional<ChangesKeptNowhere> takeChangesKeptNowhere();
    // After load: an earlier page's changes that were kept nowhere become this page's unwritten
    // changes, made on what the load read; failureText and the notice say that they are not
    // kept anywhere yet, and the next write takes them.
    void adoptChangesKeptNowhere(ChangesKeptNowhere kept);
    // For a plug-in instance that ends holding changes a close kept nowhere, with no page to take
    // them up: one more attempt, as a close makes (the library under its lock, else a side file
    // and a note for the next load). The close's note line about them is taken back. Returns what
    // went wrong, for the caller's records only; nothing is shown.
    static juce::String keepChangesAtEnd(const juce::File& defaultFile, ChangesKeptNowhere kept);

    // Whether the list holds changes that no landed write holds.
    bool hasUnwrittenChanges() const noexcept;

    State state() const noexcept { return currentState; }
    const juce::File& defaultFile() const noexcept { return file; }
    // Why the default library is not written (a phrase after its name), in the notRead state.
    const juce::String& notReadReason() const noexcept { return reason; }
    // Why, as said after the library's name: the reason, with " and was not read" when it could
    // not be read.
    juce::String asidePhrase() const;
    // The message that says the default library is kept as it is and where changes go instead.
    juce::String asideMessage() const;
    // The side file the page's changes go to in the notRead state: the one chosen at the first
    // write, before that the name it will probably get.
    juce::File sideFile() const;
    // Why the last write failed, as sentences for the user that say the changes are kept nowhere
    // yet and why; empty after a success.
    const juce::String& failureText() const noexcept { return failure; }
    // Whether a file is one this store writes by itself (the default library or the page's side
    // file, through links too): a save chosen by the user must not go there behind its back.
    bool writesTo(const juce::File& candidate) const;
    // Why a save chosen by the user may not go to that file (one that writesTo names), as the
    // page tells it.
    juce::String saveRefusal(const juce::File& candidate) const;
    // What the page should show the user since it last asked (a side file taken during the
    // session, the note of an earlier close); emptied by the call.
    juce::String takeNotice() { return std::exchange(notice, {}); }
    // Whether the last landed write merged another instance's work into the list.
    bool lastWriteMerged() const noexcept { return merged; }

    // Called on the message thread when a write started by startWrite has ended.
    std::function<void()> onWriteFinished;

    // The side file name with a number: "default_Lib..p5_l" -> "default_Lib (2)..p5_l".
    static juce::File numberedSibling(const juce::File& file, int number);
    // The hidden note beside the library that a close leaves for the next load.
    static juce::File noteFileFor(const juce::File& libraryFile);
    // The note's text (its lines, UTF-8, at most 64 KiB), removing the note; empty when there is
    // none or it is no text file of ours.
    static juce::String takeNote(const juce::File& libraryFile);

    // Called on the writing thread with the lock held, after the file on disk was checked and
    // the new file written, just before it is renamed into place; tests stop a writer there.
    static std::atomic<void (*)()> beforeReplace;
    // Called on the message thread just before the writing thread is started; tests make the
    // start fail there (std::system_error), as a process out of threads does.
    static std::atomic<void (*)()> beforeThreadStart;

    DefaultLibraryStore(const DefaultLibraryStore&) = delete;
    DefaultLibraryStore& operator=(const DefaultLibraryStore&) = delete;

private:
    struct Job;
    enum class Ending { written, busy, failed, unreadable, tooLarge };
    // How a write ended, as far as the store acts on it after taking it in.
    struct Taken
    {
        Ending ending;
        bool shared;         // it wrote (or tried) the default library, not a side file
        juce::String reason; // unreadable: why, as a phrase after the file's name
    };

    // load without the note, which stays for the page that loads next.
    void loadLibrary(KelFile& listToWrite);
    static void perform(Job& job);
    void handleAsyncUpdate() override;
    std::unique_ptr<Job> makeJob(int waitForLock);
    bool begin(std::unique_ptr<Job> job);
    bool waitForRunning(int waitMs);
    Taken takeOutcome();
    Taken runToEnd(int waitForLock);
    bool movesAside(const Taken& taken);
    void moveAside(const juce::String& why, bool unreadable);
    bool chooseSideFile(juce::String& error);
    // Appends a line to the note; whether it landed whole.
    bool leaveNote(const juce::String& text) const;
    // The note's text, as takeNote gives it, removing the note only when asked.
    static juce::String readNote(const juce::File& libraryFile, bool remove);
    void keptNowhere(const juce::String& why);
    static bool sameFile(const juce::File& candidateTarget, const juce::File& own);

    juce::File file;
    KelFile* list = nullptr;
    State currentState = State::notLoaded;
    juce::String reason;
    bool reasonIsUnreadable = true;
    juce::File chosenSideFile;
    bool sideFileWritten = false;
    SeenContent known;
    juce::String failure;
    // Why the changes are kept nowhere, as a clause ("... could not be written (...)").
    juce::String failureWhy;
    // The note's line of a close that kept the changes nowhere, where it landed.
    juce::String keptNowhereNote;
    juce::String notice;
    bool merged = false;

    std::unique_ptr<Job> running;
    std::thread worker;
};
