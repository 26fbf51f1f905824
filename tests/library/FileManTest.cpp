/*
 * Tests FileMan, which shows load and save dialogs for program, group, library and preset files
 * and reads the files chosen. browseForFile sets dialogTitle and patterns and hands a request to a
 * dialog runner. Here an AnsweringFileDialogRunner records each request, and the test answers
 * later with choose or cancel, which sets chosenFile and calls the given callback. The readers
 * fill fileData, messageData, resultProgram and refusalText, and each message shown to the user
 * lands in runner.told. Byte helpers build program bytes, dumps, and messages with chosen header
 * bytes.
 */
#include "LibraryTestSupport.h"
#include "library/FileMan.h"
#include "library/ScopedFileDialogRunner.h"
#include "model/Bank_Program.h"
#include "model/ProgramConstants.h"
#include "support/AnsweringFileDialogRunner.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// A 7-bit program (as the synthesizer holds them) that differs from seed to seed and at every byte.
ByteArray program(int seed)
{
    // programSize bytes of value (i*37 + seed*11 + 5) & 0x7F, so every byte stays below 0x80: seed
    // 0 gives 5, 42, 79, ..., and seed 1 starts at 16.
    ByteArray bytes(programSize);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>((static_cast<int>(i) * 37 + seed * 11 + 5) & 0x7F);
    return bytes;
}

// The same bytes wrapped as a program dump for slot seed % 40 or as an edit-buffer dump; the rows
// below expect these to be 159 and 157 bytes long.
ByteArray programDump(int seed) { return DSI_Program::packProgramDump(0, seed % 40, program(seed)); }
ByteArray editBufferDump(int seed) { return DSI_Program::packEditBufferDump(program(seed)); }

// The characters without their terminating zero.
ByteArray text(const char* chars) { return ByteArray(chars, chars + strlen(chars)); }

ByteArray join(std::initializer_list<ByteArray> parts)
{
    ByteArray all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A message of the given length with the given second to fourth bytes, F0 first and F7 last.
ByteArray message(size_t length, uint8_t b1 = 0x01, uint8_t b2 = 0x32, uint8_t b3 = 0x03)
{
    // Filler bytes of 0x11 between the fixed start, header and end bytes; length must be at least
    // 5 so the header and the end do not overlap.
    ByteArray bytes(length, 0x11);
    bytes.front() = 0xF0;
    bytes[1] = b1;
    bytes[2] = b2;
    bytes[3] = b3;
    bytes.back() = 0xF7;
    return bytes;
}

// Overwrites the header bytes of a real dump but keeps its length and body, so a row can try a
// message that has a dump's length and another header.
ByteArray withHeader(ByteArray dump, uint8_t b1, uint8_t b2, uint8_t b3)
{
    dump[1] = b1;
    dump[2] = b2;
    dump[3] = b3;
    return dump;
}

class FileManTest : public ::testing::Test
{
protected:
    // Writes the bytes into the fixture's folder and returns the file, failing the test if the
    // write does not succeed.
    juce::File write(const juce::String& name, const ByteArray& bytes)
    {
        const auto file = folder.getChildFile(name);
        EXPECT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
        return file;
    }

    // A file of the given size that takes no disk space.
    juce::File sparse(const juce::String& name, juce::int64 size)
    {
        const auto file = folder.getChildFile(name);
        EXPECT_TRUE(file.create());
        // truncate extends the empty file to size, so the 16 and 17 MiB files need no data
        // written.
        EXPECT_EQ(::truncate(file.getFullPathName().toRawUTF8(), static_cast<off_t>(size)), 0);
        return file;
    }

    // Each fixture gets a fresh path from TemporaryFile, and SetUp creates it as a folder.
    juce::TemporaryFile temporaryFolder;
    juce::File folder { temporaryFolder.getFile() };
    AnsweringFileDialogRunner runner;
    // files keeps the runner it is given, so runner is declared first and is built before it.
    FileMan files { runner };

    void SetUp() override { ASSERT_TRUE(folder.createDirectory()); }
};
} // namespace

TEST_F(FileManTest, EachKindShowsItsTitleAndPatterns)
{
    struct Row
    {
        int mode, kind;
        const char* title;
        const char* filter;
    };
    const Row rows[] = {
        { FileMan::openMode, 1, "Load Single Prophet~5/10 Program", "*.p5_p;*.syx" },
        { FileMan::openMode, 3, "Load Prophet~5/10 Program Group", "*.p5_b;*.syx" },
        { FileMan::openMode, 4, "Load Prophet~5/10 Program Library", "*.p5_l;*.p5_b" },
        { FileMan::openMode, 10, "Load FX Preset Bank", "*.fxb" },
        { FileMan::openMode, 11, "Load FX Preset", "*.fxp" },
        { FileMan::saveMode, 101, "Save Prophet~5/10 Program", "*.p5_p;*.syx" },
        { FileMan::saveMode, 103, "Save Prophet~5/10 Program Group", "*.p5_b;*.syx" },
        { FileMan::saveMode, 104, "Save Prophet~5/10 Program Library", "*.p5_l" },
        { FileMan::saveMode, 110, "Save FX Preset Bank", "*.fxb" },
        { FileMan::saveMode, 111, "Save FX Preset", "*.fxp" },
        // An unknown kind keeps the title of the kind before and offers no pattern.
        { FileMan::openMode, 2, "Save FX Preset", "" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.kind);
        files.browseForFile(row.mode, row.kind, "Name", {});
        // One request per row: &row - rows + 1 is the number of rows run so far, so a call that
        // showed no dialog fails here.
        ASSERT_EQ(runner.requests.size(), static_cast<size_t>(&row - rows + 1));
        const auto& request = runner.lastRequest();
        EXPECT_EQ(request.title, row.title);
        EXPECT_EQ(request.filter, row.filter);
        // The title and patterns are also kept on the FileMan; joined with ";", the patterns equal
        // the request's filter.
        EXPECT_EQ(files.dialogTitle, row.title);
        EXPECT_EQ(files.patterns.joinIntoString(";"), row.filter);
        EXPECT_EQ(request.save, row.mode == FileMan::saveMode);
        const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
        // A save proposes the given name in the user's documents folder; an open proposes no file.
        EXPECT_EQ(request.initialFile, row.mode == FileMan::saveMode ? documents.getChildFile("Name") : juce::File());
    }
}

TEST_F(FileManTest, AnUnknownModeShowsNothingAndAnswersFalseAtOnce)
{
    int answers = 0;
    bool answer = true;
    // Mode 97 is neither open nor save: the callback is called at once with false and no dialog is
    // requested, though the kind's title and patterns are still set.
    files.browseForFile(97, FileKind::presetBank, {}, [&](bool confirmed) { ++answers; answer = confirmed; });

    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(answer);
    EXPECT_TRUE(runner.requests.empty());
    EXPECT_EQ(files.dialogTitle, "Load FX Preset Bank");
    EXPECT_EQ(files.patterns, juce::StringArray("*.fxb"));
}

TEST_F(FileManTest, ASaveNameWithAShortExtensionGetsTheKindsExtension)
{
    struct Row
    {
        int mode, kind;
        const char* typed;
        const char* kept;
    };
    // The rows set which typed names gain the kind's extension: "Bank" and "Bank.x" get ".fxb"
    // added, while "Bank.fx", "Bank.fxb" and "Bank.syx" for kind 101 stay as typed, and "Group."
    // becomes "Group..p5_b".
    const Row rows[] = {
        { FileMan::saveMode, 110, "Bank", "Bank.fxb" },
        { FileMan::saveMode, 110, "Bank.x", "Bank.x.fxb" },
        { FileMan::saveMode, 110, "Bank.fx", "Bank.fx" },
        { FileMan::saveMode, 110, "Bank.fxb", "Bank.fxb" },
        { FileMan::saveMode, 101, "Bank.syx", "Bank.syx" },
        { FileMan::saveMode, 101, "Solo", "Solo.p5_p" },
        { FileMan::saveMode, 103, "Group.", "Group..p5_b" },
        { FileMan::saveMode, 104, "Untitled", "Untitled.p5_l" },
        { FileMan::saveMode, 111, "Lead", "Lead.fxp" },
        // Open dialogs take the file as chosen; so does a kind without patterns.
        { FileMan::openMode, 3, "Group", "Group" },
        { FileMan::saveMode, 50, "Plain", "Plain" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.typed);
        bool answer = false;
        files.browseForFile(row.mode, row.kind, "Untitled", [&](bool confirmed) { answer = confirmed; });
        // choose answers the pending dialog with this file, and the callback runs then, not during
        // browseForFile.
        ASSERT_TRUE(runner.choose(folder.getChildFile(row.typed)));
        EXPECT_TRUE(answer);
        EXPECT_EQ(files.chosenFile, folder.getChildFile(row.kept)) << files.chosenFile.getFullPathName();
    }
}

TEST_F(FileManTest, ASaveOntoAnExistingFileTheDialogDidNotAskAboutIsFlagged)
{
    write("Untitled.p5_l", text("fifty entries"));
    write("Bank.fxb", text("a bank"));
    ASSERT_TRUE(folder.getChildFile("Folder.p5_l").createDirectory());

    struct Row
    {
        int mode, kind;
        const char* answered;
        bool dialogAsks; // the dialog asks before answering with an existing file
        bool unconfirmed;
    };
    // unconfirmed is true when the file finally chosen exists but the dialog did not ask about it:
    // the dialog never asks, or the added extension turned a new name into an existing file. A
    // folder of that name is no file to replace.
    const Row rows[] = {
        { FileMan::saveMode, 104, "Untitled", true, true },       // the extension made it an existing file
        { FileMan::saveMode, 104, "Untitled.p5_l", true, false }, // the dialog asked about it
        { FileMan::saveMode, 104, "Untitled.p5_l", false, true }, // ... or did not
        { FileMan::saveMode, 104, "New", true, false },
        { FileMan::saveMode, 104, "New", false, false },
        { FileMan::saveMode, 110, "Bank", true, true },
        { FileMan::saveMode, 104, "Folder", false, false }, // no file to replace: the write fails instead
        { FileMan::openMode, 10, "Bank.fxb", false, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(juce::String(row.answered) + (row.dialogAsks ? ", dialog asks" : ", dialog does not ask"));
        runner.asksBeforeReplacing = row.dialogAsks;
        files.browseForFile(row.mode, row.kind, "Untitled", {});
        ASSERT_TRUE(runner.choose(folder.getChildFile(row.answered)));
        EXPECT_EQ(files.replacesUnconfirmedFile(), row.unconfirmed);
    }

    // A cancel clears it.
    files.browseForFile(FileMan::saveMode, 104, "Untitled", {});
    runner.choose(folder.getChildFile("Untitled"));
    ASSERT_TRUE(files.replacesUnconfirmedFile());
    files.browseForFile(FileMan::saveMode, 104, "Untitled", {});
    runner.cancel();
    EXPECT_FALSE(files.replacesUnconfirmedFile());

    // The question the caller shows names only the file, not its folder.
    EXPECT_EQ(FileMan::replaceQuestion(folder.getChildFile("Untitled.p5_l")), "\"Untitled.p5_l\" already exists. Replace it?");
}

TEST_F(FileManTest, ASaveOverAnExistingFileAsksOnceWhicheverDialogShows)
{
    write("Untitled.p5_l", text("fifty entries"));

    // The dialogs as they treat the request they are given.
    struct Dialog
    {
        const char* name;
        bool confirmsReplacing; // what the runner reports
        bool asksWhenWarned;
    };
    // The request asks the dialog to warn only when the runner reports that it confirms replacing,
    // and asksWhenWarned says whether a warned dialog then asks; kdialog is never warned.
    const Dialog dialogs[] = {
        { "Linux, zenity or JUCE's own box", false, true },
        { "Linux, kdialog", false, false },
        { "macOS or Windows save panel", true, true },
    };
    struct Answer
    {
        const char* name;
        int questions; // the user is asked this often in all
    };
    const Answer answers[] = {
        { "Untitled.p5_l", 1 }, // the existing file by its full name
        { "Untitled", 1 },      // a name the dialog saw as new; the extension makes it the existing file
        { "New.p5_l", 0 },
        { "New", 0 },
    };

    for (const auto& dialog : dialogs)
    {
        for (const auto& answer : answers)
        {
            SCOPED_TRACE(juce::String(dialog.name) + ", answered " + answer.name);
            runner.asksBeforeReplacing = dialog.confirmsReplacing;
            runner.asksWhenWarned = dialog.asksWhenWarned;
            // Reset for each answer, so questionsAsked counts only this dialog's questions.
            runner.questionsAsked = 0;

            files.browseForFile(FileMan::saveMode, FileKind::saveProgramLibrary, "Untitled", {});
            EXPECT_EQ(runner.lastRequest().warnBeforeReplacing, dialog.confirmsReplacing);
            ASSERT_TRUE(runner.choose(folder.getChildFile(answer.name)));

            // The caller asks exactly when replacesUnconfirmedFile says so.
            EXPECT_EQ(runner.questionsAsked + (files.replacesUnconfirmedFile() ? 1 : 0), answer.questions);
        }
    }

    // Open dialogs never warn.
    files.browseForFile(FileMan::openMode, FileKind::programLibrary, {}, {});
    EXPECT_FALSE(runner.lastRequest().warnBeforeReplacing);
    runner.cancel();
}

TEST_F(FileManTest, ACancelledDialogAnswersFalseAndKeepsTheChosenFile)
{
    files.browseForFile(FileMan::openMode, FileKind::programGroup, {}, {});
    runner.choose(folder.getChildFile("first.p5_b"));

    int answers = 0;
    bool answer = true;
    files.browseForFile(FileMan::saveMode, FileKind::savePresetBank, "Prophet 5 Preset Bank",
                        [&](bool confirmed) { ++answers; answer = confirmed; });
    // The callback runs only when the dialog answers; a cancel answers false once and leaves
    // chosenFile as the earlier open dialog chose it.
    EXPECT_EQ(answers, 0) << "the answer comes only once the user has chosen";
    runner.cancel();

    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(answer);
    EXPECT_EQ(files.chosenFile, folder.getChildFile("first.p5_b"));
}

TEST_F(FileManTest, TheProposedSaveFileStaysInTheDocumentsFolder)
{
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    struct Row
    {
        const char* name;
        juce::File expected;
    };
    // Slashes are removed from the name and its dots kept, so "../../etc/passwd" becomes
    // "....etcpasswd" in the documents folder. A name of only dots and slashes, or an empty name,
    // proposes the folder itself.
    const Row rows[] = {
        { "Untitled", documents.getChildFile("Untitled") },
        { "Prophet 5 Preset Bank", documents.getChildFile("Prophet 5 Preset Bank") },
        { "../../etc/passwd", documents.getChildFile("....etcpasswd") },
        { "Lead/Bass", documents.getChildFile("LeadBass") },
        { "..", documents },
        { "../", documents },
        { "", documents },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        files.browseForFile(FileMan::saveMode, FileKind::savePreset, row.name, {});
        const auto proposed = runner.lastRequest().initialFile;
        EXPECT_EQ(proposed, row.expected);
        EXPECT_TRUE(proposed == documents || proposed.isAChildOf(documents)) << proposed.getFullPathName();
    }
}

// JUCE takes a name starting with "~" for a path of its own; a program's name may start so, and
// with a documents folder shorter than the name, asking whether such a file lies in the folder
// never returned. The name stays the file's name, in the folder.
TEST_F(FileManTest, ANameStartingWithATildeIsProposedInsideTheDocumentsFolder)
{
    // The documents folder becomes a short path while home lives, as the ASSERT_EQ below checks.
    const libtest::ShortDocumentsFolder home;
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    ASSERT_EQ(documents, home.documents);
    ASSERT_LT(documents.getFullPathName().length(), 20) << "shorter than the first name";
    // Builds the expected path by joining strings, so JUCE never reads the tilde name as a path of
    // its own; "~/Bass" loses its slash like any other name.
    const auto inDocuments = [&](const char* name) { return juce::File(documents.getFullPathName() + "/" + name); };

    const struct
    {
        const char* name;
        juce::File expected;
    } rows[] = {
        { "~ABCDEFGHIJKLMNOPQRS", inDocuments("~ABCDEFGHIJKLMNOPQRS") },
        { "~", inDocuments("~") },
        { "~/Bass", inDocuments("~Bass") },
        { "~root", inDocuments("~root") }, // a user's name: not that user's home
        { ".~", inDocuments(".~") },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        files.browseForFile(FileMan::saveMode, FileKind::savePreset, row.name, {});
        const auto proposed = runner.lastRequest().initialFile;
        EXPECT_EQ(proposed.getFullPathName(), row.expected.getFullPathName());
        EXPECT_EQ(proposed.getParentDirectory(), documents);
        EXPECT_TRUE(proposed.isAChildOf(documents));
        ASSERT_TRUE(runner.cancel());
    }
}

TEST_F(FileManTest, ASingleProgramFileYieldsItsFirstDumpOfThisSynthesizer)
{
    struct Row
    {
        const char* name;
        ByteArray content;
        bool accepted;
        int program;            // the seed of the program read, when accepted
        size_t messageLength;   // the message left in messageData
    };
    // messageLength is what messageData holds afterwards: the length of the first message found
    // with both a start and an end, kept even when the message is refused, and 0 when none is
    // found, as with the 9-byte file.
    const Row rows[] = {
        { "edit-buffer dump", editBufferDump(1), true, 1, 157 },
        { "program dump", programDump(2), true, 2, 159 },
        { "text before, a second message after", join({ text("stray text "), editBufferDump(3), programDump(4) }), true, 3, 157 },
        { "158-byte message", message(158), false, 0, 158 },
        { "9-byte file with a short message", message(9), false, 0, 0 },
        { "no message start", ByteArray(200, 0x22), false, 0, 0 },
        { "no message end", join({ text("abc"), ByteArray { 0xF0, 0x01, 0x32, 0x03 }, ByteArray(160, 0x10) }), false, 0, 0 },
        // Mended: a foreign message of a dump's length is no program.
        { "foreign 157-byte message", withHeader(editBufferDump(5), 0x43, 0x10, 0x4C), false, 0, 157 },
        { "foreign 159-byte message", withHeader(programDump(6), 0x01, 0x2F, 0x02), false, 0, 159 },
        { "program dump marked as edit buffer", withHeader(programDump(7), 0x01, 0x32, 0x03), false, 0, 159 },
        { "128-byte message", message(128), false, 0, 128 },
        // Mended: a file of just the 128 program bytes.
        { "raw program bytes", program(8), true, 8, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(files.readSingleProgram(write("single.syx", row.content)), row.accepted);
        EXPECT_EQ(files.messageData.size(), row.messageLength);
        EXPECT_EQ(files.fileData, row.content);
        if (row.accepted)
        {
            ASSERT_NE(files.resultProgram, nullptr);
            // resultProgram carries the program bytes taken from the dump, and the name
            // DSI_Program reads from those bytes.
            EXPECT_EQ(files.resultProgram->data, program(row.program));
            DSI_Program expected;
            expected.data = program(row.program);
            EXPECT_EQ(files.resultProgram->name, expected.programName());
        }
    }
}

TEST_F(FileManTest, AGroupFileYieldsEveryProgramDumpInOrder)
{
    // Forty program dumps with seeds 0 to 39, so slot s holds program(s).
    ByteArray fortyDumps;
    for (int slot = 0; slot < 40; ++slot)
        fortyDumps = join({ fortyDumps, programDump(slot) });

    const auto sixth = programDump(6);
    // The first 100 bytes of a dump: a trailing fragment too short to be a dump.
    const ByteArray partialDump(sixth.begin(), sixth.begin() + 100);

    struct Row
    {
        const char* name;
        ByteArray content;
        std::vector<int> programs; // seeds of the dumps found, in order
    };
    const Row rows[] = {
        { "forty dumps", fortyDumps, {} },
        { "stray byte, dump, edit-buffer dump, dump",
          join({ ByteArray { 0x55 }, programDump(1), editBufferDump(2), programDump(3) }), { 1, 3 } },
        { "trailing partial dump", join({ programDump(4), programDump(5), partialDump }), { 4, 5 } },
        { "only F0 less than 158 bytes before the end", join({ ByteArray(50, 0x01), message(120) }), {} },
        { "9-byte file", message(9), {} },
        // Mended: a window of the right length is a dump only with this synthesizer's header.
        { "foreign window between dumps", join({ programDump(7), withHeader(programDump(8), 0x43, 0x32, 0x02), programDump(9) }), { 7, 9 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Only the first row, the forty dumps, has no seed list; its seeds are the slot numbers.
        const bool isForty = &row == rows;
        const auto expectedCount = isForty ? 40 : static_cast<int>(row.programs.size());

        EXPECT_EQ(files.readProgramGroup(write("group.p5_b", row.content)), expectedCount > 0);
        // resultProgram exists even when nothing was found, with a messageCount of 0.
        ASSERT_NE(files.resultProgram, nullptr);
        EXPECT_EQ(files.resultProgram->messageCount, expectedCount);

        if (expectedCount == 0)
        {
            EXPECT_EQ(files.fileData, row.content) << "a failed read leaves the file as read";
            continue;
        }

        // On success fileData holds only the dumps found, back to back at 159 bytes each, so 2
        // dumps make 318 bytes; stray bytes and other messages are dropped.
        EXPECT_EQ(files.fileData.size(), static_cast<size_t>(expectedCount * 159));
        EXPECT_EQ(files.resultProgram->data, files.fileData);

        // Loading fileData into a group puts each dump's 128 program bytes in slot order, so the
        // bytes at slot*128 must match the seed found at that position.
        Bank_Program group("Program Group");
        group.initGroup(false);
        group.loadGroupFromDumps(files.fileData);
        for (int slot = 0; slot < expectedCount; ++slot)
        {
            const int seed = isForty ? slot : row.programs[static_cast<size_t>(slot)];
            const ByteArray slotBytes(group.data.begin() + slot * 128, group.data.begin() + slot * 128 + 128);
            EXPECT_EQ(slotBytes, program(seed)) << "slot " << slot;
        }
    }
}

TEST_F(FileManTest, ReadingAFileTakesItWholeOrNotAtAll)
{
    const ByteArray content { 1, 2, 3, 0xF0, 0xF7 };
    const auto subFolder = folder.getChildFile("sub");
    ASSERT_TRUE(subFolder.createDirectory());
    files.fileData = content;

    // readFileData returns the bytes instead of storing them, leaving fileData empty. It gives an
    // empty result for a missing file, a folder, a default File and an empty file, and tells the
    // user nothing.
    EXPECT_EQ(files.readFileData(write("five.bin", content)), content);
    EXPECT_TRUE(files.fileData.empty()) << "the caller stores the result";
    EXPECT_TRUE(files.readFileData(folder.getChildFile("missing.syx")).empty());
    EXPECT_TRUE(files.readFileData(subFolder).empty());
    EXPECT_TRUE(files.readFileData(juce::File()).empty());
    EXPECT_TRUE(files.readFileData(write("empty.syx", {})).empty());
    EXPECT_TRUE(runner.told.empty());
}

TEST_F(FileManTest, AFileLargerThanSixteenMebibytesIsRefusedWithAMessage)
{
    const auto limit = FileMan::maximumFileSize;
    ASSERT_EQ(limit, 16 * 1024 * 1024);

    // A file of exactly maximumFileSize is still read in full and without a message.
    EXPECT_EQ(files.readFileData(sparse("limit.syx", limit)).size(), static_cast<size_t>(limit));
    EXPECT_TRUE(runner.told.empty());

    const auto large = sparse("large.syx", 17 * 1024 * 1024);
    // The 17 MiB file is refused and the user is told once; refusalText keeps the same message.
    EXPECT_TRUE(files.readFileData(large).empty());
    ASSERT_EQ(runner.told.size(), 1u);
    EXPECT_TRUE(runner.told[0].message.contains("large.syx"));
    EXPECT_EQ(files.refusalText, runner.told[0].message);

    // Each reader refuses the file on its own and tells the user again, so two more messages make
    // three, and fileData stays empty.
    EXPECT_FALSE(files.readSingleProgram(large));
    EXPECT_FALSE(files.readProgramGroup(large));
    EXPECT_EQ(runner.told.size(), 3u);
    EXPECT_TRUE(files.fileData.empty());

    // A file of limit + 1 bytes is already refused.
    EXPECT_FALSE(files.readProgramGroup(sparse("just-over.syx", limit + 1)));
    EXPECT_EQ(runner.told.size(), 4u);
}

TEST_F(FileManTest, TheLoadersReadTheFileTheUserChose)
{
    ScopedFileDialogRunner scope(runner);
    // Built without a runner, it uses the one that ScopedFileDialogRunner installs for this scope.
    FileMan loader; // takes the installed runner
    const auto single = write("lead.p5_p", join({ text("x"), editBufferDump(11) }));
    const auto group = write("group.p5_b", join({ programDump(12), programDump(13) }));

    std::vector<bool> answers;
    loader.messageData = { 1, 2, 3 };
    // loadSingleProgram clears messageData before it shows the dialog, and reads the chosen file
    // only once choose answers.
    loader.loadSingleProgram([&](bool read) { answers.push_back(read); });
    EXPECT_TRUE(loader.messageData.empty());
    ASSERT_TRUE(runner.hasPending());
    EXPECT_EQ(runner.lastRequest().title, "Load Single Prophet~5/10 Program");
    EXPECT_FALSE(runner.lastRequest().save);
    runner.choose(single);
    ASSERT_EQ(answers, std::vector<bool>({ true }));
    EXPECT_EQ(loader.chosenFile, single);
    EXPECT_EQ(loader.resultProgram->data, program(11));

    loader.loadProgramGroup([&](bool read) { answers.push_back(read); });
    EXPECT_EQ(runner.lastRequest().title, "Load Prophet~5/10 Program Group");
    runner.choose(group);
    ASSERT_EQ(answers, std::vector<bool>({ true, true }));
    EXPECT_EQ(loader.resultProgram->messageCount, 2);

    // A cancel reads nothing; a file that is no program answers false.
    loader.loadProgramGroup([&](bool read) { answers.push_back(read); });
    runner.cancel();
    const auto notes = write("notes.txt", text("no program in here"));
    loader.loadSingleProgram([&](bool read) { answers.push_back(read); });
    runner.choose(notes);
    // The cancel answers false without reading anything. The text file is read and refused, so it
    // answers false but stays as chosenFile.
    EXPECT_EQ(answers, std::vector<bool>({ true, true, false, false }));
    EXPECT_EQ(loader.chosenFile, notes);
}

TEST_F(FileManTest, AnAnswerAfterTheFileHelperWentIsDropped)
{
    int answers = 0;
    {
        FileMan shortLived(runner);
        shortLived.loadSingleProgram([&](bool) { ++answers; });
        // Both dialogs are still pending when shortLived is destroyed, and their later answers
        // must reach neither callback.
        shortLived.browseForFile(FileMan::saveMode, FileKind::savePreset, "x", [&](bool) { ++answers; });
    }
    EXPECT_TRUE(runner.choose(write("lead.syx", editBufferDump(1))));
    EXPECT_TRUE(runner.cancel());
    EXPECT_EQ(answers, 0);
}

TEST_F(FileManTest, EveryReaderRefusesANamedPipeASocketOrADeviceAtOnceSayingWhatItIs)
{
    // Opening a named pipe for reading can wait for a writer, and /dev/zero never ends, so the
    // watchdog ends the run if any reader opens one instead of refusing it.
    libtest::Watchdog watchdog(20);
    const auto pipe = folder.getChildFile("pipe.syx");
    ASSERT_TRUE(libtest::makeFifo(pipe));
    const libtest::BoundSocket socket(folder.getChildFile("socket.syx"));
    ASSERT_TRUE(socket.bound);
    const struct
    {
        juce::File file;
        const char* what;
    } choices[] = {
        { pipe, "a named pipe" },
        { folder.getChildFile("socket.syx"), "a socket" },
        { juce::File("/dev/zero"), "a device" },
    };

    struct Reader
    {
        const char* what;
        std::function<bool(FileMan&, const juce::File&)> read;
    };
    const Reader readers[] = {
        { "whole file", [](FileMan& f, const juce::File& file) { return ! f.readFileData(file).empty(); } },
        { "single program", [](FileMan& f, const juce::File& file) { return f.readSingleProgram(file); } },
        { "program group", [](FileMan& f, const juce::File& file) { return f.readProgramGroup(file); } },
    };
    for (const auto& reader : readers)
    {
        for (const auto& choice : choices)
        {
            const auto& file = choice.file;
            SCOPED_TRACE(juce::String(reader.what) + " of " + file.getFullPathName());
            // Cleared for each pair, so each refusal is checked as the only message it caused.
            runner.told.clear();
            EXPECT_FALSE(reader.read(files, file));
            ASSERT_EQ(runner.told.size(), 1u);
            // The message names the file and the kind of special file it is, and refusalText keeps
            // the same text.
            EXPECT_EQ(runner.told[0].message, "The file \"" + file.getFileName() + "\" is " + choice.what + " and was not read.");
            EXPECT_EQ(files.refusalText, runner.told[0].message);
            EXPECT_TRUE(files.fileData.empty());
        }
    }
}
