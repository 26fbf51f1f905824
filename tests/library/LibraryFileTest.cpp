/*
 * Tests the library file format and its readers and writers: LibraryFile's limits and whole-file
 * reads, KelFile writing a library and importing files, and DefaultLibraryStore loading the
 * default library into a KelFile. A library file is the 13-byte head marker, then 128-byte entries
 * back to back, then the 13-byte tail marker; three entries make 13 + 384 + 13 = 410 bytes. Each
 * test builds images with the LibraryTestSupport helpers, writes them into a temporary folder and
 * checks what a reader keeps or refuses, and what remains on disk. The last test races the reader
 * against a thread that renames prepared files over the target.
 */
#include "LibraryTestSupport.h"
#include "device/FileSizeLimit.h"
#include "device/SettingsFiles.h"
#include "library/DefaultLibraryStore.h"
#include "model/DSI_Program.h"

#include <atomic>
#include <cstdio>
#include <thread>

using namespace libtest;

namespace
{
// Both markers are 13 bytes, so headMarker and tailMarker must each point at 13 readable bytes.
const ByteArray head(LibraryFile::headMarker, LibraryFile::headMarker + 13);
const ByteArray tail(LibraryFile::tailMarker, LibraryFile::tailMarker + 13);

ByteArray programDump(int slot, const ByteArray& program)
{
    return DSI_Program::packProgramDump(0, slot, program);
}
} // namespace

TEST(LibraryFile, ALibraryIsWrittenWithBothMarkersAndReadBackByBothReaders)
{
    TemporaryFolder folder;
    const auto file = folder.file("three.p5_l");
    // Three 128-byte entries: 384 bytes between the markers.
    const auto three = joined({ entry("One", 1, 1), entry("Two", 2, 2), entry("Three", 3, 3) });

    KelFile written;
    written.library = three;
    ASSERT_TRUE(written.writeLibraryFile(file));

    const auto content = fileContent(file);
    // 410 = 13 + 3 × 128 + 13.
    ASSERT_EQ(content.size(), 410u);
    EXPECT_EQ(content, joined({ head, three, tail }));
    EXPECT_EQ(file.getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1)
        << "no temporary file is left beside it";

    KelFile loaded;
    DefaultLibraryStore store(file);
    EXPECT_EQ(store.load(loaded), DefaultLibraryStore::State::readWhole);
    EXPECT_EQ(loaded.library, three);
    EXPECT_EQ(loaded.rowCount, 3);

    // Importing returns the entry count and fills `staging`, leaving `library` as it was.
    KelFile imported;
    EXPECT_EQ(imported.importLibraryFileData(content), 3);
    EXPECT_EQ(imported.staging, three);
}

TEST(LibraryFile, AnEmptyLibraryIsWrittenAsTheTwoMarkersAndReadsBackEmpty)
{
    TemporaryFolder folder;
    const auto file = folder.file("emptied.p5_l");
    writeFile(file, libraryImage(entries(3)));

    // A fresh KelFile has an empty library, so writing it over three entries leaves only the
    // markers: 26 bytes.
    KelFile emptied;
    EXPECT_TRUE(emptied.writeLibraryFile(file));
    EXPECT_EQ(fileContent(file), joined({ head, tail }));

    KelFile loaded;
    // Two entries before the load, so an entry total of 0 shows that the empty file replaced them.
    loaded.library = entries(2);
    DefaultLibraryStore store(file);
    EXPECT_EQ(store.load(loaded), DefaultLibraryStore::State::readWhole) << "empty, not damaged";
    EXPECT_EQ(loaded.entryTotal(), 0);
    EXPECT_EQ(loaded.importLibraryFileData(fileContent(file)), 0);
}

TEST(LibraryFile, TheDefaultLoadTakesOnlyAWholeLibraryAndKeepsAnyOtherFile)
{
    const auto before = entry("Before", 4, 9);
    const auto two = entries(2, 20);
    const auto whole = joined({ head, two, tail });
    struct Case
    {
        const char* what;
        ByteArray content;
        bool whole;
    };
    const Case cases[] = {
        { "two entries between the markers", joined({ head, two, tail }), true },
        { "the markers alone: an empty library", joined({ head, tail }), true },
        { "an empty file", {}, true },
        { "the head marker and one entry, no tail (141 bytes)", joined({ head, entryAt(two, 0) }), false },
        { "cut inside the second entry", ByteArray(whole.begin(), whole.begin() + 200), false },
        { "no head marker", joined({ two, tail }), false },
        { "the tail marker not at the end", joined({ head, two, tail, ByteArray { 0x55, 0x55 } }), false },
        { "a tail marker damaged", joined({ head, two, ByteArray(13, 0x3c) }), false },
        { "a part of an entry between the markers", joined({ head, two, ByteArray { 1 }, tail }), false },
        { "a head marker of another file", joined({ ByteArray(13, 0x50), two, tail }), false },
    };
    TemporaryFolder folder;

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto file = folder.file("default.p5_l");
        writeFile(file, c.content);

        KelFile list;
        // The list starts with an entry, a filter and a journal record, so the test can see the
        // load clear each of them, even for a damaged file.
        list.library = before;
        list.filterCategory = 4;
        list.refreshList(1);
        list.journal.added(before.data());

        DefaultLibraryStore store(file);
        const auto state = store.load(list);
        EXPECT_EQ(state, c.whole ? DefaultLibraryStore::State::readWhole : DefaultLibraryStore::State::notRead);
        if (c.whole)
        {
            // A whole file becomes the bytes between its markers; two entries in a 282-byte file
            // give a 256-byte library. An empty file gives an empty library.
            EXPECT_EQ(list.library, c.content.empty() ? ByteArray() : ByteArray(c.content.begin() + 13, c.content.end() - 13));
        }
        else
        {
            EXPECT_EQ(store.notReadReason(), "is damaged");
            EXPECT_TRUE(list.library.empty()) << "nothing of a damaged file is shown as the library";
        }
        EXPECT_EQ(list.filterMode, 0) << "an existing file always rebuilds the rows without filter";
        EXPECT_FALSE(list.hasUnwrittenChanges());
        // Loading never rewrites the file, damaged or not.
        EXPECT_EQ(fileContent(file), c.content);
    }

    // A missing file: nothing to lose, the list stays as it is.
    KelFile list;
    list.library = before;
    DefaultLibraryStore missing(folder.file("none"));
    // A missing file counts as read whole but keeps the list's library, so nothing in memory is
    // lost.
    EXPECT_EQ(missing.load(list), DefaultLibraryStore::State::readWhole);
    EXPECT_EQ(list.library, before);
}

TEST(LibraryFile, AFailedWriteLeavesTheOldFileByteIdentical)
{
    TemporaryFolder folder;
    const auto file = folder.file("kept.p5_l");
    const auto old = libraryImage(entries(2));
    writeFile(file, old);

    KelFile list;
    // 384,026 = 26 + 3000 × 128, above the 100000-byte limit set below, so the write must fail
    // without touching the old file.
    list.library = entries(3000, 7); // 384,026 bytes

    {
        // The limit applies only inside this block.
        const FileSizeLimit limit(100000);
        EXPECT_FALSE(list.writeLibraryFile(file));
    }
    EXPECT_EQ(fileContent(file), old);

    // A folder where the file should be.
    const auto folderInTheWay = folder.file("folder.p5_l");
    folderInTheWay.createDirectory();
    EXPECT_FALSE(list.writeLibraryFile(folderInTheWay));
    // The failed write must leave the folder in place rather than remove it.
    EXPECT_TRUE(folderInTheWay.isDirectory());
}

TEST(LibraryFile, AnImportFileWithoutTheLibraryMarkersIsReadAsAProgramGroupFile)
{
    const auto a = entry("Group A", 1, 1);
    const auto b = entry("Group B", 2, 2);
    const auto c = entry("Group C", 3, 3);

    // Two dumps with a stray byte before them, an edit-buffer dump between them, and a repeat.
    const auto groupFile = joined({ ByteArray { 0x42 }, programDump(0, a), DSI_Program::packEditBufferDump(c),
                                    programDump(1, b), programDump(2, a) });
    KelFile list;
    // Without markers the data is read as program dumps: the stray byte and the edit-buffer dump
    // are skipped, and `a` repeated under slot 2 is not staged again, so two remain.
    EXPECT_EQ(list.importLibraryFileData(groupFile), 2);
    EXPECT_EQ(list.staging, joined({ a, b }));

    // A library file: its records, whatever they hold.
    EXPECT_EQ(list.importLibraryFileData(joined({ head, c, a, tail })), 2);
    EXPECT_EQ(list.staging, joined({ c, a }));

    // Neither: nothing is staged, and an earlier staging is gone.
    EXPECT_EQ(list.importLibraryFileData(ByteArray(1000, 0x33)), 0);
    EXPECT_TRUE(list.staging.empty());
    EXPECT_EQ(list.importLibraryFileData({}), 0);
}

TEST(LibraryFile, FilesAreReadWholeUpTo16MiBAndNoFurther)
{
    TemporaryFolder folder;
    // Sparse files: the size costs no disk.
    const auto sized = [&](const char* name, juce::int64 size) {
        const auto file = folder.file(name);
        EXPECT_TRUE(file.create());
        // Truncating an empty file sets its length without writing data, so a 16 MiB file costs no
        // disk.
        EXPECT_EQ(::truncate(file.getFullPathName().toRawUTF8(), (off_t) size), 0);
        return file;
    };

    const auto atTheCap = LibraryFile::readWholeFile(sized("cap.p5_l", LibraryFile::maxFileSize));
    // A file of exactly maxFileSize bytes is still read; one byte more is refused.
    EXPECT_EQ(atTheCap.outcome, LibraryFile::ReadOutcome::read);
    EXPECT_EQ((juce::int64) atTheCap.content.size(), LibraryFile::maxFileSize);

    const auto large = sized("large.p5_l", LibraryFile::maxFileSize + 1);
    const auto over = LibraryFile::readWholeFile(large);
    EXPECT_EQ(over.outcome, LibraryFile::ReadOutcome::tooLarge);
    EXPECT_TRUE(over.content.empty());
    EXPECT_EQ(LibraryFile::refusalReason(over), "is larger than 16 MB");
    // readWhole gives empty content for a refused file, the same as for an empty one.
    EXPECT_TRUE(LibraryFile::readWhole(large).empty());

    // The cap is what can be read back: 131,071 entries.
    EXPECT_EQ(LibraryFile::maxEntries, 131071);
    EXPECT_TRUE(LibraryFile::fitsInFile(131071));
    EXPECT_FALSE(LibraryFile::fitsInFile(131072));
    // 26 + 128 × 131071 = 16,777,114 bytes fit in 16 MiB (16,777,216); 131072 entries would need
    // 16,777,242.
    EXPECT_LE(26 + 128 * (juce::int64) LibraryFile::maxEntries, LibraryFile::maxFileSize);

    EXPECT_EQ(defaultLibraryFile(), settingsFolder().getChildFile("default_Lib..p5_l"));
}

TEST(LibraryFile, TheReaderTakesRegularFilesOnlyAndNeverWaits)
{
    Watchdog watchdog(20);
    TemporaryFolder folder;
    const auto fifo = folder.file("pipe.p5_l");
    ASSERT_TRUE(makeFifo(fifo));
    const auto sub = folder.file("sub.p5_l");
    ASSERT_TRUE(sub.createDirectory());
    const auto writeOnly = folder.file("write-only.p5_l");
    writeFile(writeOnly, libraryImage(entries(1)));
    // Mode 0200 leaves the file writable but not readable by its owner; root ignores that, so the
    // case is skipped for root.
    ASSERT_EQ(::chmod(writeOnly.getFullPathName().toRawUTF8(), 0200), 0);
    const auto plain = folder.file("plain.p5_l");
    writeFile(plain, libraryImage(entries(2)));
    const BoundSocket socket(folder.file("socket.p5_l"));
    ASSERT_TRUE(socket.bound);

    using Outcome = LibraryFile::ReadOutcome;
    struct Case
    {
        const char* what;
        juce::File file;
        Outcome outcome;
        const char* reason;
        bool skipForRoot;
    };
    // The reader must judge each path by its type before any read: a pipe without a writer could
    // block it, and a device such as /dev/zero never reaches an end.
    const Case cases[] = {
        { "a regular file", plain, Outcome::read, "", false },
        { "a missing file", folder.file("none.p5_l"), Outcome::missing, "does not exist", false },
        { "no file at all", juce::File(), Outcome::missing, "does not exist", false },
        { "a named pipe without a writer", fifo, Outcome::notRegular, "is a named pipe", false },
        { "a socket, which refuses to be opened", folder.file("socket.p5_l"), Outcome::notRegular, "is a socket", false },
        { "a device that never ends", juce::File("/dev/zero"), Outcome::notRegular, "is a device", false },
        { "a folder", sub, Outcome::notRegular, "is a folder", false },
        { "a file without read permission", writeOnly, Outcome::unreadable, "is not readable (Permission denied)", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.skipForRoot && runsAsRoot())
            continue;
        const auto read = LibraryFile::readWholeFile(c.file);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(LibraryFile::refusalReason(read), c.reason);
        if (c.outcome == Outcome::read)
        {
            EXPECT_EQ(read.content, libraryImage(entries(2)));
        }
        else
        {
            // A refused read never carries partial content.
            EXPECT_TRUE(read.content.empty());
        }
    }
}

// A reader of a file that another process replaces (a plug-in instance writing the library) gets
// one file whole: the old or the new, never the length of one with the bytes of the other.
TEST(LibraryFile, AReadUnderAConcurrentRenamerIsTheOldOrTheNewFileWhole)
{
    TemporaryFolder folder;
    const auto target = folder.file("default.p5_l");
    const auto oldImage = libraryImage(entries(3, 100));
    const auto newImage = libraryImage(entries(5, 200));
    const auto oldFile = folder.file("old.p5_l");
    const auto newFile = folder.file("new.p5_l");
    writeFile(oldFile, oldImage);
    writeFile(newFile, newImage);
    writeFile(target, oldImage);

    std::atomic<bool> stop { false };
    std::atomic<int> replacements { 0 };
    // Each pass links a prepared file to a fresh name and renames it over the target, so the
    // target always names one complete file, and the prepared files keep their bytes. Odd passes
    // use the old image, even passes the new one.
    std::thread renamer([&] {
        const auto step = folder.file("step.p5_l").getFullPathName().toStdString();
        const auto to = target.getFullPathName().toStdString();
        for (int k = 0; ! stop; ++k)
        {
            // A fresh link of a prepared file, renamed over the target: the prepared files stay.
            const auto& from = (k & 1) != 0 ? oldFile : newFile;
            ::unlink(step.c_str());
            if (::link(from.getFullPathName().toRawUTF8(), step.c_str()) == 0 && std::rename(step.c_str(), to.c_str()) == 0)
                ++replacements;
        }
    });

    constexpr int reads = 100000;
    int oldReads = 0, newReads = 0, refused = 0, mixed = 0;
    for (int i = 0; i < reads; ++i)
    {
        const auto read = LibraryFile::readWholeFile(target);
        // A refusal is counted apart from the images, and it is never taken for a mixed read.
        if (read.outcome != LibraryFile::ReadOutcome::read)
            ++refused;
        else if (read.content == oldImage)
            ++oldReads;
        else if (read.content == newImage)
            ++newReads;
        else
            ++mixed;
    }
    stop = true;
    renamer.join();

    // A mixed read would mean the length of one file with the bytes of the other.
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(oldReads + newReads + refused, reads);
    // More than 100 replacements, plus reads of both images, show the reads really overlapped the
    // renames.
    EXPECT_GT(replacements.load(), 100) << "the target was replaced while it was read";
    EXPECT_GT(oldReads, 0);
    EXPECT_GT(newReads, 0);
}
