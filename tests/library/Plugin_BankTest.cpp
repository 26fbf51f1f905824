/*
 * Tests the preset bank page against a live processor by pressing its buttons, answering the menu
 * each press raises and then the file dialog that menu item opens. Each test then reads the
 * engine's program group, edit buffer and host index under the engine's lock and compares them
 * with what the load or save should have left. The fixture fills the 40 slots with distinct
 * programs before the page is built, so any slot that a load wrongly overwrites shows up. Refusals
 * and questions appear on the page's input overlay, and a test dismisses them by pressing its
 * buttons. Files are written to a temporary folder, and processor state blobs serve as the
 * reference bytes.
 */
#include "LibraryTestSupport.h"
#include "controls/WidgetPainting.h"
#include "device/PluginStateLayout.h"
#include "device/ProcessorTestSupport.h"
#include "library/FileMan.h"
#include "library/LibClass.h"
#include "library/Plugin_Bank.h"
#include "library/ScopedFileDialogRunner.h"
#include "model/Bank_Program.h"
#include "model/DSI_Program.h"
#include "support/AnsweringFileDialogRunner.h"
#include "support/MouseEvents.h"
#include "support/RecordingMenuRunner.h"

#include <set>
#include <unistd.h>

namespace
{
using libtest::bytesOf;
using libtest::entries;
using libtest::entryAt;
using libtest::fileContent;
using libtest::writeFile;

// The PRESET BANK page on a real processor whose 40 presets are distinct, laid out 1000 x 528 as
// the library window shows it, with the file dialogs and the menus answered by the test.
class Plugin_BankTest : public ProcessorTest
{
protected:
    // Order matters here: the dialog runner is installed and the slots filled before the page is
    // constructed, and the page's menus go to the recording runner so that choose() can answer
    // them synchronously.
    void SetUp() override
    {
        // The processor and engine must exist before anything below touches engine() or
        // *processor.
        ProcessorTest::SetUp();
        // The page's file dialogs are routed to the answering runner for as long as this scope
        // lives.
        dialogScope = std::make_unique<ScopedFileDialogRunner>(dialogs);
        {
            const juce::ScopedLock sl(engine().lock);
            // Writing the slots under the engine's lock keeps the audio side from seeing a
            // half-written group; entries(40, 0) gives 40 programs that differ from one another.
            engine().programGroup->setSlotFromBlock(0, entries(40, 0));
        }
        // The page is built on the processor it edits, so it is destroyed in TearDown before the
        // processor.
        page = std::make_unique<Plugin_Bank>(*processor);
        // The layout test checks the bounds that follow from this size.
        page->setBounds(0, 0, 1000, 528);
        page->menuRunner = menus.runner();
    }

    void TearDown() override
    {
        // The page goes first because it refers to the processor, and the dialog scope goes next
        // because the page may still hold a dialog request.
        page.reset();
        dialogScope.reset();
        ProcessorTest::TearDown();
    }

    // The point (5, 5) lies inside every button; pressing runs the button's action, which for LOAD
    // and SAVE records a menu in place of showing one.
    void click(int index) { page->buttons[index]->mouseDown(MouseEvents::at(*page->buttons[index], 5.0f, 5.0f)); }

    // The button, then its menu answered with the item.
    void choose(int button, int item)
    {
        click(button);
        // Answers the menu the click just recorded; for a file item this raises the dialog request
        // that dialogs.choose() or dialogs.cancel() then answers.
        menus.answerLast(item);
    }

    ByteArray group()
    {
        const juce::ScopedLock sl(engine().lock);
        // Returned by value under the lock, so later changes to the engine do not affect the copy.
        return engine().programGroup->data;
    }

    // Everything a load could change.
    struct Snapshot
    {
        // group is the whole slot block and current is the edit buffer.
        ByteArray group, current;
        // The host program index at the time of the snapshot.
        int index;
        bool operator==(const Snapshot& o) const { return group == o.group && current == o.current && index == o.index; }
    };
    Snapshot snapshot()
    {
        const juce::ScopedLock sl(engine().lock);
        // All three values are read under one lock so the snapshot is consistent.
        return { engine().programGroup->data, engine().programGroup->currentProgram, engine().hostProgramIndex.load() };
    }

    // The overlay is created on demand, so a null overlay also means that no notice is shown.
    bool noticeShown() const { return page->inputOverlay != nullptr && page->inputOverlay->isVisible(); }
    // Gives an empty string when nothing is shown, so message checks never read a hidden label.
    juce::String notice() const { return noticeShown() ? page->inputOverlay->messageLabel.getText() : juce::String(); }

    std::set<juce::String> visibleButtons() const { return libtest::visibleCaptions(page->buttons); }

    // A program group file of n dumps of distinct programs.
    ByteArray groupFile(int n, int seed)
    {
        ByteArray file;
        for (int k = 0; k < n; ++k)
        {
            // Dump k holds the program from entries(1, seed + k) under program number k % 40, so
            // files of more than 40 dumps keep valid numbers; the load test expects slot k to get
            // dump k's program whatever its number.
            const auto dump = DSI_Program::packProgramDump(0, k % 40, entryAt(entries(1, seed + k), 0));
            // Dumps are simply concatenated, with nothing between them.
            file.insert(file.end(), dump.begin(), dump.end());
        }
        return file;
    }

    libtest::TemporaryFolder folder;
    AnsweringFileDialogRunner dialogs;
    std::unique_ptr<ScopedFileDialogRunner> dialogScope;
    std::unique_ptr<Plugin_Bank> page;
    RecordingMenuRunner menus;
};

TEST_F(Plugin_BankTest, BankFileRoundTripRestoresAllFortyPresets)
{
    // An index other than the default, so the saved byte at bankIndexOffset shows that the index
    // is written.
    engine().hostProgramIndex = 9;
    juce::MemoryBlock processorState;
    // The state taken here is the reference that the saved bank file must equal byte for byte.
    processor->getStateInformation(processorState);

    const auto file = folder.file("My Bank.fxb");
    // The bank save proposes a fixed name in the dialog; the dialog answer below is what triggers
    // the write.
    choose(Plugin_Bank::saveButton, Plugin_Bank::saveBankFile);
    EXPECT_EQ(dialogs.lastRequest().title, "Save FX Preset Bank");
    EXPECT_TRUE(dialogs.lastRequest().save);
    EXPECT_EQ(dialogs.lastRequest().initialFile.getFileName(), "Prophet 5 Preset Bank");
    ASSERT_TRUE(dialogs.choose(file));

    // Exactly what the processor writes as its state: header, 40 slots, current, index, trailer.
    const auto written = fileContent(file);
    // The file is the processor's state blob, so a bank file and a host's saved state can be read
    // the same way.
    EXPECT_EQ(written, bytesOf(processorState));
    ASSERT_GE(written.size(), (size_t) PluginStateLayout::bankStateSize);
    // The first 24 bytes are the bank header text, compared as written.
    EXPECT_EQ(juce::String::fromUTF8((const char*) written.data(), 24), "Ph_5VarnexBankVersion100");
    EXPECT_EQ(written[PluginStateLayout::bankIndexOffset], 9);
    const auto saved = snapshot();

    // Overwrite every preset, then load the file back.
    {
        const juce::ScopedLock sl(engine().lock);
        // A second seed makes every slot differ from the saved ones, so the load has to restore
        // all 40.
        engine().programGroup->setSlotFromBlock(0, entries(40, 300));
        engine().hostProgramIndex = 2;
    }
    choose(Plugin_Bank::loadButton, Plugin_Bank::loadBankFile);
    EXPECT_EQ(dialogs.lastRequest().title, "Load FX Preset Bank");
    ASSERT_TRUE(dialogs.choose(file));
    // The load restores the slots, the edit buffer and the host index together, and raises no
    // notice.
    EXPECT_TRUE(snapshot() == saved);
    EXPECT_FALSE(noticeShown());

    // A plain bank state without the host-values trailer, as older files hold it, loads too.
    auto plain = written;
    // Cutting to bankStateSize drops everything after the plain bank state.
    plain.resize((size_t) PluginStateLayout::bankStateSize);
    {
        const juce::ScopedLock sl(engine().lock);
        engine().programGroup->setSlotFromBlock(0, entries(40, 300));
    }
    writeFile(folder.file("plain.fxb"), plain);
    // Called directly, without a dialog, so only the reader is tested; this shorter file must
    // still restore the 40 slots.
    EXPECT_TRUE(page->readBankFile(folder.file("plain.fxb")));
    EXPECT_EQ(group(), saved.group);
}

TEST_F(Plugin_BankTest, FilesAreTakenAsTheProcessorsStateReadersTakeThem)
{
    // The states of a source whose every part differs from what the page shows before each load.
    {
        const juce::ScopedLock sl(engine().lock);
        // The source group, edit buffer, index, group and slot all get values that each round
        // below replaces before loading.
        engine().programGroup->setSlotFromBlock(0, entries(40, 500));
        engine().programGroup->setCurrentFromBlock(entryAt(entries(1, 900), 0));
    }
    engine().hostProgramIndex = 11;
    engine().currentGroup = 3;
    engine().currentSlot = 9;
    juce::MemoryBlock bankState, presetState;
    processor->getStateInformation(bankState);
    const auto bank = bytesOf(bankState);
    // A full state with trailer, 5,799 bytes in the table below; the slots lie at bytes 24 to
    // 5,144 (40 x 128) and the edit buffer at 5,144 to 5,272.
    ASSERT_EQ(bank.size(), (size_t) PluginStateLayout::bankStateWithTrailerSize);
    const auto sourceSlots = ByteArray(bank.begin() + 24, bank.begin() + 5144);
    const auto sourceCurrent = ByteArray(bank.begin() + 5144, bank.begin() + 5272);
    engine().hostProgramIndex = 4;
    // The preset state is taken with index 4 rather than 11, so a preset load that copied the
    // index would be caught.
    processor->getCurrentProgramStateInformation(presetState);
    const auto preset = bytesOf(presetState);
    // A preset is a 28-byte header followed by one 128-byte program, 156 bytes in all.
    const auto presetProgram = ByteArray(preset.begin() + 28, preset.end());

    auto cut = [](ByteArray bytes, size_t size) {
        // Shrinks the bytes, or grows them with 0x55 filler, so each case probes one size
        // boundary.
        bytes.resize(size, 0x55);
        return bytes;
    };
    auto foreign = [](ByteArray bytes) {
        // Changing one header byte makes the header unknown while keeping the size.
        bytes[3] = 'X';
        return bytes;
    };
    auto damagedTrailer = [&] {
        auto b = bank;
        // Breaks the trailer while keeping the size, so the load falls back to taking slots and
        // current only.
        b[PluginStateLayout::trailerOffset] = 'x';
        return b;
    };

    // What a load gives: nothing, the 40 slots, also the edit buffer and index, also the trailer's
    // location; for a preset, the program in the host's slot and the edit buffer.
    enum Taken { refused, slots, slotsAndCurrent, everything, presetProgramTaken };
    // The boundaries checked: under 5,144 bytes is refused; 5,144 to 5,272 takes the slots only;
    // 5,273 and up also takes the edit buffer and index; an intact trailer adds the group and
    // slot; a preset needs all 156 bytes.
    const struct
    {
        const char* what;
        bool bankFile;
        ByteArray content;
        Taken taken;
    } cases[] = {
        { "bank of 5,143 bytes", true, cut(bank, 5143), refused },
        { "bank of 5,144 bytes", true, cut(bank, 5144), slots },
        { "bank of 5,272 bytes", true, cut(bank, 5272), slots },
        { "bank of 5,273 bytes", true, cut(bank, 5273), slotsAndCurrent },
        { "bank of 5,799 bytes", true, bank, everything },
        { "bank of 5,799 bytes, trailer damaged", true, damagedTrailer(), slotsAndCurrent },
        { "bank of 5,800 bytes", true, cut(bank, 5800), everything },
        { "bank with a foreign header", true, foreign(bank), refused },
        { "preset read as bank", true, preset, refused },
        { "one byte as bank", true, ByteArray(1, 0), refused },
        { "preset of 155 bytes", false, cut(preset, 155), refused },
        { "preset of 156 bytes", false, preset, presetProgramTaken },
        { "preset of 157 bytes", false, cut(preset, 157), presetProgramTaken },
        { "preset with a foreign header", false, foreign(preset), refused },
        { "bank read as preset", false, bank, refused },
    };

    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // round++ makes each case's slots differ from the last case and from the source, so a
        // partial load cannot match by chance.
        const auto shownSlots = entries(40, 50 + round++);
        const auto shownCurrent = entryAt(entries(1, 700 + round), 0);
        {
            const juce::ScopedLock sl(engine().lock);
            engine().programGroup->setSlotFromBlock(0, shownSlots);
            engine().programGroup->setCurrentFromBlock(shownCurrent);
        }
        // Index 2, group 1 and slot 1 all differ from the source's 11, 3 and 9, so each
        // expectation below shows which parts were taken.
        engine().hostProgramIndex = 2;
        engine().currentGroup = 1;
        engine().currentSlot = 1;
        const auto file = folder.file(c.bankFile ? "in.fxb" : "in.fxp");
        writeFile(file, c.content);

        // The file's extension follows the menu item, and the item chosen decides which reader
        // runs.
        choose(Plugin_Bank::loadButton, c.bankFile ? Plugin_Bank::loadBankFile : Plugin_Bank::loadPresetFile);
        ASSERT_TRUE(dialogs.choose(file));

        auto expectedSlots = shownSlots;
        if (c.taken == slots || c.taken == slotsAndCurrent || c.taken == everything)
            expectedSlots = sourceSlots;
        if (c.taken == presetProgramTaken)
            std::copy(presetProgram.begin(), presetProgram.end(), expectedSlots.begin() + 2 * 128);
        const bool takesCurrent = c.taken == slotsAndCurrent || c.taken == everything;
        // A preset also becomes the edit buffer; a bank load of only the slots leaves the edit
        // buffer as it was.
        const auto expectedCurrent = takesCurrent ? sourceCurrent : c.taken == presetProgramTaken ? presetProgram : shownCurrent;

        EXPECT_EQ(group(), expectedSlots);
        EXPECT_EQ(currentProgram(), expectedCurrent);
        // A preset load leaves the host index at 2; only a bank that holds the edit buffer also
        // carries the index 11.
        EXPECT_EQ(engine().hostProgramIndex.load(), takesCurrent ? 11 : 2);
        EXPECT_EQ(engine().currentGroup.load(), c.taken == everything ? 3 : 1);
        EXPECT_EQ(engine().currentSlot.load(), c.taken == everything ? 9 : 1);

        EXPECT_EQ(noticeShown(), c.taken == refused);
        if (c.taken == refused)
        {
            // Every refusal names the file in quotes at the start of its message.
            EXPECT_TRUE(notice().startsWith("\"" + file.getFileName() + "\" was not loaded.")) << notice();
            // Confirming dismisses the notice so that the next round starts with none showing.
            page->inputOverlay->confirmButton.mouseDown(MouseEvents::at(page->inputOverlay->confirmButton, 5, 5));
            EXPECT_FALSE(noticeShown());
        }
    }

    // A bank past the 16 MiB read cap is refused before it is read.
    const auto huge = folder.file("huge.fxb");
    writeFile(huge, bank);
    // truncate extends the file to one byte past the cap without writing that much data, so the
    // size check is hit while the file stays small on disk.
    ASSERT_EQ(::truncate(huge.getFullPathName().toRawUTF8(), (off_t) FileMan::maximumFileSize + 1), 0);
    const auto beforeHuge = snapshot();
    // Called directly; it reports false and leaves the whole snapshot unchanged.
    EXPECT_FALSE(page->readBankFile(huge));
    EXPECT_TRUE(snapshot() == beforeHuge);
    EXPECT_TRUE(noticeShown());
    EXPECT_TRUE(notice().contains("larger than 16 MB")) << notice();
    // Dismissed so that the checks below start with no notice.
    page->inputOverlay->confirmButton.mouseDown(MouseEvents::at(page->inputOverlay->confirmButton, 5, 5));

    // A missing file, a folder and a cancelled dialog load nothing and say nothing.
    const auto before = snapshot();
    // Neither a missing path nor a folder can be read, and neither raises a notice.
    for (const auto& chosen : { folder.file("missing.fxb"), folder.folder })
    {
        choose(Plugin_Bank::loadButton, Plugin_Bank::loadBankFile);
        ASSERT_TRUE(dialogs.choose(chosen));
    }
    choose(Plugin_Bank::loadButton, Plugin_Bank::loadPresetFile);
    // A cancelled dialog reads nothing.
    ASSERT_TRUE(dialogs.cancel());
    EXPECT_TRUE(snapshot() == before);
    EXPECT_FALSE(noticeShown());
}

// A file that is no regular file is refused with one message that says what it is: on the page
// for a preset or bank load, by the file helper for a group file load, never both.
TEST_F(Plugin_BankTest, ASocketPipeOrDeviceChosenForALoadIsRefusedWithOneMessageThatSaysWhatItIs)
{
    // A named pipe with no writer can block an open for reading, so the watchdog is set up before
    // any such file is chosen.
    libtest::Watchdog watchdog(20);
    // The bound socket object has to stay alive for the whole test so that the socket file keeps
    // existing.
    const libtest::BoundSocket socket(folder.file("socket.fxb"));
    ASSERT_TRUE(socket.bound);
    ASSERT_TRUE(libtest::makeFifo(folder.file("pipe.fxb")));
    const auto before = snapshot();

    const struct
    {
        juce::File file;
        const char* what;
    } choices[] = {
        { folder.file("socket.fxb"), "a socket" },
        { folder.file("pipe.fxb"), "a named pipe" },
        { juce::File("/dev/zero"), "a device" },
    };
    for (const auto& choice : choices)
    {
        const auto name = "\"" + choice.file.getFileName() + "\"";
        for (const int item : { Plugin_Bank::loadBankFile, Plugin_Bank::loadPresetFile })
        {
            SCOPED_TRACE(name + (item == Plugin_Bank::loadBankFile ? " as a bank" : " as a preset"));
            choose(Plugin_Bank::loadButton, item);
            ASSERT_TRUE(dialogs.choose(choice.file));

            EXPECT_TRUE(snapshot() == before);
            ASSERT_TRUE(noticeShown());
            EXPECT_EQ(notice(), name + " was not loaded. It is " + choice.what + ".");
            // Messages told through the dialog runner must stay empty on these paths, so each file
            // gets one message and not two.
            EXPECT_TRUE(dialogs.told.empty()) << dialogs.told.front().message;
            page->inputOverlay->confirmButton.mouseDown(MouseEvents::at(page->inputOverlay->confirmButton, 5, 5));
            EXPECT_FALSE(noticeShown());
        }

        SCOPED_TRACE(name + " as a program group");
        // A group file load goes through the file helper instead, which reports through the dialog
        // runner and not the page overlay.
        choose(Plugin_Bank::loadButton, Plugin_Bank::loadGroupFile);
        ASSERT_TRUE(dialogs.choose(choice.file));
        EXPECT_TRUE(snapshot() == before);
        EXPECT_FALSE(noticeShown()) << notice();
        ASSERT_EQ(dialogs.told.size(), 1u);
        // The helper's wording differs from the page's, and the message is cleared so that each
        // choice is counted alone.
        EXPECT_EQ(dialogs.told[0].message, "The file " + name + " is " + choice.what + " and was not read.");
        dialogs.told.clear();
    }
}

// Every load and save of a user's file in the library window, on both pages: the leftovers of
// killed saves beside the file go by the rules of the default library's load.
TEST_F(Plugin_BankTest, EveryLoadAndSaveOfTheLibraryWindowRemovesStaleLeftoversBesideItsFile)
{
    // A library page on the same processor and menu runner, so both pages' file paths run in one
    // loop.
    LibClass libraryPage(processor.get());
    libraryPage.setBounds(0, 0, 1000, 528);
    libraryPage.menuRunner = menus.runner();
    // Three entries give the library page something to save.
    libraryPage.list->library = entries(3);
    libraryPage.list->refreshList(0);
    const auto clickLibraryPage = [&](int index) {
        auto& button = *libraryPage.buttons[index];
        button.mouseDown(MouseEvents::at(button, 5.0f, 5.0f));
    };

    juce::MemoryBlock bankState, presetState;
    processor->getStateInformation(bankState);
    processor->getCurrentProgramStateInformation(presetState);

    struct Path
    {
        const char* what;
        const char* fileName;
        // A path with an empty content saves, and the dialog is then answered with a file that
        // does not exist yet.
        ByteArray content; // a load's file; a save's target does not exist yet
        std::function<void()> start;
    };
    const Path paths[] = {
        { "library SAVE", "saved.p5_l", {}, [&] { clickLibraryPage(LibClass::saveButton); } },
        { "library import of a library file", "library.p5_l", libtest::libraryImage(entries(2, 70)),
          [&] { clickLibraryPage(LibClass::loadButton); menus.answerLast(LibClass::fromLibraryFile); } },
        { "library import of a group file", "group.p5_b", groupFile(3, 80),
          [&] { clickLibraryPage(LibClass::loadButton); menus.answerLast(LibClass::fromProgramGroupFile); } },
        { "preset bank save", "saved.fxb", {}, [&] { choose(Plugin_Bank::saveButton, Plugin_Bank::saveBankFile); } },
        { "preset save", "saved.fxp", {}, [&] { choose(Plugin_Bank::saveButton, Plugin_Bank::savePresetFile); } },
        { "preset bank load", "bank.fxb", bytesOf(bankState), [&] { choose(Plugin_Bank::loadButton, Plugin_Bank::loadBankFile); } },
        { "preset load", "preset.fxp", bytesOf(presetState), [&] { choose(Plugin_Bank::loadButton, Plugin_Bank::loadPresetFile); } },
        { "program group load", "bank group.p5_b", groupFile(3, 90),
          [&] { choose(Plugin_Bank::loadButton, Plugin_Bank::loadGroupFile); } },
    };

    for (const auto& path : paths)
    {
        SCOPED_TRACE(path.what);
        const auto file = folder.file(path.fileName);
        if (! path.content.empty())
            writeFile(file, path.content);
        // Created after the file is in place and before the path runs, so it can tell which
        // leftovers the load or save removed.
        const libtest::LeftoversBeside leftovers(file);

        path.start();
        // Answering the dialog runs the load or save at once.
        ASSERT_TRUE(dialogs.choose(file));

        leftovers.expectOnlyTheStaleOneRemoved();
        // Whether loaded or freshly saved, the user's file must still exist after its leftovers
        // are removed.
        EXPECT_TRUE(file.existsAsFile());
        EXPECT_FALSE(noticeShown()) << notice();
    }
}

TEST_F(Plugin_BankTest, PresetFilesGoThroughTheHostProgramSlot)
{
    engine().hostProgramIndex = 7;
    const auto file = folder.file("preset.fxp");

    choose(Plugin_Bank::saveButton, Plugin_Bank::savePresetFile);
    EXPECT_EQ(dialogs.lastRequest().title, "Save FX Preset");
    // The proposed name is the name of the host's slot, index 7.
    EXPECT_EQ(dialogs.lastRequest().initialFile.getFileName(), "Entry 7");
    ASSERT_TRUE(dialogs.choose(file));

    const auto written = fileContent(file);
    // A preset file is exactly one program state of programStateSize bytes.
    ASSERT_EQ(written.size(), (size_t) PluginStateLayout::programStateSize);
    EXPECT_EQ(juce::String::fromUTF8((const char*) written.data(), 28), "Ph_5VarnexSettingsVersion100");
    // The program after the 28-byte header is slot 7's, the slot the host has selected.
    EXPECT_EQ(ByteArray(written.begin() + 28, written.end()), entryAt(group(), 7));

    // Another preset selected: the file goes into the host's slot and becomes the current program.
    const auto before = group();
    engine().hostProgramIndex = 30;
    choose(Plugin_Bank::loadButton, Plugin_Bank::loadPresetFile);
    EXPECT_EQ(dialogs.lastRequest().title, "Load FX Preset");
    ASSERT_TRUE(dialogs.choose(file));
    // With index 30 selected, the preset saved from slot 7 lands in slot 30 and also becomes the
    // edit buffer.
    EXPECT_EQ(entryAt(group(), 30), entryAt(before, 7));
    EXPECT_EQ(currentProgram(), entryAt(before, 7));
    for (int slot = 0; slot < 40; ++slot)
    {
        if (slot != 30)
        {
            // Every other slot is left as it was.
            EXPECT_EQ(entryAt(group(), slot), entryAt(before, slot)) << slot;
        }
    }
}

TEST_F(Plugin_BankTest, SaveOffersTheHostProgramAndProposesALegalName)
{
    {
        const juce::ScopedLock sl(engine().lock);
        // The name holds characters not allowed in file names, so the proposal has to be made
        // legal.
        engine().programGroup->setSlotName(0, "Lead/Bass:1?");
    }
    // With no host program selected, the save menu falls back to slot 0 and sets the index to 0.
    engine().hostProgramIndex = -1;
    click(Plugin_Bank::saveButton);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus.back().texts, (std::vector<juce::String> { "Save Lead/Bass:1? Preset as", "Save Preset Bank as" }));
    // The preset item comes first with 21, then the bank item with 20; the menu is anchored to the
    // SAVE button.
    EXPECT_EQ(menus.back().ids, (std::vector<int> { 21, 20 }));
    EXPECT_EQ(menus.back().target, page->buttons[Plugin_Bank::saveButton]);
    EXPECT_EQ(engine().hostProgramIndex.load(), 0);

    menus.answerLast(21);
    const auto proposed = dialogs.lastRequest().initialFile;
    // The slot name stays as typed in the menu, while the proposed file name is the legal form of
    // it.
    EXPECT_EQ(proposed.getFileName(), juce::File::createLegalFileName("Lead/Bass:1?"));
    // Proposals are placed in the user's documents folder.
    EXPECT_EQ(proposed.getParentDirectory(), juce::File::getSpecialLocation(juce::File::userDocumentsDirectory));
    ASSERT_TRUE(dialogs.cancel());
}

// A program name starting with "~", longer than the documents folder's path, is the proposed
// file's name inside that folder, and the preset is written there.
TEST_F(Plugin_BankTest, APresetWhoseNameStartsWithATildeIsProposedInsideTheDocumentsFolder)
{
    // Replaces the documents folder with a short one for the length of the test.
    const libtest::ShortDocumentsFolder home;
    ASSERT_EQ(juce::File::getSpecialLocation(juce::File::userDocumentsDirectory), home.documents);
    ASSERT_LT(home.documents.getFullPathName().length(), 16);
    {
        const juce::ScopedLock sl(engine().lock);
        // The 20 typed characters are cut to the slot's 16.
        engine().programGroup->setSlotName(0, "~ABCDEFGHIJKLMNOPQRS"); // a slot keeps 16 characters
    }
    engine().hostProgramIndex = 0;

    choose(Plugin_Bank::saveButton, Plugin_Bank::savePresetFile);
    const auto proposed = dialogs.lastRequest().initialFile;
    // The name is kept as written inside the folder and is not treated as a path of its own.
    EXPECT_EQ(proposed.getFullPathName(), home.documents.getFullPathName() + "/~ABCDEFGHIJKLMNO");
    EXPECT_EQ(proposed.getParentDirectory(), home.documents);

    ASSERT_TRUE(dialogs.choose(proposed));
    // The answer had no extension, so the page adds .fxp when writing.
    const juce::File written(proposed.getFullPathName() + ".fxp");
    EXPECT_EQ(fileContent(written).size(), (size_t) PluginStateLayout::programStateSize);
    EXPECT_FALSE(noticeShown()) << notice();
}

TEST_F(Plugin_BankTest, AFailedWriteKeepsTheTargetAndSaysSo)
{
    const auto blocked = folder.file("blocked.fxb");
    // A folder with the target's name cannot be written as a file, so both saves below fail.
    blocked.createDirectory();
    blocked.getChildFile("inside").replaceWithText("kept");

    for (int item : { (int) Plugin_Bank::saveBankFile, (int) Plugin_Bank::savePresetFile })
    {
        SCOPED_TRACE(item);
        choose(Plugin_Bank::saveButton, item);
        ASSERT_TRUE(dialogs.choose(blocked));
        // The failure is reported with the target's name, and the folder's contents are kept.
        EXPECT_TRUE(notice().contains("could not be written to \"blocked.fxb\"")) << notice();
        EXPECT_EQ(blocked.getChildFile("inside").loadFileAsString(), "kept");
        // Dismissed so that the next item starts with no notice.
        page->inputOverlay->confirmButton.mouseDown(MouseEvents::at(page->inputOverlay->confirmButton, 5, 5));
    }

    // An existing file replaced by a good write is whole afterwards.
    const auto file = folder.file("bank.fxb");
    writeFile(file, ByteArray(10, 1));
    // Called directly; the old 10 bytes must not remain after the new state.
    EXPECT_TRUE(page->writeBankFile(file));
    juce::MemoryBlock state;
    processor->getStateInformation(state);
    EXPECT_EQ(fileContent(file), bytesOf(state));
}

TEST_F(Plugin_BankTest, SavingOntoAnExistingFileTheDialogDidNotAskAboutAsksFirst)
{
    // Selecting program 7 makes the preset proposal "Entry 7".
    processor->setCurrentProgram(7);
    const ByteArray old(3000, 0x42);

    const struct
    {
        int item;
        const char* extension;
        bool yes;
    } cases[] = {
        { Plugin_Bank::saveBankFile, ".fxb", false },
        { Plugin_Bank::saveBankFile, ".fxb", true },
        { Plugin_Bank::savePresetFile, ".fxp", false },
        { Plugin_Bank::savePresetFile, ".fxp", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.extension) + (c.yes ? ", YES" : ", NO"));
        choose(Plugin_Bank::saveButton, c.item);
        // "<proposed name>.<extension>" exists; the dialog answers with the proposed name, and the
        // extension is added after it.
        const auto proposed = dialogs.lastRequest().initialFile.getFileName();
        EXPECT_EQ(proposed, c.item == Plugin_Bank::saveBankFile ? "Prophet 5 Preset Bank" : "Entry 7");
        const auto existing = folder.file(proposed + c.extension);
        writeFile(existing, old);
        // The dialog answers with the name without its extension, so it never asked about the
        // existing file that the page will write.
        ASSERT_TRUE(dialogs.choose(folder.file(proposed)));

        EXPECT_EQ(notice(), "\"" + existing.getFileName() + "\" already exists. Replace it?");
        // Nothing may be written until the question is answered.
        EXPECT_EQ(fileContent(existing), old) << "nothing written before the answer";
        EXPECT_EQ(page->inputOverlay->confirmButton.caption, "YES");
        EXPECT_EQ(page->inputOverlay->cancelButton.caption, "NO");
        auto& button = c.yes ? page->inputOverlay->confirmButton : page->inputOverlay->cancelButton;
        ASSERT_TRUE(button.isVisible());
        // YES writes the file and NO leaves the old 3,000 bytes; either answer closes the notice.
        button.mouseDown(MouseEvents::at(button, 5, 5));
        EXPECT_FALSE(noticeShown());

        juce::MemoryBlock state;
        if (c.item == Plugin_Bank::saveBankFile)
            processor->getStateInformation(state);
        else
            processor->getCurrentProgramStateInformation(state);
        // A YES write gives the same bytes as the processor's state of that kind.
        EXPECT_EQ(fileContent(existing), c.yes ? bytesOf(state) : old);
    }

    // A file the dialog itself asked about is replaced at once.
    const auto asked = folder.file("asked.fxb");
    writeFile(asked, old);
    choose(Plugin_Bank::saveButton, Plugin_Bank::saveBankFile);
    // Here the answer carries the extension, so the dialog counts as having asked and the page
    // writes at once without a notice.
    ASSERT_TRUE(dialogs.choose(asked));
    EXPECT_FALSE(noticeShown());
    EXPECT_NE(fileContent(asked), old);
}

TEST_F(Plugin_BankTest, GroupFilesReplaceOnlyTheirProgramsAndAtMostForty)
{
    const struct
    {
        int dumps, replaced;
    } cases[] = { { 12, 12 }, { 1, 1 }, { 40, 40 }, { 99, 40 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dumps);
        {
            const juce::ScopedLock sl(engine().lock);
            // Every round starts from the same group, so the slots left unchanged can be checked.
            engine().programGroup->setSlotFromBlock(0, entries(40, 0));
        }
        const auto before = group();
        const auto file = folder.file("group.p5_b");
        writeFile(file, groupFile(c.dumps, 200));

        choose(Plugin_Bank::loadButton, Plugin_Bank::loadGroupFile);
        ASSERT_TRUE(dialogs.choose(file));

        const auto after = group();
        // A file with more than 40 dumps must not grow the group past 40 programs.
        ASSERT_EQ(after.size(), (size_t) (40 * programSize));
        for (int slot = 0; slot < 40; ++slot)
        {
            SCOPED_TRACE(slot);
            // Slot k gets dump k's program, and the slots past the count are kept.
            EXPECT_EQ(entryAt(after, slot), slot < c.replaced ? entryAt(entries(1, 200 + slot), 0) : entryAt(before, slot));
        }
    }

    // A file without a whole dump changes nothing.
    const auto before = group();
    // 500 bytes of filler contain no whole dump.
    writeFile(folder.file("nothing.p5_b"), ByteArray(500, 0x11));
    choose(Plugin_Bank::loadButton, Plugin_Bank::loadGroupFile);
    ASSERT_TRUE(dialogs.choose(folder.file("nothing.p5_b")));
    EXPECT_EQ(group(), before);
}

TEST_F(Plugin_BankTest, LoadMenuOffersFilesAndTheTenGroups)
{
    click(Plugin_Bank::loadButton);
    ASSERT_EQ(menus.size(), 1u);
    const auto& shown = menus.back();
    // -1 marks a separator: two file items, the group file item, then the ten groups from 100 to
    // 109 split after five.
    const std::vector<int> ids { 11, 10, -1, 14, -1, 100, 101, 102, 103, 104, -1, 105, 106, 107, 108, 109 };
    EXPECT_EQ(shown.ids, ids);
    ASSERT_EQ(shown.texts.size(), ids.size());
    EXPECT_EQ(shown.texts[0], "Load Single Preset File");
    EXPECT_EQ(shown.texts[1], "Load Preset Bank File");
    EXPECT_EQ(shown.texts[3], "Load Program Group from File");
    EXPECT_EQ(shown.texts[5], "Load From " + engine().groups[0]->name);
    EXPECT_EQ(shown.texts[15], "Load From " + engine().groups[9]->name);
    EXPECT_EQ(shown.target, page->buttons[Plugin_Bank::loadButton]);
    // Answering 0 dismisses the menu without any action.
    menus.answerLast(0);

    for (int k : { 0, 3, 9 })
    {
        SCOPED_TRACE(k);
        {
            const juce::ScopedLock sl(engine().lock);
            engine().groups[k]->setSlotFromBlock(0, entries(40, 1000 + k));
        }
        const auto current = currentProgram();
        choose(Plugin_Bank::loadButton, Plugin_Bank::firstGroupItem + k);
        // A group load copies the chosen group into the 40 slots with firstGroupItem + k, for k =
        // 0, 3 and 9.
        EXPECT_EQ(group(), entries(40, 1000 + k));
        // The edit buffer is kept by a group load.
        EXPECT_EQ(currentProgram(), current);
    }
}

TEST_F(Plugin_BankTest, SelectingRenamingAndClosingFromTheList)
{
    libtest::RecordingClickListener window;
    // Records what the DONE button sends, which stands for the window here.
    page->buttons[Plugin_Bank::doneButton]->addListener(&window);

    // RENAME is hidden until a list row is selected.
    EXPECT_EQ(visibleButtons(), std::set<juce::String>({ "LOAD", "SAVE", "SET CURRENT", "DONE" }));
    // Rows are 34 pixels high, so y = 3 x 34 + 10 lies in row 3, which selects it as the host
    // program and makes it current.
    page->list->mouseDown(MouseEvents::at(*page->list, 100, 3 * 34 + 10));
    EXPECT_EQ(engine().hostProgramIndex.load(), 3);
    EXPECT_EQ(currentProgram(), entryAt(group(), 3));
    EXPECT_EQ(visibleButtons(), std::set<juce::String>({ "LOAD", "SAVE", "RENAME", "SET CURRENT", "DONE" }));

    // RENAME asks with the name and category; an emptied field keeps the name.
    const struct
    {
        const char* typed;
        int category;
        const char* name;
    } renames[] = { { "New Name", 7, "New Name" }, { "", 12, "New Name" } };
    for (const auto& r : renames)
    {
        SCOPED_TRACE(r.typed);
        click(Plugin_Bank::renameButton);
        ASSERT_TRUE(noticeShown());
        EXPECT_EQ(page->inputOverlay->requestCode, Plugin_Bank::renameCode);
        EXPECT_EQ(page->inputOverlay->requestId, 3);
        page->inputOverlay->textField.setText(r.typed);
        // Category menu ids run one above the stored category, so id 8 stores 7.
        page->inputOverlay->categoryChosen(r.category + 1);
        page->inputOverlay->confirmButton.mouseDown(MouseEvents::at(page->inputOverlay->confirmButton, 5, 5));
        EXPECT_FALSE(noticeShown());
        EXPECT_EQ(engine().programGroup->slotName(3), r.name);
        // The category is a byte of the slot's program at categoryOffset.
        EXPECT_EQ(group()[3 * programSize + categoryOffset], r.category);
    }
    click(Plugin_Bank::renameButton);
    // The prompt now uses the new name from the first rename.
    EXPECT_TRUE(page->inputOverlay->messageLabel.getText().startsWith("Rename New Name:"));
    page->inputOverlay->cancelButton.mouseDown(MouseEvents::at(page->inputOverlay->cancelButton, 5, 5));
    // Cancelling parks the overlay at this small off-page rectangle.
    EXPECT_EQ(page->inputOverlay->getBounds(), juce::Rectangle<int>(-100, -100, 50, 50));

    // A double-click presses DONE for the window.
    page->list->mouseDoubleClick(MouseEvents::at(*page->list, 100, 10));
    // The listener records the one click, with this id, that a double-click on the list sends.
    EXPECT_EQ(window.clicked, std::vector<int>({ 1201 }));
}

TEST_F(Plugin_BankTest, SetCurrentStoresTheCurrentProgramUnderTheTypedNameInTheChosenSlot)
{
    {
        const juce::ScopedLock sl(engine().lock);
        engine().programGroup->setCurrentFromBlock(libtest::entry("Current Sound", 4, 77));
    }
    const auto current = libtest::entry("Current Sound", 4, 77);

    const struct
    {
        int index, menuId;
        const char* typed;
        // Menu id 0 keeps the host slot, or slot 0 when the index is -1; ids 1000 + n pick slot n,
        // so 1005 gives 5 and 1039 gives 39.
        int slot;
    } cases[] = { { -1, 0, "Imported", 0 }, { 12, 0, "Twelve", 12 }, { 2, 1005, "Five", 5 }, { 3, 1039, "", 39 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.slot);
        engine().hostProgramIndex = c.index;
        const auto before = group();
        click(Plugin_Bank::setCurrentButton);
        ASSERT_TRUE(page->importDialog != nullptr && page->importDialog->isVisible());
        // The dialog covers the whole page.
        EXPECT_EQ(page->importDialog->getBounds(), page->getLocalBounds());
        EXPECT_EQ(page->importDialog->nameField.getText(), "Current Sound");
        page->importDialog->slotChosen(c.menuId);
        page->importDialog->nameField.setText(c.typed);
        page->importDialog->okButton.mouseDown(MouseEvents::at(page->importDialog->okButton, 5, 5));

        EXPECT_FALSE(page->importDialog->isVisible());
        auto expected = current;
        // The typed name is padded with spaces to the slot's 16 characters; an empty field gives
        // 16 spaces here, where an empty rename keeps the old name.
        const auto name = juce::String(c.typed).paddedRight(' ', 16);
        for (int i = 0; i < 16; ++i)
            expected[(size_t) (nameOffset + i)] = (uint8_t) name[i];
        EXPECT_EQ(entryAt(group(), c.slot), expected);
        // The host index moves to the slot that was written.
        EXPECT_EQ(engine().hostProgramIndex.load(), c.slot);
        for (int slot = 0; slot < 40; ++slot)
        {
            if (slot != c.slot)
            {
                EXPECT_EQ(entryAt(group(), slot), entryAt(before, slot));
            }
        }
        // The slot's program is now the current one (under its new name).
        EXPECT_EQ(currentProgram(), expected);
        {
            const juce::ScopedLock sl(engine().lock);
            // The edit buffer is restored because the store made the renamed program current, and
            // the next case expects the original name in the field.
            engine().programGroup->setCurrentFromBlock(current);
        }
    }

    // A slot outside the 40, whoever reports it, writes nothing.
    const auto before = snapshot();
    for (int slot : { -1, 40, 1000 })
        page->textSetCurConfirmed(slot);
    EXPECT_TRUE(snapshot() == before);
    // No write past the end may grow the group.
    EXPECT_EQ(group().size(), (size_t) (40 * programSize));
}

TEST_F(Plugin_BankTest, LayoutPlacesListAndButtonsAndThePagePaints)
{
    EXPECT_EQ(page->list->getBounds(), juce::Rectangle<int>(20, 10, 334, 510));
    // The list's width used for rows is 32 pixels less than its bounds.
    EXPECT_EQ(page->list->listWidth, 302);
    EXPECT_EQ(page->buttons[Plugin_Bank::loadButton]->getBounds(), juce::Rectangle<int>(880, 10, 100, 34));
    EXPECT_EQ(page->buttons[Plugin_Bank::saveButton]->getBounds(), juce::Rectangle<int>(880, 50, 100, 34));
    EXPECT_EQ(page->buttons[Plugin_Bank::setCurrentButton]->getBounds(), juce::Rectangle<int>(880, 358, 100, 34));
    EXPECT_EQ(page->buttons[Plugin_Bank::renameButton]->getBounds(), juce::Rectangle<int>(880, 398, 100, 34));
    EXPECT_EQ(page->buttons[Plugin_Bank::doneButton]->getBounds(), juce::Rectangle<int>(880, 488, 100, 34));
    EXPECT_EQ(page->helpLabel.getBounds(), juce::Rectangle<int>(400, 498, 400, 24));

    // Hovering LOAD shows its help text, and leaving clears it.
    page->libButMouseEnter(page->buttons[Plugin_Bank::loadButton], Plugin_Bank::loadId);
    EXPECT_EQ(page->helpLabel.getText(), "Load Preset or preset bank from files.");
    page->libButMouseExit(page->buttons[Plugin_Bank::loadButton], Plugin_Bank::loadId);
    EXPECT_EQ(page->helpLabel.getText(), "");

    const auto image = page->createComponentSnapshot(page->getLocalBounds());
    // These pixels are chosen where only the painted background shows.
    EXPECT_EQ(image.getPixelAt(500, 5), juce::Colour(0xff0a0a0a));
    EXPECT_EQ(image.getPixelAt(700, 300), juce::Colour(0xff373535));

    // A picture of the page for a person to look at.
    page->list->mouseDown(MouseEvents::at(*page->list, 100, 2 * 34 + 10));
    const auto png = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("varnex_preset_bank_page.png");
    png.deleteFile();
    juce::FileOutputStream out(png);
    // Written to the temporary folder for viewing; nothing in the test checks it.
    juce::PNGImageFormat().writeImageToStream(page->createComponentSnapshot(page->getLocalBounds()), out);
}
} // namespace
