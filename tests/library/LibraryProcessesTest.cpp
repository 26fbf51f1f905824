// Two plug-in instances in two processes on one default library, as with two hosts open or a host
// that runs each plug-in in a process of its own. Each process is a varnex_library_peer (a library
// page on a real processor, driven through its buttons, with its own timed writes and its close);
// they share this test's settings folder through XDG_CONFIG_HOME.

#include "LibraryTestSupport.h"
#include "device/ProcessorTestSupport.h"
#include "library/DefaultLibraryStore.h"
#include "library/LibraryFileLock.h"
#include "library/LibClass.h"
#include "library/ScopedFileDialogRunner.h"
#include "support/AnsweringFileDialogRunner.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <sys/stat.h>

namespace juce
{
// Names in failure messages as names, not bytes.
inline void PrintTo(const StringArray& names, std::ostream* out)
{
    *out << "{ " << names.joinIntoString(", ") << " }";
}
} // namespace juce

namespace
{
// What a peer said at its end.
struct PeerReport
{
    juce::StringArray kept, gone, told, missing;
    int exitCode = -1;
    juce::String output;
    bool timedOut = false; // it did not end in time and was killed
};

class Peer
{
public:
    explicit Peer(const juce::StringArray& arguments, const juce::StringArray& options = {})
    {
        juce::StringArray command { VARNEX_LIBRARY_PEER };
        command.addArray(options);
        command.addArray(arguments);
        started = process.start(command, juce::ChildProcess::wantStdOut);
    }

    // Reads what the peer says until it ends, at most timeoutMs: a peer that has not ended by
    // then is killed (its output so far is kept) and reported as timed out.
    PeerReport finish(int timeoutMs = 120000)
    {
        PeerReport report;
        if (! started)
            return report;
        auto output = std::async(std::launch::async, [this] { return process.readAllProcessOutput(); });
        if (output.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready)
        {
            report.timedOut = true;
            process.kill(); // its end of the pipe closes with it, which ends the reading
        }
        report.output = output.get();
        process.waitForProcessToFinish(60000);
        report.exitCode = report.timedOut ? -1 : (int) process.getExitCode();
        for (const auto& line : juce::StringArray::fromLines(report.output))
        {
            const auto word = line.upToFirstOccurrenceOf(" ", false, false);
            const auto rest = line.fromFirstOccurrenceOf(" ", false, false);
            if (word == "kept")
                report.kept.add(rest);
            else if (word == "gone")
                report.gone.add(rest);
            else if (word == "told")
                report.told.add(rest);
            else if (word == "missing")
                report.missing.add(rest);
        }
        return report;
    }

private:
    juce::ChildProcess process;
    bool started = false;
};

// The names of a library file's entries, in file order; a file that is no whole library gives
// one name saying so.
juce::StringArray namesIn(const juce::File& file)
{
    const auto entries = LibraryFile::wholeLibraryEntries(libtest::fileContent(file));
    if (! entries)
        return { "<no whole library>" };
    juce::StringArray names;
    for (int i = 0; i < entryCount(*entries); ++i)
        names.add(entryNameText(*entries, i).trimEnd());
    return names;
}

juce::StringArray sorted(juce::StringArray names)
{
    names.sort(false);
    return names;
}

bool waitForFile(const juce::File& file)
{
    for (int i = 0; i < 30000 && ! file.exists(); ++i)
        juce::Thread::sleep(1);
    return file.exists();
}

class LibraryProcessesTest : public ProcessorTest
{
protected:
    // Five entries "Entry 0" .. "Entry 4" in the default library.
    juce::StringArray seedLibrary()
    {
        settingsFolder().deleteRecursively();
        libtest::writeFile(defaultLibraryFile(), libtest::libraryImage(libtest::entries(5)));
        return namesIn(defaultLibraryFile());
    }

    // The library files in the settings folder (the library, side files, the lock and the note).
    juce::StringArray libraryFiles() const
    {
        juce::StringArray names;
        for (const auto& child : settingsFolder().findChildFiles(juce::File::findFiles, false, "*Lib*"))
            names.add(child.getFileName());
        names.sort(false);
        return names;
    }
};

// How the file system answers a lock that another open file holds: as flock does (EWOULDBLOCK),
// or with EACCES, as POSIX allows and the Linux SMB client does (both peers get a seam for it).
struct HeldLockAnswer
{
    const char* name;
    int error; // 0: as the system answers
    int randomRounds;

    juce::StringArray peerOptions() const
    {
        return error == 0 ? juce::StringArray() : juce::StringArray { "--held-lock-errno=" + juce::String(error) };
    }
};

void PrintTo(const HeldLockAnswer& answer, std::ostream* out)
{
    *out << answer.name;
}

class LibraryProcessesMeetingHeldLocks : public LibraryProcessesTest, public ::testing::WithParamInterface<HeldLockAnswer>
{
};
} // namespace

TEST_P(LibraryProcessesMeetingHeldLocks, RandomChangesOfTwoProcessesAreAllKeptInEveryRound)
{
    const auto& answer = GetParam();
    for (int round = 0; round < answer.randomRounds; ++round)
    {
        SCOPED_TRACE("round " + juce::String(round));
        const auto base = seedLibrary();

        Peer a({ "random", "A", juce::String(2 * round + 1), "300" }, answer.peerOptions());
        Peer b({ "random", "B", juce::String(2 * round + 2), "300" }, answer.peerOptions());
        const auto fromA = a.finish();
        const auto fromB = b.finish();
        ASSERT_FALSE(fromA.timedOut || fromB.timedOut) << fromA.output << fromB.output;
        ASSERT_EQ(fromA.exitCode, 0) << fromA.output;
        ASSERT_EQ(fromB.exitCode, 0) << fromB.output;
        EXPECT_TRUE(fromA.missing.isEmpty() && fromB.missing.isEmpty()) << "an entry of its own vanished from a page's list";
        EXPECT_TRUE(fromA.told.isEmpty() && fromB.told.isEmpty()) << fromA.told.joinIntoString("\n") << fromB.told.joinIntoString("\n");
        EXPECT_GT(fromA.gone.size() + fromB.gone.size(), 100) << "deletions and renames were made";

        // Every entry either kept is there once; nothing either deleted or renamed away is back.
        auto expected = base;
        expected.addArray(fromA.kept);
        expected.addArray(fromB.kept);
        const auto onDisk = namesIn(defaultLibraryFile());
        EXPECT_EQ(sorted(onDisk), sorted(expected));
        for (const auto& name : fromA.gone)
            EXPECT_FALSE(onDisk.contains(name)) << name;
        for (const auto& name : fromB.gone)
            EXPECT_FALSE(onDisk.contains(name)) << name;
        EXPECT_FALSE(defaultLibraryFile().getSiblingFile("default_Lib (2)..p5_l").exists());
    }
}

TEST_P(LibraryProcessesMeetingHeldLocks, AWriterStoppedBeforeItsRenameLosesNothingOfEitherProcess)
{
    const auto options = GetParam().peerOptions();
    const auto library = defaultLibraryFile();
    const auto side = library.getSiblingFile("default_Lib (2)..p5_l");
    libtest::TemporaryFolder sync;

    struct Case
    {
        const char* what;
        bool aGoesOnWithinBsWait;
    };
    const Case cases[] = {
        { "A holds the lock past B's wait: B's addition goes beside the library", false },
        { "A goes on while B waits: both additions in the library", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto base = seedLibrary();
        sync.folder.deleteRecursively();
        ASSERT_TRUE(sync.folder.createDirectory());

        // A adds and is stopped between its look at the file and its rename, holding the lock.
        Peer a({ "pause", "A", sync.folder.getFullPathName() }, options);
        ASSERT_TRUE(waitForFile(sync.folder.getChildFile("paused")));

        // B adds and closes.
        Peer b({ "add-close", "B", sync.folder.getFullPathName() }, options);
        PeerReport fromB;
        if (c.aGoesOnWithinBsWait)
        {
            ASSERT_TRUE(waitForFile(sync.folder.getChildFile("closing")));
            juce::Thread::sleep(100);
            sync.folder.getChildFile("go").create();
            fromB = b.finish();
        }
        else
        {
            fromB = b.finish();
            // B met A's lock all the time: it wrote nothing into the library, and its addition
            // is already beside it, before A goes on.
            EXPECT_EQ(namesIn(library), base) << "B wrote the library under A's lock";
            auto withB = base;
            withB.add("B1");
            EXPECT_EQ(namesIn(side), withB);
            sync.folder.getChildFile("go").create();
        }
        const auto fromA = a.finish();
        ASSERT_FALSE(fromA.timedOut || fromB.timedOut) << fromA.output << fromB.output;
        ASSERT_EQ(fromA.exitCode, 0) << fromA.output;
        ASSERT_EQ(fromB.exitCode, 0) << fromB.output;
        ASSERT_EQ(fromA.kept, juce::StringArray { "A1" });
        ASSERT_EQ(fromB.kept, juce::StringArray { "B1" });
        EXPECT_TRUE(fromA.told.isEmpty()) << fromA.told.joinIntoString("\n");

        auto withA = base;
        withA.add("A1");
        auto withB = base;
        withB.add("B1");
        if (c.aGoesOnWithinBsWait)
        {
            auto both = withA;
            both.add("B1");
            EXPECT_EQ(namesIn(library), both);
            EXPECT_TRUE(fromB.told.isEmpty()) << fromB.told.joinIntoString("\n");
            EXPECT_EQ(libraryFiles(), juce::StringArray({ ".default_Lib..p5_l.varnex-lock", "default_Lib..p5_l" }));
            continue;
        }

        EXPECT_EQ(namesIn(library), withA);
        EXPECT_EQ(namesIn(side), withB) << "the library as B's page held it, with B's addition";
        EXPECT_TRUE(fromB.told.isEmpty()) << "nothing is shown from a page's end: " << fromB.told.joinIntoString("\n");
        EXPECT_EQ(libraryFiles(), juce::StringArray({ ".default_Lib..p5_l.varnex-lock", ".default_Lib..p5_l.varnex-note",
                                                     "default_Lib (2)..p5_l", "default_Lib..p5_l" }));

        // The next page to open says where B's changes are, once.
        AnsweringFileDialogRunner dialogs;
        const ScopedFileDialogRunner scope(dialogs);
        for (int opening = 0; opening < 2; ++opening)
        {
            LibClass page(processor.get());
            page.setBounds(0, 0, 1000, 528);
            page.loadDefaultLibrary();
            const bool shown = page.inputOverlay != nullptr && page.inputOverlay->isVisible();
            if (opening == 0)
            {
                ASSERT_TRUE(shown);
                EXPECT_EQ(page.inputOverlay->messageLabel.getText(),
                          "The changes made when the library window last closed could not go into \"default_Lib..p5_l\" (it was being written by another instance); they are in \"default_Lib (2)..p5_l\". ");
            }
            else
            {
                EXPECT_FALSE(shown) << "said once";
            }
            EXPECT_EQ(namesIn(library), withA);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(HeldLock, LibraryProcessesMeetingHeldLocks,
                         ::testing::Values(HeldLockAnswer { "AnsweredAsTheSystemDoes", 0, 4 },
                                           HeldLockAnswer { "AnsweredEACCES", EACCES, 4 }),
                         [](const ::testing::TestParamInfo<HeldLockAnswer>& row) { return std::string(row.param.name); });

namespace
{
// While alive, a folder has the given permissions; its own are put back at the end.
class FolderPermissions
{
public:
    FolderPermissions(const juce::File& folderToOpen, mode_t mode) : folder(folderToOpen)
    {
        struct stat status {};
        changed = ::stat(path(), &status) == 0 && ::chmod(path(), mode) == 0;
        previous = status.st_mode & 07777;
    }
    ~FolderPermissions()
    {
        if (changed)
            ::chmod(path(), previous);
    }
    FolderPermissions(const FolderPermissions&) = delete;
    FolderPermissions& operator=(const FolderPermissions&) = delete;

    bool changed = false;

private:
    const char* path() const { return folder.getFullPathName().toRawUTF8(); }

    juce::File folder;
    mode_t previous = 0;
};

// Whether every folder from the root down to this one lets any user through.
bool searchableByAnyone(const juce::File& folder)
{
    for (auto f = folder;; f = f.getParentDirectory())
    {
        struct stat status {};
        if (::stat(f.getFullPathName().toRawUTF8(), &status) != 0 || (status.st_mode & S_IXOTH) == 0)
            return false;
        if (f.isRoot())
            return true;
    }
}
} // namespace

// A named pipe at the lock file's name that this user may not open for writing (one of another
// account's): opening it read-only, as a lock file made by another account is opened, would wait
// for a writer for ever. The page's write must go on, as on a file system without locks, and its
// addition land in the library. Run as root, the page runs as nobody, for whom the pipe's
// permissions hold (root could open it for writing, which never waits).
TEST_F(LibraryProcessesTest, ANamedPipeAtTheLockFilesNameThatThisUserCannotWriteHoldsUpNoPage)
{
    const auto base = seedLibrary();
    const auto library = defaultLibraryFile();
    const auto lockFile = LibraryFileLock::lockFileFor(library);
    ASSERT_EQ(::mkfifo(lockFile.getFullPathName().toRawUTF8(), 0444), 0) << std::strerror(errno);
    ASSERT_EQ(::chmod(lockFile.getFullPathName().toRawUTF8(), 0444), 0);

    // The page's user (nobody, when this test runs as root) reaches the settings folder and may
    // write in it and the library; the pipe stays another's, readable only.
    const FolderPermissions configHome(settingsFolder().getParentDirectory(), 0755);
    const FolderPermissions settings(settingsFolder(), 0777);
    ASSERT_TRUE(configHome.changed && settings.changed);
    ASSERT_TRUE(searchableByAnyone(settingsFolder()));
    ASSERT_EQ(::chmod(library.getFullPathName().toRawUTF8(), 0666), 0);

    Peer page({ "add-write-close", "P" }, { "--as-nobody" });
    const auto report = page.finish(30000);
    if (report.exitCode == 77 && report.output.contains("cannot-drop"))
        GTEST_SKIP() << "the page cannot run as another user here: " << report.output.trim();

    ASSERT_FALSE(report.timedOut) << "the page's write waited on the pipe (killed after 30 s):\n" << report.output;
    ASSERT_EQ(report.exitCode, 0) << report.output;
    EXPECT_EQ(report.kept, juce::StringArray { "P1" });
    EXPECT_TRUE(report.told.isEmpty()) << report.told.joinIntoString("\n");
    EXPECT_FALSE(report.output.contains("notice")) << report.output;

    auto withP = base;
    withP.add("P1");
    EXPECT_EQ(namesIn(library), withP) << "the addition is in the default library";
    EXPECT_FALSE(library.getSiblingFile("default_Lib (2)..p5_l").exists());
    struct stat status {};
    EXPECT_TRUE(::lstat(lockFile.getFullPathName().toRawUTF8(), &status) == 0 && S_ISFIFO(status.st_mode))
        << "the pipe is left as it is";
}
