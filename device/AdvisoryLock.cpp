#include "device/AdvisoryLock.h"

#include <cerrno>
#include <sys/file.h>

std::atomic<int (*)(int, int)> AdvisoryLock::lockCall { &::flock };

namespace
{
// Whether a failed lock's errno says the lock cannot be had here at all (ENOLCK, EOPNOTSUPP or
// ENOTSUP, ENOSYS; EBADF, a read-only descriptor on NFS), rather than that it may be held.
bool meansNoLockToBeHad(int error) noexcept
{
    // EOPNOTSUPP and ENOTSUP are one number on Linux, two on some other systems.
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS || error == EBADF;
}
} // namespace

AdvisoryLock::Attempt AdvisoryLock::tryExclusive(int descriptor)
{
    for (;;)
    {
        if (lockCall.load()(descriptor, LOCK_EX | LOCK_NB) == 0)
            return Attempt::taken;
        const int error = errno;
        if (error == EINTR)
            continue;
        // EWOULDBLOCK (EAGAIN), EACCES (POSIX's other answer for a lock held elsewhere, and the
        // SMB client's), EIO (the SMB client's on older kernels), EINVAL and anything unknown:
        // somebody may hold the lock, and writing without it could undo that writer's work.
        return meansNoLockToBeHad(error) ? Attempt::unavailable : Attempt::busy;
    }
}
