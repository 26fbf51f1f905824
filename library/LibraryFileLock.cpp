#include "library/LibraryFileLock.h"

#include "device/AtomicFileReplacement.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr int retryMs = 2;
}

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
    const auto path = lockFile.getFullPathName();

    do
        descriptor = ::open(path.toRawUTF8(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax(0, waitMs);
    for (;;)
    {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        {
            held = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;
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
