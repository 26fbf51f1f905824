#pragma once

#include <atomic>

// An attempt at an exclusive advisory lock (flock) on an open file, without waiting. Writers of a
// shared file use it to keep out of each other's way; it is a courtesy between our own writers,
// never a condition for writing: where the file system cannot lock at all (some network homes
// answer ENOLCK or EOPNOTSUPP), the writer goes on as it would with the lock, and only another
// holder's lock makes it wait. A read-only descriptor locks as well as a writable one. Any thread.
class AdvisoryLock
{
public:
    enum class Attempt
    {
        taken,      // held until the descriptor is closed
        busy,       // another open file holds it, in this process or another
        unavailable // this file system (or this descriptor) cannot be locked
    };

    static Attempt tryExclusive(int descriptor);

    // The call that takes the lock, ::flock unless a test puts another in place (one that fails
    // as a file system without locks does).
    static std::atomic<int (*)(int descriptor, int operation)> lockCall;
};
