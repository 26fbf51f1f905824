#include "LibraryTestSupport.h"
#include "device/NoFileLocks.h"
#include "library/LibraryFileLock.h"

#include <thread>

using namespace libtest;

TEST(LibraryFileLock, OneHolderAtATimeAcrossItsOwnOpenFilesAndLinks)
{
    TemporaryFolder folder;
    const auto library = folder.file("default_Lib..p5_l");
    const auto link = folder.file("link.p5_l");
    ASSERT_TRUE(library.create());
    ASSERT_TRUE(library.createSymbolicLink(link, true));
    EXPECT_EQ(LibraryFileLock::lockFileFor(library), folder.file(".default_Lib..p5_l.varnex-lock"));
    EXPECT_EQ(LibraryFileLock::lockFileFor(link), LibraryFileLock::lockFileFor(library)) << "links to one library share its lock";

    {
        const LibraryFileLock first(library, 0);
        ASSERT_TRUE(first.isHeld());
        const LibraryFileLock second(link, 0);
        EXPECT_FALSE(second.isHeld());
        EXPECT_TRUE(second.wasBusy());
    }
    const LibraryFileLock afterwards(library, 0);
    EXPECT_TRUE(afterwards.isHeld()) << "released with its holder";
    EXPECT_TRUE(LibraryFileLock::lockFileFor(library).existsAsFile()) << "the lock file stays for the next writer";
}

TEST(LibraryFileLock, AWaiterTakesTheLockWhenItIsReleasedOrGivesUpWhenCancelled)
{
    TemporaryFolder folder;
    const auto library = folder.file("default_Lib..p5_l");
    auto holder = std::make_unique<LibraryFileLock>(library, 0);
    ASSERT_TRUE(holder->isHeld());

    std::thread release([&holder] {
        juce::Thread::sleep(50);
        holder.reset();
    });
    const LibraryFileLock waiter(library, 60000);
    release.join();
    EXPECT_TRUE(waiter.isHeld());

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
    const LibraryFileLock lock(blocker.getChildFile("default_Lib..p5_l"), 0);
    EXPECT_FALSE(lock.isHeld());
    EXPECT_FALSE(lock.wasBusy());
}

TEST(LibraryFileLock, ALockFileThisProcessMayNotWriteIsLockedThroughAReadOnlyOpen)
{
    TemporaryFolder folder;
    const auto library = folder.file("default_Lib..p5_l");
    const RunningProgramFile unwritable(LibraryFileLock::lockFileFor(library));
    ASSERT_TRUE(RunningProgramFile::refusesWriting(LibraryFileLock::lockFileFor(library)));

    const LibraryFileLock first(library, 0);
    EXPECT_TRUE(first.isHeld());
    const LibraryFileLock second(library, 0);
    EXPECT_FALSE(second.isHeld());
    EXPECT_TRUE(second.wasBusy()) << "another writer's lock still keeps a writer out";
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
