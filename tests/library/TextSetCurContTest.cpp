/*
 * Checks the save-to-slot dialog on a processor whose working group holds 40 named slots. It
 * covers the name prepare proposes, keyboard focus, the slot taken from the host program and from
 * the slot menu, which presses open that menu, and how OK and Cancel reach listeners. Each test
 * gets a fresh dialog whose menus go to a RecordingMenuRunner, so a test reads the menu that would
 * have shown and answers it with an id.
 */
#include "LibraryTestSupport.h"
#include "controls/OnScreenWindow.h"
#include "device/ProcessorTestSupport.h"
#include "library/TextSetCurCont.h"
#include "model/Bank_Program.h"
#include "support/MouseEvents.h"
#include "support/RecordingMenuRunner.h"

namespace
{
// Writes each callback into a log shared by several listeners, prefixed by its tag, so one vector
// shows the order in which the dialog called them.
class RecordingSetCurListener : public textSetCurListener
{
public:
    RecordingSetCurListener(std::vector<juce::String>& logToUse, juce::String tagToUse)
        : log(logToUse), tag(std::move(tagToUse))
    {
    }
    void textSetCurConfirmed(int slot) override { log.push_back(tag + " ok " + juce::String(slot)); }
    void textSetCurCancelled() override { log.push_back(tag + " cancel"); }

    std::vector<juce::String>& log;
    juce::String tag;
};

// The dialog as the page opens it: 1000 x 528, with the working group's 40 slots named and the
// slot menu answered by the test.
class TextSetCurContTest : public ProcessorTest
{
protected:
    void SetUp() override
    {
        ProcessorTest::SetUp();
        {
            const juce::ScopedLock sl(engine().lock);
            // Filled under the engine's lock; labels the tests expect, such as "13    Entry 12"
            // for slot 12, come from these entries.
            engine().programGroup->setSlotFromBlock(0, libtest::entries(40, 0));
        }
        dialog = std::make_unique<TextSetCurCont>(*processor);
        dialog->setBounds(0, 0, 1000, 528);
        // Slot menus are recorded in menus instead of shown.
        dialog->menuRunner = menus.runner();
    }

    void TearDown() override
    {
        // The dialog was built on *processor, so it is released before the base fixture tears
        // down.
        dialog.reset();
        ProcessorTest::TearDown();
    }

    // Writes name into the current program's name bytes, padded with spaces to nameLength and cut
    // beyond it.
    void setCurrentName(const juce::String& name)
    {
        const juce::ScopedLock sl(engine().lock);
        auto program = libtest::entry("", 3, 9);
        for (int i = 0; i < nameLength; ++i)
            program[(size_t) (nameOffset + i)] = (uint8_t) (i < name.length() ? name[i] : ' ');
        engine().programGroup->setCurrentFromBlock(program);
    }

    std::unique_ptr<TextSetCurCont> dialog;
    RecordingMenuRunner menus;
};

TEST_F(TextSetCurContTest, PrepareProposesTheCurrentNameOrUntitled)
{
    const struct
    {
        juce::String currentName, field;
    } cases[] = {
        { "Brass Lead", "Brass Lead" },
        { "---Init Program", "Untitled" },
        { "--- ", "Untitled" },
        { "-- Almost", "-- Almost" },
        { "                ", "" }, // only an untrimmed empty name becomes "Untitled"
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.currentName);
        setCurrentName(c.currentName);
        dialog->prepare();
        EXPECT_EQ(dialog->nameField.getText(), c.field);
    }

    // An empty current program.
    {
        const juce::ScopedLock sl(engine().lock);
        engine().programGroup->currentProgram.clear();
    }
    dialog->prepare();
    EXPECT_EQ(dialog->nameField.getText(), "Untitled");
}

TEST_F(TextSetCurContTest, OnScreenTheNameFieldTakesTheKeysAtEachOpening)
{
    OnScreenWindow page(1000, 528);
    // Focus starts here on each pass, so the check shows prepare moving it rather than finding it
    // already on the name field.
    juce::TextEditor before; // where the keys were
    page.addAndMakeVisible(before);
    page.addAndMakeVisible(*dialog);
    for (int opening = 0; opening < 2; ++opening)
    {
        before.grabKeyboardFocus();
        dialog->prepare();
        EXPECT_TRUE(dialog->nameField.hasKeyboardFocus(false)) << opening;
    }
    // The page dies at the end of the test while the fixture still owns the dialog, so the dialog
    // is detached first.
    page.removeChildComponent(dialog.get());
}

TEST_F(TextSetCurContTest, TheSlotFollowsTheHostProgramAndTheMenuKeepsItWithinTheForty)
{
    const struct
    {
        int index, slot, storedIndex;
    } opened[] = { { -1, 0, 0 }, { 12, 12, 12 }, { 39, 39, 39 } };

    for (const auto& c : opened)
    {
        SCOPED_TRACE(c.index);
        engine().hostProgramIndex = c.index;
        dialog->prepare();
        EXPECT_EQ(dialog->chosenSlot, c.slot);
        EXPECT_EQ(dialog->slotLabel, juce::String(c.slot + 1) + "    " + "Entry " + juce::String(c.slot));
        EXPECT_EQ(engine().hostProgramIndex.load(), c.storedIndex);
    }

    const struct
    {
        int menuId, slot;
    } chosen[] = { { 1039, 39 }, { 1000, 0 }, { 0, 0 }, { 999, 0 }, { 1040, 0 }, { -1, 0 }, { 1012, 12 }, { 2000, 12 } };
    for (const auto& c : chosen)
    {
        SCOPED_TRACE(c.menuId);
        dialog->slotChosen(c.menuId);
        EXPECT_EQ(dialog->chosenSlot, c.slot);
        EXPECT_EQ(dialog->slotLabel, juce::String(c.slot + 1) + "    " + "Entry " + juce::String(c.slot));
    }
}

TEST_F(TextSetCurContTest, OnlyAPressInsideTheBoxOpensTheSlotMenu)
{
    dialog->prepare();
    // The box spans x 360 to 640 and y 140 to 170; presses on its edges, such as x 360 or y 170,
    // do not open the menu.
    ASSERT_EQ(dialog->boxX, 360);

    const struct
    {
        float x, y;
        bool opens;
    } presses[] = { { 361, 141, true }, { 639, 169, true }, { 360, 150, false }, { 640, 150, false },
                    { 500, 140, false }, { 500, 170, false }, { 500, 60, false } };
    for (const auto& p : presses)
    {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        menus.clear();
        dialog->mouseDown(MouseEvents::at(*dialog, p.x, p.y));
        EXPECT_EQ(! menus.empty(), p.opens);
    }

    dialog->mouseDown(MouseEvents::at(*dialog, 500, 150));
    ASSERT_FALSE(menus.empty());
    const auto& shown = menus.back();
    ASSERT_EQ(shown.ids.size(), 40u);
    ASSERT_EQ(shown.texts.size(), 40u);
    EXPECT_EQ(shown.ids.front(), 1000);
    EXPECT_EQ(shown.ids.back(), 1039);
    EXPECT_EQ(shown.texts[12], "13    Entry 12");
    EXPECT_EQ(shown.target, nullptr) << "the menu opens at the press, not beside the whole dialog";
    menus.answerLast(1039);
    EXPECT_EQ(dialog->chosenSlot, 39);
    EXPECT_EQ(dialog->slotLabel, "40    Entry 39");
}

TEST_F(TextSetCurContTest, ButtonsReportToTheListenersLastAddedFirst)
{
    std::vector<juce::String> log;
    RecordingSetCurListener first(log, "first"), second(log, "second");
    dialog->addListener(&first);
    dialog->addListener(&second);
    // Adding first again changes nothing. The log shows each listener called once, second before
    // first, so calls run from the latest distinct addition back to the earliest.
    dialog->addListener(&first);

    engine().hostProgramIndex = 7;
    dialog->setVisible(true);
    dialog->prepare();
    // Id 1021 replaces the slot 7 that prepare took from the host index, so both callbacks report
    // 21.
    dialog->slotChosen(1021);
    dialog->okButton.mouseDown(MouseEvents::at(dialog->okButton, 5, 5));
    dialog->cancelButton.mouseDown(MouseEvents::at(dialog->cancelButton, 5, 5));

    EXPECT_EQ(log, std::vector<juce::String>({ "second ok 21", "first ok 21", "second cancel", "first cancel" }));
    EXPECT_TRUE(dialog->isVisible()); // the listener hides it
    EXPECT_EQ(dialog->okButton.getBounds(), juce::Rectangle<int>(390, 256, 100, 34));
    EXPECT_EQ(dialog->cancelButton.getBounds(), juce::Rectangle<int>(510, 256, 100, 34));
    EXPECT_EQ(dialog->nameField.getBounds(), juce::Rectangle<int>(360, 64, 280, 24));
}
} // namespace
