#include "device/AtomicFileReplacement.h"

#include "device/AdvisoryLock.h"
#include "device/WellFormedUtf8.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const juce::String temporaryMarker(".varnex-tmp-");
constexpr int suffixLength = 6;
constexpr char suffixCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int maximumLinkHops = 40;
constexpr int creationAttempts = 100;

// The temporaries this process is writing. The cleanup holds the mutex for its whole pass, and a
// writer registers its temporary under it before creating the file, so no temporary of this
// process is ever taken for a leftover, whichever instance or thread writes it.
std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<juce::String>& temporariesInFlight()
{
    static std::set<juce::String> paths;
    return paths;
}

void registerTemporary(const juce::String& path)
{
    const std::lock_guard<std::mutex> guard(registryMutex());
    temporariesInFlight().insert(path);
}

void unregisterTemporary(const juce::String& path)
{
    const std::lock_guard<std::mutex> guard(registryMutex());
    temporariesInFlight().erase(path);
}

juce::String randomSuffix(juce::Random& random)
{
    juce::String suffix;
    for (int i = 0; i < suffixLength; ++i)
        suffix += suffixCharacters[random.nextInt((int) sizeof(suffixCharacters) - 1)];
    return suffix;
}

int openRetrying(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool flushToDisk(int fd)
{
   #if JUCE_MAC
    // On macOS fsync only reaches the drive's cache; F_FULLFSYNC reaches the medium.
    if (::fcntl(fd, F_FULLFSYNC) == 0)
        return true;
   #endif
    return ::fsync(fd) == 0;
}

// Whether a step of the path is "..".
bool hasParentStep(const std::string& path)
{
    for (size_t start = 0; start <= path.size();)
    {
        const auto end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// The path of a folder as the system reaches it: its real path, which holds no link, "." or "..".
// Where the folder does not exist (yet), the real path of the part above it that does, followed
// by the rest as given, which a replacement makes. Where that rest goes up (".."), none: the
// system cannot go up from a step that does not resolve, where JUCE would take a step away by
// text and name another file; `error` then holds the system's answer.
std::optional<std::string> reachedFolder(const std::string& path, int& error)
{
    char real[PATH_MAX];
    if (::realpath(path.c_str(), real) != nullptr)
        return std::string(real);
    const int answer = errno;
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return path;
    if (hasParentStep(path.substr(slash + 1)))
    {
        error = answer;
        return std::nullopt;
    }
    const auto above = reachedFolder(path.substr(0, slash), error);
    if (! above)
        return std::nullopt;
    return *above + path.substr(slash);
}

// A name JUCE can hold for the file the system reaches by `path` (from the root, as the system
// takes it, ".." after a link included): the real path of its folder and its own name. JUCE takes
// ".." away by text, which is right only once no link comes before it. Where that real path is
// not UTF-8, the path itself serves as long as it holds no ".."; otherwise there is none. Where
// the system reaches no file by the path at all (a "/" after a file's name, a ".." after a step
// that does not resolve), there is none either, and `error` holds the system's answer.
std::optional<juce::File> reachedName(const std::string& path, int& error)
{
    const auto slash = path.find_last_of('/');
    const auto ownName = path.substr(slash + 1);
    std::string name;
    if (ownName.empty() || ownName == "." || ownName == "..")
    {
        // A name only a folder can have: the system reaches it whole, or nothing (a file's
        // name followed by "/" is no file, where JUCE would drop the "/" by text).
        char real[PATH_MAX];
        if (::realpath(path.c_str(), real) == nullptr)
        {
            error = errno;
            return std::nullopt;
        }
        name = real;
    }
    else
    {
        const auto folder = reachedFolder(slash == 0 ? std::string("/") : path.substr(0, slash), error);
        if (! folder)
            return std::nullopt;
        name = *folder + (folder->back() == '/' ? "" : "/") + ownName;
    }
    if (isWellFormedUtf8(name.data(), name.size()))
        return juce::File(juce::String::fromUTF8(name.data(), (int) name.size()));
    if (! hasParentStep(path))
        return juce::File(juce::String::fromUTF8(path.data(), (int) path.size()));
    return std::nullopt;
}

// Where a chain of links ends, and why it ends on a link when it does.
struct ChainEnd
{
    enum class Stop { atFile, unusableName, unreachable, loop };
    juce::File file;
    Stop stop;
    int error = 0; // unreachable: the system's answer
};

ChainEnd endOfChain(const juce::File& file)
{
    // The link's target is read here rather than through JUCE, which makes a string of whatever
    // bytes it holds and takes a target starting with "~" for a home folder; the system takes a
    // relative target from the link's folder, whatever its first character. That folder is the
    // one the system reached, not the one the path names by text: below a linked folder, ".."
    // leads to the folder above the link's target. So the target is joined to the path as it
    // stands and the system resolves the result.
    ChainEnd end { file, ChainEnd::Stop::atFile };
    auto& resolved = end.file;
    for (int hop = 0; hop < maximumLinkHops; ++hop)
    {
        const auto linkPath = resolved.getFullPathName().toStdString();
        char target[PATH_MAX];
        const auto length = ::readlink(linkPath.c_str(), target, sizeof(target));
        // No link (or no file). A target too long to read, one whose name is not UTF-8, or one
        // that leads to no name that is cannot be named here: the link itself is the file then.
        if (length <= 0)
            return end;
        if ((size_t) length >= sizeof(target) || ! isWellFormedUtf8(target, (size_t) length))
            return { resolved, ChainEnd::Stop::unusableName };

        const std::string targetPath(target, (size_t) length);
        int error = 0;
        const auto next = reachedName(targetPath[0] == '/' ? targetPath
                                                           : linkPath.substr(0, linkPath.find_last_of('/') + 1) + targetPath,
                                      error);
        // A link that leads where the system reaches no file is no file either: nothing the
        // target's text names may be taken in its place.
        if (error != 0)
            return { resolved, ChainEnd::Stop::unreachable, error };
        if (! next)
            return { resolved, ChainEnd::Stop::unusableName };
        resolved = *next;
    }
    // As many links in a row as the system follows: a chain that loops.
    return { resolved, ChainEnd::Stop::loop };
}

// Makes the folder and those missing above it, keeping the system's answer: 0, or the error of
// the creation that failed. Something other than a folder in its place is left for the creation
// of the temporary to meet.
int makeFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST)
        return 0;
    const int error = errno;
    const auto slash = path.find_last_of('/');
    if (error != ENOENT || slash == std::string::npos || slash == 0)
        return error;
    if (const int above = makeFolder(path.substr(0, slash)))
        return above;
    return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

// Makes the rename itself durable. Not every file system lets a folder be flushed; the file's
// content is safe either way.
void flushFolder(const juce::File& folder)
{
    const int fd = openRetrying(folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    flushToDisk(fd);
    ::close(fd);
}
} // namespace

//==============================================================================
juce::File AtomicFileReplacement::followLinks(const juce::File& file)
{
    return endOfChain(file).file;
}

bool AtomicFileReplacement::isTemporaryName(const char* candidate, const juce::String& fileName)
{
    if (candidate == nullptr || fileName.isEmpty())
        return false;

    // Compared byte for byte: a name that is not UTF-8 may decode to one of ours, and is no
    // temporary of ours all the same.
    const auto prefix = ("." + fileName + temporaryMarker).toStdString();
    const auto length = std::strlen(candidate);
    if (length != prefix.size() + (size_t) suffixLength || std::memcmp(candidate, prefix.data(), prefix.size()) != 0)
        return false;

    for (auto* c = candidate + prefix.size(); *c != 0; ++c)
        if (std::strchr(suffixCharacters, *c) == nullptr)
            return false;
    return true;
}

//==============================================================================
AtomicFileReplacement::AtomicFileReplacement(const juce::File& file)
{
    const auto chain = endOfChain(file);
    targetFile = chain.file;
    const auto folder = targetFile.getParentDirectory();
    if (targetFile == juce::File())
        failWith(ENOENT);
    else if (chain.stop == ChainEnd::Stop::loop)
        failWith(ELOOP);
    else if (chain.stop == ChainEnd::Stop::unusableName)
        failBecause("it is a symbolic link whose target's name cannot be used"); // the link is kept as it is
    else if (chain.stop == ChainEnd::Stop::unreachable)
        failWith(chain.error); // the link is kept, and so is whatever its text seems to name
    else if (targetFile.isDirectory())
        failWith(EISDIR);
    // A file that may not be written (read-only, on a read-only file system), or a path the system
    // cannot follow: its own answer. A missing file is what a replacement may make.
    else if (::access(targetFile.getFullPathName().toRawUTF8(), W_OK) != 0 && errno != ENOENT)
        failWith(errno);
    else if (const int error = folder.isDirectory() ? 0 : makeFolder(folder.getFullPathName().toStdString()))
        failWith(error);
    if (failed)
        return;

    juce::Random random;
    const auto prefix = "." + targetFile.getFileName() + temporaryMarker;
    for (int attempt = 0; attempt < creationAttempts && descriptor < 0; ++attempt)
    {
        const auto candidate = folder.getChildFile(prefix + randomSuffix(random));
        const auto path = candidate.getFullPathName();
        registerTemporary(path);
        descriptor = openRetrying(path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor >= 0)
        {
            temporary = candidate;
            break;
        }
        const int error = errno;
        unregisterTemporary(path);
        if (error != EEXIST)
        {
            failWith(error);
            return;
        }
    }

    // A fresh file nobody else has open: the lock is ours at once, and it shows every other
    // process that this temporary is being written. A file system that cannot lock at all, or
    // refuses every lock, leaves it unlocked: the clean-up then never takes it for a leftover (it
    // cannot lock it either), and the file is written as before. Only a clean-up's lock on it
    // stops the replacement.
    std::optional<bool> everyLockRefused;
    if (descriptor < 0)
        failWith(EEXIST);
    else if (AdvisoryLock::settled(AdvisoryLock::tryExclusive(descriptor), folder.getFullPathName().toStdString(), everyLockRefused)
             == AdvisoryLock::Attempt::busy)
        failWith(EBUSY);
}

AtomicFileReplacement::~AtomicFileReplacement()
{
    discard();
}

void AtomicFileReplacement::failWith(int error)
{
    failBecause(std::strerror(error != 0 ? error : EIO));
}

void AtomicFileReplacement::failBecause(const juce::String& why)
{
    if (reason.isEmpty())
        reason = why;
    discard();
}

juce::String AtomicFileReplacement::failureReason() const
{
    return reason;
}

void AtomicFileReplacement::discard()
{
    failed = true;
    if (descriptor >= 0)
    {
        // Removed while still locked, so no cleanup can meet it half gone.
        ::unlink(temporary.getFullPathName().toRawUTF8());
        ::close(descriptor);
        descriptor = -1;
    }
    if (temporary != juce::File())
    {
        unregisterTemporary(temporary.getFullPathName());
        temporary = juce::File();
    }
}

bool AtomicFileReplacement::write(const void* data, size_t size)
{
    if (failed || descriptor < 0)
        return false;

    const auto* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const auto written = ::write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            failWith(written < 0 ? errno : ENOSPC);
            return false;
        }
        bytes += written;
        size -= (size_t) written;
    }
    return true;
}

bool AtomicFileReplacement::commit()
{
    if (failed || descriptor < 0)
        return false;

    // The replaced file keeps its permissions; a new file gets the ones the process's umask gives.
    struct stat previous {};
    if (::stat(targetFile.getFullPathName().toRawUTF8(), &previous) == 0)
        ::fchmod(descriptor, previous.st_mode & 07777);

    if (! flushToDisk(descriptor)
        || ::rename(temporary.getFullPathName().toRawUTF8(), targetFile.getFullPathName().toRawUTF8()) != 0)
    {
        failWith(errno);
        return false;
    }

    // The temporary name is gone; closing releases the lock.
    ::close(descriptor);
    descriptor = -1;
    unregisterTemporary(temporary.getFullPathName());
    temporary = juce::File();
    failed = true; // done: a second commit does nothing

    flushFolder(targetFile.getParentDirectory());
    return true;
}

//==============================================================================
int AtomicFileReplacement::removeLeftovers(const juce::File& file)
{
    return removeLeftovers(juce::Array<juce::File> { file });
}

int AtomicFileReplacement::removeLeftovers(const juce::Array<juce::File>& files)
{
    // The names of the files whose temporaries are looked for, by folder.
    std::map<juce::String, juce::StringArray> namesByFolder;
    for (const auto& file : files)
    {
        const auto target = followLinks(file);
        if (target != juce::File() && target.getFileName().isNotEmpty())
            namesByFolder[target.getParentDirectory().getFullPathName()].addIfNotAlreadyThere(target.getFileName());
    }

    const std::lock_guard<std::mutex> guard(registryMutex());

    juce::StringArray candidates;
    for (const auto& [folderPath, fileNames] : namesByFolder)
    {
        DIR* directory = ::opendir(folderPath.toRawUTF8());
        if (directory == nullptr)
            continue;

        while (const auto* entry = ::readdir(directory))
        {
            // Every temporary's name starts with a dot; most names in a crowded folder do not. The
            // name is matched as bytes and becomes a string only once it is one of ours: any
            // other may not be UTF-8.
            if (entry->d_name[0] != '.')
                continue;
            for (const auto& fileName : fileNames)
                if (isTemporaryName(entry->d_name, fileName))
                    candidates.add(juce::File::addTrailingSeparator(folderPath) + juce::String::fromUTF8(entry->d_name));
        }
        ::closedir(directory);
    }

    const auto now = std::time(nullptr);
    int removed = 0;
    for (const auto& path : candidates)
    {
        if (temporariesInFlight().count(path) != 0)
            continue;

        const int fd = openRetrying(path.toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;

        struct stat status {};
        const bool stale = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
                           && now - status.st_mtime >= leftoverAgeSeconds
                           && AdvisoryLock::tryExclusive(fd) == AdvisoryLock::Attempt::taken;
        // Deleted while this pass holds its lock, so no writer holds it meanwhile.
        if (stale && ::unlink(path.toRawUTF8()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}
