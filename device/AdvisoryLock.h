#pragma once

#include <atomic>

// An attempt at an exclusive advisory lock (flock) on an open file, without waiting. Writers of a
// shared file use it to keep out of each other's way; it is a courtesy between our own writers,
// never a condition for writing: where the file system cannot lock at all (some network homes
// answer ENOLCK or EOPNOTSUPP), the writer goes on as it would with the lock, and only another
// holder's lock makes it wait.
//
// A held lock is not always answered with EWOULDBLOCK: POSIX allows EACCES as well, and the
// Linux SMB client answers a held flock with EACCES (older kernels with EIO). So only the answers
// that say no lock can be had on this file at all count as unavailable; any other failure may
// mean that somebody holds it and counts as busy, to be waited for as a held lock is.
//
// On local file systems a read-only descriptor locks as well as a writable one. Not on NFS: its
// client takes flock as a write lock, which a read-only descriptor cannot have (EBADF); that
// answer counts as unavailable, as no lock can ever be had through that descriptor. Any thread.
class AdvisoryLock
{
public:
    enum class Attempt
    {
        taken,      // held until the descriptor is closed
        busy,       // another open file may hold it, in this process or another: wait, try again
        unavailable // this file system (or this descriptor) cannot be locked at all
    };

    static Attempt tryExclusive(int descriptor);

    // The call that takes the lock, ::flock unless a test puts another in place (one that fails
    // as a file system without locks does, or answers a held lock as another file system does).
    static std::atomic<int (*)(int descriptor, int operation)> lockCall;
};
