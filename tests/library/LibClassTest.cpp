/*
 * Tests the library page LibClass on a real processor: its layout, which buttons it shows, how a
 * selected row goes into the current program and host slot, LOAD's import menu and its append,
 * replace and save-first questions, SAVE, CLEAR ALL, DELETE, RENAME and ADD CURRENT through the
 * overlay, and the default library's timed and closing writes. Those write tests cover merging
 * with a second instance, locks, unreadable or damaged files, side files, notes and full disks.
 * The fixture builds a 1000x528 page, answers file dialogs through a scoped
 * AnsweringFileDialogRunner and menus through a RecordingMenuRunner, and offers helpers that press
 * buttons and rows at fixed points, answer the overlay and run the timer's write to its end. Every
 * action goes through mouseDown or the page's own callbacks, so a question left open must be
 * answered before the next step.
 */
#include "LibraryTestSupport.h"
#include "controls/WidgetPainting.h"
#include "device/FileSizeLimit.h"
#include "device/FileLockAnswers.h"
#include "device/ProcessorTestSupport.h"
#include "library/FileMan.h"
#include "library/LibClass.h"
#include "library/LibraryFileLock.h"
#include "library/ScopedFileDialogRunner.h"
#include "model/DSI_Program.h"
#include "model/ProgramName.h"
#include "support/AnsweringFileDialogRunner.h"
#include "support/MouseEvents.h"
#include "support/RecordingMenuRunner.h"

#include <set>
#include <unistd.h>

namespace
{
using libtest::entries;
using libtest::entry;
using libtest::entryAt;

// A 16-character name as the library shows it.
juce::String padded(const char* name)
{
    // paddedRight only adds blanks to shorter text, so "Beta" becomes "Beta" followed by 12
    // blanks.
    return juce::String(name).paddedRight(' ', 16);
}

struct Answer
{
    // Each kind picks one overlay button in answer(): confirm, no or cancel.
    enum Kind { confirm, decline, cancel } kind;
};

// A library page on a real processor (in-memory MIDI, a private settings folder), 1000 x 528 as
// the library window shows it, with file dialogs and LOAD's menu answered by the test.
class LibClassTest : public ProcessorTest
{
protected:
    // The dialog scope is installed before the page exists, so any dialog the page opens reaches
    // the test's runner. The page's menuRunner is replaced so that LOAD's menu is recorded, to be
    // answered later, instead of being shown.
    void SetUp() override
    {
        ProcessorTest::SetUp();
        dialogScope = std::make_unique<ScopedFileDialogRunner>(dialogs);
        page = std::make_unique<LibClass>(processor.get());
        page->setBounds(0, 0, 1000, 528);
        page->menuRunner = menus.runner();
    }

    // The page is destroyed first, while the dialog runner is still installed and before the
    // processor the page was built on goes away.
    void TearDown() override
    {
        page.reset();
        dialogScope.reset();
        ProcessorTest::TearDown();
    }

    KelFile& list() { return *page->list; }

    // Writes the bytes straight into the list and rebuilds its rows from index 0. This skips the
    // import and add paths and their questions.
    void setLibrary(const ByteArray& library)
    {
        list().library = library;
        list().refreshList(0);
    }

    // The captions of the buttons that are visible now, as a set, so order and hidden buttons do
    // not matter.
    std::set<juce::String> visibleButtons() const { return libtest::visibleCaptions(page->buttons); }

    // A page of the processor as the library window makes it at its first showing: laid out, the
    // default library loaded.
    std::unique_ptr<LibClass> openPage(VarnexAudioProcessor& owner)
    {
        // Unlike the page made in SetUp, this page has the default library loaded from the
        // settings folder, which every test of the default file's writes needs.
        auto opened = std::make_unique<LibClass>(&owner);
        opened->setBounds(0, 0, 1000, 528);
        opened->menuRunner = menus.runner();
        opened->loadDefaultLibrary();
        return opened;
    }

    static void click(LibClass& on, int index)
    {
        // A press at 5,5 inside the button. The button acts on the press, so no mouseUp is needed.
        on.buttons[index]->mouseDown(MouseEvents::at(*on.buttons[index], 5.0f, 5.0f));
    }
    void click(int index) { click(*page, index); }

    static void pressRow(LibClass& on, int row)
    {
        // Rows are 34 pixels high, so y = 34 * row + 10 lands inside the row counted from the top
        // of the view: row 3 gives y 112. After a scroll this is a row in view, not a library
        // index.
        on.list->mouseDown(MouseEvents::at(*on.list, 100.0f, 34.0f * (float) row + 10.0f));
    }
    void pressRow(int row) { pressRow(*page, row); }

    // LOAD, then the menu answered with the item.
    void load(int item)
    {
        // The press shows the menu and returns. answerLast then delivers the item id, for example
        // 105 or 0 for a dismissed menu.
        click(LibClass::loadButton);
        menus.answerLast(item);
    }

    // The page's timed write, now: the timer's tick, then the write on the store's thread
    // waited for and its outcome taken in, as the store's asynchronous update does.
    static void timedWrite(LibClass& on)
    {
        // The tick is called directly instead of waiting a second. completeWrite(-1) is then
        // called until no write is pending, so the file and the page's state are final when this
        // returns.
        on.timerCallback();
        while (on.defaultLibrary.isWriting())
            on.defaultLibrary.completeWrite(-1);
    }

    // An overlay is hidden after an answer rather than destroyed, so a non-null pointer alone does
    // not mean a question is open.
    static bool overlayShown(const LibClass& on) { return on.inputOverlay != nullptr && on.inputOverlay->isVisible(); }
    bool overlayShown() const { return overlayShown(*page); }
    static juce::String question(const LibClass& on)
    {
        // An empty string when nothing is asked, so comparing question() with a text also checks
        // that the overlay is open.
        return overlayShown(on) ? on.inputOverlay->messageLabel.getText() : juce::String();
    }
    juce::String question() const { return question(*page); }

    // Presses a button of the open question.
    static void answer(LibClass& on, Answer::Kind kind)
    {
        // These ASSERTs return only from this helper when they fail; the test records the failure
        // and goes on.
        ASSERT_TRUE(overlayShown(on));
        auto& overlay = *on.inputOverlay;
        // Picks confirmButton, noButton or cancelButton. Which one is shown depends on the kind of
        // question.
        auto& button = kind == Answer::confirm ? overlay.confirmButton : kind == Answer::decline ? overlay.noButton : overlay.cancelButton;
        // Hidden buttons are not pressed. For example, a notice that shows only "OK" has no
        // confirm button.
        ASSERT_TRUE(button.isVisible()) << button.caption;
        button.mouseDown(MouseEvents::at(button, 5.0f, 5.0f));
    }
    void answer(Answer::Kind kind) { answer(*page, kind); }

    // ADD CURRENT of the processor's current program, set to the given bytes first, under the
    // name and category that the question proposes.
    static void addCurrent(LibClass& on, VarnexAudioProcessor& owner, const ByteArray& program)
    {
        {
            // The program is set under the engine's lock before ADD CURRENT reads it, as every
            // other access to programGroup here does.
            const juce::ScopedLock sl(owner.engine.lock);
            owner.engine.programGroup->setCurrentFromBlock(program);
        }
        click(on, LibClass::addCurrentButton);
        // Confirms the name and category that the overlay proposes, unchanged.
        answer(on, Answer::confirm);
    }

    ByteArray currentProgramCopy()
    {
        const juce::ScopedLock sl(engine().lock);
        // Returned by value, so the copy is taken while the lock is still held.
        return engine().programGroup->currentProgram;
    }

    ByteArray hostSlot(int slot)
    {
        const juce::ScopedLock sl(engine().lock);
        // The slot's 128-byte block, read from the host group under the lock.
        return entryAt(engine().programGroup->data, slot);
    }

    void setCurrentProgram(const ByteArray& program)
    {
        const juce::ScopedLock sl(engine().lock);
        engine().programGroup->setCurrentFromBlock(program);
    }

    // Answers the open and save dialogs that the page requests. Tests choose a file or cancel, and
    // read what the page told through it.
    AnsweringFileDialogRunner dialogs;
    // Keeps the runner installed for the page's whole life. TearDown removes it after the page is
    // destroyed.
    std::unique_ptr<ScopedFileDialogRunner> dialogScope;
    std::unique_ptr<LibClass> page;
    // Records each menu the page shows, with its ids, texts and target, until a test answers it.
    RecordingMenuRunner menus;
    libtest::TemporaryFolder folder;
};
} // namespace

//==============================================================================
TEST_F(LibClassTest, LaysOutTheListButtonsBarAndHelpLine)
{
    // The list starts at x 20 and is 334 wide. 510 / 34 gives the 15 whole rows shown.
    EXPECT_EQ(list().getBounds(), juce::Rectangle<int>(20, 10, 334, 510));
    EXPECT_EQ(list().listWidth, 302);
    EXPECT_EQ(list().rowHeight, 34);
    EXPECT_EQ(list().visibleRows(), 15);

    // Index 3 is APPLY. Its empty rectangle is never compared: the loop below skips it.
    const juce::Rectangle<int> expected[] = { { 880, 10, 100, 34 },  { 880, 50, 100, 34 },  { 880, 90, 100, 34 }, {},
                                              { 880, 398, 100, 34 }, { 880, 358, 100, 34 }, { 880, 318, 100, 34 },
                                              { 880, 488, 100, 34 } };
    // Captions in the order of the page's button indices, from loadButton to doneButton.
    const char* captions[] = { "LOAD", "SAVE", "CLEAR ALL", "APPLY", "RENAME", "DELETE", "ADD CURRENT", "DONE" };
    for (int i = 0; i < LibClass::buttonTotal; ++i)
    {
        EXPECT_EQ(page->buttons[i]->caption, captions[i]);
        if (i != LibClass::applyButton)
        {
            EXPECT_EQ(page->buttons[i]->getBounds(), expected[i]) << captions[i];
        }
    }
    EXPECT_EQ(page->categoryBar->getBounds(), juce::Rectangle<int>(400, 140, 440, 380));
    EXPECT_EQ(page->helpLabel.getBounds(), juce::Rectangle<int>(400, 498, 400, 24));
    EXPECT_EQ(page->captionLabel.getBounds(), juce::Rectangle<int>(400, 16, 200, 20));

    // Hovering a button shows its help text, and leaving clears it to an empty string.
    auto* rename = page->buttons[LibClass::renameButton];
    page->libButMouseEnter(rename, rename->id);
    EXPECT_EQ(page->helpLabel.getText(), "Rename selected program in the Library");
    page->libButMouseExit(rename, rename->id);
    EXPECT_EQ(page->helpLabel.getText(), "");
}

TEST_F(LibClassTest, ButtonsFollowTheListAndItsSelection)
{
    using Shown = std::set<juce::String>;
    // Buttons that need neither entries nor a selection.
    const Shown always { "LOAD", "ADD CURRENT", "DONE" };

    EXPECT_EQ(visibleButtons(), always) << "an empty library";

    setLibrary(joined({ entry("A", 1, 1), entry("B", 2, 2) }));
    // Entries make SAVE and CLEAR ALL appear. RENAME and DELETE still wait for a selection.
    EXPECT_EQ(visibleButtons(), (Shown { "LOAD", "SAVE", "CLEAR ALL", "ADD CURRENT", "DONE" }));

    // Selecting a row adds RENAME and DELETE.
    pressRow(1);
    EXPECT_EQ(visibleButtons(), (Shown { "LOAD", "SAVE", "CLEAR ALL", "RENAME", "DELETE", "ADD CURRENT", "DONE" }));

    // A filter that matches nothing hides SAVE and CLEAR ALL although the library holds entries.
    page->categoryClicked(7, nullptr);
    EXPECT_EQ(visibleButtons(), always);
    // Category 7 is captioned "Sync". No entry here is in category 7, so no row matches.
    EXPECT_EQ(page->captionLabel.text, "Sync");

    // ALL clears the caption and shows both rows again.
    page->categoryClicked(CatContainer::allButton, nullptr);
    EXPECT_EQ(page->captionLabel.text, "");
    EXPECT_EQ(list().rowCount, 2);

    // A press on the page itself filters by the category last chosen, although ALL was shown.
    page->mouseDown(MouseEvents::at(*page, 600.0f, 60.0f));
    // filterMode 1 filters by one category. The page remembers 7 from the earlier click, even
    // though ALL was chosen after it.
    EXPECT_EQ(list().filterMode, 1);
    EXPECT_EQ(list().filterCategory, 7);
    EXPECT_EQ(page->captionLabel.text, "Sync");
}

TEST_F(LibClassTest, CountLabelsShowTheCategoriesInUseAndTheLibrarySize)
{
    // One label for each category, plus the ALL slot that shows the library's size.
    auto& labels = page->categoryBar->countLabels;
    EXPECT_EQ(labels[CatContainer::allButton]->text, "Size: 0");

    // Categories 3, 3, 25 and 30. Labels count the entries per category across the whole library:
    // category 3 shows "2" and category 25 shows "1", while categories with no entry show an empty
    // text.
    setLibrary(joined({ entry("A", 3, 1), entry("B", 3, 2), entry("C", 25, 3), entry("D", 30, 4) }));
    page->categoryClicked(3, nullptr);
    EXPECT_EQ(labels[3]->text, "2");
    EXPECT_EQ(labels[25]->text, "1");
    EXPECT_EQ(labels[0]->text, "");
    EXPECT_EQ(labels[4]->text, "");
    EXPECT_EQ(labels[CatContainer::allButton]->text, "Size: 4") << "the whole library, not the filtered rows";
}

//==============================================================================
TEST_F(LibClassTest, SelectingARowPutsItsEntryIntoTheCurrentProgramAndTheHostSlot)
{
    setLibrary(entries(20));
    // The host slot the selection goes into. Only slot 7 may change; slot 6 is checked to stay.
    engine().hostProgramIndex = 7;
    const auto slot6 = hostSlot(6);
    // Drains the events waiting in the queue, so only the ones caused by the press are compared
    // below.
    drainedEvents(engine());

    pressRow(3);
    EXPECT_EQ(currentProgramCopy(), entryAt(list().library, 3));
    EXPECT_EQ(hostSlot(7), entryAt(list().library, 3));
    EXPECT_EQ(hostSlot(6), slot6);
    // Exactly one event: the change of the current program.
    EXPECT_EQ(drainedEvents(engine()), (std::vector<juce::int32> { EventCode::currentProgramChanged }));

    // Down in the main editor selects and applies the next row; a negative host index counts as 0.
    engine().hostProgramIndex = -1;
    // selectRow is the path the main editor's Down takes, with no mouse on the page.
    list().selectRow(list().selectedRow + 1);
    EXPECT_EQ(currentProgramCopy(), entryAt(list().library, 4));
    EXPECT_EQ(hostSlot(0), entryAt(list().library, 4));
    // The negative index is stored back as 0, and slot 0 receives the entry.
    EXPECT_EQ(engine().hostProgramIndex.load(), 0);

    // A double click acts as DONE for the window that listens to it.
    libtest::RecordingClickListener window;
    // The window listens on DONE, and a double click on the list reaches it as DONE's click with
    // id 1201.
    page->buttons[LibClass::doneButton]->addListener(&window);
    list().mouseDoubleClick(MouseEvents::at(list(), 100.0f, 10.0f));
    EXPECT_EQ(window.clicked, (std::vector<int> { 1201 }));
}

//==============================================================================
TEST_F(LibClassTest, TheImportMenuOffersFilesGroupsAndThePresetBank)
{
    // LOAD shows its menu at the LOAD button instead of importing anything itself.
    click(LibClass::loadButton);
    ASSERT_EQ(menus.size(), 1u);
    const auto& shown = menus.back();
    EXPECT_EQ(shown.target, page->buttons[LibClass::loadButton]);
    // -1 entries are separators. Ids 100 to 109 are the ten banks: item 3, id 100, is user bank 0
    // and item 13, id 109, is factory bank 9. Id 777 is the preset bank.
    const std::vector<int> ids { 200, 300, -1, 100, 101, 102, 103, 104, -1, 105, 106, 107, 108, 109, -1, 777 };
    EXPECT_EQ(shown.ids, ids);
    ASSERT_EQ(shown.texts.size(), ids.size());
    EXPECT_EQ(shown.texts[0], "From Library File");
    EXPECT_EQ(shown.texts[1], "From Program Group File");
    EXPECT_EQ(shown.texts[3], "Load From User Bank 0");
    EXPECT_EQ(shown.texts[13], "Load From Factory Bank 9");
    EXPECT_EQ(shown.texts[15], "Import from FX Preset Bank");

    // Item 0 is a menu closed without a choice: nothing is asked or imported.
    menus.answerLast(0);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(list().entryTotal(), 0);
}

TEST_F(LibClassTest, AnImportIntoAnEmptyLibraryAsksNothing)
{
    // Item 105 imports the engine's group 5. With the library empty, neither the append nor the
    // save question is asked.
    load(105);
    EXPECT_FALSE(overlayShown());

    ByteArray expected;
    {
        const juce::ScopedLock sl(engine().lock);
        const auto& group = engine().groups[5]->data;
        // The expected library skips duplicates, so a bank import keeps only the first copy of
        // each of its 40 slots of 128 bytes.
        for (int slot = 0; slot < 40; ++slot)
            appendEntryIfNew(expected, group.data() + slot * 128, 128);
    }
    EXPECT_EQ(list().library, expected);
    EXPECT_EQ(visibleButtons(), (std::set<juce::String> { "LOAD", "SAVE", "CLEAR ALL", "ADD CURRENT", "DONE" }));

    // The host's 40 presets.
    list().clearLibrary();
    {
        const juce::ScopedLock sl(engine().lock);
        // The host group is cut to 39 slots. The preset bank import still yields a 40th entry,
        // which reads as 128 zero bytes.
        engine().programGroup->data.resize(39 * 128); // the 40th reads as zeros
    }
    load(777);
    EXPECT_EQ(entryAt(list().library, list().entryTotal() - 1), ByteArray(128, 0));
}

TEST_F(LibClassTest, ImportQuestionsAppendReplaceOrSaveFirst)
{
    const auto old = joined({ entry("Old A", 1, 1), entry("Old B", 2, 2) });
    const auto file = folder.file("group.p5_b");
    const auto x = entry("File X", 4, 4);
    const auto y = entry("File Y", 5, 5);
    // A group file holding two program dumps, for slots 0 and 1.
    libtest::writeFile(file, joined({ DSI_Program::packProgramDump(0, 0, x), DSI_Program::packProgramDump(0, 1, y) }));

    struct Case
    {
        const char* what;
        std::vector<Answer::Kind> answers;
        bool saveConfirmed;
        ByteArray library;
        bool savedFile;
    };
    // answers go in order to "Append Programs?" and, after a NO, "Save the Current Library?".
    // saveConfirmed picks whether the save dialog that follows is answered with a file or
    // cancelled.
    const Case cases[] = {
        { "YES appends", { Answer::confirm }, false, joined({ old, x, y }), false },
        { "CANCEL keeps", { Answer::cancel }, false, old, false },
        { "NO, NO replaces", { Answer::decline, Answer::decline }, false, joined({ x, y }), false },
        { "NO, CANCEL keeps", { Answer::decline, Answer::cancel }, false, old, false },
        { "NO, YES saves, then replaces", { Answer::decline, Answer::confirm }, true, joined({ x, y }), true },
        { "NO, YES with the save cancelled keeps", { Answer::decline, Answer::confirm }, false, old, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        setLibrary(old);
        // Deleted for each case, so that its existence shows whether this case saved.
        const auto saved = folder.file("saved.p5_l");
        saved.deleteFile();

        load(LibClass::fromProgramGroupFile);
        ASSERT_EQ(dialogs.pendingCount(), 1u);
        EXPECT_EQ(dialogs.lastRequest().title, "Load Prophet~5/10 Program Group");
        // The dialog answers with the group file; the questions follow only after the file was
        // read.
        ASSERT_TRUE(dialogs.choose(file));

        EXPECT_EQ(question(), "Append Programs? ");
        answer(c.answers[0]);
        if (c.answers.size() > 1)
        {
            EXPECT_EQ(question(), "Save the Current Library? ");
            answer(c.answers[1]);
        }
        // A save dialog opens only after NO, then YES. Every other path ends without one.
        if (dialogs.hasPending())
        {
            ASSERT_EQ(dialogs.pendingCount(), 1u);
            EXPECT_TRUE(dialogs.lastRequest().save);
            EXPECT_EQ(dialogs.lastRequest().title, "Save Prophet~5/10 Program Library");
            // The save dialog proposes "Untitled" without an extension.
            EXPECT_EQ(dialogs.lastRequest().initialFile.getFileName(), "Untitled");
            if (c.saveConfirmed)
            {
                ASSERT_TRUE(dialogs.choose(saved));
            }
            else
            {
                ASSERT_TRUE(dialogs.cancel());
            }
        }

        EXPECT_FALSE(overlayShown());
        EXPECT_EQ(list().library, c.library);
        // The library is replaced only when no save was asked for or the save completed, and a
        // file exists only when one was written.
        EXPECT_EQ(saved.existsAsFile(), c.savedFile);
        if (c.savedFile)
        {
            EXPECT_EQ(libtest::fileContent(saved), libtest::libraryImage(old)) << "the library as it was before";
        }
    }
}

TEST_F(LibClassTest, ALibraryFileImportReadsLibraryAndGroupFilesAndACancelStagesNothing)
{
    const auto a = entry("Lib A", 1, 1);
    const auto b = entry("Lib B", 2, 2);
    const auto library = folder.file("lib.p5_l");
    libtest::writeFile(library, libtest::libraryImage(joined({ a, b })));
    const auto group = folder.file("group.p5_b");
    libtest::writeFile(group, DSI_Program::packProgramDump(0, 0, b));

    load(LibClass::fromLibraryFile);
    ASSERT_EQ(dialogs.pendingCount(), 1u);
    EXPECT_FALSE(dialogs.lastRequest().save);
    EXPECT_EQ(dialogs.lastRequest().title, "Load Prophet~5/10 Program Library");
    // One open dialog accepts both library files and group files.
    EXPECT_EQ(dialogs.lastRequest().filter, "*.p5_l;*.p5_b");
    ASSERT_TRUE(dialogs.choose(library));
    // A library file read into an empty library is taken as it is, with no question.
    EXPECT_EQ(list().library, joined({ a, b }));

    // A group file gives its programs; appended on YES without a duplicate test.
    load(LibClass::fromLibraryFile);
    ASSERT_TRUE(dialogs.choose(group));
    answer(Answer::confirm);
    EXPECT_EQ(list().library, joined({ a, b, b }));

    // A cancelled dialog asks nothing and empties the staging.
    load(LibClass::fromLibraryFile);
    ASSERT_TRUE(dialogs.cancel());
    EXPECT_FALSE(overlayShown());
    // The staged entries are cleared when the dialog is cancelled, so a later import cannot pick
    // up stale entries.
    EXPECT_TRUE(list().staging.empty());

    // A file too short for one record still asks, and whatever the answer the library stays.
    const auto shortFile = folder.file("short.p5_l");
    // A 13-byte file copied from the start of LibraryFile::headMarker: no whole entry follows it.
    libtest::writeFile(shortFile, ByteArray(LibraryFile::headMarker, LibraryFile::headMarker + 13));
    load(LibClass::fromLibraryFile);
    ASSERT_TRUE(dialogs.choose(shortFile));
    EXPECT_EQ(question(), "Append Programs? ");
    // NO to the append question, then NO to the save question. Replacing the library with an empty
    // staging still leaves it as it was.
    answer(Answer::decline);
    answer(Answer::decline);
    EXPECT_EQ(list().library, joined({ a, b, b }));
}

//==============================================================================
TEST_F(LibClassTest, ClearAllAsksToSaveFirstAndClearsOnlyOnceSaved)
{
    const auto old = entries(3);
    // answer is the reply to "Save Current Library?". entriesLeft is the count after the whole
    // exchange.
    struct Case { const char* what; Answer::Kind answer; int save; int entriesLeft; };
    // save: 0 no dialog, 1 dialog confirmed, 2 dialog cancelled
    const Case cases[] = {
        { "NO clears", Answer::decline, 0, 0 },
        { "CANCEL keeps", Answer::cancel, 0, 3 },
        { "YES saves, then clears", Answer::confirm, 1, 0 },
        { "YES with the save cancelled keeps", Answer::confirm, 2, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        setLibrary(old);
        click(LibClass::clearAllButton);
        EXPECT_EQ(question(), "Save Current Library? ");
        answer(c.answer);
        // The save dialog appears only after YES. Choosing a file writes the library, and the
        // library is then cleared.
        if (c.save == 1)
        {
            ASSERT_TRUE(dialogs.choose(folder.file("cleared.p5_l")));
        }
        else if (c.save == 2)
        {
            ASSERT_TRUE(dialogs.cancel());
        }
        // Every path ends with no dialog left open.
        EXPECT_FALSE(dialogs.hasPending());
        EXPECT_EQ(list().entryTotal(), c.entriesLeft);
    }
    // Only the YES case with a confirmed save ever wrote this file, and it holds the library as it
    // was before the clear.
    EXPECT_EQ(libtest::fileContent(folder.file("cleared.p5_l")), libtest::libraryImage(old));

    // An empty library is not asked about.
    list().clearLibrary();
    click(LibClass::clearAllButton);
    // With nothing to clear, CLEAR ALL asks nothing.
    EXPECT_FALSE(overlayShown());
}

TEST_F(LibClassTest, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    setLibrary(entries(3));
    const auto blocked = folder.file("blocked.p5_l");
    // A folder takes the file's name, so writing the library there fails.
    blocked.createDirectory();

    click(LibClass::saveButton);
    ASSERT_TRUE(dialogs.choose(blocked));
    EXPECT_TRUE(question().startsWith("The library could not be written to \"blocked.p5_l\""));
    // A failure notice shows only the no button and no confirm button.
    EXPECT_TRUE(page->inputOverlay->noButton.isVisible());
    EXPECT_FALSE(page->inputOverlay->confirmButton.isVisible());
    answer(Answer::decline);
    EXPECT_FALSE(overlayShown());
    // The folder is left in place; nothing replaced it.
    EXPECT_TRUE(blocked.isDirectory());

    // A save that fails before a replace keeps the library.
    const auto old = list().library;
    // Import bank 105, NO to appending, YES to saving first. The save fails on the folder, so the
    // replace does not happen.
    load(105);
    answer(Answer::decline);
    answer(Answer::confirm);
    ASSERT_TRUE(dialogs.choose(blocked));
    EXPECT_EQ(list().library, old);
}

TEST_F(LibClassTest, SavingOntoAnExistingFileTheDialogDidNotAskAboutAsksFirst)
{
    const auto library = entries(3);
    const auto existing = folder.file("Untitled.p5_l");
    const auto fiftyEntries = libtest::libraryImage(entries(50, 100));

    struct Case
    {
        const char* what;
        // loadButton stands for an import, answered NO to append and YES to save, whose save
        // dialog writes the file.
        int command; // the button, or the import whose "Save the Current Library?" saves first
        Answer::Kind answer;
        bool replaced;
    };
    // The question's cancelButton is captioned "NO", so Answer::cancel means NO here.
    const Case cases[] = {
        { "SAVE, NO", LibClass::saveButton, Answer::cancel, false },
        { "SAVE, YES", LibClass::saveButton, Answer::confirm, true },
        { "save before a replacing import, NO", LibClass::loadButton, Answer::cancel, false },
        { "save before a replacing import, YES", LibClass::loadButton, Answer::confirm, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        setLibrary(library);
        libtest::writeFile(existing, fiftyEntries);

        if (c.command == LibClass::saveButton)
        {
            click(LibClass::saveButton);
        }
        else
        {
            load(105);
            answer(Answer::decline); // "Append Programs?"
            answer(Answer::confirm); // "Save the Current Library?"
        }
        // The dialog answers with the name it proposed; the extension is added after it.
        ASSERT_TRUE(dialogs.choose(folder.file(dialogs.lastRequest().initialFile.getFileName())));

        // The dialog was given a name without an extension and never asked about replacing. Adding
        // ".p5_l" lands on an existing file, so the page asks before it writes.
        EXPECT_EQ(question(), "\"Untitled.p5_l\" already exists. Replace it? ");
        EXPECT_EQ(page->inputOverlay->confirmButton.caption, "YES");
        EXPECT_EQ(page->inputOverlay->cancelButton.caption, "NO");
        // This question has only YES and NO. The third button is hidden.
        EXPECT_FALSE(page->inputOverlay->noButton.isVisible());
        EXPECT_EQ(libtest::fileContent(existing), fiftyEntries) << "nothing written before the answer";
        answer(c.answer);

        EXPECT_FALSE(overlayShown());
        EXPECT_EQ(libtest::fileContent(existing), c.replaced ? libtest::libraryImage(library) : fiftyEntries);
        // A library that was to be replaced by the import is replaced only once it is saved.
        if (c.command == LibClass::loadButton)
        {
            // The import replaces the library only when the save went through. On NO the old
            // library stays.
            EXPECT_EQ(list().library == library, ! c.replaced);
        }
    }

    // A name the dialog itself asked about is written at once.
    setLibrary(library);
    libtest::writeFile(existing, fiftyEntries);
    click(LibClass::saveButton);
    // Choosing the full existing name counts as the dialog having asked already, so the page
    // writes at once.
    ASSERT_TRUE(dialogs.choose(existing));
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(libtest::fileContent(existing), libtest::libraryImage(library));
}

TEST_F(LibClassTest, ALinkedLibraryFileIsReplacedThroughTheLinkAndAReadOnlyOneIsKept)
{
    setLibrary(entries(4));
    const auto real = folder.file("real/Mine.p5_l");
    libtest::writeFile(real, libtest::libraryImage(entries(2, 30)));
    const auto link = folder.file("Mine.p5_l");
    // Mine.p5_l in the test folder is a link to real/Mine.p5_l.
    ASSERT_TRUE(real.createSymbolicLink(link, true));

    click(LibClass::saveButton);
    ASSERT_TRUE(dialogs.choose(link));
    EXPECT_FALSE(overlayShown());
    // The write goes through the link into the real file. The link itself stays a link and is not
    // replaced by a plain file.
    EXPECT_TRUE(link.isSymbolicLink());
    EXPECT_EQ(libtest::fileContent(real), libtest::libraryImage(entries(4)));

    // Processes running as root can write read-only files, so the second half cannot fail for them
    // and is skipped.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";

    ASSERT_TRUE(real.setReadOnly(true));
    setLibrary(entries(6));
    click(LibClass::saveButton);
    ASSERT_TRUE(dialogs.choose(link));
    EXPECT_TRUE(question().startsWith("The library could not be written to \"Mine.p5_l\""));
    // The failed save leaves the real file with the four entries from the first save.
    EXPECT_EQ(libtest::fileContent(real), libtest::libraryImage(entries(4)));
    real.setReadOnly(false);
}

TEST_F(LibClassTest, LoadingTheDefaultLibraryRemovesWhatAKilledWriteLeftBehind)
{
    const auto file = defaultLibraryFile();
    libtest::writeFile(file, libtest::libraryImage(entries(2, 50)));
    // A leftover from a write that was stopped: a temporary beside the default library, made to
    // look five minutes old below.
    const auto killed = file.getSiblingFile(".default_Lib..p5_l.varnex-tmp-Ab12Cd");
    libtest::writeFile(killed, ByteArray(100, 7));
    killed.setLastModificationTime(juce::Time::getCurrentTime() - juce::RelativeTime::minutes(5));

    page->loadDefaultLibrary();
    EXPECT_FALSE(killed.exists());
    // The load removes the leftover and still reads the real file's two entries.
    EXPECT_EQ(list().entryTotal(), 2);
}

TEST_F(LibClassTest, DeleteAndRenameActOnTheSelectedEntry)
{
    setLibrary(joined({ entry("Alpha", 1, 1), entry("Beta", 2, 2), entry("Gamma", 1, 3) }));

    pressRow(1);
    click(LibClass::deleteButton);
    // The name is padded to 16 and followed by "  ? ". Deleting needs no text field.
    EXPECT_EQ(question(), "Delete " + padded("Beta") + "  ? ");
    EXPECT_FALSE(page->inputOverlay->textField.isVisible());
    answer(Answer::cancel);
    EXPECT_EQ(list().entryTotal(), 3);

    click(LibClass::deleteButton);
    answer(Answer::confirm);
    // A confirmed delete removes only the selected entry, Beta.
    EXPECT_EQ(list().library, joined({ entry("Alpha", 1, 1), entry("Gamma", 1, 3) }));
    EXPECT_EQ(visibleButtons().count("DELETE"), 0u) << "the rebuild cleared the selection";

    // Rename while ALL is shown, having chosen category 1 before: 20 typed characters keep 16,
    // U+00E9 becomes a blank, the chosen category is stored, the list is filtered by category 1.
    page->categoryClicked(1, nullptr);
    // ALL is shown, but the page still remembers category 1 from the click before.
    page->categoryClicked(CatContainer::allButton, nullptr);
    pressRow(1);
    click(LibClass::renameButton);
    EXPECT_EQ(question(), "Rename " + padded("Gamma") + " : ");
    EXPECT_EQ(page->inputOverlay->textField.getText(), padded("Gamma"));
    // The overlay starts with the entry's own category, 1 for Gamma.
    EXPECT_EQ(page->inputOverlay->category, 1);
    page->inputOverlay->textField.setText(juce::String::fromUTF8("Caf\xc3\xa9 Strings Deluxe!"));
    // The chooser's index is one more than the category.
    page->inputOverlay->categoryChosen(6); // "Strings", category 5
    answer(Answer::confirm);

    // The typed text is cut to 16 characters.
    EXPECT_EQ(::entryNameText(list().library, 1), "Caf  Strings Del");
    // Byte 93 of each 128-byte entry holds the category, so entry 1's category is at 128 + 93 =
    // 221.
    EXPECT_EQ(list().library[128 + 93], 5);
    // After the rename the list is filtered by the remembered category 1, captioned "Keys".
    EXPECT_EQ(list().filterMode, 1);
    EXPECT_EQ(list().filterCategory, 1);
    EXPECT_EQ(page->captionLabel.text, "Keys");
    // A rename counts as a change, which the default library's timed write picks up.
    EXPECT_TRUE(list().hasUnwrittenChanges());

    // An emptied field keeps name and category.
    page->categoryClicked(CatContainer::allButton, nullptr);
    pressRow(1);
    click(LibClass::renameButton);
    // An empty field with a new category choice changes neither the name nor the stored category.
    page->inputOverlay->textField.setText({});
    page->inputOverlay->categoryChosen(3);
    answer(Answer::confirm);
    EXPECT_EQ(::entryNameText(list().library, 1), "Caf  Strings Del");
    EXPECT_EQ(list().library[128 + 93], 5);
}

TEST_F(LibClassTest, AddCurrentAsksForANameAndRefusesAProgramAlreadyThere)
{
    auto current = entry("Lead Sound", 6, 8);
    setCurrentProgram(current);

    click(LibClass::addCurrentButton);
    EXPECT_EQ(question(), "Program name: ");
    // The proposed name is the padded 16 characters plus one blank, 17 in all.
    EXPECT_EQ(page->inputOverlay->textField.getText(), padded("Lead Sound") + " ");
    // The current program's own category, 6, is proposed.
    EXPECT_EQ(page->inputOverlay->category, 6);
    EXPECT_TRUE(page->inputOverlay->textField.isVisible());
    answer(Answer::confirm);
    EXPECT_EQ(list().library, current);
    // The new entry is selected, and applying it leaves the current program byte for byte as it
    // was.
    EXPECT_EQ(currentProgramCopy(), current) << "the added entry is selected and applied unchanged";

    // The same program again: a notice with one button, "OK".
    click(LibClass::addCurrentButton);
    // A program that equals an entry already in the library gets a notice with only "OK" instead
    // of a name question.
    EXPECT_EQ(question(), padded("Lead Sound") + "  Program already exists in the library. ");
    EXPECT_FALSE(page->inputOverlay->confirmButton.isVisible());
    EXPECT_FALSE(page->inputOverlay->cancelButton.isVisible());
    EXPECT_EQ(page->inputOverlay->noButton.caption, "OK");
    answer(Answer::decline);
    EXPECT_EQ(list().entryTotal(), 1);

    // An emptied name adds "Untitled" padded to 16 characters, in the chosen category.
    setLibrary(joined({ entry("Other", 2, 3), current }));
    auto changed = current;
    // Flipping one bit of byte 10 makes the program differ from the stored one, so it counts as
    // new.
    changed[10] ^= 1;
    setCurrentProgram(changed);
    click(LibClass::addCurrentButton);
    page->inputOverlay->textField.setText({});
    // Chooser index 13 gives category 12, which is stored at byte 93 of the new entry.
    page->inputOverlay->categoryChosen(13);
    answer(Answer::confirm);
    ASSERT_EQ(list().entryTotal(), 3);
    // An empty name is stored as "Untitled" padded to 16 characters.
    EXPECT_EQ(::entryNameText(list().library, 2), "Untitled        ");
    EXPECT_EQ(list().library[2 * 128 + 93], 12);
    // The added entry goes at the end, index 2, and is selected there.
    EXPECT_EQ(list().selectedEntry, 2);

    // A confirmed name and category that make it equal to an existing entry select that entry:
    // the current program stays what it is, with no unrelated entry written over it.
    engine().hostProgramIndex = 4;
    setLibrary(joined({ entry("First", 2, 3), entry("Second", 6, 8), entry("Last", 7, 7) }));
    setCurrentProgram(entry("Anything", 6, 8));
    click(LibClass::addCurrentButton);
    // The name "Second" with category 6 makes the program equal to entry 1, so nothing is added.
    page->inputOverlay->textField.setText("Second");
    page->inputOverlay->categoryChosen(7); // category 6
    answer(Answer::confirm);
    EXPECT_EQ(list().entryTotal(), 3);
    EXPECT_EQ(list().selectedEntry, 1);
    // The equal entry is applied as it stands, to the current program and to host slot 4.
    EXPECT_EQ(currentProgramCopy(), entry("Second", 6, 8));
    EXPECT_EQ(hostSlot(4), entry("Second", 6, 8));
}

//==============================================================================
TEST_F(LibClassTest, TheOverlayCoversThePageAndPlacesItsButtonsByWidth)
{
    // withNo is the three-button save question that CLEAR ALL asks. withChooser is the rename
    // question with a category chooser and two buttons. y is 116 without the chooser and 136 with
    // it.
    struct Case { int width; bool withNo; bool withChooser; int confirmX, noX, cancelX, y; };
    // The buttons are 120 apart. Widening the page from 600 to 1000 moves each button right by
    // 200, half the change, so the row stays centred.
    const Case cases[] = {
        { 600, true, false, 130, 250, 370, 116 },
        { 1000, true, false, 330, 450, 570, 116 },
        { 600, false, true, 190, -1, 310, 136 },
        { 1000, false, true, 390, -1, 510, 136 },
    };
    setLibrary(entries(3));
    for (const auto& c : cases)
    {
        page->setSize(c.width, 528);
        if (c.withNo)
        {
            click(LibClass::clearAllButton);
        }
        else
        {
            pressRow(0);
            click(LibClass::renameButton);
        }
        auto& overlay = *page->inputOverlay;
        // The overlay always covers the whole page, whatever its width.
        EXPECT_EQ(overlay.getBounds(), page->getLocalBounds());
        EXPECT_EQ(overlay.confirmButton.getPosition(), juce::Point<int>(c.confirmX, c.y)) << c.width;
        EXPECT_EQ(overlay.cancelButton.getPosition(), juce::Point<int>(c.cancelX, c.y)) << c.width;
        if (c.withNo)
        {
            EXPECT_EQ(overlay.noButton.getPosition(), juce::Point<int>(c.noX, c.y)) << c.width;
        }
        // chooserShown is set only for questions that take a category.
        EXPECT_EQ(overlay.chooserShown, c.withChooser);

        answer(Answer::cancel);
        EXPECT_FALSE(overlay.isVisible());
        // A hidden overlay is moved to -100,-100 at 50x50, out of the page.
        EXPECT_EQ(overlay.getBounds(), juce::Rectangle<int>(-100, -100, 50, 50));
    }
}

//==============================================================================
TEST_F(LibClassTest, TheDefaultLibraryIsWrittenAtCloseOnlyWhenThePageChangedIt)
{
    const auto file = defaultLibraryFile();
    const auto stored = libtest::libraryImage(entries(2, 50));

    // Loaded and only browsed (a second plug-in instance): the file stays as another one wrote it.
    libtest::writeFile(file, stored);
    // The page reads the file once here. Browsing after that changes nothing that needs writing.
    page->loadDefaultLibrary();
    EXPECT_EQ(list().entryTotal(), 2);
    pressRow(1);
    const auto otherInstanceSaved = libtest::libraryImage(entries(5, 60));
    // Another instance writes the file while this page is open.
    libtest::writeFile(file, otherInstanceSaved);
    page.reset();
    // A page with no changes of its own writes nothing at its close, so the other instance's file
    // stays.
    EXPECT_EQ(libtest::fileContent(file), otherInstanceSaved);

    // Changed: written at close.
    page = std::make_unique<LibClass>(processor.get());
    page->loadDefaultLibrary();
    // removeEntry counts as a change, so the close writes the library it leaves behind.
    page->list->removeEntry(0);
    const auto left = page->list->library;
    page.reset();
    EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(left));
}

TEST_F(LibClassTest, AChangeIsWrittenASecondLaterAndTheCloseWritesOnlyWhatIsLeft)
{
    const auto file = defaultLibraryFile();
    const auto stored = joined({ entry("Alpha", 1, 1), entry("Beta", 2, 2), entry("Gamma", 3, 3) });
    libtest::writeFile(file, libtest::libraryImage(stored));
    page = openPage(*processor);

    // Browsing and filtering change nothing.
    pressRow(1);
    // Filtering and pressing rows do not start the write timer.
    page->categoryClicked(1, nullptr);
    page->categoryClicked(CatContainer::allButton, nullptr);
    EXPECT_FALSE(page->isTimerRunning());

    pressRow(1);
    click(LibClass::deleteButton);
    answer(Answer::confirm);
    EXPECT_TRUE(page->isTimerRunning());
    // A change starts a one-shot timer of 1000 ms. The file changes only when it fires.
    EXPECT_EQ(page->getTimerInterval(), 1000);
    EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(stored)) << "not before the timer";
    timedWrite(*page);
    // After a successful write the timer stops until the next change.
    EXPECT_FALSE(page->isTimerRunning());
    EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(joined({ entry("Alpha", 1, 1), entry("Gamma", 3, 3) })));

    // A change, then a question: the write waits until the question is answered.
    pressRow(0);
    click(LibClass::renameButton);
    // The rename is confirmed, so it stands, and the library with it is what is expected after the
    // write.
    page->inputOverlay->textField.setText("Renamed");
    answer(Answer::confirm);
    const auto renamed = list().library;
    pressRow(0);
    click(LibClass::deleteButton);
    // The timer fires while DELETE's question is open. The question stays and the timer keeps
    // running, so the write is retried.
    page->timerCallback();
    EXPECT_TRUE(overlayShown()) << "the question stays";
    EXPECT_TRUE(page->isTimerRunning());
    // The delete is cancelled, so the write below stores the renamed library without a deletion.
    answer(Answer::cancel);
    timedWrite(*page);
    EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(renamed));

    // Nothing left unwritten: the close leaves what another instance wrote since.
    const auto otherInstanceSaved = libtest::libraryImage(entries(5, 60));
    libtest::writeFile(file, otherInstanceSaved);
    // Nothing is left unwritten, so the close leaves the other instance's file alone.
    page.reset();
    EXPECT_EQ(libtest::fileContent(file), otherInstanceSaved);
}

TEST_F(LibClassTest, AWriteThatFindsAnotherInstanceWritingTriesAgainALittleLater)
{
    const auto file = defaultLibraryFile();
    const auto stored = libtest::libraryImage(entries(3));
    const auto added = entry("Added", 4, 4);
    libtest::writeFile(file, stored);
    page = openPage(*processor);
    addCurrent(*page, *processor, added);
    {
        // Another holder of the file's lock, held until the end of this scope.
        const LibraryFileLock otherWriter(file, 0);
        timedWrite(*page);
        // The write finds the lock taken, writes nothing and re-arms the one-second timer, with no
        // failure shown.
        EXPECT_EQ(libtest::fileContent(file), stored);
        EXPECT_FALSE(overlayShown()) << "nothing failed";
        EXPECT_FALSE(page->warningLabel.isVisible());
        EXPECT_TRUE(page->isTimerRunning());
        EXPECT_EQ(page->getTimerInterval(), 1000);
    }
    // The lock is free again, and the next tick writes the addition.
    timedWrite(*page);
    EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(joined({ entries(3), added })));
    EXPECT_FALSE(page->defaultLibrary.hasUnwrittenChanges());
}

TEST_F(LibClassTest, AnEmptiedLibraryIsWrittenEmptyAndOpensEmpty)
{
    const auto file = defaultLibraryFile();
    struct Case { const char* what; int entries; bool clearAll; };
    // Both ways of emptying a library must write an empty file, not leave the old entries.
    const Case cases[] = {
        { "CLEAR ALL, not saved first", 3, true },
        { "the last entry deleted", 1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        libtest::writeFile(file, libtest::libraryImage(entries(c.entries)));
        page = openPage(*processor);
        ASSERT_EQ(list().entryTotal(), c.entries);
        if (c.clearAll)
        {
            click(LibClass::clearAllButton);
            // NO to "Save Current Library?" clears at once, with no save.
            answer(Answer::decline);
        }
        else
        {
            pressRow(0);
            click(LibClass::deleteButton);
            answer(Answer::confirm);
        }
        ASSERT_EQ(list().entryTotal(), 0);
        page.reset();
        // An empty library is written as the head and tail markers with no entries between them.
        EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage({})) << "the two markers alone";

        page = openPage(*processor);
        EXPECT_EQ(list().entryTotal(), 0);
        // A library file with no entries reads as empty, with no warning.
        EXPECT_FALSE(overlayShown()) << "an empty library is no damaged one";
        page.reset();
    }
}

TEST_F(LibClassTest, AnUnreadableDefaultLibraryIsKeptAndChangesGoToASideFile)
{
    libtest::Watchdog watchdog(60);
    const auto file = defaultLibraryFile();
    const auto side = file.getSiblingFile("default_Lib (2)..p5_l");
    const auto image = libtest::libraryImage(entries(200));
    const auto current = entry("Lead Sound", 6, 8);

    enum Kind { regular, tooLarge, writeOnly, folderKind, pipe };
    struct Case
    {
        const char* what;
        Kind kind;
        ByteArray content;
        juce::String reason;
    };
    // Each way the file cannot be read, with the reason the page is expected to give for it.
    const Case cases[] = {
        { "over the read cap", tooLarge, image, "is larger than 16 MB" },
        { "no head marker", regular, ByteArray(image.begin() + 13, image.end()), "is damaged" },
        { "the tail marker not at the end", regular, joined({ image, ByteArray(5, 0) }), "is damaged" },
        { "cut off in an entry", regular, ByteArray(image.begin(), image.end() - 100), "is damaged" },
        { "without read permission", writeOnly, image, "is not readable (Permission denied)" },
        { "a folder", folderKind, {}, "is a folder" },
        { "a named pipe", pipe, {}, "is a named pipe" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Root ignores permission bits, so the write-only case cannot fail for it and is skipped.
        if (c.kind == writeOnly && libtest::runsAsRoot())
            continue;
        page.reset();
        // A fresh settings folder for each case, so no side file or note from the case before is
        // seen.
        settingsFolder().deleteRecursively();
        if (c.kind == folderKind)
        {
            ASSERT_TRUE(file.createDirectory());
        }
        else if (c.kind == pipe)
        {
            ASSERT_TRUE(libtest::makeFifo(file));
        }
        else
        {
            libtest::writeFile(file, c.content);
        }
        if (c.kind == tooLarge)
        {
            // truncate extends the file to one byte past LibraryFile::maxFileSize, filled with
            // zeros.
            ASSERT_EQ(::truncate(file.getFullPathName().toRawUTF8(), (off_t) LibraryFile::maxFileSize + 1), 0);
        }
        if (c.kind == writeOnly)
        {
            // 0200 gives the owner write permission but no read permission.
            ASSERT_EQ(::chmod(file.getFullPathName().toRawUTF8(), 0200), 0);
        }
        const auto sizeBefore = file.getSize();

        page = openPage(*processor);
        // The question names the file, the reason and the side file the changes go to.
        EXPECT_EQ(question(), "\"default_Lib..p5_l\" " + c.reason + " and was not read; changes go to \"default_Lib (2)..p5_l\". ");
        EXPECT_TRUE(page->warningLabel.isVisible());
        EXPECT_TRUE(page->warningLabel.getText().contains(c.reason));
        EXPECT_TRUE(page->warningLabel.getText().contains("\"default_Lib (2)..p5_l\""));
        answer(Answer::decline);
        // Nothing was read, so the page starts with no entries.
        EXPECT_EQ(list().entryTotal(), 0);

        addCurrent(*page, *processor, current);
        page.reset();

        // The side file holds only what this page added, since the original was never read.
        EXPECT_EQ(libtest::fileContent(side), libtest::libraryImage(current)) << "the new entry beside it";
        // The close tells nothing through dialogs.
        EXPECT_TRUE(dialogs.told.empty());
        switch (c.kind)
        {
            // The original is left as it was in each case: still a folder, still an empty pipe,
            // still its size, or its content unchanged.
            case folderKind: EXPECT_TRUE(file.isDirectory()); break;
            case pipe: EXPECT_TRUE(file.existsAsFile()); EXPECT_EQ(file.getSize(), 0); break;
            case tooLarge: EXPECT_EQ(file.getSize(), sizeBefore); break;
            case writeOnly:
                // Read permission is restored before the content is compared.
                ASSERT_EQ(::chmod(file.getFullPathName().toRawUTF8(), 0600), 0);
                EXPECT_EQ(libtest::fileContent(file), c.content);
                break;
            case regular: EXPECT_EQ(libtest::fileContent(file), c.content); break;
        }
    }
}

TEST_F(LibClassTest, AnImportOrAdditionPastWhatCanBeReadBackIsRefused)
{
    // Twenty entries below the limit, so the 40 programs of bank 105 do not fit.
    const auto nearlyFull = libtest::manyEntries(LibraryFile::maxEntries - 20);
    setLibrary(nearlyFull);
    // The limit is LibraryFile::maxEntries, stated as a count in the message.
    const auto full = "The library cannot hold more than 131,071 programs; ";

    load(105); // 40 programs
    EXPECT_EQ(question(), "Append Programs? ");
    answer(Answer::confirm);
    EXPECT_EQ(question(), juce::String(full) + "nothing was imported. ");
    // The refused import changes neither the library nor its unwritten-changes flag.
    answer(Answer::decline);
    EXPECT_TRUE(list().library == nearlyFull);
    EXPECT_FALSE(list().hasUnwrittenChanges());

    // Replacing it instead fits.
    load(105);
    // NO to appending, then NO to saving: the 40 programs replace the full library and fit.
    answer(Answer::decline);
    answer(Answer::decline);
    EXPECT_EQ(list().entryTotal(), 40);

    // A full library takes no addition.
    setLibrary(libtest::manyEntries(LibraryFile::maxEntries));
    // At the limit, ADD CURRENT is refused after its name question has been confirmed.
    addCurrent(*page, *processor, entry("One More", 3, 3));
    EXPECT_EQ(question(), juce::String(full) + "nothing was added. ");
    answer(Answer::decline);
    EXPECT_EQ(list().entryTotal(), LibraryFile::maxEntries);
}

TEST_F(LibClassTest, TwoPagesOnOneDefaultLibraryKeepEachOthersChanges)
{
    // A second processor, so two pages work on the same default file, as two plug-in instances
    // would.
    auto otherProcessor = std::make_unique<VarnexAudioProcessor>(device, 0, edition);
    const auto file = defaultLibraryFile();
    const auto e1 = entry("One", 1, 1), e2 = entry("Two", 2, 2), e3 = entry("Three", 3, 3);
    const auto fromA = entry("From A", 4, 41), fromB = entry("From B", 5, 42);
    auto e2Renamed = e2;
    // The renamed copy: "Two Renamed" written at offset 0 of e2's bytes.
    writeProgramName(e2Renamed, 0, "Two Renamed");

    struct Case
    {
        const char* what;
        bool aClosesFirst;
        bool aDeletesWhatBRenames;
        ByteArray expected;
    };
    // The page that closes first writes its addition first. The second one merges its own after
    // what the file already holds.
    const Case cases[] = {
        { "A adds, B adds, A closes, B closes", true, false, joined({ e1, e2, e3, fromA, fromB }) },
        { "A adds, B adds, B closes, A closes", false, false, joined({ e1, e2, e3, fromB, fromA }) },
        { "A deletes what B renames, A closes first: the deletion stands", true, true, joined({ e1, e3, fromA, fromB }) },
        // A's deletion meant the entry as A saw it; B's renamed entry is B's work and stays.
        { "A deletes what B renames, B closes first: the renamed entry stays", false, true,
          joined({ e1, e2Renamed, e3, fromB, fromA }) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        libtest::writeFile(file, libtest::libraryImage(joined({ e1, e2, e3 })));
        page = openPage(*processor);
        auto other = openPage(*otherProcessor);

        addCurrent(*page, *processor, fromA);
        addCurrent(*other, *otherProcessor, fromB);
        if (c.aDeletesWhatBRenames)
        {
            pressRow(1);
            click(LibClass::deleteButton);
            answer(Answer::confirm);
            pressRow(*other, 1);
            click(*other, LibClass::renameButton);
            other->inputOverlay->textField.setText("Two Renamed");
            // A deletes entry 1 while B renames the same entry, each on its own page.
            answer(*other, Answer::confirm);
        }

        // Each close merges with what the file holds at that moment, so the closing order decides
        // the result.
        if (c.aClosesFirst)
        {
            page.reset();
            other.reset();
        }
        else
        {
            other.reset();
            page.reset();
        }
        EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(c.expected));
    }
    otherProcessor.reset();
}

TEST_F(LibClassTest, AWriteMergingAnotherPagesWorkShowsItAndKeepsTheSelection)
{
    auto otherProcessor = std::make_unique<VarnexAudioProcessor>(device, 0, edition);
    const auto file = defaultLibraryFile();
    const auto stored = entries(3);
    const auto fromA = entry("From A", 4, 41), fromB = entry("From B", 5, 42);
    libtest::writeFile(file, libtest::libraryImage(stored));
    page = openPage(*processor);
    auto other = openPage(*otherProcessor);

    addCurrent(*page, *processor, fromA);
    // A's addition is written first, so B's write finds it in the file.
    timedWrite(*page);
    addCurrent(*other, *otherProcessor, fromB);
    const auto bCurrent = [&] {
        const juce::ScopedLock sl(otherProcessor->engine.lock);
        return otherProcessor->engine.programGroup->currentProgram;
    }();
    // B's write merges A's entry into B's page as well as into the file.
    timedWrite(*other);

    EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(joined({ stored, fromA, fromB })));
    EXPECT_EQ(other->list->library, joined({ stored, fromA, fromB })) << "B shows A's entry too";
    // B's own entry moved to index 4 behind A's, and the selection moved with it.
    EXPECT_EQ(other->list->selectedEntry, 4) << "B's entry is still the selected one";
    EXPECT_EQ(other->categoryBar->countLabels[CatContainer::allButton]->text, "Size: 5");
    EXPECT_EQ(libtest::visibleCaptions(other->buttons).count("DELETE"), 1u);
    {
        const juce::ScopedLock sl(otherProcessor->engine.lock);
        // The merge does not re-apply the selection, so B's current program is unchanged.
        EXPECT_EQ(otherProcessor->engine.programGroup->currentProgram, bCurrent);
    }
    EXPECT_FALSE(overlayShown(*other));

    // Nothing is left to write at the close of either.
    const auto written = libtest::fileContent(file);
    page.reset();
    other.reset();
    // Both pages wrote everything already, so neither close changes the file.
    EXPECT_EQ(libtest::fileContent(file), written);
    otherProcessor.reset();
}

TEST_F(LibClassTest, AFailedWriteSaysTheChangesAreKeptNowhereAndWhyAndTheCloseLeavesTheOldFileAndANote)
{
    const auto file = defaultLibraryFile();
    const auto old = libtest::libraryImage(entries(2));
    const juce::String message = "The changes made here are not kept anywhere yet: \"default_Lib..p5_l\" could not be written "
                                 "(File too large). Use SAVE to keep the library in another file before closing this window.";
    libtest::writeFile(file, old);
    page = openPage(*processor);

    // A change too large for the disk's room: 800 entries, over 100,000 bytes.
    list().staging = libtest::manyEntries(800);
    // commitImport(true) takes the 800 staged entries, 102,400 bytes of entries, into the library.
    ASSERT_TRUE(list().commitImport(true));
    {
        // Files may not grow past 100,000 bytes while this scope lasts, so the write fails.
        const FileSizeLimit fullDisk(100000);
        timedWrite(*page);
    }
    EXPECT_EQ(question(), message + " ");
    EXPECT_TRUE(page->warningLabel.isVisible());
    EXPECT_EQ(page->warningLabel.getText(), message);
    // After a failure the timer stays off. The next change starts it again.
    EXPECT_FALSE(page->isTimerRunning()) << "a failure is tried again at the next change, not every second";
    answer(Answer::decline);

    // Still failing at the close, beside the library too: nothing is shown from the page's end
    // (the host may be releasing the plug-in); the next opening says what became of the changes.
    {
        const FileSizeLimit fullDisk(100000);
        // The close runs under the same limit, so neither the library nor a file beside it can be
        // written.
        page.reset();
    }
    EXPECT_TRUE(dialogs.told.empty());
    EXPECT_EQ(libtest::fileContent(file), old);
    // Only the library, its lock file and its note file may remain. No side or temporary file is
    // left.
    const auto left = file.getParentDirectory().findChildFiles(juce::File::findFilesAndDirectories, false, "*Lib*");
    for (const auto& child : left)
        EXPECT_TRUE(child == file || child == LibraryFileLock::lockFileFor(file) || child == DefaultLibraryStore::noteFileFor(file))
            << "no side or temporary file is left: " << child.getFileName();

    // Another instance's page says it from the note; this instance's next page has the changes
    // themselves (see ChangesACloseCouldKeepNowhereStayWithTheInstanceForItsNextPage).
    {
        // A separate processor: it holds none of these changes and learns of them only from the
        // note.
        VarnexAudioProcessor another(device, 0);
        const auto otherPage = openPage(another);
        EXPECT_EQ(question(*otherPage), "The changes made when the library window last closed could not be kept anywhere: "
                                        "\"default_Lib..p5_l\" could not be written, and no file could be made beside it (File too "
                                        "large). ");
    }
    // The same processor's next page still holds the changes, so it reports them as not kept
    // anywhere yet rather than lost.
    page = openPage(*processor);
    EXPECT_EQ(question(), "The changes made here are not kept anywhere yet: \"default_Lib..p5_l\" could not be written, and no file "
                          "could be made beside it (File too large). Use SAVE to keep the library in another file before closing "
                          "this window. ");
}

// The host closes the editor while the disk is full, before the page's timed write: neither the
// library nor a file beside it takes the addition, and nothing may be shown from the close. The
// plug-in instance keeps the changes: its next page says they are kept nowhere yet (and not, from
// the close's note, that they were lost) and writes them once the disk has room.
TEST_F(LibClassTest, ChangesACloseCouldKeepNowhereStayWithTheInstanceForItsNextPage)
{
    const auto file = defaultLibraryFile();
    const auto current = entry("Lead Sound", 6, 8);
    const auto fromOther = entry("Other", 7, 9);
    struct Case
    {
        const char* what;
        ByteArray stored;
        // 0 leaves no room at all. 100,000 bytes is too little for 800 entries but enough for the
        // close's note.
        rlim_t room; // the most a file can hold on the full disk
        bool noteLands;
    };
    const Case cases[] = {
        { "no room at all", entries(20), 0, false },
        { "room for the close's note only", libtest::manyEntries(800), 100000, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        page.reset();
        settingsFolder().deleteRecursively();
        libtest::writeFile(file, libtest::libraryImage(c.stored));
        page = openPage(*processor);
        addCurrent(*page, *processor, current);
        ASSERT_FALSE(overlayShown());
        {
            const FileSizeLimit fullDisk(c.room);
            // The close runs on the full disk. The processor keeps the changes that could be
            // written nowhere.
            page.reset();
        }
        EXPECT_TRUE(dialogs.told.empty());
        EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(c.stored));
        EXPECT_FALSE(file.getSiblingFile("default_Lib (2)..p5_l").exists());
        // The note has content only where the limit left room for it.
        EXPECT_EQ(DefaultLibraryStore::noteFileFor(file).getSize() > 0, c.noteLands);
        // Another instance adds meanwhile: the kept changes go on top of its work.
        libtest::writeFile(file, libtest::libraryImage(joined({ c.stored, fromOther })));
        // The kept addition goes after what the other instance added.
        const auto all = joined({ c.stored, fromOther, current });

        page = openPage(*processor);
        const juce::String message = "The changes made here are not kept anywhere yet: \"default_Lib..p5_l\" could not be written, "
                                     "and no file could be made beside it (File too large). Use SAVE to keep the library in another "
                                     "file before closing this window.";
        EXPECT_EQ(question(), message + " ");
        EXPECT_EQ(page->warningLabel.getText(), message);
        EXPECT_EQ(list().library, all);
        EXPECT_TRUE(list().hasUnwrittenChanges());
        // The timer is already running when the page opens, so the kept changes go out with its
        // first write.
        EXPECT_TRUE(page->isTimerRunning()) << "written with the page's first write";
        answer(Answer::decline);

        timedWrite(*page);
        EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(all));
        EXPECT_FALSE(overlayShown()) << question();
        // The warning disappears once a write has kept the changes.
        EXPECT_FALSE(page->warningLabel.isVisible());

        // Taken up once: the next page has nothing of it left to write or say.
        page.reset();
        // The kept changes were taken up by the page before, so this page has nothing to say or
        // write.
        page = openPage(*processor);
        EXPECT_FALSE(overlayShown()) << question();
        EXPECT_FALSE(list().hasUnwrittenChanges());
        EXPECT_EQ(list().library, all);
    }
}

// The instance ends (the host closes the project) still holding changes a close kept nowhere,
// with no library page opened since: it tries once more, as a close does. With room on the disk
// again, the addition goes on top of what other instances wrote meanwhile, and the close's note
// no longer says it was lost; on a disk still full, the library is left as it is.
TEST_F(LibClassTest, ChangesACloseCouldKeepNowhereAreKeptWhenTheInstanceEndsOnceTheDiskHasRoom)
{
    const auto file = defaultLibraryFile();
    const auto note = DefaultLibraryStore::noteFileFor(file);
    const auto current = entry("Lead Sound", 6, 8);
    const auto fromOther = entry("Other", 7, 9);
    const juce::String lostLine = "The changes made when the library window last closed could not be kept anywhere: \"default_Lib..p5_l\" "
                                  "could not be written, and no file could be made beside it (File too large).";
    const struct
    {
        const char* what;
        ByteArray stored;
        rlim_t room;     // the most a file can hold on the full disk
        // false keeps the size limit in place while the processor is destroyed.
        bool roomAtEnd;  // made before the instance ends
    } cases[] = {
        { "no room at the close", entries(5), 0, true },
        { "room for the close's note only", libtest::manyEntries(800), 100000, true },
        { "still no room at the end", libtest::manyEntries(800), 100000, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        page.reset();
        // A fresh processor for each case, so no changes kept from the case before carry over.
        processor = std::make_unique<VarnexAudioProcessor>(device, 0, edition);
        settingsFolder().deleteRecursively();
        libtest::writeFile(file, libtest::libraryImage(c.stored));
        page = openPage(*processor);
        addCurrent(*page, *processor, current);
        {
            const FileSizeLimit fullDisk(c.room);
            page.reset();
        }
        ASSERT_EQ(libtest::fileContent(file), libtest::libraryImage(c.stored));
        // The close left the changes with the processor, in libraryChangesKeptNowhere.
        ASSERT_TRUE(processor->libraryChangesKeptNowhere.has_value());
        // Another instance adds meanwhile; a close of its own on the same full disk left the very
        // line this close may have left.
        libtest::writeFile(file, libtest::libraryImage(joined({ c.stored, fromOther })));
        {
            // The note gets the same line that this close may have written, as another instance's
            // close would leave it.
            juce::FileOutputStream out(note);
            ASSERT_TRUE(out.openedOk());
            out.writeText(lostLine + "\n", false, false, nullptr);
        }

        {
            // Only the last case keeps the disk full while the processor ends. Otherwise the
            // pointer holds no limit.
            const std::unique_ptr<FileSizeLimit> stillFull(c.roomAtEnd ? nullptr : new FileSizeLimit(c.room));
            processor.reset();
        }
        EXPECT_TRUE(dialogs.told.empty());
        const auto noted = juce::StringArray::fromLines(note.loadFileAsString().trimEnd());
        if (c.roomAtEnd)
        {
            EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(joined({ c.stored, fromOther, current })));
            // The end's write succeeded, so one line is taken back, and the other instance's line
            // stays.
            EXPECT_EQ(noted, juce::StringArray(lostLine)) << "this close's line taken back, the other instance's kept";
        }
        else
        {
            EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(joined({ c.stored, fromOther })));
            // The end could not write the library but could write the note, so it added its line
            // again.
            EXPECT_EQ(noted, juce::StringArray(lostLine, lostLine)) << "said once more where the folder takes a note";
        }
        EXPECT_FALSE(file.getSiblingFile("default_Lib (2)..p5_l").exists());
    }
}

namespace
{
// Throws as a failed allocation would, to make the write's thread fail to start.
[[noreturn]] void outOfMemory()
{
    throw std::bad_alloc();
}
} // namespace

// A write that cannot start its thread changes nothing of what the page says: the changes are
// still kept nowhere, and the warning stays until a write has kept them.
TEST_F(LibClassTest, AWriteWhoseThreadCannotStartLeavesTheWarningThatTheChangesAreKeptNowhere)
{
    const auto file = defaultLibraryFile();
    const auto first = entry("Lead Sound", 6, 8), second = entry("Bass Sound", 2, 9);
    libtest::writeFile(file, libtest::libraryImage(entries(2)));
    page = openPage(*processor);
    addCurrent(*page, *processor, first);
    {
        // With no room at all the first write fails, and the warning is set.
        const FileSizeLimit fullDisk(0);
        timedWrite(*page);
    }
    const auto warning = page->warningLabel.getText();
    ASSERT_TRUE(warning.startsWith("The changes made here are not kept anywhere yet: ")) << warning;
    answer(Answer::decline);

    addCurrent(*page, *processor, second);
    // The hook runs before the write's thread starts. It is reset right after, so later writes
    // start normally.
    DefaultLibraryStore::beforeThreadStart = outOfMemory;
    timedWrite(*page);
    DefaultLibraryStore::beforeThreadStart = nullptr;
    // No write is left pending after the thread failed to start.
    EXPECT_FALSE(page->defaultLibrary.isWriting());
    EXPECT_TRUE(page->warningLabel.isVisible());
    // The warning text is the same as before, because the changes are still kept nowhere.
    EXPECT_EQ(page->warningLabel.getText(), warning);
    EXPECT_EQ(question(), warning + " ");
    answer(Answer::decline);

    timedWrite(*page);
    // With the hook gone and no size limit, the next write keeps both additions.
    EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(joined({ entries(2), first, second })));
    EXPECT_FALSE(page->warningLabel.isVisible());
}

TEST_F(LibClassTest, ALibraryThatGoesBadAfterTheLoadIsKeptAndTheAdditionGoesBesideIt)
{
    const auto file = defaultLibraryFile();
    const auto side = file.getSiblingFile("default_Lib (2)..p5_l");
    const auto stored = libtest::libraryImage(entries(3));
    const auto current = entry("Lead Sound", 6, 8);

    enum Bad { cutShort, pastTheCap, folderInPlace };
    struct Case
    {
        const char* what;
        Bad bad;
        // true makes the timed write find the bad file while the page is open. Otherwise the close
        // finds it.
        bool timedWriteFirst; // the page's own write finds it, while the user is there
        const char* phrase;
    };
    const Case cases[] = {
        { "cut short, found at the close", cutShort, false, "is damaged and was not read" },
        { "grown past the cap, found at the close", pastTheCap, false, "is larger than 16 MB and was not read" },
        { "a folder in its place, found at the close", folderInPlace, false, "is a folder and was not read" },
        { "cut short, found by the timed write", cutShort, true, "is damaged and was not read" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        page.reset();
        settingsFolder().deleteRecursively();
        dialogs.told.clear();
        libtest::writeFile(file, stored);
        page = openPage(*processor);
        ASSERT_EQ(list().entryTotal(), 3);

        if (c.bad == folderInPlace)
        {
            ASSERT_TRUE(file.deleteFile());
            ASSERT_TRUE(file.createDirectory());
        }
        else
        {
            // The file loses its last 20 bytes after the page has read it.
            libtest::writeFile(file, ByteArray(stored.begin(), stored.end() - 20));
        }
        if (c.bad == pastTheCap)
        {
            // Grown to one byte past the cap, while the page still holds the three entries it read
            // earlier.
            ASSERT_EQ(::truncate(file.getFullPathName().toRawUTF8(), (off_t) LibraryFile::maxFileSize + 1), 0);
        }
        // A snapshot of the bad file, to show afterwards that the page never wrote over it.
        const auto badContent = c.bad == folderInPlace ? ByteArray() : libtest::fileContent(file);

        addCurrent(*page, *processor, current);
        // The page's own library, with the addition, as it should land in the side file.
        const auto pageLibrary = list().library;
        const juce::String why = "\"default_Lib..p5_l\" " + juce::String(c.phrase);
        if (c.timedWriteFirst)
        {
            // Said in the overlay and the warning line, as at a load that could not read it.
            timedWrite(*page);
            EXPECT_EQ(question(), why + "; changes go to \"default_Lib (2)..p5_l\". ");
            EXPECT_TRUE(page->warningLabel.getText().contains("\"default_Lib (2)..p5_l\""));
            // The timed write puts the page's library into the side file at once.
            EXPECT_EQ(libtest::fileContent(side), libtest::libraryImage(pageLibrary));
            answer(Answer::decline);
        }
        page.reset();

        // The side file holds the page's whole library, not only the addition.
        EXPECT_EQ(libtest::fileContent(side), libtest::libraryImage(pageLibrary)) << "the addition beside it";
        if (c.bad == folderInPlace)
            EXPECT_TRUE(file.isDirectory());
        else if (c.bad == pastTheCap)
            EXPECT_EQ(file.getSize(), LibraryFile::maxFileSize + 1);
        else
            EXPECT_EQ(libtest::fileContent(file), badContent) << "the old file as it was";

        EXPECT_TRUE(dialogs.told.empty()) << "nothing is shown from the page's end";
        // The user was told on the page, so no message for the next opening is checked in this
        // case.
        if (c.timedWriteFirst)
            continue; // the user was told on the page

        // The page may have gone unseen: the next opening names the side file.
        if (c.bad == folderInPlace)
        {
            // The folder must go before a file can be written in its place.
            ASSERT_TRUE(file.deleteRecursively());
        }
        libtest::writeFile(file, stored);
        page = openPage(*processor);
        // The next page tells where the close put the changes and why the library was not used.
        EXPECT_EQ(question(), "The changes made when the library window last closed could not go into \"default_Lib..p5_l\" (it "
                                  + juce::String(c.phrase) + "); they are in \"default_Lib (2)..p5_l\". ");
    }
}

TEST_F(LibClassTest, ALibraryEmptiedByAnotherProgramKeepsEveryProgramOfThePageBesideIt)
{
    const auto file = defaultLibraryFile();
    const auto side = file.getSiblingFile("default_Lib (2)..p5_l");
    libtest::writeFile(file, libtest::libraryImage(entries(20)));
    page = openPage(*processor);
    ASSERT_EQ(list().entryTotal(), 20);

    // Another program cuts the file to nothing while the page is open.
    juce::ChildProcess truncation;
    // A separate program empties the file, as another program could while the page is open.
    ASSERT_TRUE(truncation.start(juce::StringArray { "truncate", "-s", "0", file.getFullPathName() }));
    ASSERT_TRUE(truncation.waitForProcessToFinish(10000));
    ASSERT_EQ(file.getSize(), 0);

    const auto current = entry("Lead Sound", 6, 8);
    addCurrent(*page, *processor, current);
    ASSERT_EQ(list().entryTotal(), 21);
    timedWrite(*page);
    // An empty file counts as damaged, and the changes go to the side file.
    EXPECT_EQ(question(), "\"default_Lib..p5_l\" is damaged and was not read; changes go to \"default_Lib (2)..p5_l\". ");
    EXPECT_EQ(list().entryTotal(), 21) << "the page keeps its programs";
    answer(Answer::decline);
    page.reset();

    // The side file holds all 21 entries: the 20 the page read and the addition.
    EXPECT_EQ(libtest::fileContent(side), libtest::libraryImage(joined({ entries(20), current })));
    // The emptied library is not written back.
    EXPECT_EQ(file.getSize(), 0) << "the emptied file is left as it is";
}

TEST_F(LibClassTest, AFolderMadeReadOnlyAfterTheLoadIsSaidToKeepTheChangesNowhereBeforeTheClose)
{
    const auto file = defaultLibraryFile();
    libtest::writeFile(file, libtest::libraryImage(entries(2)));
    page = openPage(*processor);

    // Makes the settings folder read-only while this object lives. holds() reports whether that
    // took effect on this machine.
    const libtest::ReadOnlyFolder readOnly(file.getParentDirectory());
    if (! readOnly.holds())
        GTEST_SKIP() << "this machine lets the process write into a read-only folder";
    addCurrent(*page, *processor, entry("Lead Sound", 6, 8));
    timedWrite(*page);

    const auto said = question();
    // The reason in parentheses is whatever the system answered, so only the text around it is
    // checked.
    EXPECT_TRUE(said.startsWith("The changes made here are not kept anywhere yet: \"default_Lib..p5_l\" could not be written ("))
        << said;
    EXPECT_TRUE(said.endsWith("). Use SAVE to keep the library in another file before closing this window. ")) << said;
    EXPECT_TRUE(page->warningLabel.getText().contains("not kept anywhere yet"));
    // The changes stay marked as unwritten, for a later write or a SAVE.
    EXPECT_TRUE(list().hasUnwrittenChanges());
    answer(Answer::decline);
    // The library file still holds its two original entries.
    EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(entries(2)));
}

// No lock to be had: a lock file that cannot be opened for writing, a file system that cannot
// lock (ENOLCK), or one (or a security policy) that refuses every lock, a fresh file's too. The
// page's write, a SAVE to another file and the close all write as they would with the lock.
TEST_F(LibClassTest, WhereNoLockCanBeHadTheAdditionLandsInTheLibraryWithNoFailureShown)
{
    const auto file = defaultLibraryFile();
    const auto current = entry("Lead Sound", 6, 8), second = entry("Bass Sound", 2, 9);
    const auto copy = folder.file("copy.p5_l");
    const struct
    {
        const char* what;
        bool unwritableLockFile;
        // The errno that every lock attempt gets, or 0 when locks work and only the lock file is
        // blocked.
        int error; // every lock fails with it; 0: locks work
    } cases[] = {
        { "a lock file that cannot be opened for writing", true, 0 },
        { "every lock fails with ENOLCK", false, ENOLCK },
        { "every lock refused with EACCES", false, EACCES },
        { "every lock refused with EIO", false, EIO },
        { "every lock refused with EINVAL", false, EINVAL },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        page.reset();
        settingsFolder().deleteRecursively();
        copy.deleteFile();
        libtest::writeFile(file, libtest::libraryImage(entries(5)));
        std::unique_ptr<libtest::RunningProgramFile> unwritable;
        if (c.unwritableLockFile)
            unwritable = std::make_unique<libtest::RunningProgramFile>(LibraryFileLock::lockFileFor(file));
        // Only the cases with an error make every lock fail. Otherwise the pointer holds nothing.
        const std::unique_ptr<EveryLockFailing> noLocks(c.error != 0 ? new EveryLockFailing(c.error) : nullptr);

        page = openPage(*processor);
        addCurrent(*page, *processor, current);
        timedWrite(*page);
        EXPECT_FALSE(overlayShown()) << question();
        EXPECT_FALSE(page->warningLabel.isVisible());
        // The timed write goes ahead without the lock, and nothing is reported.
        EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(joined({ entries(5), current })));

        click(LibClass::saveButton);
        ASSERT_TRUE(dialogs.choose(copy));
        EXPECT_FALSE(overlayShown()) << question();
        // A SAVE to another file also writes without a lock.
        EXPECT_EQ(libtest::fileContent(copy), libtest::libraryImage(joined({ entries(5), current })));

        addCurrent(*page, *processor, second);
        const auto before = juce::Time::getMillisecondCounter();
        page.reset();
        // The close ends within closeLockWaitMs, which shows it did not wait for a lock that
        // cannot be had.
        EXPECT_LT(juce::Time::getMillisecondCounter() - before, (juce::uint32) DefaultLibraryStore::closeLockWaitMs)
            << "the close has no lock to wait for";
        EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(joined({ entries(5), current, second })));
        EXPECT_FALSE(file.getSiblingFile("default_Lib (2)..p5_l").exists());
        // Neither a side file nor a note is made when the write itself succeeds.
        EXPECT_FALSE(DefaultLibraryStore::noteFileFor(file).exists());
    }
}

// The default library is a link the system cannot follow to a file: nothing is read through it,
// and the file its text seems to name is no stand-in for it. The page's write fails with the
// system's answer, the close puts the addition beside the link, and that file is never touched.
TEST_F(LibClassTest, ALibraryLinkTheSystemCannotFollowLeavesTheFileItsTextNamesAndKeepsTheAdditionBesideIt)
{
    const auto file = defaultLibraryFile();
    // A folder beside the settings folder, holding the file that each link's text seems to name.
    const auto data = settingsFolder().getSiblingFile("data");
    const auto named = data.getChildFile("lib.p5_l");
    const auto side = file.getSiblingFile("default_Lib (2)..p5_l");
    const auto current = entry("Lead Sound", 6, 8);
    const struct
    {
        const char* target;
        int error;
    } cases[] = {
        { "../data/lib.p5_l/", ENOTDIR },
        { "../missing/../data/lib.p5_l", ENOENT },
        { "usb/../../data/lib.p5_l", ENOENT }, // usb: a link to a drive that is not there
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.target);
        page.reset();
        settingsFolder().deleteRecursively();
        data.deleteRecursively();
        libtest::writeFile(named, libtest::libraryImage(entries(5)));
        ASSERT_TRUE(settingsFolder().createDirectory());
        // The link the third case passes through, pointing at a path that does not exist.
        ASSERT_EQ(::symlink("/nonexistent-varnex-drive/folder", settingsFolder().getChildFile("usb").getFullPathName().toRawUTF8()), 0);
        ASSERT_EQ(::symlink(c.target, file.getFullPathName().toRawUTF8()), 0);

        page = openPage(*processor);
        // Nothing is read through the link, so the page starts empty.
        EXPECT_EQ(list().entryTotal(), 0);
        addCurrent(*page, *processor, current);
        timedWrite(*page);
        // The reason is std::strerror of the case's errno, the system's own text.
        const juce::String message = "The changes made here are not kept anywhere yet: \"default_Lib..p5_l\" could not be written ("
                                     + juce::String(std::strerror(c.error))
                                     + "). Use SAVE to keep the library in another file before closing this window.";
        EXPECT_EQ(question(), message + " ");
        EXPECT_EQ(page->warningLabel.getText(), message);
        answer(Answer::decline);
        EXPECT_EQ(libtest::fileContent(named), libtest::libraryImage(entries(5)));

        page.reset();
        EXPECT_TRUE(dialogs.told.empty());
        EXPECT_EQ(libtest::fileContent(named), libtest::libraryImage(entries(5))) << "byte for byte as it was";
        // The data folder holds only lib.p5_l. Nothing was created beside it.
        EXPECT_EQ(data.findChildFiles(juce::File::findFilesAndDirectories, false).size(), 1) << "nothing made beside it";
        EXPECT_TRUE(file.isSymbolicLink());
        // The close writes the addition to the side file beside the link.
        EXPECT_EQ(libtest::fileContent(side), libtest::libraryImage(current));
    }
}

TEST_F(LibClassTest, SavingOntoTheDefaultLibraryIsRefusedAndDoublesNothing)
{
    const auto file = defaultLibraryFile();
    const auto stored = entries(2);
    const auto current = entry("Lead Sound", 6, 8), fromOther = entry("Other", 7, 9);
    const auto link = folder.file("link.p5_l");
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    // link.p5_l in the test folder points at the default library, so choosing it reaches the same
    // file.
    ASSERT_TRUE(file.createSymbolicLink(link, true));

    for (const auto& chosen : { file, link })
    {
        SCOPED_TRACE(chosen.getFileName());
        page.reset();
        libtest::writeFile(file, libtest::libraryImage(stored));
        page = openPage(*processor);
        addCurrent(*page, *processor, current);
        // Another instance writes meanwhile.
        libtest::writeFile(file, libtest::libraryImage(joined({ stored, fromOther })));

        click(LibClass::saveButton);
        ASSERT_TRUE(dialogs.choose(chosen));
        // Saving onto the default library, directly or through a link to it, is refused with this
        // notice.
        EXPECT_EQ(question(), FileMan::quotedName(chosen)
                                  + " is the file this window keeps the library in, and it is written on its own. Choose another "
                                    "name to save a copy. ");
        // The refusal writes nothing, so the other instance's entry is still there.
        EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(joined({ stored, fromOther }))) << "not written by the save";
        answer(Answer::decline);

        timedWrite(*page);
        // The timed write keeps the other instance's entry and adds the page's entry once. The
        // refused save added no copy.
        EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(joined({ stored, fromOther, current })))
            << "the other instance's work kept, the addition once";
    }

    // A damaged library is not written by this window at all; its changes are in the side file.
    page.reset();
    auto damaged = libtest::libraryImage(stored);
    // Cutting the last 13 bytes leaves a damaged file.
    damaged.resize(damaged.size() - 13);
    libtest::writeFile(file, damaged);
    page = openPage(*processor);
    // Dismisses the damaged-file notice that the page shows when it opens.
    answer(Answer::decline);
    addCurrent(*page, *processor, current);
    timedWrite(*page);
    const auto side = file.getSiblingFile("default_Lib (2)..p5_l");
    ASSERT_EQ(libtest::fileContent(side), libtest::libraryImage(current));

    struct Case
    {
        juce::File chosen;
        juce::String said;
    };
    // Choosing the damaged library or the side file is refused, each with its own text.
    const Case cases[] = {
        { file, "\"default_Lib..p5_l\" is damaged and was not read; this window keeps its changes in \"default_Lib (2)..p5_l\". "
                "Choose another name to save a copy. " },
        { side, "\"default_Lib (2)..p5_l\" is the file this window keeps the library in, and it is written on its own. Choose "
                "another name to save a copy. " },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chosen.getFileName());
        click(LibClass::saveButton);
        ASSERT_TRUE(dialogs.choose(c.chosen));
        EXPECT_EQ(question(), c.said);
        answer(Answer::decline);
    }
    // Neither refusal wrote to the damaged file or to the side file.
    EXPECT_EQ(libtest::fileContent(file), damaged);
    EXPECT_EQ(libtest::fileContent(side), libtest::libraryImage(current));
}

TEST_F(LibClassTest, ANamedPipeChosenInAnOpenDialogIsRefusedAtOnce)
{
    libtest::Watchdog watchdog(20);
    const auto fifo = folder.file("pipe.p5_l");
    ASSERT_TRUE(libtest::makeFifo(fifo));
    setLibrary(entries(2));

    // Both open dialogs of LOAD refuse a pipe in the same way.
    for (const int item : { LibClass::fromLibraryFile, LibClass::fromProgramGroupFile })
    {
        SCOPED_TRACE(item);
        dialogs.told.clear();
        load(item);
        ASSERT_TRUE(dialogs.choose(fifo));
        // The pipe is refused before any question, and the reason is told through the dialog
        // runner.
        EXPECT_FALSE(overlayShown()) << "nothing to ask about";
        ASSERT_EQ(dialogs.told.size(), 1u);
        EXPECT_EQ(dialogs.told[0].message, "The file \"pipe.p5_l\" is a named pipe and was not read.");
        // Nothing was staged from the pipe, and the library keeps its two entries.
        EXPECT_TRUE(list().staging.empty());
        EXPECT_EQ(list().library, entries(2));
    }
}

//==============================================================================
TEST_F(LibClassTest, ThePagePaintsAsAFinishedLibrarian)
{
    // A library of named programs, filtered by nothing, scrolled a little, one row selected.
    const char* names[] = { "Brass Stack", "Warm Pad", "Sync Lead", "Sub Bass One", "Bell Keys", "Organ Drawbar",
                            "Vox Choir", "Hollow Strings", "Perc Pluck", "Sweep FX" };
    // One category for each name, taken in the same order as the names.
    const int categories[] = { 12, 3, 7, 10, 1, 4, 11, 5, 14, 15 };
    ByteArray library;
    for (int k = 0; k < 30; ++k)
    {
        // k / 10 + 1 numbers the three rounds of names, so k = 12 gives "Sync Lead 2" in category
        // 7.
        const auto e = entry((juce::String(names[k % 10]) + " " + juce::String(k / 10 + 1)).toRawUTF8(), categories[k % 10], k);
        library.insert(library.end(), e.begin(), e.end());
    }
    setLibrary(library);
    // A wheel move of -1 scrolls the list down, so the rows in view start below the first entry.
    list().mouseWheelMove(MouseEvents::at(list(), 10.0f, 10.0f), juce::MouseWheelDetails { 0.0f, -1.0f, false, false, false });
    // Presses the third row in view, which is not library entry 2 after the scroll.
    pressRow(2);
    // Hovering ADD CURRENT puts its help text on the help line of the picture.
    page->libButMouseEnter(page->buttons[LibClass::addCurrentButton], LibClass::addCurrentId);

    const auto image = page->createComponentSnapshot(page->getLocalBounds(), true, 1.0f);
    // When the variable is set, the snapshot is written there as a PNG for looking at.
    if (const char* path = std::getenv("VARNEX_LIBRARY_PAGE_PNG"))
    {
        juce::File out(path);
        out.deleteFile();
        juce::FileOutputStream stream(out);
        juce::PNGImageFormat().writeImageToStream(image, stream);
    }

    // The selected row (third in view) in its own colour, the rule at the top, the scroll bar's
    // thumb beside the rows, and text in the category bar.
    EXPECT_EQ(image.getPixelAt(20 + 150, 10 + 2 * 34 + 17), juce::Colour(0xff7b7f95));
    // The rule at the top of the page, at y 5.
    EXPECT_EQ(image.getPixelAt(500, 5), juce::Colour(0xff0a0a0a));
    // x 336 is to the right of the rows, where the scroll bar's thumb is drawn.
    EXPECT_NE(image.getPixelAt(20 + 304 + 12, 10 + 40), juce::Colour(LibClass::background));
    // The category bar's area, counting only pixels brighter than 0.8.
    const int lit = countPixels(image.getClippedImage({ 400, 140, 440, 380 }),
                                [](juce::Colour c) { return c.getBrightness() > 0.8f; });
    // More than 500 such pixels means the bar's captions were drawn.
    EXPECT_GT(lit, 500);
}
