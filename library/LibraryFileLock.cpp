#include "library/LibraryFileLock.h"

#include "device/AdvisoryLock.h"
#include "device/AtomicFileReplacement.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr int retryMs = 2;

int openRetrying(const char* path, int flags)
{
    int fd;
    do
        fd = ::open(path, flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}
} // namespace

juce::File LibraryFileLock::lockFileFor(const juce::File& libraryFile)
{
    // Beside the file the writes replace, so links to one library share one lock.
    const auto target = AtomicFileReplacement::followLinks(libraryFile);
    return target.getSiblingFile("." + target.getFileName() + ".varnex-lock");
}

LibraryFileLock::LibraryFileLock(const juce::File& libraryFile, int waitMs, const std::atomic<bool>* cancelled)
{
    const auto lockFile = lockFileFor(libraryFile);
    lockFile.getParentDirectory().createDirectory();
    const auto pathName = lockFile.getFullPathName();
    const auto* path = pathName.toRawUTF8();

    // A lock file made by another account may be readable only; a read-only descriptor locks too
    // (where the file system allows it). Neither open ever waits: a named pipe at the lock file's
    // name would keep a plain read-only open waiting for a writer, for ever, on the message
    // thread at the close.
    descriptor = openRetrying(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        descriptor = openRetrying(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;

    // Only a regular file is a lock file; anything else of that name (a pipe, a device, a folder)
    // is no lock to be had there.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || ! S_ISREG(status.st_mode))
    {
        ::close(descriptor);
        descriptor = -1;
        return;
    }

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax(0, waitMs);
    const auto folder = lockFile.getParentDirectory().getFullPathName().toStdString();
    std::optional<bool> everyLockRefused;
    for (;;)
    {
        const auto attempt = AdvisoryLock::settled(AdvisoryLock::tryExclusive(descriptor), folder, everyLockRefused);
        if (attempt != AdvisoryLock::Attempt::busy)
        {
            held = attempt == AdvisoryLock::Attempt::taken;
            return;
        }
        if ((cancelled != nullptr && cancelled->load()) || juce::Time::getMillisecondCounter() >= deadline)
        {
            busy = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(retryMs));
    }
}

LibraryFileLock::~LibraryFileLock()
{
    if (descriptor >= 0)
        ::close(descriptor); // releases the lock
}
