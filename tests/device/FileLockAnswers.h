#pragma once

#include "device/AdvisoryLock.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

// Seams for the answers a file system gives to advisory locks: while one is alive, every
// advisory lock of this process (AdvisoryLock::lockCall) is answered its way. One at a time, or
// nested; each puts back what it replaced.
class FileLockAnswers
{
public:
    ~FileLockAnswers()
    {
        AdvisoryLock::lockCall = previousCall;
        answer = previousAnswer;
    }

    FileLockAnswers(const FileLockAnswers&) = delete;
    FileLockAnswers& operator=(const FileLockAnswers&) = delete;

protected:
    FileLockAnswers(int (*call)(int, int), int error)
        : previousAnswer(answer.exchange(error)), previousCall(AdvisoryLock::lockCall.exchange(call))
    {
    }

    // The errno the seam answers with.
    static inline std::atomic<int> answer { 0 };

private:
    int previousAnswer;
    int (*previousCall)(int, int);
};

// Every lock fails with the given errno, whoever holds what: as a file system that cannot lock at
// all answers (ENOLCK, EOPNOTSUPP, ENOSYS), or one that answers every lock with an error.
class EveryLockFailing : public FileLockAnswers
{
public:
    explicit EveryLockFailing(int error) : FileLockAnswers(&fail, error) {}

private:
    static int fail(int, int)
    {
        errno = answer.load();
        return -1;
    }
};

// Locks are taken as flock takes them, but a lock held by another open file is answered with the
// given errno instead of EWOULDBLOCK, as the Linux SMB client answers a held flock (EACCES; EIO
// on older kernels).
class HeldLocksAnswering : public FileLockAnswers
{
public:
    explicit HeldLocksAnswering(int error) : FileLockAnswers(&lock, error) {}

private:
    static int lock(int descriptor, int operation)
    {
        const int result = ::flock(descriptor, operation);
        if (result != 0 && errno == EWOULDBLOCK)
            errno = answer.load();
        return result;
    }
};

// Locks are taken as the NFS client takes them: flock as a write lock, which a descriptor opened
// for reading only cannot have (EBADF).
class NfsLikeLocks : public FileLockAnswers
{
public:
    NfsLikeLocks() : FileLockAnswers(&lock, EBADF) {}

private:
    static int lock(int descriptor, int operation)
    {
        const int mode = ::fcntl(descriptor, F_GETFL);
        if (mode >= 0 && (mode & O_ACCMODE) == O_RDONLY)
        {
            errno = answer.load();
            return -1;
        }
        return ::flock(descriptor, operation);
    }
};

// Every lock is interrupted by a signal (EINTR) the given number of times in all, then taken as
// flock takes it.
class InterruptedLocks : public FileLockAnswers
{
public:
    explicit InterruptedLocks(int interruptions) : FileLockAnswers(&lock, interruptions) {}

private:
    static int lock(int descriptor, int operation)
    {
        if (answer.fetch_sub(1) > 0)
        {
            errno = EINTR;
            return -1;
        }
        return ::flock(descriptor, operation);
    }
};

// While alive, every advisory lock of this process fails as on a file system that cannot lock at
// all (ENOLCK, as some network homes answer).
class NoFileLocks : public EveryLockFailing
{
public:
    NoFileLocks() : EveryLockFailing(ENOLCK) {}
};
