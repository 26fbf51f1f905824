#pragma once

#include "device/AdvisoryLock.h"

#include <cerrno>

// While alive, every advisory lock of this process fails as on a file system that cannot lock at
// all (ENOLCK, as some network homes answer).
class NoFileLocks
{
public:
    NoFileLocks() : previous(AdvisoryLock::lockCall.exchange(&refuse)) {}
    ~NoFileLocks() { AdvisoryLock::lockCall = previous; }

    NoFileLocks(const NoFileLocks&) = delete;
    NoFileLocks& operator=(const NoFileLocks&) = delete;

private:
    static int refuse(int, int)
    {
        errno = ENOLCK;
        return -1;
    }

    int (*previous)(int, int);
};
