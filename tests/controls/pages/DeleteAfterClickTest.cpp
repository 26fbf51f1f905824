/*
 * Checks deleteAfterClick, which takes ownership of a dialog and detaches it from its parent and
 * hides it at once, then deletes it only when pending messages are next dispatched. DialogOwner
 * plays the main editor: each of its button, message-box and change callbacks calls close(), so
 * the dialog is handed over from inside its own click. Each case checks that the dialog has left
 * the editor but stays alive until MessagePump::dispatchPending runs. Further tests cover a modal
 * overlay, a parent deleted before the messages run, and a null pointer.
 */
#include "controls/pages/deleteAfterClick.h"

#include "controls/DialogTestSupport.h"
#include "controls/OnScreenWindow.h"
#include "controls/pages/AboutPanel.h"
#include "controls/pages/MsgCont.h"
#include "controls/pages/ProgBar.h"
#include "controls/pages/WriteSnd.h"
#include "support/MessagePump.h"

#include <functional>
#include <utility>

namespace
{
// The main editor's part: it owns the open dialog and closes it from the dialog's own click or
// message, as its button, message-box and change callbacks do.
struct DialogOwner : kelbutListener, msgListener, juce::ChangeListener
{
    // Runs inside the dialog's own callback, so the dialog must outlive this call. std::exchange
    // clears the owner's pointer before the hand-over, so the owner never keeps a dialog that is
    // queued for deletion.
    void close()
    {
        // Counted so each case can check that one click closes exactly once.
        ++closes;
        deleteAfterClick(std::unique_ptr<juce::Component>(std::exchange(dialog, nullptr)));
    }

    void buttonClicked(KelBut*, int) override { close(); }
    void messageClosed(int, int) override { close(); }
    void changeListenerCallback(juce::ChangeBroadcaster*) override { close(); }

    // Set by each case's opener and null again once close() has handed the dialog over.
    juce::Component* dialog = nullptr;
    int closes = 0;
};

class DeleteAfterClickTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Sized like the main editor, 1000 by 644, to hold the full-size dialogs.
        editor.setBounds(0, 0, 1000, 644);
    }

    juce::Component editor;
};
} // namespace

TEST_F(DeleteAfterClickTest, ADialogClosedByItsOwnClickGoesOnlyAfterTheClickWasDelivered)
{
    struct Case
    {
        const char* what;
        // Builds the dialog into the editor and registers the owner; returns the click that closes it.
        std::function<std::function<void()>(juce::Component& editor, DialogOwner& owner)> open;
    };
    // Each opener builds one kind of dialog inside the editor and wires its closing control to the
    // owner. It then returns the action that clicks that control.
    const Case cases[] = {
        { "WRITE",
          [this](juce::Component& e, DialogOwner& o) -> std::function<void()> {
              auto* dialog = new WriteSnd(processor.get(), 0, 0, "Pad", 0);
              e.addAndMakeVisible(dialog);
              dialog->layoutWriteDialog(1000, 620);
              dialog->writeButton->addListener(&o);
              o.dialog = dialog;
              return [dialog] { click(*dialog->writeButton); };
          } },
        { "CANCEL",
          [this](juce::Component& e, DialogOwner& o) -> std::function<void()> {
              auto* dialog = new WriteSnd(processor.get(), 0, 0, "Pad", 0);
              e.addAndMakeVisible(dialog);
              dialog->layoutWriteDialog(1000, 620);
              dialog->cancelButton->addListener(&o);
              o.dialog = dialog;
              return [dialog] { click(*dialog->cancelButton); };
          } },
        { "progress CANCEL",
          [](juce::Component& e, DialogOwner& o) -> std::function<void()> {
              auto* box = new ProgBar(1000, 644);
              e.addAndMakeVisible(box);
              box->cancelButton->addListener(&o);
              o.dialog = box;
              return [box] { click(*box->cancelButton); };
          } },
        { "message OK",
          [](juce::Component& e, DialogOwner& o) -> std::function<void()> {
              auto* box = new MsgCont("Saved", 1000, 644);
              e.addAndMakeVisible(box);
              box->addListener(&o);
              o.dialog = box;
              return [box] { click(*box->okButton); };
          } },
        { "about panel click",
          [](juce::Component& e, DialogOwner& o) -> std::function<void()> {
              auto* panel = new AboutPanel(0, 0, 1000, 644);
              e.addAndMakeVisible(panel);
              panel->addChangeListener(&o);
              o.dialog = panel;
              // The owner hears of the click through the panel's change message.
              return [panel] {
                  click(*panel);
                  MessagePump::dispatchPending();
              };
          } },
    };

    for (const auto& c : cases)
    {
        DialogOwner dialogOwner;
        const auto clickToClose = c.open(editor, dialogOwner);
        // A SafePointer reads null once the component is deleted, so it shows whether the dialog
        // is still alive after the click.
        juce::Component::SafePointer<juce::Component> dialog(dialogOwner.dialog);

        // The click reaches the owner's callback, which calls close() while the button's own mouse
        // handling is still running.
        clickToClose();

        EXPECT_EQ(dialogOwner.closes, 1) << c.what;
        EXPECT_EQ(dialogOwner.dialog, nullptr) << c.what;
        EXPECT_EQ(editor.getNumChildComponents(), 0) << c.what;
        // The about panel's message may already have run the deletion; the others must still be there.
        if (std::string(c.what) != "about panel click")
        {
            // The dialog is still alive but hidden. Deleting it inside the click would destroy the
            // button whose event is still being delivered.
            ASSERT_NE(dialog, nullptr) << c.what;
            EXPECT_FALSE(dialog->isVisible()) << c.what;
        }

        // Dispatching pending messages performs the deferred deletion, so the SafePointer must now
        // read null.
        MessagePump::dispatchPending();
        EXPECT_EQ(dialog, nullptr) << c.what;
    }
}

TEST_F(DeleteAfterClickTest, TheRenamePanelsOwnButtonsCloseItSafely)
{
    WriteSnd dialog(processor.get(), 0, 0, "Pad", 0);
    for (const bool ok : { true, false })
    {
        dialog.openRenamePanel();
        juce::Component::SafePointer<RenameCnt> panel(dialog.renamePanel);

        click(ok ? *dialog.renamePanel->okButton : *dialog.renamePanel->cancelButton);

        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(dialog.getChildren().contains(panel.getComponent()));
        MessagePump::dispatchPending();
        EXPECT_EQ(panel, nullptr);
    }
}

TEST_F(DeleteAfterClickTest, AModalOverlayLeavesTheModalStateAtOnce)
{
    // The window is on screen, so the overlay really takes the modal state when it is added.
    OnScreenWindow window(1000, 644);
    auto* box = new MsgCont("Saved", 1000, 644);
    window.addAndMakeVisible(box);
    ASSERT_TRUE(box->isCurrentlyModal(false));
    juce::Component::SafePointer<juce::Component> alive(box);

    // Handing over a modal box must end its modal state and remove it from the window at once, not
    // only when it is deleted.
    deleteAfterClick(std::unique_ptr<juce::Component>(box));

    ASSERT_NE(alive, nullptr);
    EXPECT_FALSE(alive->isCurrentlyModal(false));
    EXPECT_EQ(window.getNumChildComponents(), 0);
    MessagePump::dispatchPending();
    EXPECT_EQ(alive, nullptr);
}

TEST_F(DeleteAfterClickTest, AParentDeletedBeforeTheMessageLoopRunsDoesNotDeleteItTwice)
{
    auto parent = std::make_unique<juce::Component>();
    auto* dialog = new WriteSnd(processor.get(), 0, 0, "Pad", 0);
    parent->addAndMakeVisible(dialog);
    juce::Component::SafePointer<juce::Component> alive(dialog);

    deleteAfterClick(std::unique_ptr<juce::Component>(dialog));
    // deleteAfterClick has already detached the dialog, so neither deleteAllChildren nor
    // destroying the parent deletes it. The queued deletion then removes it exactly once.
    parent->deleteAllChildren();
    parent.reset();

    ASSERT_NE(alive, nullptr);
    MessagePump::dispatchPending();
    EXPECT_EQ(alive, nullptr);

    // A null pointer is accepted, and the dispatch that follows has nothing to delete.
    deleteAfterClick(nullptr);
    MessagePump::dispatchPending();
}
