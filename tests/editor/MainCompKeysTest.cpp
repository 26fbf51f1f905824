#include "CommandTestSupport.h"

#include "controls/OnScreenWindow.h"

#include "library/LibraryTestSupport.h"
#include "controls/keyboard/KeyPlayClass.h"
#include "controls/widgets/KelGrid.h"
#include "library/KelFile.h"
#include "library/LibClass.h"
#include "library/Lib_Manager_Comp.h"
#include "library/Lib_Manager_Win.h"
#include "library/LibraryFile.h"
#include "library/Plugin_Bank.h"
#include "library/Plugin_File.h"
#include "device/SettingsBlock.h"

namespace
{
const std::vector<juce::uint8> receiveCurrentProgram { 0xF0, 0x01, 0x32, 0x06, 0xF7 };

class MainCompKeys : public EditorCommandTest
{
protected:
    void SetUp() override
    {
        EditorCommandTest::SetUp();
        prepare();
    }

    // A panel wide enough to scroll, its scroll position away from every section.
    void prepare()
    {
        engine().settings.setInt32(SettingsBlock::panelZoom, 1000);
        main->layoutPanels();
        MessagePump::runFor(40);
        main->editorPanel->scrollBar.value = scrollSentinel;
        engine().drainEvents();
        device->clearSent();
        menus.clear();
    }

    void rebuild()
    {
        main.reset();
        MessagePump::dispatchPending();
        main = buildMain();
        main->setSize(1000, 644);
        MessagePump::dispatchPending();
        main->menuRunner = menus.runner();
        prepare();
    }

    int& senderId() { return main->keyBrd->keyBar->senderId; }

    // What a key did that can be seen from outside.
    juce::String effects()
    {
        juce::StringArray seen;
        if (main->findShown) seen.add("find");
        if (! menus.empty()) seen.add("menu");
        for (const auto& message : device->sentBytes())
        {
            if (message == receiveCurrentProgram)
                seen.add("request");
            else if (message.size() > 5)
                seen.add("send");
        }
        if (main->writeShown) seen.add("write");
        if (main->bankShown) seen.add("banks");
        if (main->libManagerWin != nullptr && main->libManagerWin->isVisible()) seen.add("library");
        if (main->editorPanel->scrollBar.value != scrollSentinel)
            seen.add("section@" + juce::String(main->editorPanel->scrollBar.value));
        seen.removeDuplicates(false);
        return seen.joinIntoString(" ");
    }

    Lib_Manager_Comp& libraryContent()
    {
        auto* window = main->libraryWindow();
        if (window == nullptr || window->content == nullptr)
            throw std::runtime_error("no library window");
        return *window->content;
    }

    static constexpr int scrollSentinel = 100;
};

TEST_F(MainCompKeys, EveryKeyByItsModifiersAndSenderId)
{
    constexpr bool cmd = true;
    constexpr bool no = false;
    struct Case
    {
        int sender;
        int key;
        bool command;
        bool ctrl;
        bool handled;
        const char* effect;
    };
    const Case cases[] = {
        // Shortcuts, from the main key bar with no panel open; upper and lower case, Command or Ctrl.
        { 0, 'F', cmd, no, true, "find" },
        { 0, 'f', no, cmd, true, "find" },
        { 0, 'N', cmd, no, true, "find" },
        { 0, 'n', no, cmd, true, "find" },
        { 0, 'H', cmd, no, true, "menu" },
        { 0, 'h', no, cmd, true, "menu" },
        { 0, 'R', cmd, no, true, "request" },
        { 0, 'r', no, cmd, true, "request" },
        { 0, 'T', cmd, no, true, "send" },
        { 0, 't', no, cmd, true, "send" },
        { 0, 'W', cmd, no, true, "write" },
        { 0, 'w', no, cmd, true, "write" },
        { 0, 'X', cmd, no, false, "" },
        { 0, 27, cmd, no, false, "" },
        { 0, 204, no, cmd, false, "" },
        // Any other sender id refuses every shortcut.
        { 103, 'R', cmd, no, false, "" },
        { 105, 'W', no, cmd, false, "" },
        { 108, 'F', cmd, no, false, "" },
        { 110, 'T', no, cmd, false, "" },
        { 111, 'H', cmd, cmd, false, "" },
        // Function keys: the sections only from the main key bar.
        { 0, 200, no, no, true, "section@0" },
        { 0, 201, no, no, true, "section@351" },
        { 0, 202, no, no, true, "section@711" },
        { 0, 203, no, no, true, "section@764" },
        { 103, 201, no, no, true, "" },
        { 111, 203, no, no, true, "" },
        { 0, 204, no, no, true, "library" },
        { 110, 204, no, no, true, "library" },
        { 0, 205, no, no, true, "banks" },
        { 108, 205, no, no, true, "banks" },
        // Consumed without effect.
        { 0, 207, no, no, true, "" },
        { 0, 13, no, no, true, "" },
        { 0, 28, no, no, true, "" },
        { 111, 29, no, no, true, "" },
        // Escape and the arrows with no panel open are taken and do nothing.
        { 0, 27, no, no, true, "" },
        { 0, 30, no, no, true, "" },
        { 0, 31, no, no, true, "" },
        { 105, 27, no, no, true, "" },
        { 42, 31, no, no, true, "" },
        // Keys the editor does not use go on.
        { 0, 208, no, no, false, "" },
        { 0, 'A', no, no, false, "" },
        { 0, 32, no, no, false, "" },
        { 0, 127, no, no, false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String("sender ") + juce::String(c.sender) + " key " + juce::String(c.key)
                     + (c.command ? " command" : "") + (c.ctrl ? " ctrl" : ""));
        rebuild();
        senderId() = c.sender;
        EXPECT_EQ(main->keyCommand(c.sender, c.key, false, false, c.command, c.ctrl), c.handled);
        EXPECT_EQ(effects(), juce::String(c.effect));
    }
}

TEST_F(MainCompKeys, F7IsTakenWhateverTheSender)
{
    // The MIDI settings window's own behaviour is tested with it; here only that the key is used.
    for (int sender : { 0, 103, 110 })
    {
        rebuild();
        senderId() = sender;
        EXPECT_TRUE(main->keyCommand(sender, 206, false, false, false, false)) << sender;
        main->closeMidiSettings();
        MessagePump::dispatchPending();
    }
}

TEST_F(MainCompKeys, EscapeClosesThePanelThatOwnsTheKeyBar)
{
    struct Case
    {
        char panel;
        int sender;
    };
    for (const auto c : { Case { 'B', 103 }, Case { 'W', 105 }, Case { 'M', 107 }, Case { 'A', 108 } })
    {
        SCOPED_TRACE(c.panel);
        rebuild();
        switch (c.panel)
        {
            case 'B': main->toggleProgramBanks(); break;
            case 'W': main->openWriteDialog(); break;
            case 'A': main->toggleAbout(5000); break;
            case 'M': main->toggleMidiSettings(); break;
            default: break;
        }
        ASSERT_EQ(senderId(), c.sender);
        auto* aboutPanel = main->aboutPanel.get();
        if (aboutPanel != nullptr)
        {
            EXPECT_TRUE(aboutPanel->isTimerRunning());
        }

        EXPECT_TRUE(main->keyCommand(c.sender, 27, false, false, false, false));
        MessagePump::dispatchPending();

        EXPECT_EQ(senderId(), 0);
        EXPECT_FALSE(main->bankShown);
        EXPECT_FALSE(main->writeShown);
        EXPECT_FALSE(main->midiSetupShown);
        EXPECT_FALSE(main->aboutShown);
        EXPECT_EQ(main->writeSnd, nullptr);
        EXPECT_EQ(main->midiSetup, nullptr);
        EXPECT_EQ(main->aboutPanel, nullptr);
        if (c.panel == 'B')
        {
            EXPECT_FALSE(main->bankComp->isVisible());
            EXPECT_EQ(main->editorPanel->getY(), MainComp::topBarHeight);
            EXPECT_GT(main->editorPanel->getHeight(), MainComp::topBarHeight);
        }
    }

    // The library window hides on Escape from either page and comes back as it was.
    rebuild();
    main->openPresetManager();
    auto& content = libraryContent();
    for (int sender : { 111, 110 })
    {
        if (sender == 110)
            content.showLibraryPage();
        ASSERT_TRUE(main->libManagerWin->isVisible());
        EXPECT_TRUE(main->keyCommand(sender, 27, false, false, false, false));
        EXPECT_FALSE(main->libManagerWin->isVisible()) << sender;
        main->openPresetManager();
        EXPECT_EQ(content.keyBar->senderId, sender);
    }
}

TEST_F(MainCompKeys, UpAndDownMoveTheSelectionOfTheShownList)
{
    // Bank page: Down from no selection selects row 0 and its program, like a click.
    main->toggleProgramBanks();
    auto& bankGrid = *main->bankComp->grid;
    bankGrid.selectedRow = -1;
    struct Step
    {
        int key;
        int row;
    };
    for (const auto s : { Step { 30, -1 }, Step { 31, 0 }, Step { 30, 0 }, Step { 31, 1 }, Step { 31, 2 }, Step { 30, 1 } })
    {
        EXPECT_TRUE(main->keyCommand(103, s.key, false, false, false, false));
        EXPECT_EQ(bankGrid.selectedRow, s.row) << s.key;
        if (s.row >= 0)
        {
            EXPECT_EQ(bankGrid.selectedSlot, bankGrid.rowSlots[s.row]);
            EXPECT_EQ(bankGrid.eventCode, 91);
            EXPECT_EQ(current(), slotOf(bankGrid.selectedGroup, bankGrid.selectedSlot)) << "the row's program is taken";
        }
    }
    // At the last row Down does nothing.
    bankGrid.selectedRow = bankGrid.rowCount - 1;
    main->keyCommand(103, 31, false, false, false, false);
    EXPECT_EQ(bankGrid.selectedRow, bankGrid.rowCount - 1);

    // "Write to" dialog: the grid's new row becomes the destination.
    rebuild();
    main->openWriteDialog();
    auto& writeGrid = *main->writeSnd->grid;
    writeGrid.selectedRow = -1;
    main->keyCommand(105, 31, false, false, false, false);
    main->keyCommand(105, 31, false, false, false, false);
    EXPECT_EQ(writeGrid.selectedRow, 1);
    EXPECT_EQ(writeGrid.eventCode, 91);
    // A sender id without a list: nothing moves.
    main->keyCommand(108, 31, false, false, false, false);
    EXPECT_EQ(writeGrid.selectedRow, 1);

    // Library window: the preset list, then the library list.
    rebuild();
    libtest::writeFile(defaultLibraryFile(), libtest::libraryImage(libtest::entries(3)));
    engine().hostProgramIndex = 5;
    main->openPresetManager();
    auto& content = libraryContent();
    auto& presets = *content.presetBankPage->list;
    ASSERT_EQ(presets.selectedRow, 5);
    main->keyCommand(111, 31, false, false, false, false);
    EXPECT_EQ(presets.selectedRow, 6);
    main->keyCommand(111, 30, false, false, false, false);
    main->keyCommand(111, 30, false, false, false, false);
    EXPECT_EQ(presets.selectedRow, 4);

    content.showLibraryPage();
    auto& library = *content.libraryPage->list;
    library.selectRow(1);
    ASSERT_EQ(library.selectedRow, 1);
    for (const auto s : { Step { 30, 0 }, Step { 30, 0 }, Step { 31, 1 }, Step { 31, 2 }, Step { 31, 2 } })
    {
        EXPECT_TRUE(main->keyCommand(110, s.key, false, false, false, false));
        EXPECT_EQ(library.selectedRow, s.row) << s.key;
    }
    EXPECT_EQ(presets.selectedRow, 4) << "the hidden page's list stays";
}

TEST_F(MainCompKeys, KeyPressesOnTheKeyBarsReachTheEditor)
{
    auto& bar = *main->keyBrd->keyBar;
    EXPECT_TRUE(bar.keyPressed(juce::KeyPress('r', juce::ModifierKeys::ctrlModifier, 'r')));
    EXPECT_EQ(device->sentBytes(), (std::vector<std::vector<juce::uint8>> { receiveCurrentProgram }));

    EXPECT_TRUE(bar.keyPressed(juce::KeyPress(juce::KeyPress::F5Key)));
    auto& content = libraryContent();
    ASSERT_TRUE(main->libManagerWin->isVisible());

    // The library's key bar: the editor hears it before the content does.
    engine().hostProgramIndex = 3;
    content.showPresetBankPage();
    auto& libraryBar = *content.keyBar;
    EXPECT_TRUE(libraryBar.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(content.presetBankPage->list->selectedRow, 4);
    EXPECT_FALSE(libraryBar.keyPressed(juce::KeyPress('r', juce::ModifierKeys::ctrlModifier, 'r')));
    EXPECT_TRUE(libraryBar.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(main->libManagerWin->isVisible());
}
TEST_F(MainCompKeys, KeysReachTheOverlayThatHoldsTheFocus)
{
    // The keys go where the platform sends them: to the component with the keyboard focus, and up
    // from it when it does not use them.
    OnScreenWindow screen(1000, 644);
    screen.addAndMakeVisible(*main);
    const auto clickOn = [&screen](juce::Component& c, juce::Point<int> at) {
        screen.clickAt(screen.getLocalPoint(&c, at));
        MessagePump::dispatchPending();
    };
    const juce::KeyPress escape(juce::KeyPress::escapeKey), f6(juce::KeyPress::F6Key), down(juce::KeyPress::downKey);

    // The About panel takes the focus (and the modal state) as it opens.
    main->toggleAbout(0);
    ASSERT_TRUE(main->aboutPanel->hasKeyboardFocus(false));
    EXPECT_TRUE(screen.pressKey(escape));
    MessagePump::dispatchPending();
    EXPECT_FALSE(main->aboutShown);
    EXPECT_EQ(senderId(), 0);
    main->toggleAbout(0);
    ASSERT_TRUE(main->aboutPanel->hasKeyboardFocus(false));
    EXPECT_TRUE(screen.pressKey(f6));
    MessagePump::dispatchPending();
    EXPECT_FALSE(main->aboutShown);
    EXPECT_TRUE(main->bankShown);
    main->toggleProgramBanks();

    // A menu that closes as the About panel opens gives the focus back to the key bar behind the
    // panel: the platform then hands the keys to the modal panel, and they still count.
    main->toggleAbout(0);
    main->keyBrd->keyBar->grabKeyboardFocus();
    ASSERT_TRUE(main->keyBrd->keyBar->hasKeyboardFocus(false));
    EXPECT_TRUE(screen.pressKey(escape));
    MessagePump::dispatchPending();
    EXPECT_FALSE(main->aboutShown);
    EXPECT_EQ(senderId(), 0);

    // Without a panel, the key bar's keys are offered once.
    device->clearSent();
    EXPECT_TRUE(screen.pressKey(juce::KeyPress('r', juce::ModifierKeys::commandModifier, 'r')));
    EXPECT_EQ(device->sentBytes().size(), 1u);
    main->toggleProgramBanks();

    // The bank page, after a click into its grid: Down selects the next row, Escape closes it.
    clickOn(*main->bankComp->grid, { 100, 20 });
    const int row = main->bankComp->grid->selectedRow;
    EXPECT_TRUE(screen.pressKey(down));
    EXPECT_EQ(main->bankComp->grid->selectedRow, row + 1);
    EXPECT_TRUE(screen.pressKey(escape));
    EXPECT_FALSE(main->bankShown);

    // The "Write to" dialog's rename field takes the focus as it opens and keeps the keys it types
    // with; Escape closes the dialog.
    main->openWriteDialog();
    auto& display = *main->writeSnd->display;
    clickOn(display, { 100, 34 }); // the name line
    ASSERT_TRUE(main->writeSnd->renameOpen);
    auto& field = *main->writeSnd->renamePanel->nameEditor;
    EXPECT_TRUE(field.hasKeyboardFocus(false));
    EXPECT_TRUE(screen.pressKey(juce::KeyPress('q', 0, 'q')));
    EXPECT_EQ(field.getText(), "q");
    EXPECT_TRUE(screen.pressKey(escape));
    MessagePump::dispatchPending();
    EXPECT_FALSE(main->writeShown);
    EXPECT_EQ(senderId(), 0);

    // The MIDI settings window, after a click on it.
    main->toggleMidiSettings();
    clickOn(*main->midiSetup, { 700, 100 });
    EXPECT_TRUE(screen.pressKey(escape));
    MessagePump::dispatchPending();
    EXPECT_FALSE(main->midiSetupShown);

    // The progress box keeps its keys: nothing else happens while a transfer runs.
    main->toggleProgramBanks();
    ASSERT_TRUE(main->startTransfer(0, 2));
    ASSERT_NE(main->progBar, nullptr);
    EXPECT_TRUE(main->progBar->hasKeyboardFocus(false));
    screen.pressKey(escape);
    screen.pressKey(f6);
    EXPECT_TRUE(main->bankShown);
    EXPECT_EQ(senderId(), 103);
    main->cancelTransfer();
    MessagePump::dispatchPending();

    screen.removeChildComponent(main.get());
}
TEST_F(MainCompKeys, KeysReachTheLibraryWindowsKeyCommandsFromItsListsAndOverlays)
{
    // The library window inside a window that counts as on screen; the keys go where the platform
    // sends them, as in KeysReachTheOverlayThatHoldsTheFocus.
    libtest::writeFile(defaultLibraryFile(), libtest::libraryImage(libtest::entries(3)));
    engine().hostProgramIndex = 5;
    main->openPresetManager();
    auto* window = main->libraryWindow();
    ASSERT_NE(window, nullptr);
    OnScreenWindow screen(Lib_Manager_Comp::contentWidth, Lib_Manager_Comp::contentHeight);
    screen.addAndMakeVisible(*window);
    window->setTopLeftPosition(0, 0);
    const auto clickOn = [&screen](juce::Component& c, juce::Point<int> at) {
        screen.clickAt(screen.getLocalPoint(&c, at));
        MessagePump::dispatchPending();
    };
    const auto press = [&screen](const juce::KeyPress& key) {
        const bool used = screen.pressKey(key);
        MessagePump::dispatchPending();
        return used;
    };
    const auto windowShown = [this] { return main->libManagerWin->isVisible(); };
    const juce::KeyPress up(juce::KeyPress::upKey), down(juce::KeyPress::downKey), escape(juce::KeyPress::escapeKey);

    // Opened on screen, the import dialog's field has the keys and keeps the arrows.
    main->openPresetManager();
    auto& content = libraryContent();
    auto& bank = *content.presetBankPage;
    auto& presets = *bank.list;
    ASSERT_TRUE(bank.importDialog->nameField.hasKeyboardFocus(false));
    EXPECT_TRUE(press(down));
    EXPECT_EQ(presets.selectedRow, 5);

    // CANCEL, then Down, Up and Escape: the selection moves and the window hides.
    clickOn(bank.importDialog->cancelButton, { 20, 10 });
    ASSERT_FALSE(bank.importDialog->isVisible());
    EXPECT_TRUE(press(down));
    EXPECT_EQ(presets.selectedRow, 6);
    EXPECT_EQ(engine().hostProgramIndex.load(), 6) << "the preset is selected as by a press";
    EXPECT_TRUE(press(up));
    EXPECT_TRUE(press(up));
    EXPECT_EQ(presets.selectedRow, 4);
    EXPECT_TRUE(press(escape));
    EXPECT_FALSE(windowShown());

    // A press on a row, then Down and Escape.
    main->openPresetManager();
    ASSERT_TRUE(windowShown());
    clickOn(bank.importDialog->cancelButton, { 20, 10 });
    // The third row in view.
    const int pressedRow = presets.scroll.firstVisibleRow + 2;
    clickOn(presets, { 100, 2 * presets.rowHeight + 10 });
    ASSERT_EQ(presets.selectedRow, pressedRow);
    EXPECT_TRUE(press(down));
    EXPECT_EQ(presets.selectedRow, pressedRow + 1);
    EXPECT_TRUE(press(escape));
    EXPECT_FALSE(windowShown());

    // The LIBRARY page: a press on a row of its list, then the arrows and Escape.
    main->openPresetManager();
    clickOn(*content.tabs[Lib_Manager_Comp::libraryTab], { 20, 10 });
    ASSERT_NE(content.libraryPage, nullptr);
    auto& page = *content.libraryPage;
    auto& library = *page.list;
    ASSERT_EQ(library.rowCount, 3);
    clickOn(library, { 100, 10 });
    ASSERT_EQ(library.selectedRow, 0);
    EXPECT_TRUE(press(down));
    EXPECT_TRUE(press(down));
    EXPECT_EQ(library.selectedRow, 2);
    EXPECT_TRUE(press(up));
    EXPECT_EQ(library.selectedRow, 1);
    EXPECT_EQ(presets.selectedRow, pressedRow + 1) << "the hidden page's list stays";
    EXPECT_TRUE(press(escape));
    EXPECT_FALSE(windowShown());

    // Its question overlay: RENAME's field keeps the arrows; after CANCEL the list has them again.
    main->openPresetManager();
    ASSERT_TRUE(page.isShowing());
    clickOn(*page.buttons[LibClass::renameButton], { 20, 10 });
    ASSERT_TRUE(page.inputOverlay->textField.hasKeyboardFocus(false));
    EXPECT_TRUE(press(down));
    EXPECT_EQ(library.selectedRow, 1);
    clickOn(page.inputOverlay->cancelButton, { 20, 10 });
    EXPECT_TRUE(press(down));
    EXPECT_EQ(library.selectedRow, 2);

    // DELETE's question: the arrows leave the entry it names selected; Escape hides the window.
    clickOn(*page.buttons[LibClass::deleteButton], { 20, 10 });
    ASSERT_TRUE(page.inputOverlay->isVisible());
    EXPECT_TRUE(press(up));
    EXPECT_EQ(library.selectedRow, 2);
    clickOn(page.inputOverlay->confirmButton, { 20, 10 });
    EXPECT_EQ(library.entryTotal(), 2);
    EXPECT_EQ(library.library, libtest::joined({ libtest::entryAt(libtest::entries(3), 0), libtest::entryAt(libtest::entries(3), 1) }));
    EXPECT_TRUE(press(escape));
    EXPECT_FALSE(windowShown());

    screen.removeChildComponent(window);
}
} // namespace
