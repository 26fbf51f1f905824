#include "device/AdvisoryLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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
        if (error == EWOULDBLOCK)
            return Attempt::busy;
        // EACCES (POSIX's other answer for a lock held elsewhere, and the SMB client's), EIO (the
        // SMB client's on older kernels), EINVAL and anything unknown: somebody may hold the lock,
        // and writing without it could undo that writer's work, unless no lock is ever granted here.
        return meansNoLockToBeHad(error) ? Attempt::unavailable : Attempt::refused;
    }
}

bool AdvisoryLock::refusesEveryLock(const std::string& folder)
{
    // A file without a name where the file system can make one; elsewhere a hidden one, removed
    // as soon as it has answered.
    std::string named;
    int fd = -1;
#ifdef O_TMPFILE
    do
        fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
#endif
    if (fd < 0)
    {
        named = folder + "/.varnex-lock-probe-XXXXXX";
        fd = ::mkostemp(named.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
    }

    bool refused = true;
    for (;;)
    {
        if (lockCall.load()(fd, LOCK_EX | LOCK_NB) == 0)
            refused = false;
        else if (errno == EINTR)
            continue;
        break;
    }
    if (! named.empty())
        ::unlink(named.c_str());
    ::close(fd);
    return refused;
}

AdvisoryLock::Attempt AdvisoryLock::settled(Attempt attempt, const std::string& folder, std::optional<bool>& everyLockRefused)
{
    if (attempt != Attempt::refused)
        return attempt;
    if (! everyLockRefused)
        everyLockRefused = refusesEveryLock(folder);
    return *everyLockRefused ? Attempt::unavailable : Attempt::busy;
}
