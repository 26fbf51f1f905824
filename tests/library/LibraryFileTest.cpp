#include "LibraryTestSupport.h"
#include "device/FileSizeLimit.h"
#include "device/SettingsFiles.h"
#include "model/DSI_Program.h"

using namespace libtest;

namespace
{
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
    const auto three = joined({ entry("One", 1, 1), entry("Two", 2, 2), entry("Three", 3, 3) });

    KelFile written;
    written.library = three;
    ASSERT_TRUE(written.writeLibraryFile(file));

    const auto content = fileContent(file);
    ASSERT_EQ(content.size(), 410u);
    EXPECT_EQ(content, joined({ head, three, tail }));
    EXPECT_EQ(file.getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1)
        << "no temporary file is left beside it";

    KelFile loaded;
    EXPECT_TRUE(loaded.loadLibraryFile(file));
    EXPECT_EQ(loaded.library, three);
    EXPECT_EQ(loaded.rowCount, 3);

    KelFile imported;
    EXPECT_EQ(imported.importLibraryFileData(content), 3);
    EXPECT_EQ(imported.staging, three);
}

TEST(LibraryFile, AnEmptyLibraryTouchesNoFile)
{
    TemporaryFolder folder;
    const auto existing = folder.file("existing.p5_l");
    writeFile(existing, { 1, 2, 3 });
    const auto missing = folder.file("missing.p5_l");

    KelFile empty;
    EXPECT_TRUE(empty.writeLibraryFile(existing));
    EXPECT_TRUE(empty.writeLibraryFile(missing));
    EXPECT_EQ(fileContent(existing), (ByteArray { 1, 2, 3 }));
    EXPECT_FALSE(missing.exists());
}

TEST(LibraryFile, TheDefaultLoadTakesTheWholeRecordsFromByte13)
{
    const auto before = entry("Before", 4, 9);
    struct Case { int size; int entries; bool replaced; };
    const Case cases[] = {
        { 140, 0, false },             // too short for one record: the library stays
        { 141, 1, true },              // bytes 13..140
        { 13 + 128 * 3 + 5, 3, true }, // a trailer too short for a record
        { 128 * 3 + 5, 2, true },      // no head marker: N - 1 records
        { 26 + 128 * 2, 2, true },
    };
    TemporaryFolder folder;
    const auto source = entries(4, 20);

    for (const auto& c : cases)
    {
        ByteArray content(source.begin(), source.end());
        content.insert(content.begin(), head.begin(), head.end());
        content.resize((size_t) c.size, 0x55);
        const auto file = folder.file("default_" + juce::String(c.size));
        writeFile(file, content);

        KelFile list;
        list.library = before;
        list.filterCategory = 4;
        list.refreshList(1);
        list.libraryChanged = true;

        EXPECT_TRUE(list.loadLibraryFile(file));
        if (c.replaced)
            EXPECT_EQ(list.library, ByteArray(content.begin() + 13, content.begin() + 13 + 128 * c.entries)) << c.size;
        else
            EXPECT_EQ(list.library, before) << c.size;
        EXPECT_EQ(list.filterMode, 0) << "an existing file always rebuilds the rows without filter";
        EXPECT_FALSE(list.libraryChanged);
    }

    KelFile list;
    list.library = before;
    EXPECT_FALSE(list.loadLibraryFile(folder.file("none")));
    EXPECT_FALSE(list.loadLibraryFile(folder.folder));
    EXPECT_EQ(list.library, before);
}

TEST(LibraryFile, AFailedWriteLeavesTheOldFileByteIdentical)
{
    TemporaryFolder folder;
    const auto file = folder.file("kept.p5_l");
    const auto old = libraryImage(entries(2));
    writeFile(file, old);

    KelFile list;
    list.library = entries(3000, 7); // 384,026 bytes

    {
        const FileSizeLimit limit(100000);
        EXPECT_FALSE(list.writeLibraryFile(file));
    }
    EXPECT_EQ(fileContent(file), old);

    // A folder where the file should be.
    const auto folderInTheWay = folder.file("folder.p5_l");
    folderInTheWay.createDirectory();
    EXPECT_FALSE(list.writeLibraryFile(folderInTheWay));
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

TEST(LibraryFile, FilesAreReadWholeUpTo16MiB)
{
    TemporaryFolder folder;
    const auto large = folder.file("large.p5_l");
    {
        juce::FileOutputStream out(large);
        out.write(LibraryFile::headMarker, 13);
    }
    // A sparse file one byte over the limit.
    {
        juce::FileOutputStream out(large);
        out.setPosition(LibraryFile::maxFileSize);
        out.writeByte(1);
    }
    ASSERT_EQ(large.getSize(), LibraryFile::maxFileSize + 1);
    EXPECT_TRUE(LibraryFile::readWhole(large).empty());

    KelFile list;
    list.library = entries(2);
    EXPECT_TRUE(list.loadLibraryFile(large));
    EXPECT_EQ(list.library, entries(2)) << "a file too large leaves the library";

    EXPECT_EQ(defaultLibraryFile(), settingsFolder().getChildFile("default_Lib..p5_l"));
}
