#pragma once

#include <juce_core/juce_core.h>

#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A file in a folder under a name given as bytes, which need not be UTF-8 (a Latin-1 name, a stray
// byte), so that no juce::File can name it. It holds a few bytes and was last touched `secondsAgo`;
// it is removed when the object goes, before anything lists the folder with JUCE (whose listings
// cannot take such names).
class RawNamedFile
{
public:
    RawNamedFile(const juce::File& folder, const std::string& name, int secondsAgo = 0)
        : path(folder.getFullPathName().toStdString() + "/" + name)
    {
        folder.createDirectory();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        made = fd >= 0 && ::write(fd, "half a file", 11) == 11;
        if (fd >= 0)
            ::close(fd);
        const struct timespec touched { std::time(nullptr) - secondsAgo, 0 };
        const struct timespec times[2] { touched, touched };
        made = made && ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
    }
    ~RawNamedFile() { ::unlink(path.c_str()); }

    RawNamedFile(const RawNamedFile&) = delete;
    RawNamedFile& operator=(const RawNamedFile&) = delete;

    bool exists() const
    {
        struct stat status {};
        return ::lstat(path.c_str(), &status) == 0;
    }

    bool made = false;

private:
    std::string path;
};
