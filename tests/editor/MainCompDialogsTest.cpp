/*
 * Drives MainComp's panels (the program bank page, the Write dialog, the About panel, the find
 * popup, the model menu and the library window's caption strip) and checks what each opening or
 * closing leaves behind. The fixture reads the keyboard bar's sender id and renames slots while
 * holding the engine lock. It also opens panels by a one-letter code, so a case can replay a whole
 * sequence of openings written as a string. Several panels are deleted only after pending messages
 * run, so cases pump the message queue before checking that a pointer has gone or before starting
 * the next case.
 */
#include "CommandTestSupport.h"

#include "controls/pages/WinMovCan.h"
#include "model/ProgramConstants.h"

namespace
{
class MainCompDialogs : public EditorCommandTest
{
protected:
    // Reads the id held by the keyboard bar. While a panel is open it takes a value for that
    // panel, and it is 0 once every panel is closed.
    int senderId() const { return main->keyBrd->keyBar->senderId; }

    void setSlotName(int group, int slot, const juce::String& name)
    {
        // The name is written while the engine lock is held, so no other thread can see a group
        // that is only partly changed.
        const juce::ScopedLock sl(engine().lock);
        engine().groups[group]->setSlotName(slot, name);
    }

    // Which panels are open: bank page, write dialog, About panel, find popup.
    std::vector<bool> openPanels() const
    {
        // The order matches the Case::open vectors below, so a whole state compares in one
        // EXPECT_EQ.
        return { main->bankShown, main->writeShown, main->aboutShown, main->findShown };
    }

    // B, A and W toggle, so a second letter closes the panel again. F only opens, so a repeated F
    // leaves the popup shown. Unknown letters do nothing.
    void open(char panel)
    {
        switch (panel)
        {
            case 'B': main->toggleProgramBanks(); break;
            case 'W': main->openWriteDialog(); break;
            case 'A': main->toggleAbout(0); break;
            case 'F': main->openFindByName(); break;
            default: break;
        }
    }
};
} // namespace

TEST_F(MainCompDialogs, BankPageTogglesAndGivesThePanelHostItsHeightBack)
{
    // Captured before the first toggle, so the bounds after closing can be compared with those
    // from before opening.
    const auto before = main->editorPanel->getBounds();
    main->toggleProgramBanks();
    EXPECT_TRUE(main->bankShown);
    EXPECT_TRUE(main->bankComp->isVisible());
    EXPECT_EQ(senderId(), 103);
    ASSERT_NE(main->bankPanel, nullptr);
    EXPECT_EQ(main->bankPanel->getParentComponent(), main->bankComp.get());
    EXPECT_EQ(main->bankPanel->getBounds(), juce::Rectangle<int>(420, 40, 705, 132));
    EXPECT_EQ(main->bankPanel->shadeColour, juce::Colour(0x88030403));
    EXPECT_EQ(main->bankPanel->zoom, 0.4f);
    // A raw pointer is kept only for an identity comparison after closing and reopening.
    auto* miniature = main->bankPanel.get();

    main->toggleProgramBanks();
    EXPECT_FALSE(main->bankShown);
    EXPECT_FALSE(main->bankComp->isVisible());
    EXPECT_EQ(senderId(), 0);
    EXPECT_EQ(main->editorPanel->getBounds(), before);

    // The miniature is built once and kept.
    main->toggleProgramBanks();
    EXPECT_EQ(main->bankPanel.get(), miniature);
}

TEST_F(MainCompDialogs, SelectedSlotComesToTheTopWithoutEverGoingAboveRowZero)
{
    struct Case
    {
        int slot, rows, visible, first;
    };
    // With 40 rows and 8 visible, the highest row that can come first is 40 - 8 = 32, so slots 32,
    // 33 and 39 all give 32 and slot 3 gives 3. With 60 visible, 40 - 60 is negative and the
    // result clamps to 0. With no rows, 0 - 8 also clamps to 0. With 0 visible the limit is 40, so
    // slot 12 stays 12.
    const Case cases[] = {
        { 39, 40, 8, 32 }, { 3, 40, 8, 3 }, { 0, 40, 8, 0 }, { 32, 40, 8, 32 }, { 33, 40, 8, 32 },
        { 39, 40, 60, 0 },  // a grid taller than its rows
        { 5, 0, 8, 0 },     // no rows at all
        { 12, 40, 0, 12 },  // a grid too low for a row
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainComp::firstRowShowing(c.slot, c.rows, c.visible), c.first) << c.slot << " " << c.visible;

    // As the bank page and the "Write to" dialog open.
    struct Opening
    {
        int height, slot;
    };
    // Each opening sets a window height and a selected slot. The expected first row is recomputed
    // from the grid's real height, so the tall window exercises a different clamp.
    const Opening openings[] = { { 644, 39 }, { 644, 3 }, { 2600, 39 } };
    for (const auto& o : openings)
    {
        SCOPED_TRACE(juce::String(o.height) + " " + juce::String(o.slot));
        main->setSize(1000, o.height);
        engine().currentGroup = 6;
        engine().currentSlot = o.slot;
        // Two passes. The first uses the bank grid, which exists before the page opens. The null
        // entry stands for the Write dialog, whose grid can only be fetched after the dialog has
        // been opened.
        for (auto* grid : { main->bankComp->grid, (KelGrid*) nullptr })
        {
            if (grid != nullptr)
                main->toggleProgramBanks();
            else
            {
                main->openWriteDialog();
                grid = main->writeSnd->grid;
            }
            const int visible = grid->getHeight() / grid->rowHeight;
            EXPECT_EQ(grid->contentMode, 0);
            EXPECT_EQ(grid->contentValue, 6);
            EXPECT_EQ(grid->selectedRow, o.slot);
            EXPECT_EQ(grid->firstVisibleRow, std::max(0, std::min(o.slot, 40 - visible)));
            EXPECT_GE(grid->firstVisibleRow, 0);
            // Closes whichever panel this pass opened. openWriteDialog closes an open dialog, as
            // the WW case below shows.
            if (main->bankShown)
                main->toggleProgramBanks();
            else
                main->openWriteDialog();
        }
    }
}

TEST_F(MainCompDialogs, OpeningAPanelClosesTheOnesItReplaces)
{
    struct Case
    {
        const char* sequence;
        std::vector<bool> open; // bank, write, about, find
    };
    // Every sequence starts with all panels closed. The bank page and the Write dialog close each
    // other and the About panel. The About panel opened last stays beside either of them. The find
    // popup closes all three. A repeated W or A toggles its panel off.
    const Case cases[] = {
        { "B", { true, false, false, false } },
        { "BW", { false, true, false, false } },
        { "WB", { true, false, false, false } },
        { "AB", { true, false, false, false } },
        { "AW", { false, true, false, false } },
        { "BA", { true, false, true, false } },  // the About panel closes nothing
        { "WA", { false, true, true, false } },
        { "BF", { false, false, false, true } },
        { "WF", { false, false, false, true } },
        { "AF", { false, false, false, true } },
        { "WW", { false, false, false, false } },
        { "AA", { false, false, false, false } },
        { "FF", { false, false, false, true } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sequence);
        for (const char* p = c.sequence; *p != 0; ++p)
            open(*p);
        EXPECT_EQ(openPanels(), c.open);
        // The owning pointers must agree with the shown flags: a closed Write dialog, About panel
        // or find popup is released, not merely hidden.
        EXPECT_EQ(main->writeSnd != nullptr, c.open[1]);
        EXPECT_EQ(main->aboutPanel != nullptr, c.open[2]);
        EXPECT_EQ(main->findPopup != nullptr, c.open[3]);

        // Close everything for the next case.
        main->closeAbout();
        main->closeWriteDialog();
        main->closeFindPopup();
        if (main->bankShown)
            main->toggleProgramBanks();
        // Lets queued deletions finish before the all-closed check, so the next case starts from
        // nothing.
        MessagePump::dispatchPending();
        ASSERT_EQ(openPanels(), (std::vector<bool> { false, false, false, false }));
        EXPECT_EQ(senderId(), 0);
    }
}

TEST_F(MainCompDialogs, NothingOpensOrClosesWhileATransferRuns)
{
    main->toggleAbout(0);
    // While transferBusy is set, none of the four openers should change anything. The About panel
    // opened first must therefore stay open and the others stay shut.
    engine().transferBusy = true;

    for (const char panel : { 'B', 'W', 'A', 'F' })
        open(panel);
    EXPECT_EQ(openPanels(), (std::vector<bool> { false, false, true, false }));

    // The model menu is always there.
    main->showModelMenu();
    // One recorded menu shows that showModelMenu ignores the busy flag.
    EXPECT_EQ(menus.size(), 1u);

    engine().transferBusy = false;
    // After the transfer flag clears, toggling works again and closes the About panel.
    main->toggleAbout(0);
    EXPECT_FALSE(main->aboutShown);
}

TEST_F(MainCompDialogs, AboutPanelPlacesItsBoxAndClosesByTimerOrClick)
{
    struct Placement
    {
        int width, height, x, y;
    };
    // The picture position is given for each window size. In the smallest window both coordinates
    // go negative, so the box may start left of and above the panel.
    const Placement placements[] = { { 500, 400, -50, -20 }, { 1000, 644, 200, 61 }, { 601, 461, 0, 0 } };
    for (const auto& p : placements)
    {
        main->setSize(p.width, p.height);
        main->toggleAbout(0);
        ASSERT_NE(main->aboutPanel, nullptr);
        // The panel always covers the whole window, whatever its size.
        EXPECT_EQ(main->aboutPanel->getBounds(), juce::Rectangle<int>(0, 0, p.width, p.height));
        EXPECT_EQ(main->aboutPanel->pictureX, p.x);
        EXPECT_EQ(main->aboutPanel->pictureY, p.y);
        EXPECT_EQ(main->aboutPanel->versionText, "1.4.1");
        EXPECT_EQ(senderId(), 108);
        main->toggleAbout(0);
        EXPECT_EQ(main->aboutPanel, nullptr);
        EXPECT_EQ(senderId(), 0);
    }
    // Flushes the deletions of panels toggled shut in the loop before the timer cases begin.
    MessagePump::dispatchPending();

    // With a time it closes itself when its timer ends; without, it waits for a click.
    main->toggleAbout(2000);
    EXPECT_TRUE(main->aboutPanel->timerRunning);
    // Fires the timer's callback by hand. The panel is gone only after pending messages have run.
    main->aboutPanel->timerCallback();
    MessagePump::dispatchPending();
    EXPECT_FALSE(main->aboutShown);
    EXPECT_EQ(main->aboutPanel, nullptr);

    main->toggleAbout(0);
    EXPECT_FALSE(main->aboutPanel->timerRunning);
    // With a time of 0, both the panel's own flag and JUCE's Timer state must show that no timer
    // is running.
    EXPECT_FALSE(main->aboutPanel->isTimerRunning());
    main->aboutPanel->mouseDown(MouseEvents::at(*main->aboutPanel, 10.0f, 10.0f));
    MessagePump::dispatchPending();
    EXPECT_FALSE(main->aboutShown);
    EXPECT_EQ(main->aboutPanel, nullptr);
    MessagePump::dispatchPending();
}

TEST_F(MainCompDialogs, WriteDialogShowsTheCurrentProgramAndItsPlace)
{
    struct Case
    {
        int category;
        juce::String text;
    };
    const Case cases[] = { { 0, "- Not Assigned -" }, { 8, "Bass" }, { 19, "User 4" }, { 20, "*/*" }, { 25, "*/*" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.category);
        auto program = namedProgram("Write Me", 1);
        // Byte 93 carries the category that the dialog's display reads back.
        program[93] = (juce::uint8) c.category;
        setCurrent(program);
        engine().currentGroup = 7;
        engine().currentSlot = 12;

        main->openWriteDialog();
        ASSERT_NE(main->writeSnd, nullptr);
        auto& dialog = *main->writeSnd;
        EXPECT_EQ(dialog.getParentComponent(), main.get());
        EXPECT_TRUE(dialog.isVisible());
        // The dialog sits in the main component at y = 24 and spans 1000 by 620 of the window.
        EXPECT_EQ(dialog.getBounds(), juce::Rectangle<int>(0, 24, 1000, 620));
        EXPECT_EQ(senderId(), 105);
        EXPECT_EQ(dialog.display->value, c.category);
        EXPECT_EQ(dialog.display->topRightText, c.text);
        // The stored name can carry trailing spaces, so it is trimmed before comparing.
        EXPECT_EQ(dialog.display->programName.trimEnd(), "Write Me");
        EXPECT_EQ(dialog.display->group, 7);
        EXPECT_EQ(dialog.display->slot, 12);
        EXPECT_EQ(dialog.grid->contentValue, 7);
        EXPECT_EQ(dialog.grid->selectedRow, 12);
        // Tabs 0 and 9 show that ten group tabs are labelled, with user groups first and factory
        // groups last.
        EXPECT_EQ(dialog.groupTabs[0]->label, "GROUP U 1");
        EXPECT_EQ(dialog.groupTabs[9]->label, "GROUP F 5");

        // CANCEL by its own click: gone once the click is over.
        click(*dialog.cancelButton);
        // writeShown is already false straight after the click. The dispatch that follows lets the
        // dialog's deletion finish before the next case reopens it.
        EXPECT_FALSE(main->writeShown);
        EXPECT_EQ(senderId(), 0);
        MessagePump::dispatchPending();
    }
}

TEST_F(MainCompDialogs, FindPopupListsEveryProgramByNameAndNumber)
{
    // Each entry is a name followed by a four-digit program number, and the numbers count 40 slots
    // per group. Group 1 slot 0 is 0040, group 2 slot 5 is 80 + 5 = 0085, group 3 slot 9 is 120 +
    // 9 = 0129, and group 4 slot 0 is 0160.
    setSlotName(0, 0, "zeta");
    setSlotName(1, 0, "Alpha");
    setSlotName(2, 5, "alpha");
    setSlotName(3, 9, "ALPHA");
    setSlotName(4, 0, "Beta");

    main->toggleProgramBanks();
    main->openFindByName();
    ASSERT_TRUE(main->findShown);
    // Opening the find popup closed the bank page that was opened just before it.
    EXPECT_FALSE(main->bankShown);
    auto* popup = main->findPopup.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getBounds(), main->getLocalBounds());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->backgroundColour, 0xcc000000u);

    const auto& entries = popup->entries;
    // 400 entries, one for every slot in every group, including slots that keep their default
    // names.
    ASSERT_EQ(entries.size(), 400);
    EXPECT_TRUE(entries.contains("zeta0000"));
    EXPECT_TRUE(entries.contains("Alpha0040"));
    EXPECT_TRUE(entries.contains("alpha0085"));
    EXPECT_TRUE(entries.contains("ALPHA0129"));

    // Ascending, letter case ignored: the three spellings of one name stand together, before Beta.
    for (int i = 1; i < entries.size(); ++i)
        EXPECT_LE(entries[i - 1].compareIgnoreCase(entries[i]), 0) << entries[i - 1] << " / " << entries[i];
    const int first = entries.indexOf("Alpha0040");
    const int beta = entries.indexOf("Beta0160");
    // A distance under 3 is allowed because a sort that ignores case does not fix the relative
    // order of the three spellings.
    for (const auto* name : { "alpha0085", "ALPHA0129" })
        EXPECT_LT(std::abs(entries.indexOf(name) - first), 3) << name;
    EXPECT_LT(first, beta);

    // A second opening keeps the popup as it is.
    main->openFindByName();
    // A second openFindByName must keep the same popup object rather than build another.
    EXPECT_EQ(main->findPopup.get(), popup);

    // Escape closes it: it is deleted once its key has been handled.
    popup->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    MessagePump::dispatchPending();
    EXPECT_FALSE(main->findShown);
    EXPECT_EQ(main->findPopup, nullptr);
}

TEST_F(MainCompDialogs, ModelMenuStoresTheModel)
{
    main->showModelMenu();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].target, main->appBar->buttons[8]);
    // Two items. Answer 1 picks the first and answer 2 the second. The cases show that 0 and 3
    // change nothing.
    EXPECT_EQ(menus[0].texts, (std::vector<juce::String> { "Model Prophet~5", "Model Prophet~10" }));

    struct Case
    {
        int start, chosen;
        std::vector<int> bytes;
    };
    // Bytes 32 to 35 hold the model as a 32-bit value whose low byte is byte 35. Starting at 0 and
    // choosing 2 stores 1. Starting at 1 and choosing 1 stores 0. Answers 0 and 3 keep the value
    // that was stored before.
    const Case cases[] = { { 0, 2, { 0, 0, 0, 1 } }, { 1, 1, { 0, 0, 0, 0 } }, { 1, 0, { 0, 0, 0, 1 } }, { 0, 3, { 0, 0, 0, 0 } } };
    for (const auto& c : cases)
    {
        engine().settings.setInt32(SettingsBlock::synthModel, c.start);
        menus[0].answer(c.chosen);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(engine().settings.getByte(32 + i), c.bytes[(size_t) i]) << c.chosen;
    }
}

TEST_F(MainCompDialogs, LibraryCaptionStripHidesItsWindowOnly)
{
    // Without a library window nothing happens.
    WinMovCan loose;
    // A strip outside any library window, while none exists, must leave everything as it was.
    main->windowToolClicked(&loose, 122);

    main->libManagerWin = std::make_unique<juce::Component>();
    // Once added, the strip belongs to the library window's children; deleteAllChildren at the end
    // frees it.
    auto* strip = new WinMovCan();
    main->libManagerWin->addAndMakeVisible(strip);
    main->libManagerWin->setVisible(true);

    struct Case
    {
        WinMovCan* source;
        int code;
        bool visible;
    };
    // Only code 122 from the window's own strip hides it. Codes 119 to 123 other than 122 from
    // that strip, and 122 from the loose strip, leave it shown.
    const Case cases[] = { { &loose, 122, true }, { strip, 119, true }, { strip, 123, true }, { strip, 120, true },
                           { strip, 121, true }, { strip, 122, false } };
    for (const auto& c : cases)
    {
        main->windowToolClicked(c.source, c.code);
        EXPECT_EQ(main->libManagerWin->isVisible(), c.visible) << c.code;
    }
    main->libManagerWin->deleteAllChildren();
}
