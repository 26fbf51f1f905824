#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// An advisory lock that plug-in instances take before they replace a library file, in whichever
// process they run: an exclusive flock on a hidden lock file beside the library
// (".<file name>.varnex-lock", never removed, so every instance locks the same file). A writer
// holds it from its look at the file on disk to the rename of the new file, so no other writer
// can replace the file in between and lose what this one merged.
//
// Only another writer's lock keeps a writer waiting, however the file system says the lock is
// held (EWOULDBLOCK, EACCES, EIO: see AdvisoryLock); an answer that a file system refusing every
// lock gives as well counts as held only where a fresh file of the writer's own, beside the lock
// file, can be locked. A lock file this user may not write (made by a host run under another
// account) is locked through a read-only descriptor, where the file system allows that (local
// ones do; NFS does not). Where there is no lock to be had at all (the lock file cannot be opened,
// its name is taken by something other than a regular file, such as a named pipe, or the file
// system cannot lock, as on some network homes, or refuses every lock, as under a security policy
// without the lock permission), the writer goes on without it, as writers did before there was a
// lock. Opening the lock file never waits.
//
// Taking it never blocks for long: it is tried again every few milliseconds until it is held, the
// time is up, or `cancelled` turns true. Each object has its own open file, so two pages of one
// process exclude each other as two processes do. Any thread; one object, one thread.
class LibraryFileLock
{
public:
    LibraryFileLock(const juce::File& libraryFile, int waitMs, const std::atomic<bool>* cancelled = nullptr);
    ~LibraryFileLock();

    // Whether the lock is held.
    bool isHeld() const noexcept { return held; }
    // Whether another writer held it all the time: the only case in which the write must wait.
    // When neither held nor busy, there was no lock to take and the write goes on without it.
    bool wasBusy() const noexcept { return busy; }

    static juce::File lockFileFor(const juce::File& libraryFile);

    LibraryFileLock(const LibraryFileLock&) = delete;
    LibraryFileLock& operator=(const LibraryFileLock&) = delete;

private:
    int descriptor = -1;
    bool held = false;
    bool busy = false;
};
