#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// An advisory lock that plug-in instances take before they replace a library file, in whichever
// process they run: an exclusive flock on a hidden lock file beside the library
// (".<file name>.varnex-lock", never removed, so every instance locks the same file). A writer
// holds it from its look at the file on disk to the rename of the new file, so no other writer
// can replace the file in between and lose what this one merged.
//
// Taking it never blocks for long: it is tried again every few milliseconds until it is held, the
// time is up, or `cancelled` turns true. Each object has its own open file, so two pages of one
// process exclude each other as two processes do. Any thread; one object, one thread.
class LibraryFileLock
{
public:
    LibraryFileLock(const juce::File& libraryFile, int waitMs, const std::atomic<bool>* cancelled = nullptr);
    ~LibraryFileLock();

    // Whether the lock is held; when not, `busy` tells that another writer held it all the time
    // (else the lock file could not be made or opened: the folder refuses).
    bool isHeld() const noexcept { return held; }
    bool wasBusy() const noexcept { return busy; }

    static juce::File lockFileFor(const juce::File& libraryFile);

    LibraryFileLock(const LibraryFileLock&) = delete;
    LibraryFileLock& operator=(const LibraryFileLock&) = delete;

private:
    int descriptor = -1;
    bool held = false;
    bool busy = false;
};
