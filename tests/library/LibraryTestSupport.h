#pragma once

#include "library/FileDialogRunner.h"
#include "library/KelFile.h"
#include "library/LibBut.h"
#include "library/LibraryEntry.h"
#include "library/LibraryFile.h"
#include "model/ProgramConstants.h"
#include "support/ImmutableFlag.h"
#include "support/RawNamedFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace libtest
{
// A distinct entry: the name padded to 16 characters, the category in byte 93 and the other bytes
// a pattern of the seed.
inline ByteArray entry(const char* name, int category, int seed = 0)
{
    ByteArray bytes((size_t) programSize);
    for (int i = 0; i < programSize; ++i)
        bytes[(size_t) i] = (uint8_t) ((i * 3 + seed * 7) % 120);
    const auto length = std::strlen(name);
    for (int i = 0; i < nameLength; ++i)
        bytes[(size_t) (nameOffset + i)] = (uint8_t) (i < (int) length ? name[i] : ' ');
    bytes[categoryOffset] = (uint8_t) category;
    return bytes;
}

inline ByteArray joined(std::initializer_list<ByteArray> parts)
{
    ByteArray all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// n entries "Entry k" with category k % 20 and seed k.
inline ByteArray entries(int n, int firstSeed = 0)
{
    ByteArray all;
    for (int k = 0; k < n; ++k)
    {
        const auto e = entry(("Entry " + juce::String(firstSeed + k)).toRawUTF8(), (firstSeed + k) % 20, firstSeed + k);
        all.insert(all.end(), e.begin(), e.end());
    }
    return all;
}

// n distinct entries made quickly (a library near the size limit): entry k holds k in its first
// four bytes and a pattern elsewhere.
inline ByteArray manyEntries(int n)
{
    ByteArray all((size_t) n * programSize);
    for (int k = 0; k < n; ++k)
    {
        auto* e = all.data() + (size_t) k * programSize;
        for (int i = 4; i < programSize; ++i)
            e[i] = (uint8_t) ((i * 5 + k) % 120);
        std::memcpy(e, &k, sizeof k);
    }
    return all;
}

inline ByteArray entryAt(const ByteArray& block, int index)
{
    return ByteArray(block.begin() + index * programSize, block.begin() + (index + 1) * programSize);
}

inline ByteArray bytesOf(const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const uint8_t*>(block.getData());
    return ByteArray(data, data + block.getSize());
}

inline ByteArray fileContent(const juce::File& file)
{
    juce::MemoryBlock block;
    if (file.existsAsFile())
        file.loadFileAsData(block);
    return bytesOf(block);
}

inline void writeFile(const juce::File& file, const ByteArray& content)
{
    file.getParentDirectory().createDirectory();
    // replaceWithData deletes the file for no data: an empty file is made on its own.
    if (content.empty())
    {
        file.deleteFile();
        file.create();
        return;
    }
    file.replaceWithData(content.data(), content.size());
}

// A library file image as the system writes it.
inline ByteArray libraryImage(const ByteArray& library)
{
    return bytesOf(LibraryFile::image(library));
}

// Everything a KelFile told its listener, in order.
class RecordingKelFileListener : public KelFileListener
{
public:
    struct Call
    {
        int code, value;
        bool operator==(const Call& other) const { return code == other.code && value == other.value; }
    };

    void kelFileChanged(int code, int value) override { calls.push_back({ code, value }); }
    void kelFileDoubleClicked(int a, int b) override { doubleClicks.push_back({ a, b }); }

    std::vector<Call> calls;
    std::vector<Call> doubleClicks;
};

inline void PrintTo(const RecordingKelFileListener::Call& c, std::ostream* out)
{
    *out << "(" << c.code << ", " << c.value << ")";
}

// The ids of the clicks a button reported, in order; entering and leaving are not recorded.
class RecordingClickListener : public LibButListener
{
public:
    void libButClicked(LibBut*, int id) override { clicked.push_back(id); }
    void libButMouseEnter(LibBut*, int) override {}
    void libButMouseExit(LibBut*, int) override {}
    std::vector<int> clicked;
};

// The captions of the buttons that are visible.
inline std::set<juce::String> visibleCaptions(const juce::OwnedArray<LibBut>& buttons)
{
    std::set<juce::String> shown;
    for (auto* button : buttons)
        if (button->isVisible())
            shown.insert(button->caption);
    return shown;
}

// Permissions do not stop root from reading a file.
inline bool runsAsRoot()
{
    return ::geteuid() == 0;
}

// A named pipe with no writer: reading it with a plain open would wait for one for ever.
inline bool makeFifo(const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    return ::mkfifo(file.getFullPathName().toRawUTF8(), 0644) == 0;
}

// Ends the test program when a test takes longer than it ever should (a read that blocks on a
// pipe): the test fails instead of hanging until ctest's timeout.
class Watchdog
{
public:
    explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
    ~Watchdog() { ::alarm(0); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
};

// While alive, nothing can be created in the folder: its permissions say so, and where they do
// not stop the process (root), the folder is made immutable as well. `holds()` tells whether it
// worked (immutable folders need a file system and a right that a machine may not give).
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const juce::File& folderToProtect)
        : folder(folderToProtect)
    {
        folder.setReadOnly(true, false);
        if (runsAsRoot())
            immutable = setImmutableFlag(folder, true);
        const auto probe = folder.getChildFile(".probe");
        working = ! probe.create().wasOk();
        probe.deleteFile();
    }
    ~ReadOnlyFolder()
    {
        if (immutable)
            setImmutableFlag(folder, false);
        folder.setReadOnly(false, false);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool holds() const noexcept { return working; }

private:
    juce::File folder;
    bool immutable = false;
    bool working = false;
};

// A file that no process may open for writing, root included: a copy of a program that is
// running (the system refuses with ETXTBSY). Reading it and locking it still work.
class RunningProgramFile
{
public:
    explicit RunningProgramFile(const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        if (! juce::File("/bin/sleep").copyFileTo(file) || ! file.setExecutePermission(true))
            return;
        running = program.start(juce::StringArray { file.getFullPathName(), "600" }, 0);
        // Until the program has been loaded, the file may still be opened for writing.
        for (int i = 0; running && i < 500 && ! refusesWriting(file); ++i)
            juce::Thread::sleep(2);
    }
    ~RunningProgramFile() { program.kill(); }
    RunningProgramFile(const RunningProgramFile&) = delete;
    RunningProgramFile& operator=(const RunningProgramFile&) = delete;

    static bool refusesWriting(const juce::File& file)
    {
        const int fd = ::open(file.getFullPathName().toRawUTF8(), O_RDWR | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        return fd < 0 && errno == ETXTBSY;
    }

private:
    juce::ChildProcess program;
    bool running = false;
};

// A Unix socket bound to a path, as a running program leaves one in a folder; removed at the end.
class BoundSocket
{
public:
    explicit BoundSocket(const juce::File& file) : path(file), fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const auto name = file.getFullPathName().toStdString();
        bound = fd >= 0 && name.size() < sizeof(address.sun_path);
        if (bound)
        {
            std::copy(name.begin(), name.end(), address.sun_path);
            bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        }
    }
    ~BoundSocket()
    {
        if (fd >= 0)
            ::close(fd);
        ::unlink(path.getFullPathName().toRawUTF8());
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

    bool bound = false;

private:
    juce::File path;
    int fd;
};

// A user's documents folder whose path is short (fewer than 16 characters, as "/root/Documents"
// is 15): HOME points at a fresh folder in /tmp whose user-dirs.dirs names "$HOME/d". HOME is put
// back when the object goes.
class ShortDocumentsFolder
{
public:
    ShortDocumentsFolder()
    {
        if (const char* current = std::getenv("HOME"))
            previousHome = current;
        char pattern[] = "/tmp/vdXXXXXX";
        if (const char* made = ::mkdtemp(pattern))
        {
            home = juce::File(made);
            documents = home.getChildFile("d");
            documents.createDirectory();
            home.getChildFile(".config/user-dirs.dirs").create();
            home.getChildFile(".config/user-dirs.dirs").replaceWithText("XDG_DOCUMENTS_DIR=\"$HOME/d\"\n");
            ::setenv("HOME", made, 1);
        }
    }
    ~ShortDocumentsFolder()
    {
        if (previousHome.empty())
            ::unsetenv("HOME");
        else
            ::setenv("HOME", previousHome.c_str(), 1);
        if (home != juce::File())
            home.deleteRecursively();
    }
    ShortDocumentsFolder(const ShortDocumentsFolder&) = delete;
    ShortDocumentsFolder& operator=(const ShortDocumentsFolder&) = delete;

    juce::File home, documents;

private:
    std::string previousHome;
};

// A temporary folder of its own for one test.
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder(juce::File::createTempFile("varnex-library"))
    {
        folder.createDirectory();
    }
    ~TemporaryFolder() { folder.deleteRecursively(); }

    juce::File file(const juce::String& name) const { return folder.getChildFile(name); }

    juce::File folder;
};

// The hidden temporaries that killed saves of a file may leave beside it, and look-alikes: ours
// and stale (older than the 30 s rule), ours but young (another process may have just made it),
// ours but locked (another process is writing it) and another program's pattern. Beside them,
// stale hidden names that are not UTF-8: a stray byte, a lead byte before ASCII (as Latin-1 names
// hold them), and one whose overlong dot decodes to the stale temporary's name. After a load or a
// save of the file only the stale one of ours must be gone.
class LeftoversBeside
{
public:
    explicit LeftoversBeside(const juce::File& file)
        : stale(made(file, ".varnex-tmp-Kil1ed", 3600)),
          young(made(file, ".varnex-tmp-Young1", 0)),
          locked(made(file, ".varnex-tmp-Locked", 3600)),
          foreign(made(file, ".other-tmp-Kil1ed", 3600)),
          strayByte(file.getParentDirectory(), ".\x80" "AAAAAAAAA", 3600),
          latin1Lead(file.getParentDirectory(), ".\xe0" "AAAAAAAAAA", 3600),
          nearMiss(file.getParentDirectory(), "." + file.getFileName().toStdString() + "\xc0\xae" "varnex-tmp-Kil1ed", 3600),
          lock(::open(locked.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC))
    {
        // A lock of a descriptor of its own, as a writer in another process holds it.
        lockHeld = lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0;
    }
    ~LeftoversBeside()
    {
        if (lock >= 0)
            ::close(lock);
        for (const auto& f : { stale, young, locked, foreign })
            f.deleteFile();
    }
    LeftoversBeside(const LeftoversBeside&) = delete;
    LeftoversBeside& operator=(const LeftoversBeside&) = delete;

    void expectOnlyTheStaleOneRemoved() const
    {
        EXPECT_TRUE(lockHeld);
        EXPECT_FALSE(stale.exists()) << stale.getFileName();
        for (const auto& kept : { young, locked, foreign })
            EXPECT_TRUE(kept.existsAsFile()) << kept.getFileName();
        EXPECT_TRUE(strayByte.made && latin1Lead.made && nearMiss.made);
        EXPECT_TRUE(strayByte.exists());
        EXPECT_TRUE(latin1Lead.exists());
        EXPECT_TRUE(nearMiss.exists()) << "decodes to one of ours, but is not";
    }

    const juce::File stale, young, locked, foreign;
    const RawNamedFile strayByte, latin1Lead, nearMiss;

private:
    static juce::File made(const juce::File& file, const char* suffix, int secondsAgo)
    {
        const auto temporary = file.getSiblingFile("." + file.getFileName() + suffix);
        temporary.replaceWithText("half a file");
        temporary.setLastModificationTime(juce::Time::getCurrentTime() - juce::RelativeTime::seconds(secondsAgo));
        return temporary;
    }

    int lock;
    bool lockHeld = false;
};
} // namespace libtest
