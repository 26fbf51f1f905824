// Two plug-in instances in two processes on one default library, as with two hosts open or a host
// that runs each plug-in in a process of its own. Each process is a varnex_library_peer (a library
// page on a real processor, driven through its buttons, with its own timed writes and its close);
// they share this test's settings folder through XDG_CONFIG_HOME.

#include "LibraryTestSupport.h"
#include "device/ProcessorTestSupport.h"
#include "library/DefaultLibraryStore.h"
#include "library/LibClass.h"
#include "library/ScopedFileDialogRunner.h"
#include "support/AnsweringFileDialogRunner.h"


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
};

class Peer
{
public:
    explicit Peer(const juce::StringArray& arguments)
    {
        juce::StringArray command { VARNEX_LIBRARY_PEER };
        command.addArray(arguments);
        started = process.start(command, juce::ChildProcess::wantStdOut);
    }

    PeerReport finish()
    {
        PeerReport report;
        if (! started)
            return report;
        report.output = process.readAllProcessOutput();
        process.waitForProcessToFinish(60000);
        report.exitCode = (int) process.getExitCode();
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
} // namespace

TEST_F(LibraryProcessesTest, RandomChangesOfTwoProcessesAreAllKeptInEveryRound)
{
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE("round " + juce::String(round));
        const auto base = seedLibrary();

        Peer a({ "random", "A", juce::String(2 * round + 1), "300" });
        Peer b({ "random", "B", juce::String(2 * round + 2), "300" });
        const auto fromA = a.finish();
        const auto fromB = b.finish();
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

TEST_F(LibraryProcessesTest, AWriterStoppedBeforeItsRenameLosesNothingOfEitherProcess)
{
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
        Peer a({ "pause", "A", sync.folder.getFullPathName() });
        ASSERT_TRUE(waitForFile(sync.folder.getChildFile("paused")));

        // B adds and closes.
        Peer b({ "add-close", "B", sync.folder.getFullPathName() });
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
            sync.folder.getChildFile("go").create();
        }
        const auto fromA = a.finish();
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
