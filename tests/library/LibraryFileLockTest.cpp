/*
 * Tests how a LibraryFileLock takes the lock file kept beside a library. It checks that only one
 * holder has it at a time, that a waiter keeps trying until its milliseconds run out or its cancel
 * flag is set, and that a lock another writer holds (wasBusy) is told apart from a place where no
 * lock can be had at all (neither held nor busy). Seam objects such as NoFileLocks,
 * EveryLockFailing, HeldLocksAnswering and InterruptedLocks are built before the lock under test
 * and outlive it. The parameterised suite runs one case per errno and seam; the remaining tests
 * put unwritable files, pipes, sockets and folders at the lock file's name.
 */
#include "LibraryTestSupport.h"
#include "device/FileLockAnswers.h"
#include "library/LibraryFileLock.h"

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

using namespace libtest;

namespace
{
// A writer that waits for the lock while its holder lets go of it a moment later.
std::unique_ptr<LibraryFileLock> waiterWhileReleased(const juce::File& library, std::unique_ptr<LibraryFileLock>& holder)
{
    // The release runs on its own thread because the main thread is blocked inside the waiter's
    // constructor meanwhile; the waiter can only succeed by trying again after the reset, about 50
    // ms in.
    std::thread release([&holder] {
        juce::Thread::sleep(50);
        holder.reset();
    });
    // 60000 ms is far above the 50 ms sleep, so this waiter fails only if it never tries again
    // once the holder is gone.
    auto waiter = std::make_unique<LibraryFileLock>(library, 60000);
    // Joined before returning, so `holder` is null once the function returns and the thread never
    // outlives the reference it captured.
    release.join();
    return waiter;
}
} // namespace

TEST(LibraryFileLock, OneHolderAtATimeAcrossItsOwnOpenFilesAndLinks)
{
    TemporaryFolder folder;
    const auto library = folder.file("default_Lib..p5_l");
    const auto link = folder.file("link.p5_l");
    ASSERT_TRUE(library.create());
    // The link is another name in the same folder, so a shared lock file shows that lockFileFor
    // follows links before naming the lock.
    ASSERT_TRUE(library.createSymbolicLink(link, true));
    EXPECT_EQ(LibraryFileLock::lockFileFor(library), folder.file(".default_Lib..p5_l.varnex-lock"));
    EXPECT_EQ(LibraryFileLock::lockFileFor(link), LibraryFileLock::lockFileFor(library)) << "links to one library share its lock";

    {
        // A timeout of 0 means one try and no waiting. `second` opens the lock file again through
        // the link in this same process, and is still kept out.
        const LibraryFileLock first(library, 0);
        ASSERT_TRUE(first.isHeld());
        const LibraryFileLock second(link, 0);
        EXPECT_FALSE(second.isHeld());
        EXPECT_TRUE(second.wasBusy());
    }
    const LibraryFileLock afterwards(library, 0);
    EXPECT_TRUE(afterwards.isHeld()) << "released with its holder";
    // The lock file is not deleted on release, so a writer still waiting on that file and a
    // newcomer who creates a fresh one never end up locking two different files.
    EXPECT_TRUE(LibraryFileLock::lockFileFor(library).existsAsFile()) << "the lock file stays for the next writer";
}

TEST(LibraryFileLock, AWaiterTakesTheLockWhenItIsReleasedOrGivesUpWhenCancelled)
{
    TemporaryFolder folder;
    const auto library = folder.file("default_Lib..p5_l");
    auto holder = std::make_unique<LibraryFileLock>(library, 0);
    ASSERT_TRUE(holder->isHeld());

    // Afterwards `holder` is null and `waiter` holds the lock for the rest of the test.
    const auto waiter = waiterWhileReleased(library, holder);
    EXPECT_TRUE(waiter->isHeld());

    // The flag is already set before construction, so the waiter gives up at once despite 60000
    // ms. It reports busy because `waiter` still holds the lock.
    const std::atomic<bool> cancelled { true };
    const LibraryFileLock cancelledWaiter(library, 60000, &cancelled);
    EXPECT_FALSE(cancelledWaiter.isHeld());
    EXPECT_TRUE(cancelledWaiter.wasBusy());
}

TEST(LibraryFileLock, AFolderThatRefusesTheLockFileIsNoBusyLock)
{
    TemporaryFolder folder;
    const auto blocker = folder.file("not-a-folder");
    ASSERT_TRUE(blocker.create());
    // The parent of this path is a regular file, so the lock file cannot be created. That failure
    // is no holder, so the lock is neither held nor busy, and the write may go on.
    const LibraryFileLock lock(blocker.getChildFile("default_Lib..p5_l"), 0);
    EXPECT_FALSE(lock.isHeld());
    EXPECT_FALSE(lock.wasBusy());
}

// A lock file this process may not write is opened read-only. A local file system locks it that
// way; the NFS client cannot (it takes flock as a write lock), and there is no lock to be had.
TEST(LibraryFileLock, ALockFileThisProcessMayNotWriteIsLockedThroughAReadOnlyOpenWhereTheFileSystemCan)
{
    for (const bool nfsLike : { false, true })
    {
        SCOPED_TRACE(nfsLike ? "locks taken as the NFS client takes them" : "a local file system");
        TemporaryFolder folder;
        const auto library = folder.file("default_Lib..p5_l");
        // `unwritable` lives for the whole loop body, and the assert below checks that the lock
        // file really refuses writing before anything is locked.
        const RunningProgramFile unwritable(LibraryFileLock::lockFileFor(library));
        ASSERT_TRUE(RunningProgramFile::refusesWriting(LibraryFileLock::lockFileFor(library)));
        const std::unique_ptr<NfsLikeLocks> nfs(nfsLike ? new NfsLikeLocks() : nullptr);

        const auto before = juce::Time::getMillisecondCounter();
        // Given 60000 ms, yet the check below demands under 10000: a lock that cannot be had must
        // not be waited on as if it were held.
        const LibraryFileLock first(library, 60000);
        EXPECT_EQ(first.isHeld(), ! nfsLike);
        EXPECT_FALSE(first.wasBusy()) << "nobody holds it";
        EXPECT_LT(juce::Time::getMillisecondCounter() - before, 10000u) << "nothing to wait for";
        // On a local file system `first` holds the lock through its read-only open, so this
        // one-try lock is busy. NFS-like, `first` holds nothing, so nothing keeps it out.
        const LibraryFileLock second(library, 0);
        EXPECT_FALSE(second.isHeld());
        EXPECT_EQ(second.wasBusy(), ! nfsLike) << "another writer's lock still keeps a writer out where there is one";
    }
}

TEST(LibraryFileLock, AFileSystemThatCannotLockGivesNoLockAndNoBusyOne)
{
    TemporaryFolder folder;
    const auto library = folder.file("default_Lib..p5_l");
    const NoFileLocks noLocks;
    const auto before = juce::Time::getMillisecondCounter();
    const LibraryFileLock lock(library, 60000);
    EXPECT_FALSE(lock.isHeld());
    EXPECT_FALSE(lock.wasBusy());
    EXPECT_LT(juce::Time::getMillisecondCounter() - before, 10000u) << "nothing to wait for";
}

namespace
{
// How a file system answers a lock, and what the lock must make of it.
struct LockAnswerCase
{
    const char* name;
    const char* what;
    // Selects the FileLockAnswers made by seamFor: every lock failing with `error`, or only a lock
    // that is already held answered with it.
    enum Seam { everyLockFailing, heldLockAnswered } seam;
    int error;
    bool busy; // somebody may hold it: wait, then give up as for a held lock
};

// Google Test finds this overload by argument lookup, so failure messages print the case's `what`
// text instead of the struct's raw bytes.
void PrintTo(const LockAnswerCase& c, std::ostream* out)
{
    *out << c.what;
}

std::unique_ptr<FileLockAnswers> seamFor(const LockAnswerCase& c)
{
    if (c.seam == LockAnswerCase::everyLockFailing)
        return std::make_unique<EveryLockFailing>(c.error);
    return std::make_unique<HeldLocksAnswering>(c.error);
}

// Unsigned subtraction stays correct even if the millisecond counter wraps between the two reads.
juce::uint32 millisecondsSince(juce::uint32 start)
{
    return juce::Time::getMillisecondCounter() - start;
}

class LibraryFileLockAnswers : public ::testing::TestWithParam<LockAnswerCase>
{
};
} // namespace

// A held lock may be answered with EACCES, EIO or EINVAL as well as EWOULDBLOCK; but a file system
// or policy that refuses every lock answers so too, also for a fresh file nobody else can hold,
// and there no lock is to be had at all.
TEST_P(LibraryFileLockAnswers, OnlyAnAnswerThatNoLockCanBeHadLetsTheWriteGoOnWithoutIt)
{
    const auto& c = GetParam();
    TemporaryFolder folder;
    const auto library = folder.file("default_Lib..p5_l");
    const auto seam = seamFor(c);

    // Another writer holds the lock (where locks can be had at all).
    std::unique_ptr<LibraryFileLock> holder;
    // The seam lets a free lock through, so the holder gets it; only locks tried while it is held
    // meet `c.error`.
    if (c.seam == LockAnswerCase::heldLockAnswered)
    {
        holder = std::make_unique<LibraryFileLock>(library, 0);
        ASSERT_TRUE(holder->isHeld());
    }

    // Busy cases get 150 ms, so the wait can be measured (at least 140 ms with the 10 ms slack
    // below). Other cases get 60000 ms, so any wrongful wait would break the 10000 ms bound.
    constexpr int waitMs = 150;
    const auto before = juce::Time::getMillisecondCounter();
    const LibraryFileLock lock(library, c.busy ? waitMs : 60000);
    const auto waited = millisecondsSince(before);
    EXPECT_FALSE(lock.isHeld());
    EXPECT_EQ(lock.wasBusy(), c.busy) << (c.busy ? "somebody may hold it: the write must wait" : "no lock to be had: the write goes on");
    if (c.busy)
        EXPECT_GE(waited, (juce::uint32) waitMs - 10) << "waited and tried again until the time was up";
    else
        EXPECT_LT(waited, 10000u) << "nothing to wait for";
    // The library itself is never created here, so the single entry is the lock file, and any
    // probe file made to test locking must have been removed.
    EXPECT_EQ(folder.folder.findChildFiles(juce::File::findFilesAndDirectories, false, "*").size(), 1)
        << "nothing but the lock file: a file made to ask whether any lock is granted here leaves no trace";

    // Only heldLockAnswered cases have a holder to release.
    if (holder == nullptr)
        return;

    // The waiter meets `c.error` while the holder lives and must keep trying. Once it gets the
    // lock, wasBusy is false.
    const auto waiter = waiterWhileReleased(library, holder);
    EXPECT_TRUE(waiter->isHeld()) << "whatever answer it met meanwhile";
    EXPECT_FALSE(waiter->wasBusy());
}

// The third argument names each instance after the case's `name`, so every name must be a valid
// test name. On Linux EAGAIN equals EWOULDBLOCK, so the EveryLockEAGAIN case expects a wait even
// with no holder at all.
INSTANTIATE_TEST_SUITE_P(
    LibraryFileLock, LibraryFileLockAnswers,
    ::testing::Values(
        LockAnswerCase { "HeldAnsweredEWOULDBLOCK", "held lock answered EWOULDBLOCK (flock's own answer)", LockAnswerCase::heldLockAnswered, EWOULDBLOCK, true },
        LockAnswerCase { "HeldAnsweredEACCES", "held lock answered EACCES (POSIX, the SMB client)", LockAnswerCase::heldLockAnswered, EACCES, true },
        LockAnswerCase { "HeldAnsweredEIO", "held lock answered EIO (the SMB client of older kernels)", LockAnswerCase::heldLockAnswered, EIO, true },
        LockAnswerCase { "EveryLockEACCES", "every lock answered EACCES (a security policy without the lock permission)", LockAnswerCase::everyLockFailing, EACCES, false },
        LockAnswerCase { "EveryLockEAGAIN", "every lock answered EAGAIN, which only a held lock gives", LockAnswerCase::everyLockFailing, EAGAIN, true },
        LockAnswerCase { "EveryLockEIO", "every lock answered EIO (some FUSE file systems)", LockAnswerCase::everyLockFailing, EIO, false },
        LockAnswerCase { "EveryLockEINVAL", "every lock answered EINVAL (some FUSE file systems)", LockAnswerCase::everyLockFailing, EINVAL, false },
        LockAnswerCase { "EveryLockUnknownErrno", "every lock answered an errno nobody knows", LockAnswerCase::everyLockFailing, 4095, false },
        LockAnswerCase { "EveryLockENOLCK", "every lock answered ENOLCK", LockAnswerCase::everyLockFailing, ENOLCK, false },
        LockAnswerCase { "EveryLockEOPNOTSUPP", "every lock answered EOPNOTSUPP (ENOTSUP)", LockAnswerCase::everyLockFailing, EOPNOTSUPP, false },
        LockAnswerCase { "EveryLockENOSYS", "every lock answered ENOSYS", LockAnswerCase::everyLockFailing, ENOSYS, false },
        LockAnswerCase { "EveryLockEBADF", "every lock answered EBADF (a read-only descriptor on NFS)", LockAnswerCase::everyLockFailing, EBADF, false }),
    [](const ::testing::TestParamInfo<LockAnswerCase>& row) { return std::string(row.param.name); });

TEST(LibraryFileLock, AnInterruptedLockIsTriedAgain)
{
    TemporaryFolder folder;
    const auto library = folder.file("default_Lib..p5_l");
    // Even with a timeout of 0, an EINTR answer must lead to another try, not to busy or to no
    // lock.
    const InterruptedLocks interrupted(3);
    const LibraryFileLock first(library, 0);
    EXPECT_TRUE(first.isHeld()) << "EINTR is no answer: the lock is asked again at once";
    const LibraryFileLock second(library, 0);
    EXPECT_FALSE(second.isHeld());
    EXPECT_TRUE(second.wasBusy());
}

// Something other than a regular file at the lock file's name: no lock to be had there (the write
// goes on as on a file system without locks), and taking it never waits.
TEST(LibraryFileLock, ANamedPipeASocketOrAFolderAtTheLockFilesNameIsNoLockAndNeverWaits)
{
    const Watchdog watchdog(120); // the last resort, should the pipe's release below not help
    TemporaryFolder folder;
    const auto library = folder.file("default_Lib..p5_l");
    const auto lockFile = LibraryFileLock::lockFileFor(library);

    {
        SCOPED_TRACE("a named pipe nobody writes, which this user may not open for writing (but root)");
        // Mode 0444 keeps a non-root user from opening the pipe for writing. A read-only open of a
        // pipe with no writer would block, which is why the lock is taken on another thread.
        ASSERT_EQ(::mkfifo(lockFile.getFullPathName().toRawUTF8(), 0444), 0) << std::strerror(errno);
        auto taking = std::async(std::launch::async, [&library] {
            const LibraryFileLock lock(library, 60000);
            return std::make_pair(lock.isHeld(), lock.wasBusy());
        });
        if (taking.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        {
            ADD_FAILURE() << "taking the lock waits on the pipe";
            // A writer releases an open waiting for one, so the test ends.
            const int writer = ::open(lockFile.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
        }
        const auto [held, busy] = taking.get();
        EXPECT_FALSE(held) << "a pipe is no lock file";
        EXPECT_FALSE(busy);
        // Removing the pipe frees the name for the socket in the next block.
        EXPECT_EQ(::unlink(lockFile.getFullPathName().toRawUTF8()), 0);
    }
    {
        SCOPED_TRACE("a socket");
        // The socket holds the lock file's name only while `socket` lives, so it is gone before
        // the folder is created.
        const BoundSocket socket(lockFile);
        ASSERT_TRUE(socket.bound);
        const LibraryFileLock lock(library, 60000);
        EXPECT_FALSE(lock.isHeld());
        EXPECT_FALSE(lock.wasBusy());
    }
    {
        SCOPED_TRACE("a folder");
        ASSERT_TRUE(lockFile.createDirectory());
        const LibraryFileLock lock(library, 60000);
        EXPECT_FALSE(lock.isHeld()) << "a folder is no lock file";
        EXPECT_FALSE(lock.wasBusy());
        // Given 2000 ms, it must still not report a holder.
        const LibraryFileLock second(library, 2000);
        EXPECT_FALSE(second.wasBusy()) << "nobody holds a lock through a folder";
        EXPECT_TRUE(lockFile.deleteRecursively());
    }

    // Each blocker was removed at the end of its block, so a plain lock file can be created again.
    const LibraryFileLock afterwards(library, 0);
    EXPECT_TRUE(afterwards.isHeld()) << "a lock file of its own again once the name is free";
}
