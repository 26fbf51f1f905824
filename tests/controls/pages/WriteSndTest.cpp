/*
 * Tests WriteSnd, the dialog that picks where a program is written. A click on one of ten group
 * tabs fills a grid of slots, a click on a grid row moves the target shown on the display, and
 * WRITE and CANCEL sit at the grid's foot. openRenamePanel adds a RenameCnt child. Its OK stores
 * the typed name padded or cut to 16 characters, while Cancel keeps the old name, and either way
 * the panel is detached at once and deleted after dispatch. programToWrite copies a program and
 * writes the name and the display's category into the copy.
 */
#include "controls/pages/WriteSnd.h"

#include "controls/DialogTestSupport.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"

namespace
{
class WriteSndTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Opened while group 2, slot 17 is current; the program is in category 3.
        dialog = std::make_unique<WriteSnd>(processor.get(), 2, 17, "Brass Section   ", 3);
        dialog->layoutWriteDialog(1000, 620);
    }

    void TearDown() override
    {
        // The dialog is destroyed before the fixture's own teardown, since it was built from the
        // fixture's processor.
        dialog.reset();
        DialogTest::TearDown();
    }

    void pressRow(int row, juce::ModifierKeys mods = MouseEvents::leftButton)
    {
        // Rows are 46 pixels high, so y = row * 46 + 23 presses the middle of the given row.
        dialog->grid->mouseDown(MouseEvents::at(*dialog->grid, 100.0f, (float) (row * 46 + 23), mods));
    }

    // The main editor's answer to a click on the display's name line, then a new text typed.
    void renameTo(const juce::String& text)
    {
        dialog->openRenamePanel();
        dialog->renamePanel->nameEditor->setText(text, false);
    }

    std::unique_ptr<WriteSnd> dialog;
};
} // namespace

TEST_F(WriteSndTest, OpensOnTheCurrentProgramsLocationNameAndCategory)
{
    for (int i = 0; i < 10; ++i)
    {
        auto* tab = dialog->groupTabs[(size_t) i];
        // Tabs 0 to 4 read GROUP U 1 to 5, and tabs 5 to 9 read GROUP F 1 to 5.
        EXPECT_EQ(tab->label, (i < 5 ? "GROUP U " : "GROUP F ") + juce::String(i % 5 + 1));
        EXPECT_EQ(tab->style, 2);
        EXPECT_EQ(tab->getWidth(), 100);
        EXPECT_TRUE(tab->isVisible());
    }
    for (auto [button, label] : { std::pair { dialog->writeButton, "WRITE" }, std::pair { dialog->cancelButton, "CANCEL" } })
    {
        EXPECT_EQ(button->label, label);
        EXPECT_EQ(button->buttonId, 999);
        EXPECT_EQ(button->style, 0);
        EXPECT_EQ(button->getWidth(), 70);
        EXPECT_EQ(button->getHeight(), 18);
        // The dialog does not listen to its own WRITE and CANCEL buttons; its owner registers for
        // them, as the DeleteAfterClick cases do.
        EXPECT_EQ(button->listeners.size(), 0);
    }

    EXPECT_EQ(dialog->grid->contentMode, 0);
    EXPECT_EQ(dialog->grid->contentValue, 2);
    EXPECT_EQ(dialog->grid->scrollBarWidth, 32);
    // The dialog itself is registered as the grid's listener, so it hears row presses.
    EXPECT_EQ(dialog->grid->listeners[0], dialog.get());

    const auto* display = dialog->display;
    EXPECT_FALSE(display->findOnClick);
    EXPECT_EQ(display->locationText, "U: 3  3  2");
    EXPECT_EQ(display->programName, "Brass Section   ");
    EXPECT_EQ(display->value, 3);
    EXPECT_EQ(display->topRightText, categoryNames[3]);
    EXPECT_FALSE(dialog->renameOpen);
    EXPECT_EQ(dialog->renamePanel, nullptr);
    // programName stays empty until a rename panel is opened; until then the display holds the
    // opening name.
    EXPECT_TRUE(dialog->programName.isEmpty());

    WriteSnd unnamedCategory(processor.get(), 0, 0, {}, 25);
    EXPECT_EQ(unnamedCategory.display->topRightText, "*/*");
}

TEST_F(WriteSndTest, LaysOutWholeGridRowsWithCancelAndWriteAtTheGridsBottom)
{
    struct Case
    {
        int height, gridHeight;
    };
    // The main editor passes its height less 24: 644 gives 620 and 11 rows.
    for (const auto c : { Case { 620, 506 }, Case { 400, 276 }, Case { 126, 46 }, Case { 125, 0 }, Case { 20, 0 } })
    {
        dialog->layoutWriteDialog(900, c.height);

        EXPECT_EQ(dialog->getBounds(), juce::Rectangle<int>(0, 24, 900, c.height));
        EXPECT_EQ(dialog->grid->getBounds(), juce::Rectangle<int>(202, 74, 350, c.gridHeight)) << c.height;
        // CANCEL sits 54 pixels above the grid's foot and WRITE 18 above it, so WRITE, which is 18
        // high, ends level with the grid.
        EXPECT_EQ(dialog->cancelButton->getPosition(), juce::Point<int>(582, 74 + c.gridHeight - 54)) << c.height;
        EXPECT_EQ(dialog->writeButton->getPosition(), juce::Point<int>(582, 74 + c.gridHeight - 18)) << c.height;
    }

    // A zoom set beforehand is reset to 1 by the next layout.
    dialog->display->zoom = 0.4f;
    dialog->layoutWriteDialog(1000, 620);
    // With height 620 the grid ends at 74 + 506 = 580, so CANCEL is at 526 and WRITE at 562.
    EXPECT_EQ(dialog->cancelButton->getPosition(), juce::Point<int>(582, 526));
    EXPECT_EQ(dialog->writeButton->getPosition(), juce::Point<int>(582, 562));
    EXPECT_EQ(dialog->display->getBounds(), juce::Rectangle<int>(202, 18, 200, 48));
    EXPECT_EQ(dialog->display->zoom, 1.0f);
    EXPECT_TRUE(dialog->display->isVisible());
    EXPECT_TRUE(dialog->grid->isVisible());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(dialog->groupTabs[(size_t) i]->getBounds(), juce::Rectangle<int>(72, 80 + 36 * i, 100, 18));
}

TEST_F(WriteSndTest, ATabListsItsGroupAndARowClickMovesTheTarget)
{
    // A tab changes only which group the grid lists; the target on the display stays until a row
    // is pressed.
    click(*dialog->groupTabs[7]);

    EXPECT_EQ(dialog->grid->contentValue, 7);
    EXPECT_EQ(dialog->grid->rowGroups[0], 7);
    EXPECT_EQ(dialog->display->locationText, "U: 3  3  2");

    pressRow(0);
    EXPECT_EQ(dialog->display->group, 7);
    EXPECT_EQ(dialog->display->slot, 0);
    EXPECT_EQ(dialog->display->locationText, "F:3  1  1");
    EXPECT_EQ(dialog->display->programName, "Brass Section   ");
    EXPECT_EQ(dialog->display->value, 3);

    // A right click reports the selection before the popup code: the target follows it too.
    pressRow(9, MouseEvents::rightButton);
    EXPECT_EQ(dialog->display->slot, 9);
    EXPECT_EQ(dialog->display->locationText, "F:3  2  2");

    // Reports of another grid are not the dialog's.
    KelGrid other(&engine());
    other.setContent(0, 4);
    other.setBounds(0, 0, 300, 460);
    other.addListener(dialog.get());
    other.mouseDown(MouseEvents::at(other, 100.0f, 23.0f));
    EXPECT_EQ(dialog->display->group, 7);
    EXPECT_EQ(dialog->display->slot, 9);
}

TEST_F(WriteSndTest, TheRenamePanelOpensBesideTheDisplayWithItsName)
{
    dialog->openRenamePanel();

    ASSERT_NE(dialog->renamePanel, nullptr);
    EXPECT_TRUE(dialog->renameOpen);
    EXPECT_EQ(dialog->programName, "Brass Section   ");
    EXPECT_EQ(dialog->renamePanel->getParentComponent(), dialog.get());
    // The panel sits beside the display at 202, 18: 72 pixels right and 10 down.
    EXPECT_EQ(dialog->renamePanel->getBounds(), juce::Rectangle<int>(202 + 72, 18 + 10, 180, 50));
    EXPECT_EQ(dialog->renamePanel->nameEditor->getText(), "Brass Section   ");
    EXPECT_EQ(dialog->renamePanel->okButton->listeners[0], dialog.get());
    EXPECT_EQ(dialog->renamePanel->cancelButton->listeners[0], dialog.get());

    // A second click on the name line replaces the panel rather than stacking another.
    juce::Component::SafePointer<RenameCnt> first(dialog->renamePanel);
    dialog->openRenamePanel();
    // Dispatch runs the deferred deletion of the replaced panel.
    MessagePump::dispatchPending();
    EXPECT_EQ(first, nullptr);
    ASSERT_NE(dialog->renamePanel, nullptr);
    int panels = 0;
    for (auto* child : dialog->getChildren())
        panels += dynamic_cast<RenameCnt*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(panels, 1);
}

TEST_F(WriteSndTest, RenameOKCutsOrPadsTheNameTo16CharactersOnTheDisplay)
{
    struct Case
    {
        juce::String typed, name;
    };
    // Names shorter than 16 are padded with spaces and longer ones are cut. An empty name becomes
    // sixteen spaces, and the last case is padded by characters, not bytes.
    const Case cases[] = {
        { "ABC", "ABC             " },
        { "Exactly16chars!!", "Exactly16chars!!" },
        { "A text longer than sixteen", "A text longer th" },
        { "", "                " },
        { juce::String(juce::CharPointer_UTF8("\xc3\x84rger \xc3\xbc")), juce::String(juce::CharPointer_UTF8("\xc3\x84rger \xc3\xbc         ")) },
    };

    for (const auto& c : cases)
    {
        renameTo(c.typed);
        juce::Component::SafePointer<RenameCnt> panel(dialog->renamePanel);

        // OK clears renamePanel and renameOpen from inside the button's own click, so the panel
        // must survive until dispatch.
        click(*dialog->renamePanel->okButton);

        EXPECT_EQ(dialog->programName, c.name);
        EXPECT_EQ(dialog->programName.length(), 16);
        EXPECT_EQ(dialog->display->programName, c.name);
        EXPECT_FALSE(dialog->renameOpen);
        EXPECT_EQ(dialog->renamePanel, nullptr);
        // Gone from the dialog at once, deleted once the click has been delivered.
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(panel->getParentComponent(), nullptr);
        MessagePump::dispatchPending();
        EXPECT_EQ(panel, nullptr);
    }
}

TEST_F(WriteSndTest, RenameCancelLeavesTheNameAsTheEditorSetItAndTheDisplayAlone)
{
    renameTo("Other");
    juce::Component::SafePointer<RenameCnt> panel(dialog->renamePanel);

    click(*dialog->renamePanel->cancelButton);
    // Cancel leaves programName as openRenamePanel set it, which is the opening name.
    MessagePump::dispatchPending();

    EXPECT_EQ(dialog->programName, "Brass Section   ");
    EXPECT_EQ(dialog->display->programName, "Brass Section   ");
    EXPECT_FALSE(dialog->renameOpen);
    EXPECT_EQ(dialog->renamePanel, nullptr);
    EXPECT_EQ(panel, nullptr);
}

TEST_F(WriteSndTest, TheRenamedNameAndTheChosenCategoryReachTheBytesWritten)
{
    ByteArray current(programSize);
    // Every byte is set to i % 100, so a change to any byte outside the name and the category
    // would show.
    for (size_t i = 0; i < current.size(); ++i)
        current[i] = (uint8_t) (i % 100);

    renameTo("ABC");
    click(*dialog->renamePanel->okButton);
    // The main editor's category menu, choice 9.
    dialog->display->value = 9;

    const auto written = dialog->programToWrite(current);

    ASSERT_EQ(written.size(), (size_t) programSize);
    // The name fills the 16 bytes from offset 65, and the category is the byte at 93.
    const juce::String name(reinterpret_cast<const char*>(written.data() + 65), 16);
    EXPECT_EQ(name, "ABC             ");
    EXPECT_EQ(written[93], 9);
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_TRUE((i >= 65 && i <= 80) || i == 93 || written[i] == current[i]) << "byte " << i;
    // programToWrite works on a copy: byte 65 of the input still holds 65 % 100 = 65.
    EXPECT_EQ(current[65], 65) << "the program itself is not changed";

    // A program too short to hold the name is completed with zeros.
    const auto fromShort = dialog->programToWrite(ByteArray(10, 7));
    ASSERT_EQ(fromShort.size(), (size_t) programSize);
    EXPECT_EQ(fromShort[9], 7);
    EXPECT_EQ(fromShort[10], 0);
    EXPECT_EQ(fromShort[65], 'A');
    EXPECT_EQ(fromShort[93], 9);
}

TEST_F(WriteSndTest, WithoutARenameTheBytesWrittenCarryTheNameTheDialogOpenedWith)
{
    ByteArray current(programSize, 0);
    const auto written = dialog->programToWrite(current);

    // With no rename, the opening name and category 3 are written.
    EXPECT_EQ(juce::String(reinterpret_cast<const char*>(written.data() + 65), 16), "Brass Section   ");
    EXPECT_EQ(written[93], 3);
}

TEST_F(WriteSndTest, DeletingTheDialogDeletesAnOpenRenamePanelAndEveryOtherChild)
{
    dialog->openRenamePanel();
    std::vector<juce::Component::SafePointer<juce::Component>> children;
    for (auto* child : dialog->getChildren())
        children.emplace_back(child);
    // The children are ten tabs, WRITE and CANCEL, the grid, the display and the open rename
    // panel.
    ASSERT_EQ(children.size(), 10u + 2u + 1u + 1u + 1u);

    // Resetting the dialog must delete all fifteen children, the rename panel included.
    dialog.reset();

    for (const auto& child : children)
        EXPECT_EQ(child, nullptr);
}

TEST_F(WriteSndTest, SendsNoChangeMessageOfItsOwn)
{
    // Counts change messages the dialog broadcasts; the tab click, the row press, the rename and
    // its OK must send none.
    ChangeRecorder owner(*dialog);
    click(*dialog->groupTabs[3]);
    pressRow(2);
    renameTo("X");
    click(*dialog->renamePanel->okButton);
    MessagePump::dispatchPending();

    EXPECT_EQ(owner.calls, 0);
}
