#pragma once

#include <atomic>
#include <optional>
#include <string>

// An attempt at an exclusive advisory lock (flock) on an open file, without waiting. Writers of a
// shared file use it to keep out of each other's way; it is a courtesy between our own writers,
// never a condition for writing: where the file system cannot lock at all (some network homes
// answer ENOLCK or EOPNOTSUPP), the writer goes on as it would with the lock, and only another
// holder's lock makes it wait.
//
// A held lock is not always answered with EWOULDBLOCK: POSIX allows EACCES as well, and the
// Linux SMB client answers a held flock with EACCES (older kernels with EIO). But the same
// answers come from a file system or security policy that refuses every lock (an AppArmor profile
// or SELinux policy without the lock permission answers EACCES, some FUSE file systems EIO or
// EINVAL), where nobody can hold one. Such an answer is `refused`: a held lock where this file
// system locks at all, no lock to be had where a fresh file of our own, which nobody else can
// hold, is refused as well (settled asks that, once per writer).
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
        busy,       // another open file holds it (EWOULDBLOCK), in this process or another: wait, try again
        refused,    // busy where this file system locks at all, unavailable where it refuses every lock
        unavailable // this file system (or this descriptor) cannot be locked at all
    };

    static Attempt tryExclusive(int descriptor);

    // Whether the file system of `folder` refuses every lock: a lock on a fresh file of our own
    // there, which nobody else can hold, is refused too. False where no such file can be made, as
    // a refusal may then still be another holder's lock. The file leaves no trace.
    static bool refusesEveryLock(const std::string& folder);

    // An attempt with a refusal settled for a file in `folder`: busy where that file system locks
    // at all, unavailable where it refuses every lock. `everyLockRefused` keeps the answer, so a
    // writer that tries again asks only once; any other attempt is given back as it is.
    static Attempt settled(Attempt attempt, const std::string& folder, std::optional<bool>& everyLockRefused);

    // The call that takes the lock, ::flock unless a test puts another in place (one that fails
    // as a file system without locks does, or answers a held lock as another file system does).
    static std::atomic<int (*)(int descriptor, int operation)> lockCall;
};
