#include "LibraryTestSupport.h"
#include "device/FileSizeLimit.h"
#include "library/DefaultLibraryStore.h"

using namespace libtest;

namespace
{
// A default library that is damaged (its tail marker cut off) in a folder of its own.
struct DamagedDefault
{
    DamagedDefault()
    {
        damaged.resize(damaged.size() - 13);
        writeFile(file, damaged);
    }

    TemporaryFolder folder;
    juce::File file = folder.file("default_Lib..p5_l");
    ByteArray damaged = libraryImage(entries(4));
};

// Adds an entry through the list, as the page's commands do, and writes.
bool addAndWrite(DefaultLibraryStore& store, KelFile& list, const ByteArray& entry)
{
    list.addProgramEntry(entryNameText(entry, 0), entry);
    return store.write(list);
}
} // namespace

TEST(DefaultLibraryStore, SideFilesAreNumberedBeforeTheDotsAndNeverReplaceAFile)
{
    EXPECT_EQ(DefaultLibraryStore::numberedSibling(juce::File("/x/default_Lib..p5_l"), 2).getFullPathName(),
              "/x/default_Lib (2)..p5_l");
    EXPECT_EQ(DefaultLibraryStore::numberedSibling(juce::File("/x/plain"), 12).getFullPathName(), "/x/plain (12)");

    DamagedDefault setup;
    const auto second = setup.folder.file("default_Lib (2)..p5_l");
    const auto third = setup.folder.file("default_Lib (3)..p5_l");
    const auto someoneElses = ByteArray { 1, 2, 3 };
    writeFile(second, someoneElses);

    KelFile list;
    DefaultLibraryStore store(setup.file);
    ASSERT_EQ(store.load(list), DefaultLibraryStore::State::notRead);
    EXPECT_EQ(store.sideFile(), third);
    EXPECT_TRUE(store.write(list)) << "nothing to write";
    EXPECT_FALSE(third.exists()) << "no side file without a change";

    const auto a = entry("A", 1, 1), b = entry("B", 2, 2);
    EXPECT_TRUE(addAndWrite(store, list, a));
    EXPECT_EQ(fileContent(third), libraryImage(a));
    EXPECT_TRUE(addAndWrite(store, list, b));
    EXPECT_EQ(fileContent(third), libraryImage(joined({ a, b }))) << "one side file for the page";
    EXPECT_EQ(fileContent(second), someoneElses);
    EXPECT_EQ(fileContent(setup.file), setup.damaged);

    // The next page to find the library damaged takes the next number.
    KelFile later;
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
        const FileSizeLimit fullDisk(10);
        EXPECT_FALSE(addAndWrite(store, list, entry("A", 1, 1)));
        EXPECT_EQ(store.failureText(), "The library could not be written to \"default_Lib (2)..p5_l\"; the file was left as it was.");
        EXPECT_TRUE(list.hasUnwrittenChanges());
    }
    EXPECT_FALSE(side.exists());
    EXPECT_EQ(fileContent(setup.file), setup.damaged);
}

TEST(DefaultLibraryStore, APageThatNeverLoadedTheLibraryWritesNothing)
{
    TemporaryFolder folder;
    const auto file = folder.file("default_Lib..p5_l");
    KelFile list;
    DefaultLibraryStore store(file);
    EXPECT_EQ(store.state(), DefaultLibraryStore::State::notLoaded);
    EXPECT_TRUE(addAndWrite(store, list, entry("A", 1, 1)));
    EXPECT_FALSE(file.exists());
}

TEST(DefaultLibraryStore, ALibraryRewrittenDamagedOrTooLargeMeanwhileIsNotWrittenOver)
{
    TemporaryFolder folder;
    const auto file = folder.file("default_Lib..p5_l");
    writeFile(file, libraryImage(entries(2)));
    KelFile list;
    DefaultLibraryStore store(file);
    ASSERT_EQ(store.load(list), DefaultLibraryStore::State::readWhole);

    // Another program left the file damaged: the page does not write over it.
    const ByteArray damaged(100, 0x42);
    writeFile(file, damaged);
    EXPECT_FALSE(addAndWrite(store, list, entry("A", 1, 1)));
    EXPECT_EQ(store.failureText(), "The library was not written: \"default_Lib..p5_l\" is damaged.");
    EXPECT_EQ(fileContent(file), damaged);

    // Another instance filled it nearly to the cap: the merged library would not read back.
    writeFile(file, libraryImage(manyEntries(LibraryFile::maxEntries)));
    EXPECT_FALSE(store.write(list));
    EXPECT_EQ(store.failureText(), "The library was not written: it would be larger than 16 MB.");
    EXPECT_EQ(file.getSize(), 26 + 128 * (juce::int64) LibraryFile::maxEntries);

    // Removed meanwhile: nothing there to keep, the page's library is written.
    file.deleteFile();
    EXPECT_TRUE(store.write(list));
    EXPECT_EQ(fileContent(file), libraryImage(list.library));
}
