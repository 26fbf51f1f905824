// Links: varnex_device
// The clean-up of killed saves' leftovers reads the names its folder lists, and those may be any
// bytes but "/" and zero: other programs' files, Latin-1 names, names that are no text at all. No
// such name may become text on the way, and exactly the stale temporaries of the file asked about
// go: ".<file name>.varnex-tmp-" and six ASCII letters or digits, byte for byte.
//
// Input: a byte choosing the file whose leftovers are removed (of a few names, one of them not
// ASCII), then the names made beside it, each ended by "/" (zero bytes are dropped from a name).
// Every name is made stale and unlocked, so each one of ours must go and every other stay.

#include "device/AtomicFileReplacement.h"
#include "support/FuzzProcess.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr size_t mostNames = 64;

// A folder of its own in /tmp for the process, removed at its end.
struct NamesFolder
{
    NamesFolder()
    {
        char pattern[] = "/tmp/varnex-fuzz-names-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
            path = made;
    }
    ~NamesFolder() { ::rmdir(path.c_str()); }
    std::string path;
};

bool isLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool isTemporaryOf(const std::string& name, const std::string& fileName)
{
    const auto prefix = "." + fileName + ".varnex-tmp-";
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (! isLetterOrDigit(name[i]))
            return false;
    return true;
}

bool exists(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Makes the file, last touched an hour ago; false when it could not (a name made twice).
bool makeStale(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    const struct timespec touched { std::time(nullptr) - 3600, 0 };
    const struct timespec times[2] { touched, touched };
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareFuzzProcess();
    static NamesFolder folder;
    if (folder.path.empty())
        std::abort();
    static const char* const fileNames[] = { "bank.fxb", "My Library.p5_l", "Caf\xc3\xa9.p5_b", "~Lead.p5_p" };

    FuzzBytes in(data, size);
    const std::string fileName = fileNames[in.byte() % 4];

    std::vector<std::string> names;
    std::string name;
    const auto take = [&] {
        if (! name.empty() && name != "." && name != ".." && name.size() <= 255 && name != fileName
            && names.size() < mostNames && makeStale(folder.path + "/" + name))
            names.push_back(name);
        name.clear();
    };
    while (! in.empty())
    {
        const auto byte = (char) in.byte();
        if (byte == '/')
            take();
        else if (byte != 0)
            name += byte;
    }
    take();

    const juce::File file(juce::String(folder.path.c_str()) + "/" + juce::String::fromUTF8(fileName.c_str()));
    const int removed = AtomicFileReplacement::removeLeftovers(file);

    int expected = 0;
    for (const auto& made : names)
    {
        const bool ours = isTemporaryOf(made, fileName);
        const auto path = folder.path + "/" + made;
        if (exists(path) == ours)
            std::abort(); // one of ours kept, or another's removed
        expected += ours ? 1 : 0;
        ::unlink(path.c_str());
    }
    if (removed != expected)
        std::abort();
    return 0;
}
