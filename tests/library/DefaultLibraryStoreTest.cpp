/*
 * Tests DefaultLibraryStore, which loads the default library into a page's KelFile list, writes
 * the list's journalled changes back, merges them with what another instance wrote meanwhile, and
 * sends them to a numbered side file when the library cannot be used in place. Each test builds
 * its files in a TemporaryFolder and calls load before writing. Writes go through write() or
 * through the startWrite/completeWrite pair that runs them off the calling thread. Scoped objects
 * such as FileSizeLimit, LibraryFileLock and NoFileLocks set the conditions a write meets, and the
 * results are compared with images built by libraryImage and joined.
 */
#include "LibraryTestSupport.h"
#include "device/FileSizeLimit.h"
#include "device/FileLockAnswers.h"
#include "device/SettingsFiles.h"
#include "library/FileMan.h"
#include "library/DefaultLibraryStore.h"
#include "library/LibraryFileLock.h"

#include <climits>

using namespace libtest;

namespace
{
// A default library that is damaged (its tail marker cut off) in a folder of its own.
struct DamagedDefault
{
    // Cuts the last 13 bytes off a four-entry image before writing it, and keeps the shortened
    // image in damaged so tests can check that the store never changes the file.
    DamagedDefault()
    {
        damaged.resize(damaged.size() - 13);
        writeFile(file, damaged);
    }

    // Members initialise in declaration order, so folder exists before file names a path in it,
    // and damaged holds its full image before the constructor body shortens it.
    TemporaryFolder folder;
    juce::File file = folder.file("default_Lib..p5_l");
    ByteArray damaged = libraryImage(entries(4));
};

// A whole default library in a folder of its own, loaded by a page's list and store.
struct LoadedDefault
{
    // Every test built on this needs a fully read library, so the EXPECT confirms that load read
    // it whole before the test changes anything.
    explicit LoadedDefault(const ByteArray& library)
    {
        writeFile(file, libraryImage(library));
        EXPECT_EQ(store.load(list), DefaultLibraryStore::State::readWhole);
    }

    TemporaryFolder folder;
    juce::File file = folder.file("default_Lib..p5_l");
    // The first numbered sibling, where the store puts the changes it cannot write into file.
    juce::File side = folder.file("default_Lib (2)..p5_l");
    KelFile list;
    // Declared after file, so the store is built with the path already set.
    DefaultLibraryStore store { file };
};

// Adds an entry through the list, as the page's commands do, and writes.
bool addAndWrite(DefaultLibraryStore& store, KelFile& list, const ByteArray& entry)
{
    // The entry's own name, read from slot 0 of its bytes, is the name the list is given for it.
    list.addProgramEntry(entryNameText(entry, 0), entry);
    // write() answers whether the changes are kept somewhere, so tests expect true even when the
    // changes land in a side file.
    return store.write();
}

// The programs' names, in library order, so that a failure says which programs differ.
std::vector<std::string> namesIn(const ByteArray& library)
{
    std::vector<std::string> names;
    // trimEnd drops trailing whitespace, so a failed comparison prints plain names.
    for (int i = 0; i < entryCount(library); ++i)
        names.push_back(entryNameText(library, i).trimEnd().toStdString());
    return names;
}
} // namespace

TEST(DefaultLibraryStore, SideFilesAreNumberedBeforeTheDotsAndNeverReplaceAFile)
{
    // The number goes before the first of the two dots, so "default_Lib..p5_l" with 2 becomes
    // "default_Lib (2)..p5_l"; a name without a dot, such as "plain" with 12, just gains " (12)"
    // at its end.
    EXPECT_EQ(DefaultLibraryStore::numberedSibling(juce::File("/x/default_Lib..p5_l"), 2).getFullPathName(),
              "/x/default_Lib (2)..p5_l");
    EXPECT_EQ(DefaultLibraryStore::numberedSibling(juce::File("/x/plain"), 12).getFullPathName(), "/x/plain (12)");

    DamagedDefault setup;
    const auto second = setup.folder.file("default_Lib (2)..p5_l");
    const auto third = setup.folder.file("default_Lib (3)..p5_l");
    const auto someoneElses = ByteArray { 1, 2, 3 };
    // Another file already holds the (2) name, so the store must pass over it to (3) and leave
    // these three bytes as they are.
    writeFile(second, someoneElses);

    KelFile list;
    DefaultLibraryStore store(setup.file);
    // The shortened library is not read, and load already picks the side file that the changes
    // will go to.
    ASSERT_EQ(store.load(list), DefaultLibraryStore::State::notRead);
    EXPECT_EQ(store.sideFile(), third);
    // With no change in the list there is nothing to keep, so the write succeeds without creating
    // the side file.
    EXPECT_TRUE(store.write()) << "nothing to write";
    EXPECT_FALSE(third.exists()) << "no side file without a change";

    const auto a = entry("A", 1, 1), b = entry("B", 2, 2);
    EXPECT_TRUE(addAndWrite(store, list, a));
    EXPECT_EQ(fileContent(third), libraryImage(a));
    // A second change rewrites the same side file with the whole page library instead of opening a
    // new numbered file.
    EXPECT_TRUE(addAndWrite(store, list, b));
    EXPECT_EQ(fileContent(third), libraryImage(joined({ a, b }))) << "one side file for the page";
    EXPECT_EQ(fileContent(second), someoneElses);
    EXPECT_EQ(fileContent(setup.file), setup.damaged);

    // The next page to find the library damaged takes the next number.
    KelFile later;
    // The (3) file now exists, so a fresh store skips both (2) and (3).
    DefaultLibraryStore laterStore(setup.file);
    laterStore.load(later);
    EXPECT_EQ(laterStore.sideFile(), setup.folder.file("default_Lib (4)..p5_l"));
}

TEST(DefaultLibraryStore, ASideFileThatNeverTookTheChangesIsNotLeftBehind)
{
    DamagedDefault setup;
    const auto side = setup.folder.file("default_Lib (2)..p5_l");
    {
        KelFile list;
        DefaultLibraryStore store(setup.file);
        store.load(list);
        // Writes fail once a file would pass 10 bytes, which the expected "File too large" text
        // reports, so the side file cannot take even one entry.
        const FileSizeLimit fullDisk(10);
        EXPECT_FALSE(addAndWrite(store, list, entry("A", 1, 1)));
        EXPECT_EQ(store.failureText(), "The changes made here are not kept anywhere yet: \"default_Lib..p5_l\" is damaged and was not read, "
                                       "and no file could be made beside it (File too large). Use SAVE to keep the library in another file before closing this window.");
        // The list still holds the change, so the user can still SAVE it elsewhere, as the failure
        // text asks.
        EXPECT_TRUE(list.hasUnwrittenChanges());
    }
    // Checked after the store has gone out of scope: the side file it tried to make is not left in
    // the folder, and the damaged library is untouched.
    EXPECT_FALSE(side.exists());
    EXPECT_EQ(fileContent(setup.file), setup.damaged);
}

TEST(DefaultLibraryStore, APageThatNeverLoadedTheLibraryWritesNothing)
{
    TemporaryFolder folder;
    const auto file = folder.file("default_Lib..p5_l");
    KelFile list;
    DefaultLibraryStore store(file);
    // Without load the store knows nothing of the file: write returns true but creates nothing, so
    // a page that never read the library cannot write over it.
    EXPECT_EQ(store.state(), DefaultLibraryStore::State::notLoaded);
    EXPECT_TRUE(addAndWrite(store, list, entry("A", 1, 1)));
    EXPECT_FALSE(file.exists());
}

TEST(DefaultLibraryStore, ALibraryThatGoesBadDuringTheSessionIsKeptAndTheChangesGoBesideIt)
{
    const auto stored = libraryImage(entries(2));
    const auto added = entry("Added", 3, 3);
    enum Bad { cutShort, emptied, pastTheCap, folderInPlace, mergedPastTheCap };
    struct Case
    {
        const char* what;
        Bad bad;
        juce::String message;
    };
    // Each case spoils the file after a whole load and one added entry. The store must find the
    // damage at write time, leave the file as found, and put the page's library in the (2) side
    // file, with a notice that names the reason.
    const Case cases[] = {
        { "cut short", cutShort, "\"default_Lib..p5_l\" is damaged and was not read; changes go to \"default_Lib (2)..p5_l\"." },
        { "emptied to 0 bytes: the page's programs are only in the page now", emptied,
          "\"default_Lib..p5_l\" is damaged and was not read; changes go to \"default_Lib (2)..p5_l\"." },
        { "grown past the read cap", pastTheCap,
          "\"default_Lib..p5_l\" is larger than 16 MB and was not read; changes go to \"default_Lib (2)..p5_l\"." },
        { "a folder in its place", folderInPlace, "\"default_Lib..p5_l\" is a folder and was not read; changes go to \"default_Lib (2)..p5_l\"." },
        { "another instance filled it: the merge would pass the cap", mergedPastTheCap,
          "\"default_Lib..p5_l\" would be larger than 16 MB with these changes; changes go to \"default_Lib (2)..p5_l\"." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        const auto file = folder.file("default_Lib..p5_l");
        const auto side = folder.file("default_Lib (2)..p5_l");
        writeFile(file, stored);
        KelFile list;
        DefaultLibraryStore store(file);
        ASSERT_EQ(store.load(list), DefaultLibraryStore::State::readWhole);
        list.addProgramEntry("Added", added);
        // Copied before the damage, so the side file can be compared with the library exactly as
        // the page held it.
        const auto pageLibrary = list.library;

        ByteArray badContent;
        switch (c.bad)
        {
            // Drops the last 20 bytes of the stored image.
            case cutShort: badContent = ByteArray(stored.begin(), stored.end() - 20); break;
            // badContent stays empty, so the file is rewritten with 0 bytes after a page that had
            // read two programs.
            case emptied: break;
            // The stored image is written first; the truncate below then grows it to one byte past
            // LibraryFile::maxFileSize without writing any data.
            case pastTheCap: badContent = stored; break;
            case folderInPlace: break;
            // A library of LibraryFile::maxEntries entries, as another instance might have written
            // it; merging the page's added entry into it would pass the cap, as the expected
            // message says.
            case mergedPastTheCap: badContent = libraryImage(manyEntries(LibraryFile::maxEntries)); break;
        }
        if (c.bad == folderInPlace)
        {
            ASSERT_TRUE(file.deleteFile());
            ASSERT_TRUE(file.createDirectory());
        }
        else
        {
            writeFile(file, badContent);
        }
        if (c.bad == pastTheCap)
        {
            ASSERT_EQ(::truncate(file.getFullPathName().toRawUTF8(), (off_t) LibraryFile::maxFileSize + 1), 0);
        }
        // For the over-cap case the size is compared afterwards instead of the content.
        const auto sizeBefore = file.getSize();

        // true, because the changes are kept in the side file; for the same reason failureText
        // stays empty and hasUnwrittenChanges turns false.
        EXPECT_TRUE(store.write());
        EXPECT_EQ(store.state(), DefaultLibraryStore::State::notRead);
        EXPECT_EQ(store.takeNotice(), c.message);
        EXPECT_EQ(store.failureText(), "");
        EXPECT_EQ(fileContent(side), libraryImage(pageLibrary)) << "the library as the page holds it";
        EXPECT_FALSE(store.hasUnwrittenChanges());
        // In every case the spoiled file is left as it was found.
        if (c.bad == folderInPlace)
            EXPECT_TRUE(file.isDirectory());
        else if (c.bad == pastTheCap)
            EXPECT_EQ(file.getSize(), sizeBefore);
        else
            EXPECT_EQ(fileContent(file), badContent);

        // Later changes follow into the side file.
        const auto more = entry("More", 4, 4);
        // Later changes go straight to the side file, which then holds the page's library plus the
        // new entry.
        EXPECT_TRUE(addAndWrite(store, list, more));
        EXPECT_EQ(fileContent(side), libraryImage(joined({ pageLibrary, more })));
    }
}

TEST(DefaultLibraryStore, ALibraryRemovedMeanwhileIsWrittenFromThePage)
{
    LoadedDefault page(entries(2));
    // A library deleted after the load is not taken as damage: the store writes the page's whole
    // library back to the same path, with no side file.
    page.file.deleteFile();
    EXPECT_TRUE(addAndWrite(page.store, page.list, entry("A", 1, 1)));
    EXPECT_EQ(fileContent(page.file), libraryImage(page.list.library));
}

TEST(DefaultLibraryStore, AMergedWriteKeepsEveryRepeatedEntryThePageHolds)
{
    const auto base = entries(2);
    const auto repeated = entry("Thrice", 5, 5);
    const auto fromOther = entry("Other", 6, 6);
    LoadedDefault page(base);
    auto& list = page.list;
    auto& store = page.store;
    const auto& file = page.file;

    // An append import takes what is staged again, whatever the library holds.
    list.staging = repeated;
    // Each append import adds the staged entry again, so the page holds three copies of the same
    // entry.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(list.commitImport(true));

    // Another instance appends an entry after the load, so the write must merge that entry with
    // the page's changes.
    writeFile(file, libraryImage(joined({ base, fromOther })));
    ASSERT_TRUE(store.write());
    // Merge order: the file's entries first, then the page's additions in the order made,
    // duplicates kept: base, Other, Thrice, Thrice, Thrice.
    const auto expected = joined({ base, fromOther, repeated, repeated, repeated });
    EXPECT_EQ(fileContent(file), libraryImage(expected));
    EXPECT_EQ(list.library, expected) << "the page shows the merged library, the three repeats with it";
    EXPECT_TRUE(store.lastWriteMerged());
}

TEST(DefaultLibraryStore, AWriteThatFindsTheLockHeldKeepsItsChangesAndTheCloseKeepsThemBeside)
{
    LoadedDefault page(entries(2));
    auto& list = page.list;
    auto& store = page.store;
    const auto& file = page.file;
    const auto& side = page.side;
    const auto stored = libraryImage(entries(2));
    const auto added = entry("Added", 3, 3);
    list.addProgramEntry("Added", added);
    const auto pageLibrary = list.library;

    juce::String told;
    {
        // Another instance's write holds the lock all the while.
        const LibraryFileLock other(file, 0);
        ASSERT_TRUE(other.isHeld());

        // startWrite hands the job to another thread and completeWrite finishes it; completeWrite
        // returns true although nothing was written, because a busy lock is tried again.
        ASSERT_TRUE(store.startWrite());
        EXPECT_TRUE(store.hasUnwrittenChanges());
        ASSERT_TRUE(store.completeWrite(-1));
        EXPECT_EQ(store.failureText(), "") << "busy is no failure: it is tried again";
        EXPECT_TRUE(store.hasUnwrittenChanges()) << "nothing landed, nothing forgotten";
        // The journal keeps the one added entry, ready for the next try.
        EXPECT_EQ(list.journal.size(), 1u);
        EXPECT_EQ(fileContent(file), stored);

        // close waits for the lock for about closeLockWaitMs (the check allows 50 ms less), then
        // writes the side file and returns the text that says where the changes went.
        const auto before = juce::Time::getMillisecondCounter();
        told = store.close();
        EXPECT_GE(juce::Time::getMillisecondCounter() - before, (juce::uint32) DefaultLibraryStore::closeLockWaitMs - 50);
    }
    const juce::String why = "\"default_Lib..p5_l\" was being written by another instance";
    EXPECT_EQ(told, why + "; the changes are in \"default_Lib (2)..p5_l\".");
    // The locked library is untouched, and the side file holds the page's library with the added
    // entry.
    EXPECT_EQ(fileContent(file), stored);
    EXPECT_EQ(fileContent(side), libraryImage(pageLibrary));

    // The next page to load says it, once.
    KelFile next;
    // The close left a note beside the library. The next store to load reports it through
    // takeNotice and removes the note file, so a third store gets an empty notice.
    DefaultLibraryStore nextStore(file);
    nextStore.load(next);
    EXPECT_EQ(nextStore.takeNotice(), "The changes made when the library window last closed could not go into \"default_Lib..p5_l\" (it was being written by another instance); they are in \"default_Lib (2)..p5_l\".");
    EXPECT_FALSE(DefaultLibraryStore::noteFileFor(file).exists());
    KelFile third;
    DefaultLibraryStore thirdStore(file);
    thirdStore.load(third);
    EXPECT_EQ(thirdStore.takeNotice(), "");
}

TEST(DefaultLibraryStore, TheWriteRunsOffTheCallersThreadAndChangesMadeMeanwhileStayForTheNext)
{
    LoadedDefault page(entries(2));
    auto& list = page.list;
    auto& store = page.store;
    const auto& file = page.file;
    int finished = 0;
    // Counts finished writes; the callback has run once by the time completeWrite returns.
    store.onWriteFinished = [&] { ++finished; };

    const auto first = entry("First", 1, 1), second = entry("Second", 2, 2), fromOther = entry("Other", 6, 6);
    list.addProgramEntry("First", first);
    // startWrite moves the journalled change into the job at once, so hasUnwrittenChanges turns
    // false before the write ends, and a second start is refused while a write runs.
    ASSERT_TRUE(store.startWrite());
    EXPECT_FALSE(store.startWrite()) << "one write at a time";
    EXPECT_FALSE(list.hasUnwrittenChanges()) << "the changes went with the write";
    // Made while the first write runs, so it must not land with that write and must stay in the
    // journal.
    list.addProgramEntry("Second", second);
    ASSERT_TRUE(store.completeWrite(-1));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(fileContent(file), libraryImage(joined({ entries(2), first })));
    EXPECT_EQ(list.journal.size(), 1u) << "the change made meanwhile is still to be written";

    // Another instance wrote meanwhile, and the page changes while the merging write runs: the
    // page shows both instances' work, and its own later change on top.
    writeFile(file, libraryImage(joined({ entries(2), first, fromOther })));
    // The merging write finds Other appended in the file and takes Second, which was still in the
    // journal.
    ASSERT_TRUE(store.startWrite());
    // This removal is made during the write, so it is not in the job: the file still holds entry
    // 0, while the page shows the merged library with the removal applied on top.
    list.removeEntry(0);
    ASSERT_TRUE(store.completeWrite(-1));
    EXPECT_EQ(fileContent(file), libraryImage(joined({ entries(2), first, fromOther, second })));
    EXPECT_EQ(list.library, joined({ entryAt(entries(2), 1), first, fromOther, second }));
    // The next write carries the removal to disk, so the file then equals the page.
    ASSERT_TRUE(store.write());
    EXPECT_EQ(fileContent(file), libraryImage(list.library));
}

TEST(DefaultLibraryStore, AnEmptiedFileIsAnEmptyLibraryOnlyWhereThePageSawNoPrograms)
{
    struct Case
    {
        const char* what;
        bool seenMissing;
    };
    // The page sees no programs in two ways: an empty library image, or no file at all, for which
    // load also reports readWhole.
    const Case cases[] = { { "the page saw an empty library", false }, { "the page saw no file", true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        const auto file = folder.file("default_Lib..p5_l");
        if (! c.seenMissing)
            writeFile(file, libraryImage({}));
        KelFile list;
        DefaultLibraryStore store(file);
        ASSERT_EQ(store.load(list), DefaultLibraryStore::State::readWhole);

        // The file is emptied to 0 bytes after the load. The page held no programs, so nothing is
        // lost: the store treats the file as an empty library and writes the added entry in place,
        // with no side file.
        writeFile(file, {});
        const auto added = entry("Added", 3, 3);
        EXPECT_TRUE(addAndWrite(store, list, added));
        EXPECT_EQ(store.state(), DefaultLibraryStore::State::readWhole);
        EXPECT_EQ(fileContent(file), libraryImage(added));
        EXPECT_FALSE(folder.file("default_Lib (2)..p5_l").exists());
    }
}

TEST(DefaultLibraryStore, AnotherPagesRewriteOfTheSameSizeIsMergedNotWrittenOver)
{
    // Both pages hold the same library; each rewrite below keeps the file's size, so nothing but
    // the content tells that the other page wrote (its inode and times may come back as well).
    const auto base = entries(3);
    TemporaryFolder folder;
    const auto file = folder.file("default_Lib..p5_l");
    writeFile(file, libraryImage(base));
    KelFile listA, listB;
    DefaultLibraryStore a(file), b(file);
    ASSERT_EQ(a.load(listA), DefaultLibraryStore::State::readWhole);
    ASSERT_EQ(b.load(listB), DefaultLibraryStore::State::readWhole);

    // Each step renames one entry in one page and writes. B's write must merge A's rename and A's
    // second write must merge B's, although the file's size never changes.
    listA.renameEntry(0, "Renamed by A", 4);
    ASSERT_TRUE(a.write());
    const auto afterA = fileContent(file);
    listB.renameEntry(1, "Renamed by B", 5);
    ASSERT_TRUE(b.write());
    ASSERT_EQ(fileContent(file).size(), afterA.size());
    listA.renameEntry(2, "Renamed by A2", 6);
    ASSERT_TRUE(a.write());

    const auto onDisk = fileContent(file);
    // A's page ends up showing all three renames, and the file matches it.
    ASSERT_EQ(onDisk, libraryImage(listA.library));
    EXPECT_EQ(entryNameText(listA.library, 0).trimEnd(), "Renamed by A");
    EXPECT_EQ(entryNameText(listA.library, 1).trimEnd(), "Renamed by B") << "B's rename kept";
    EXPECT_EQ(entryNameText(listA.library, 2).trimEnd(), "Renamed by A2");
}

TEST(DefaultLibraryStore, RenamesThatKeepTheFilesSizeAndHashAreMergedNotWrittenOver)
{
    // Forty programs "Strings 01" to "Strings 40". Each rename below changes the 10th character of
    // a name, which lies in the high byte of one of the file's 8-byte words; together they leave
    // the file's size and its 64-bit contentHash as they were. Only the bytes tell that A wrote.
    ByteArray strings;
    for (int k = 0; k < 40; ++k)
    {
        const auto program = entry(juce::String::formatted("Strings %02d", k + 1).toRawUTF8(), 5, k);
        strings.insert(strings.end(), program.begin(), program.end());
    }
    TemporaryFolder folder;
    const auto file = folder.file("default_Lib..p5_l");
    writeFile(file, libraryImage(strings));
    KelFile listA, listB;
    DefaultLibraryStore a(file), b(file);
    ASSERT_EQ(a.load(listA), DefaultLibraryStore::State::readWhole);
    ASSERT_EQ(b.load(listB), DefaultLibraryStore::State::readWhole);

    // Entry 0 "Strings 01" becomes "Strings 04" and entry 13 "Strings 14" becomes "Strings 13";
    // the assertion below confirms that the two changed characters together keep the hash.
    listA.renameEntry(0, "Strings 04", -1);
    listA.renameEntry(13, "Strings 13", -1);
    ASSERT_TRUE(a.write());
    const auto before = libraryImage(strings), afterA = fileContent(file);
    ASSERT_NE(afterA, before);
    ASSERT_EQ(afterA.size(), before.size());
    // Guards the test's premise: if the hashes differ, the store could tell A's write by its hash
    // and the merge below would prove nothing.
    ASSERT_EQ(contentHash(afterA.data(), afterA.size()), contentHash(before.data(), before.size()))
        << "the renames no longer collide, so this test shows nothing";

    const auto brass = entry("Brass 01", 12, 40);
    EXPECT_TRUE(addAndWrite(b, listB, brass));
    EXPECT_EQ(b.failureText(), "");
    // value_or gives an empty array when the file is not a whole library, so the size check fails
    // instead of reading an empty optional.
    const auto onDisk = namesIn(LibraryFile::wholeLibraryEntries(fileContent(file)).value_or(ByteArray()));
    ASSERT_EQ(onDisk.size(), 41u);
    EXPECT_EQ(onDisk[0], "Strings 04");
    EXPECT_EQ(onDisk[13], "Strings 13");
    EXPECT_EQ(onDisk[40], "Brass 01");
    const auto expected = joined({ listA.library, brass });
    EXPECT_EQ(onDisk, namesIn(expected)) << "A's renames kept, in A's order, B's addition after them";
    EXPECT_EQ(fileContent(file), libraryImage(expected));
    EXPECT_EQ(namesIn(listB.library), namesIn(expected)) << "B's page shows A's renames";
    // B's merged write also updates B's page, byte for byte.
    EXPECT_EQ(listB.library, expected);
    EXPECT_TRUE(b.lastWriteMerged());
}

TEST(DefaultLibraryStore, WhereNoLockCanBeHadTheLibraryIsWrittenAsBeforeTheLock)
{
    struct Case
    {
        const char* what;
        bool unwritableLockFile;
    };
    const Case cases[] = {
        { "a lock file this user may not write (made by a host run under another account)", true },
        { "a file system that cannot lock at all", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoadedDefault page(entries(2));
        std::unique_ptr<RunningProgramFile> unwritable;
        std::unique_ptr<NoFileLocks> noLocks;
        // One case leaves a lock file that this process may not write; the other makes locking
        // fail while noLocks lives. Both last to the end of the iteration.
        if (c.unwritableLockFile)
        {
            unwritable = std::make_unique<RunningProgramFile>(LibraryFileLock::lockFileFor(page.file));
            ASSERT_TRUE(RunningProgramFile::refusesWriting(LibraryFileLock::lockFileFor(page.file)));
        }
        else
        {
            noLocks = std::make_unique<NoFileLocks>();
        }

        const auto added = entry("Added", 3, 3), atClose = entry("At Close", 4, 4);
        // Without a lock the store still writes the library in place and records no failure.
        EXPECT_TRUE(addAndWrite(page.store, page.list, added));
        EXPECT_EQ(page.store.failureText(), "");
        EXPECT_EQ(fileContent(page.file), libraryImage(joined({ entries(2), added })));

        page.list.addProgramEntry("At Close", atClose);
        // close also writes in place, returns no message and makes no side file.
        EXPECT_EQ(page.store.close(), "");
        EXPECT_EQ(fileContent(page.file), libraryImage(joined({ entries(2), added, atClose })));
        EXPECT_FALSE(page.side.exists());

        // The user's own files are replaced there too.
        const auto mine = page.folder.file("Mine.p5_l");
        // FileMan::writeFile, the SAVE path, still writes the user's own file while no lock can be
        // had.
        EXPECT_TRUE(FileMan::writeFile(LibraryFile::image(entries(1)), mine));
        EXPECT_EQ(fileContent(mine), libraryImage(entries(1)));
    }
}

TEST(DefaultLibraryStore, ASideFileNameTakenByALinkToNowhereIsPassedOver)
{
    DamagedDefault setup;
    const auto second = setup.folder.file("default_Lib (2)..p5_l");
    const auto third = setup.folder.file("default_Lib (3)..p5_l");
    // Makes second a symbolic link to "gone", a name that does not exist; writing through the link
    // would create "gone".
    ASSERT_TRUE(setup.folder.file("gone").createSymbolicLink(second, true));

    KelFile list;
    DefaultLibraryStore store(setup.file);
    // The dangling link counts as a taken name, so the side file becomes (3).
    ASSERT_EQ(store.load(list), DefaultLibraryStore::State::notRead);
    EXPECT_EQ(store.sideFile(), third);
    const auto a = entry("A", 1, 1);
    EXPECT_TRUE(addAndWrite(store, list, a));
    EXPECT_EQ(store.failureText(), "");
    EXPECT_EQ(fileContent(third), libraryImage(a));
    // The link stays a link, and "gone" is never created.
    EXPECT_TRUE(second.isSymbolicLink());
    EXPECT_FALSE(setup.folder.file("gone").exists()) << "the link still leads nowhere";
}

namespace
{
// Used as the beforeThreadStart hook; this is the error std::thread reports when it cannot start a
// thread.
[[noreturn]] void outOfThreads()
{
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

// Used as the hook for the other way a thread start fails: allocation.
[[noreturn]] void outOfMemory()
{
    throw std::bad_alloc();
}
} // namespace

TEST(DefaultLibraryStore, AWriteWhoseThreadCannotStartKeepsItsChangesForTheNextTry)
{
    // A job left running with no thread behind it would keep the store's end waiting for ever.
    const Watchdog watchdog(60);
    struct Case
    {
        const char* what;
        void (*startFails)();
        bool failedBefore; // the last write failed: the changes are said to be kept nowhere
    };
    const Case cases[] = {
        { "out of threads", outOfThreads, false },
        { "out of memory", outOfMemory, false },
        { "out of threads after a failed write", outOfThreads, true },
        { "out of memory after a failed write", outOfMemory, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoadedDefault page(entries(2));
        const auto added = entry("Added", 3, 3);
        page.list.addProgramEntry("Added", added);
        // A write under a 0-byte limit fails first, so failureText holds the "not kept anywhere
        // yet" text before the start fails.
        if (c.failedBefore)
        {
            const FileSizeLimit fullDisk(0);
            EXPECT_FALSE(page.store.write());
        }
        const auto failure = page.store.failureText();
        ASSERT_EQ(failure.contains("not kept anywhere yet"), c.failedBefore);

        // The hook makes the start throw before any thread exists; startWrite must return false,
        // not throw, and leave no running job.
        DefaultLibraryStore::beforeThreadStart = c.startFails;
        EXPECT_FALSE(page.store.startWrite());
        DefaultLibraryStore::beforeThreadStart = nullptr;
        EXPECT_FALSE(page.store.isWriting()) << "no job is left for the close to wait for";
        EXPECT_EQ(page.list.journal.size(), 1u) << "the change is still to be written";
        // No write ran, so the failure text stays whatever it was before.
        EXPECT_EQ(page.store.failureText(), failure) << "no write ran that could have kept the changes";

        // The next plain write succeeds and clears the failure.
        EXPECT_TRUE(page.store.write());
        EXPECT_EQ(fileContent(page.file), libraryImage(joined({ entries(2), added })));
        EXPECT_EQ(page.store.failureText(), "");
    }
}

TEST(DefaultLibraryStore, AWriteThatLandedNothingLeavesThePageKnowingWhatItSaw)
{
    // Only what the page last saw tells a library emptied to 0 bytes (cut short: its programs
    // are only in the page now) from one that was empty: a write that lands nothing keeps it.
    const Watchdog watchdog(60);
    enum Miss { noThread, fullDisk, lockHeld };
    const std::pair<const char*, Miss> cases[] = {
        { "no thread could start", noThread },
        { "the disk was full", fullDisk },
        { "another instance held the lock", lockHeld },
    };
    for (const auto& [what, miss] : cases)
    {
        SCOPED_TRACE(what);
        LoadedDefault page(entries(2));
        page.list.addProgramEntry("Added", entry("Added", 3, 3));
        const auto pageLibrary = page.list.library;
        // Each way leaves the added change unwritten, and none of them may change the two-program
        // library the page last saw.
        switch (miss)
        {
            case noThread:
                DefaultLibraryStore::beforeThreadStart = outOfThreads;
                EXPECT_FALSE(page.store.startWrite());
                DefaultLibraryStore::beforeThreadStart = nullptr;
                break;
            case fullDisk:
            {
                const FileSizeLimit limit(0);
                EXPECT_FALSE(page.store.write());
                break;
            }
            case lockHeld:
            {
                const LibraryFileLock other(page.file, 0);
                ASSERT_TRUE(other.isHeld());
                ASSERT_TRUE(page.store.startWrite());
                ASSERT_TRUE(page.store.completeWrite(-1));
                break;
            }
        }
        ASSERT_TRUE(page.store.hasUnwrittenChanges());

        // Emptied to 0 bytes after the missed write: the page last saw two programs, so the store
        // takes this as damage, leaves the file at 0 bytes and puts the page's library in the side
        // file.
        writeFile(page.file, {});
        EXPECT_TRUE(page.store.write());
        EXPECT_EQ(page.store.state(), DefaultLibraryStore::State::notRead);
        EXPECT_EQ(fileContent(page.side), libraryImage(pageLibrary)) << "the stored programs are kept beside";
        EXPECT_EQ(page.file.getSize(), 0);
    }
}

// The settings folder is a link to a folder elsewhere, and the default library in it a relative
// link up from there: the store writes the file the system reaches through the path (not one
// beside the settings folder's link), locks beside that file, and knows it as its own.
TEST(DefaultLibraryStore, ALibraryReachedThroughALinkedSettingsFolderIsWrittenWhereTheSystemReachesIt)
{
    TemporaryFolder elsewhere;
    char real[PATH_MAX];
    // realpath resolves any link in the temporary folder's own path, so the comparisons below use
    // the path the system reaches.
    ASSERT_NE(::realpath(elsewhere.folder.getFullPathName().toRawUTF8(), real), nullptr);
    const juce::File realFolder(real);
    const auto shared = realFolder.getChildFile("shared.p5_l");
    writeFile(shared, libraryImage(entries(2)));
    const auto sub = realFolder.getChildFile("sub");
    ASSERT_TRUE(sub.createDirectory());
    // A relative link: from sub, "../shared.p5_l" resolves to shared.p5_l in realFolder, not to a
    // file beside the place the link is reached from.
    ASSERT_EQ(::symlink("../shared.p5_l", sub.getChildFile("default_Lib..p5_l").getFullPathName().toRawUTF8()), 0);

    const auto settings = settingsFolder();
    // Whatever settingsFolder() names is removed and replaced by a link to sub, so
    // defaultLibraryFile() reaches shared.p5_l through two links.
    settings.deleteRecursively();
    ASSERT_TRUE(settings.getParentDirectory().createDirectory());
    ASSERT_EQ(::symlink(sub.getFullPathName().toRawUTF8(), settings.getFullPathName().toRawUTF8()), 0);
    // Removes the settings link when the test ends, even when a failed ASSERT returns early.
    struct RemovedLink
    {
        ~RemovedLink() { ::unlink(path.c_str()); }
        std::string path;
    } removed { settings.getFullPathName().toStdString() };
    const auto file = defaultLibraryFile();
    // The folder that holds the settings link, where a write that resolved the relative link from
    // the wrong place would land.
    const auto beside = settings.getParentDirectory();

    KelFile list;
    DefaultLibraryStore store(file);
    ASSERT_EQ(store.load(list), DefaultLibraryStore::State::readWhole);
    EXPECT_EQ(list.library, entries(2));
    const auto added = entry("Added", 3, 3);
    EXPECT_TRUE(addAndWrite(store, list, added));
    EXPECT_EQ(store.failureText(), "");

    const auto written = libraryImage(joined({ entries(2), added }));
    EXPECT_EQ(fileContent(shared), written);
    EXPECT_EQ(fileContent(file), written) << "what the next page loads through the path";
    EXPECT_TRUE(file.isSymbolicLink());
    EXPECT_FALSE(beside.getChildFile("shared.p5_l").exists()) << "no stray library beside the settings folder's link";

    const auto lockFile = LibraryFileLock::lockFileFor(file);
    // The lock file sits beside the real file and is named after it.
    EXPECT_EQ(lockFile.getFullPathName(), realFolder.getChildFile(".shared.p5_l.varnex-lock").getFullPathName());
    EXPECT_TRUE(lockFile.existsAsFile());
    EXPECT_FALSE(beside.getChildFile(".shared.p5_l.varnex-lock").exists());

    // A SAVE onto the real file, or onto the path, would go round the store.
    EXPECT_TRUE(store.writesTo(shared));
    EXPECT_TRUE(store.writesTo(file));
    EXPECT_FALSE(store.writesTo(realFolder.getChildFile("other.p5_l")));
}
