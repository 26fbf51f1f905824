/*
 * Drives the editor's main component through its command paths and checks what results: program
 * bytes, settings bytes, sent MIDI messages and posted event codes. The command paths are menu
 * builders, menu appliers, top-bar buttons, change-listener callbacks and file dialogs. Menus and
 * file choosers do not block; each shown menu is recorded in `menus` with an answer callback, and
 * each file request in `files`, so a test opens first and answers afterwards. Writes to the shared
 * program group take the engine lock. MessagePump calls run delayed layouts and deletions before
 * results are read.
 */
#include "CommandTestSupport.h"

#include "device/EventCode.h"
#include "model/ProgramConstants.h"
#include "panel/MIDI_Setup.h"
#include "support/SynthSimulator.h"

namespace
{
// Event codes the editor posts, compared as raw values with postedEvents() in posting order.
constexpr juce::int32 programShown = 0x40000000;
constexpr juce::int32 groupChanged = 0x46000000;
constexpr juce::int32 channelChanged = 0x48000000;

// Copies a ByteArray into a vector so gtest can compare it element by element with the device's
// sent messages.
std::vector<juce::uint8> bytesOf(const ByteArray& a)
{
    return { a.begin(), a.end() };
}

// Reads four settings bytes from offset as one big-endian word; bytes 00 00 02 33 give 2 * 256 +
// 0x33 = 563.
juce::uint32 bigEndianAt(const SettingsBlock& settings, int offset)
{
    juce::uint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | settings.getByte(offset + i);
    return v;
}

class MainCompCommands : public EditorCommandTest
{
protected:
    // Throws on an unknown id so a wrong id fails the test instead of dereferencing nothing.
    KelBut& barButton(int id)
    {
        for (auto* b : main->appBar->buttons)
            if (b->buttonId == id)
                return *b;
        throw std::runtime_error("no such button");
    }

    // The newest shown menu; tests that open several menus answer this one.
    ShownMenu lastMenu()
    {
        if (menus.empty())
            throw std::runtime_error("no menu shown");
        return menus.back();
    }
};
} // namespace

TEST_F(MainCompCommands, MenuTablesHoldTheirIdsAndTexts)
{
    setCurrent(namedProgram("Brass Stack", 1));
    // Host index 4 picks slot 4, whose name the send menu's second entry shows.
    engine().hostProgramIndex = 4;
    {
        // The program group is shared with the engine, so direct writes take its lock.
        const juce::ScopedLock sl(engine().lock);
        engine().programGroup->setSlotName(4, "Slot Four");
    }

    struct Case
    {
        const char* menu;
        std::unique_ptr<ParDes> built;
        std::vector<int> ids;
        std::vector<juce::String> texts;
    };
    // Item texts pad the program name with trailing spaces; before any copy the paste entry names
    // nothing, and the -1 entry has empty text.
    Case cases[] = {
        { "edit (empty clipboard)", main->editMenu(), { 1, 2, -1, 1315 },
          { "Copy Program: Brass Stack     ", "Paste ", "", "Select Program by Name  (" + commandKeyName + "+ F)" } },
        { "file", main->fileMenu(), { 1, 2, -1, 3 }, { "Load Single Program", "Save Brass Stack     ", "", "About" } },
        { "send", main->sendMenu(), { 1, 2 }, { "Current Preset: Brass Stack     ", "FX Bank Preset: Slot Four" } },
        { "param", main->paramMenu(), { 1, 2, 3, 4 },
          { "Poly Mode" + juce::String::repeatedString(" ", 6) + "F1", "Oscillators" + juce::String::repeatedString(" ", 5) + "F2",
            "Mixer" + juce::String::repeatedString(" ", 12) + "F3", "Filter" + juce::String::repeatedString(" ", 12) + "F4" } },
        { "model", main->modelMenu(), { 1, 2 }, { "Model Prophet~5", "Model Prophet~10" } },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.menu);
        EXPECT_EQ(idsOf(*c.built), c.ids);
        EXPECT_EQ(textsOf(*c.built), c.texts);
    }

    // The channel menu maps id n to "Channel n" for n from 1 to 16.
    const auto channels = main->channelMenu();
    ASSERT_EQ(channels->ids.size(), 16);
    EXPECT_EQ(channels->ids[0], 1);
    EXPECT_EQ(channels->texts[0], "Channel 1");
    EXPECT_EQ(channels->ids[15], 16);
    EXPECT_EQ(channels->texts[15], "Channel 16");

    const auto categories = main->categoryMenu();
    ASSERT_EQ(categories->ids.size(), 26);
    for (int i = 0; i < 26; ++i)
    {
        EXPECT_EQ(categories->ids[i], i + 1);
        EXPECT_EQ(categories->texts[i], i < 20 ? juce::String(categoryNames[(size_t) i]) : juce::String("*/*"));
    }
    EXPECT_EQ(categories->texts[0], "- Not Assigned -");
}

TEST_F(MainCompCommands, PasteBeforeAnyCopyChangesNothingAndCopyPasteKeepsTheProgram)
{
    const auto original = namedProgram("Keeper", 5);
    setCurrent(original);

    // Paste with an empty clipboard leaves the current program and the event queue untouched.
    main->applyEditMenu(2);
    EXPECT_EQ(current(), original);
    EXPECT_TRUE(postedEvents().empty());

    // Copy fills the clipboard and posts one programShown; the paste entry then names the copied
    // program, padded with spaces.
    main->applyEditMenu(1);
    EXPECT_TRUE(main->clipboardFilled);
    EXPECT_EQ(postedEvents(), (std::vector<juce::int32> { programShown }));
    EXPECT_EQ(textsOf(*main->editMenu())[1], "Paste Keeper          ");

    // The clipboard is a copy: the current program may change, a paste brings the copy back.
    setCurrent(namedProgram("Other", 9));
    // Paste restores the copy after the current program changed, so the clipboard does not share
    // bytes with the edit buffer.
    main->applyEditMenu(2);
    EXPECT_EQ(current(), original);
    EXPECT_EQ(postedEvents(), (std::vector<juce::int32> { programShown }));

    // Into a group slot: the slot takes it, the grids and the display refresh.
    main->pasteProgram(true, 3, 7);
    EXPECT_EQ(slotOf(3, 7), original);
    // The group change is posted before the program display refresh.
    EXPECT_EQ(postedEvents(), (std::vector<juce::int32> { groupChanged, programShown }));
}

TEST_F(MainCompCommands, CopyOfAShortCurrentProgramIsPaddedToAWholeProgram)
{
    {
        const juce::ScopedLock sl(engine().lock);
        // A 40-byte current program, every byte 9, shorter than a whole program.
        engine().programGroup->currentProgram.assign(40, 9);
    }
    // Copy pads the clipboard to 128 bytes, the first 40 keeping 9 and the rest zero, and grows
    // the current program to 128 bytes as well.
    main->copyProgram();
    ASSERT_NE(main->clipboardProgram, nullptr);
    ASSERT_EQ(main->clipboardProgram->data.size(), 128u);
    EXPECT_EQ(main->clipboardProgram->data[39], 9);
    EXPECT_EQ(main->clipboardProgram->data[127], 0);
    EXPECT_EQ(current().size(), 128u);
}

TEST_F(MainCompCommands, SendMenuSendsTheCurrentOrTheHostsProgram)
{
    const auto slot0 = namedProgram("Host Zero", 2);
    {
        const juce::ScopedLock sl(engine().lock);
        engine().programGroup->setSlotFromBlock(0, slot0);
    }
    setCurrent(namedProgram("Current", 4));

    // Current preset: the edit-buffer dump of the current program, which stays.
    main->applySendMenu(1);
    // SEND entry 1 sends exactly one message, the current program's edit-buffer dump, and posts
    // programShown.
    ASSERT_EQ(device->sentBytes().size(), 1u);
    EXPECT_EQ(device->sentBytes()[0], bytesOf(DSI_Program::packEditBufferDump(namedProgram("Current", 4))));
    EXPECT_EQ(postedEvents(), (std::vector<juce::int32> { programShown }));
    device->clearSent();

    // FX bank preset with the host's index -3: stored back as 0; slot 0 is loaded and sent.
    engine().hostProgramIndex = -3;
    // Building the send menu already clamps the negative host index and stores 0 back, so the
    // label names slot 0.
    EXPECT_EQ(textsOf(*main->sendMenu())[1], "FX Bank Preset: Host Zero");
    EXPECT_EQ(engine().hostProgramIndex.load(), 0);
    // Set to -3 again so applySendMenu's own clamping is checked, not the menu builder's.
    engine().hostProgramIndex = -3;
    main->applySendMenu(2);
    EXPECT_EQ(engine().hostProgramIndex.load(), 0);
    EXPECT_EQ(current(), slot0);
    ASSERT_EQ(device->sentBytes().size(), 1u);
    EXPECT_EQ(device->sentBytes()[0], bytesOf(DSI_Program::packEditBufferDump(slot0)));

    // Dismissed: nothing.
    device->clearSent();
    // Id 0 is a dismissed menu's answer; nothing is sent.
    main->applySendMenu(0);
    EXPECT_TRUE(device->sentBytes().empty());
}

TEST_F(MainCompCommands, TopBarButtonsDispatchByTheirIds)
{
    struct Case
    {
        int id;
        int menuAt;           // the bar id of the button the menu opens at, 0: no menu
        int firstMenuId;
    };
    // Each menu button opens one menu whose first id is 1; PARAM's menu is anchored at the EDIT
    // button rather than its own.
    const Case menuCases[] = {
        { 73, 73, 1 },   // EDIT
        { 75, 75, 1 },   // FILE
        { 701, 701, 1 }, // SEND
        { 777, 73, 1 },  // PARAM opens at EDIT
        { 808, 808, 1 }, // MODEL
    };
    for (const auto& c : menuCases)
    {
        SCOPED_TRACE(c.id);
        menus.clear();
        // menus is cleared per case so menus[0] is the menu this click opened.
        main->buttonClicked(&barButton(c.id), c.id);
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(menus[0].target, &barButton(c.menuAt));
        EXPECT_EQ(menus[0].ids.front(), c.firstMenuId);
    }

    // RECV sends one fixed request message to the device.
    main->buttonClicked(&barButton(71), 71);
    ASSERT_EQ(device->sentBytes().size(), 1u);
    EXPECT_EQ(device->sentBytes()[0], (std::vector<juce::uint8> { 0xF0, 0x01, 0x32, 0x06, 0xF7 }));

    // BANKS shows the bank page; its OK button, clicked with id 0, hides it again.
    main->buttonClicked(&barButton(99), 99);
    EXPECT_TRUE(main->bankShown);
    main->buttonClicked(main->bankComp->okButton, 0);
    EXPECT_FALSE(main->bankShown);

    // WRITE opens the write dialog; its cancel button closes it and releases the dialog object.
    main->buttonClicked(&barButton(969), 969);
    EXPECT_TRUE(main->writeShown);
    main->buttonClicked(main->writeSnd->cancelButton, 999);
    EXPECT_FALSE(main->writeShown);
    EXPECT_EQ(main->writeSnd, nullptr);

    // The envelope button shows and hides the graphs.
    const bool shown = main->envPanel->isVisible();
    main->buttonClicked(main->editBar->envelopeButton, 818);
    EXPECT_NE(main->envPanel->isVisible(), shown);
    main->buttonClicked(main->editBar->envelopeButton, 818);
    EXPECT_EQ(main->envPanel->isVisible(), shown);

    // A button nobody knows changes nothing.
    KelBut stranger("X", 71, 2);
    device->clearSent();
    main->buttonClicked(&stranger, 71);
    EXPECT_TRUE(device->sentBytes().empty());
}

TEST_F(MainCompCommands, ParamMenuJumpsWithinTheScrollRange)
{
    // Full zoom in a 1000-pixel window: the panel is wider, the scroll bar shows, its range ends
    // at 1764 - 1000.
    engine().settings.setInt32(SettingsBlock::panelZoom, 1000);
    // layoutPanels sizes the panel for the new zoom; the host's delayed layout then sets up the
    // scroll bar.
    main->layoutPanels();
    MessagePump::runFor(40); // the panel host's delayed layout
    auto& bar = main->editorPanel->scrollBar;
    ASSERT_TRUE(bar.isVisible());
    ASSERT_EQ(bar.maximum, 764);

    struct Case
    {
        int section;
        int expected;
    };
    // Sections 2, 3 and 4 land at their positions, 4 at the range end 764; section 1 goes to 0; 0
    // and 5 are outside the menu and keep 711 from the case before.
    const Case cases[] = { { 2, 351 }, { 3, 711 }, { 4, 764 }, { 1, 0 }, { 3, 711 }, { 0, 711 }, { 5, 711 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.section);
        main->applyParamMenu(c.section);
        EXPECT_EQ(bar.value, c.expected);
        // The surface moves once pending messages run; its x is the negative of the scroll value.
        MessagePump::dispatchPending();
        EXPECT_EQ(main->mainSurface().getX(), -c.expected);
    }

    // Section 1 is at 0 whatever the table holds for section 0.
    engine().tables.sectionX.set(0, 123);
    main->jumpToSection(1);
    EXPECT_EQ(bar.value, 0);

    // A panel narrower than the window has no scroll bar: every jump stays at 0.
    engine().settings.setInt32(SettingsBlock::panelZoom, 400);
    main->layoutPanels();
    ASSERT_FALSE(bar.isVisible());
    main->jumpToSection(4);
    EXPECT_EQ(bar.value, 0);
}

TEST_F(MainCompCommands, ChannelMenuChangesTheChannelAndAlwaysShowsIt)
{
    struct Case
    {
        int start;
        int chosen;
        int channel;
        bool posted;
    };
    // Start channel, menu answer, expected channel, and whether channelChanged is posted: only a
    // real change posts, and answer 0 (dismissed) keeps the start channel.
    const Case cases[] = { { 1, 5, 5, true }, { 5, 5, 5, false }, { 3, 0, 3, false }, { 16, 16, 16, false }, { 2, 16, 16, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.start) + " -> " + juce::String(c.chosen));
        // Engine channel and settings byte are both set so each case starts from matching state.
        engine().midiChannel = c.start;
        engine().settings.setByte(SettingsBlock::midiChannel, c.start);
        // A stale label proves the label is rewritten on every answer, even when nothing changes.
        main->appBar->channelLabel->text = "stale";
        menus.clear();

        // The channel label's change message opens the 16-entry channel menu anchored at the
        // label.
        main->changeListenerCallback(main->appBar->channelLabel);
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(menus[0].target, main->appBar->channelLabel);
        EXPECT_EQ(menus[0].ids.size(), 16u);
        menus[0].answer(c.chosen);

        EXPECT_EQ(engine().midiChannel.load(), c.channel);
        EXPECT_EQ(engine().settings.getByte(SettingsBlock::midiChannel), c.channel);
        EXPECT_EQ(postedEvents(), c.posted ? std::vector<juce::int32> { channelChanged } : std::vector<juce::int32> {});
        EXPECT_EQ(main->appBar->channelLabel->text, "Channel: " + juce::String(c.channel));
    }
}

TEST_F(MainCompCommands, ZoomCornerStoresTheZoomAndResetsTheScroll)
{
    struct Case
    {
        int height;
        juce::uint32 stored;
        std::vector<juce::uint8> bytes;
    };
    // Corner height maps to a zoom in tenths of a percent: 200 px stores 563 (bytes 00 00 02 33);
    // heights 100, 179 and 0 clamp to the smallest, 500; 344 and 400 clamp to the largest, 1000.
    const Case cases[] = {
        { 200, 563, { 0x00, 0x00, 0x02, 0x33 } },
        { 100, 500, { 0x00, 0x00, 0x01, 0xF4 } },
        { 400, 1000, { 0x00, 0x00, 0x03, 0xE8 } },
        { 344, 1000, { 0x00, 0x00, 0x03, 0xE8 } },
        { 179, 500, { 0x00, 0x00, 0x01, 0xF4 } },
        { 0, 500, { 0x00, 0x00, 0x01, 0xF4 } },
    };
    engine().settings.setInt32(SettingsBlock::panelZoom, 1000);
    main->layoutPanels();
    auto& corner = main->zoomCorner();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.height);
        // A nonzero scroll value shows that every zoom step resets the scroll to 0.
        main->editorPanel->scrollBar.value = 300;
        corner.newHeight = c.height;
        corner.eventCode = CorButton::dragMoved;
        main->changeListenerCallback(&corner);

        EXPECT_EQ(bigEndianAt(engine().settings, SettingsBlock::panelZoom), c.stored);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(engine().settings.getByte(SettingsBlock::panelZoom + i), c.bytes[(size_t) i]);
        EXPECT_EQ(main->editorPanel->scrollBar.value, 0);
        // The shown percentage is the stored value divided by 10, so 563 shows 56.
        EXPECT_EQ(corner.zoomPercent, (int) c.stored / 10);
    }
}

TEST_F(MainCompCommands, TheZoomStoredAtTheReleaseIsTheZoomOfTheLastDragStep)
{
    // The mouse is at a place in the window; the corner hears it in its own coordinates of the
    // moment, as the platform's events reach it, while the corner moves with the panel's bottom
    // after each step (the panel host's layout timer).
    struct Case
    {
        int startZoom;
        std::vector<int> steps; // the mouse's way down from the press, in pixels, step by step
    };
    const Case cases[] = {
        { 1000, { -20, -60, -100, -130 } }, // smaller, to 60%
        { 600, { 15, 40, 70, 95 } },        // larger
        { 810, { 4, 9, 17, 23 } },
        { 700, { 30, -20, 5 } },            // down, up and down again
        { 1000, { 10, 30 } },               // already at the largest
        { 500, { -10, -40 } },              // already at the smallest
        { 750, { 12 } },
    };
    auto& corner = main->zoomCorner();
    const auto storedZoom = [this] { return engine().settings.getInt32(SettingsBlock::panelZoom); };
    // Converts a window point into the corner's coordinates at the moment of the event, so each
    // step sees the corner where the last layout left it.
    const auto mouseAt = [this, &corner](juce::Point<int> inWindow) {
        const auto p = corner.getLocalPoint(main.get(), inWindow).toFloat();
        return MouseEvents::at(corner, p.x, p.y);
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "from " << c.startZoom << " by " << c.steps.size() << " steps to " << c.steps.back());
        engine().settings.setInt32(SettingsBlock::panelZoom, c.startZoom);
        main->layoutPanels();
        MessagePump::runFor(40);

        // The press is fixed in window coordinates at corner point (45, 7); each step is an offset
        // from it.
        const auto press = main->getLocalPoint(&corner, juce::Point<int>(45, 7));
        corner.mouseDown(mouseAt(press));
        MessagePump::runFor(40);

        // Values after the last drag step; the release must change none of them.
        int storedAtLastStep = 0, shownAtLastStep = 0, heightAtLastStep = 0;
        for (const int dy : c.steps)
        {
            corner.mouseDrag(mouseAt(press.translated(0, dy)));
            MessagePump::runFor(40); // the corner's message, then the panel host's layout
            storedAtLastStep = storedZoom();
            shownAtLastStep = corner.zoomPercent;
            heightAtLastStep = main->editorPanel->getHeight();
        }
        // The release comes where the last drag was, so the moved corner must not yield a
        // different zoom at release.
        corner.mouseUp(mouseAt(press.translated(0, c.steps.back())));
        MessagePump::runFor(40);

        EXPECT_EQ(storedZoom(), storedAtLastStep);
        EXPECT_EQ(corner.zoomPercent, shownAtLastStep);
        EXPECT_EQ(corner.zoomPercent, storedZoom() / 10);
        EXPECT_EQ(main->editorPanel->getHeight(), heightAtLastStep);
    }
}

TEST_F(MainCompCommands, LatencyBoxChangesAreStoredInTheEngineAndTheSettings)
{
    // Built directly and flagged shown, since the box is heard only while midiSetupShown is true.
    main->midiSetup = std::make_unique<MIDI_Setup>(&engine(), Edition::instrument);
    main->midiSetupShown = true;
    auto* window = dynamic_cast<MIDI_Setup*>(main->midiSetup.get());
    ASSERT_NE(window, nullptr);
    auto& box = *window->latencyBox;
    // Mode 402 and seven delays: the first six land as big-endian words at 172, 176 through 192,
    // the mode at 196 and the seventh delay at 200.
    box.mode = 402;
    box.delays = { 67, 64, 34, 31, 23, 20, 50 };

    main->changeListenerCallback(&box);

    const auto& s = engine().settings;
    // The same change also writes the word at offset 68.
    EXPECT_EQ(bigEndianAt(s, 68), 0x0000014Du);
    const juce::uint32 delays[] = { 67, 64, 34, 31, 23, 20 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bigEndianAt(s, 172 + 4 * i), delays[i]) << i;
    EXPECT_EQ(bigEndianAt(s, 196), 402u);
    EXPECT_EQ(bigEndianAt(s, 200), 50u);
    EXPECT_EQ(engine().latencyMode.load(), 402);
    // The engine's atomics receive all seven delays unchanged.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(engine().rateDelays[(size_t) i].load(), box.delays[(size_t) i]) << i;

    // A closed window's box is not listened to.
    main->midiSetupShown = false;
    box.mode = 401;
    main->changeListenerCallback(&box);
    EXPECT_EQ(engine().latencyMode.load(), 402);
}

TEST_F(MainCompCommands, FileMenuLoadsAndSavesSinglePrograms)
{
    // createTempFile only names a file; createDirectory makes it a folder for the test's files.
    const auto folder = juce::File::createTempFile("programs");
    folder.createDirectory();
    const auto loaded = namedProgram("From File", 11);
    const auto dump = DSI_Program::packEditBufferDump(loaded);
    const auto good = folder.getChildFile("good.syx");
    good.replaceWithData(dump.data(), dump.size());
    const auto damaged = folder.getChildFile("damaged.syx");
    // Only the first 60 bytes, so not a whole dump.
    damaged.replaceWithData(dump.data(), 60);

    const auto before = namedProgram("Before", 1);
    struct Case
    {
        juce::File chosen;
        bool cancel;
        ByteArray expected;
    };
    // A short file and a cancelled chooser leave "Before"; only the whole dump replaces it.
    const Case cases[] = { { damaged, false, before }, { {}, true, before }, { good, false, loaded } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chosen.getFileName());
        setCurrent(before);
        main->applyFileMenu(1);
        ASSERT_TRUE(files.hasPending());
        // Load asks for an open dialog, not a save.
        EXPECT_FALSE(files.lastRequest().save);
        c.cancel ? files.cancel() : files.choose(c.chosen);
        EXPECT_EQ(current(), c.expected);
    }

    // Save: the proposed name is the program's, the file holds its edit-buffer dump.
    setCurrent(namedProgram("Saved One", 3));
    main->applyFileMenu(2);
    ASSERT_TRUE(files.hasPending());
    EXPECT_TRUE(files.lastRequest().save);
    EXPECT_TRUE(files.lastRequest().initialFile.getFileName().startsWith("Saved One"));
    const auto target = folder.getChildFile("saved");
    files.choose(target);
    // The saved file gets the .p5_p extension whatever the chosen name had.
    const auto written = target.withFileExtension(".p5_p");
    juce::MemoryBlock content;
    ASSERT_TRUE(written.loadFileAsData(content));
    const auto expected = DSI_Program::packEditBufferDump(namedProgram("Saved One", 3));
    EXPECT_EQ(content, juce::MemoryBlock(expected.data(), expected.size()));

    // A cancelled save writes nothing.
    main->applyFileMenu(2);
    files.cancel();
    // Three children: the two .syx files and the one saved file.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles), 3);

    folder.deleteRecursively();
}

TEST_F(MainCompCommands, CategoryMenuActsOnItsTarget)
{
    // Commands 89 and 90 act on the write dialog, so it must exist first.
    main->openWriteDialog();
    ASSERT_NE(main->writeSnd, nullptr);

    // 86: the bank grid lists the user slots of the category.
    main->applyCategoryMenu(86, 0, 0, 5);
    EXPECT_EQ(main->bankComp->grid->contentMode, 1);
    EXPECT_EQ(main->bankComp->grid->contentValue, 4);

    // 88: the slot's category byte.
    main->applyCategoryMenu(88, 2, 9, 13);
    EXPECT_EQ(slotOf(2, 9)[93], 12);
    main->applyCategoryMenu(88, 10, 9, 13); // no such group: nothing, no crash
    // Slot 40 is out of range as well and is ignored.
    main->applyCategoryMenu(88, 2, 40, 13);

    // 89: the dialog's display, "*/*" past the named categories.
    struct Shown
    {
        int id;
        int value;
        juce::String text;
    };
    const Shown shown[] = { { 1, 0, "- Not Assigned -" }, { 20, 19, "User 4" }, { 23, 22, "*/*" } };
    for (const auto& c : shown)
    {
        main->applyCategoryMenu(89, 0, 0, c.id);
        EXPECT_EQ(main->writeSnd->display->value, c.value);
        EXPECT_EQ(main->writeSnd->display->topRightText, c.text);
    }

    // 90: the dialog's grid.
    main->applyCategoryMenu(90, 0, 0, 8);
    EXPECT_EQ(main->writeSnd->grid->contentMode, 1);
    EXPECT_EQ(main->writeSnd->grid->contentValue, 7);

    // Dismissed or out of the menu: nothing.
    main->applyCategoryMenu(90, 0, 0, 0);
    main->applyCategoryMenu(90, 0, 0, 27);
    EXPECT_EQ(main->writeSnd->grid->contentValue, 7);
}

TEST_F(MainCompCommands, KeyboardPanelSnapsToItsRestingLineWhenReleasedNearIt)
{
    // The resting line lies one edit-bar height below the editor panel's bottom.
    const int resting = main->editorPanel->getBottom() + MainComp::editBarHeight;
    const float scale = main->keyBrd->scale;
    struct Case
    {
        int releasedAt;
        int expected;
    };
    // More than 140 scaled pixels above rest, outside the snap range, so the panel stays where
    // released.
    const int far = resting - (int) (140.0f * scale) - 10;
    // Released 20 px above or 30 px below rest, the panel snaps back to it.
    const Case cases[] = { { far, far }, { resting - 20, resting }, { resting + 30, resting } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.releasedAt);
        main->keyBrd->setTopLeftPosition(0, c.releasedAt);
        // The keyboard's move arrives as a change message, which applies the snap.
        main->changeListenerCallback(main->keyBrd.get());
        EXPECT_EQ(main->keyBrd->getY(), c.expected);
    }
}

TEST_F(MainCompCommands, EnvelopeGraphDragsReachBothPanels)
{
    // With the bank page open a second panel exists beside the editor panel.
    main->toggleProgramBanks();
    ASSERT_NE(main->bankPanel, nullptr);
    auto& graph = main->envPanel->filterEnvel;
    graph.attack = 33.0f;
    graph.decay = 44.0f;
    graph.sustain = 55.0f;
    graph.release = 66.0f;
    graph.eventCode = Envel::valueChanged;
    // A valueChanged from the filter graph writes its four values into every second program byte
    // from 43: 33, 44, 55, 66 at 43, 45, 47, 49.
    main->changeListenerCallback(&graph);
    const auto program = current();
    EXPECT_EQ(program[43], 33);
    EXPECT_EQ(program[45], 44);
    EXPECT_EQ(program[47], 55);
    EXPECT_EQ(program[49], 66);
}

TEST_F(MainCompCommands, WriteWithANewNameWritesItAndTheNextSendCarriesIt)
{
    // The simulator answers the device like a synth, keeping written programs and its edit buffer.
    SynthSimulator synth(*device);
    setCurrent(namedProgram("Old Name", 6));
    main->openWriteDialog();
    auto* dialog = main->writeSnd.get();
    ASSERT_NE(dialog, nullptr);

    // The user picks group U 3, slot 17 in the grid, renames the program and gives it category 7.
    dialog->grid->setContent(0, 2);
    dialog->grid->selectedGroup = 2;
    dialog->grid->selectedSlot = 17;
    // gridCellEvent makes the dialog take the selected group 2, slot 17 as the write target.
    dialog->gridCellEvent(dialog->grid);
    // A click in the display's name zone opens the rename panel.
    dialog->display->clickCode = LCD_Comp::nameZone;
    main->changeListenerCallback(dialog->display);
    ASSERT_TRUE(dialog->renameOpen);
    dialog->renamePanel->nameEditor->setText("New Name");
    dialog->buttonClicked(dialog->renamePanel->okButton, 1111);
    dialog->display->clickCode = LCD_Comp::topRightZone;
    main->changeListenerCallback(dialog->display);
    // Category answer 8 stores 7, the id minus one, in byte 93.
    lastMenu().answer(8);
    MessagePump::dispatchPending();

    click(*dialog->writeButton);
    EXPECT_FALSE(main->writeShown);
    EXPECT_EQ(main->writeSnd, nullptr);
    // With the dialog gone the keyboard bar's sender id is back to 0.
    EXPECT_EQ(main->keyBrd->keyBar->senderId, 0);
    MessagePump::dispatchPending(); // the dialog goes once its click is over; the display refreshes
    // Waits until the simulator has handled every sent message.
    ASSERT_TRUE(synth.waitUntilIdle());

    auto expected = namedProgram("New Name", 6);
    expected[93] = 7;
    EXPECT_EQ(engine().currentGroup.load(), 2);
    EXPECT_EQ(engine().currentSlot.load(), 17);
    // Exactly one program dump was written, to group 2, slot 17.
    EXPECT_EQ(synth.receivedProgramDumps(), (std::vector<std::pair<int, int>> { { 2, 17 } }));
    EXPECT_EQ(synth.program(2, 17), expected);
    EXPECT_EQ(slotOf(2, 17), expected);

    // The edit buffer now goes by the written name and category, and the program display says so.
    EXPECT_EQ(current(), expected);
    const auto& display = *main->editBar->programDisplay;
    // The name is padded to 16 characters.
    EXPECT_EQ(display.programName, "New Name        ");
    EXPECT_EQ(display.topRightText, categoryText(7));

    // The next SEND carries them to the synthesizer's edit buffer.
    click(barButton(701));
    lastMenu().answer(1);
    ASSERT_TRUE(synth.waitUntilIdle());
    EXPECT_EQ(synth.editBuffer(), expected);
}

TEST_F(MainCompCommands, WriteDialogDisplayOpensRenameAndCategoryMenus)
{
    setCurrent(namedProgram("Short", 2));
    main->openWriteDialog();
    auto& dialog = *main->writeSnd;

    // A name longer than 16 characters is offered cut to 16.
    dialog.display->programName = "ABCDEFGHIJKLMNOPQRSTU";
    dialog.display->clickCode = LCD_Comp::nameZone;
    main->changeListenerCallback(dialog.display);
    ASSERT_TRUE(dialog.renameOpen);
    EXPECT_EQ(dialog.renamePanel->nameEditor->getText(), "ABCDEFGHIJKLMNOP");

    // The category zone opens the category menu with no anchor component.
    dialog.display->clickCode = LCD_Comp::topRightZone;
    main->changeListenerCallback(dialog.display);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].target, nullptr);
    menus[0].answer(21);
    EXPECT_EQ(dialog.display->value, 20);
    EXPECT_EQ(dialog.display->topRightText, "*/*");

    // The location zone opens no menu.
    dialog.display->clickCode = LCD_Comp::locationZone;
    main->changeListenerCallback(dialog.display);
    EXPECT_EQ(menus.size(), 1u);

    // The dialog's own message in category mode asks for a category, then lists it.
    dialog.grid->setContent(1, 0);
    main->changeListenerCallback(&dialog);
    ASSERT_EQ(menus.size(), 2u);
    // Answer 3 lists category value 2.
    menus[1].answer(3);
    EXPECT_EQ(dialog.grid->contentMode, 1);
    EXPECT_EQ(dialog.grid->contentValue, 2);
}

TEST_F(MainCompCommands, AMenuAnsweredAfterTheEditorWentChangesNothing)
{
    main->buttonClicked(main->appBar->buttons[main->appBar->modelIndex], 808);
    ASSERT_EQ(menus.size(), 1u);
    // The answer callback is kept past the editor's deletion.
    auto answer = menus[0].answer;
    engine().settings.setInt32(SettingsBlock::synthModel, 0);
    // The editor is deleted and its messages drained before the answer, which must then leave the
    // stored model at 0.
    main.reset();
    MessagePump::dispatchPending();
    answer(2);
    EXPECT_EQ(engine().settings.getInt32(SettingsBlock::synthModel), 0);
}

TEST_F(MainCompCommands, CancelEndsATransferWhetherTheBankPageIsShownOrNot)
{
    SynthSimulator synth(*device);
    // A silent simulator never answers, so each transfer stays busy until cancelled.
    synth.setSilent(true);
    for (const bool bankPage : { true, false })
    {
        SCOPED_TRACE(bankPage);
        // Toggled only when needed, so each case runs with the wanted page state.
        if (bankPage != main->bankShown)
            main->toggleProgramBanks();
        ASSERT_TRUE(engine().startTransfer(0, 1));
        // The progress bar is built by hand and wired to MainComp so its cancel button reaches
        // buttonClicked.
        main->progBar = std::make_unique<ProgBar>(main->getWidth(), main->getHeight());
        main->progBar->cancelButton->addListener(main.get());
        main->addAndMakeVisible(*main->progBar);

        click(*main->progBar->cancelButton);
        EXPECT_FALSE(engine().transferBusy.load());
        // Cancel clears the busy flag and sets the command to -1 at once; the progress bar is
        // released only after pending messages run.
        EXPECT_EQ(engine().transferCommand.load(), -1);
        MessagePump::dispatchPending();
        EXPECT_EQ(main->progBar, nullptr);
    }
}
