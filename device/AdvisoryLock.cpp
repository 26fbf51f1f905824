#include "device/AdvisoryLock.h"

#include <cerrno>
#include <sys/file.h>

std::atomic<int (*)(int, int)> AdvisoryLock::lockCall { &::flock };

AdvisoryLock::Attempt AdvisoryLock::tryExclusive(int descriptor)
{
    for (;;)
    {
        if (lockCall.load()(descriptor, LOCK_EX | LOCK_NB) == 0)
            return Attempt::taken;
        if (errno == EINTR)
            continue;
        // Anything else (ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL) says the lock cannot be had here at
        // all, not that somebody holds it.
        return errno == EWOULDBLOCK ? Attempt::busy : Attempt::unavailable;
    }
}
