/*
 * Tests the editor's message box, which sits as an always-on-top child covering the whole editor.
 * A notice shows its text with a lone OK button, and a question shows YES and NO. Only YES runs
 * the question's action. A question that is replaced by another box, or destroyed while still
 * open, counts as NO. Each click dispatches pending messages before the test checks the box.
 */
#include "editor/EditorMessageBox.h"

#include "support/MessagePump.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

namespace
{
class EditorMessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { editor.setBounds(0, 0, 1000, 644); }
    // Lets messages still queued by the last click run before the fixture's members are destroyed.
    void TearDown() override { MessagePump::dispatchPending(); }

    // Presses and releases inside the button, then dispatches pending messages so that closing the
    // box and running any action have finished before the next check.
    void click(StBut& button)
    {
        button.mouseDown(MouseEvents::at(button, 5.0f, 5.0f));
        button.mouseUp(MouseEvents::at(button, 5.0f, 5.0f));
        MessagePump::dispatchPending();
    }

    juce::Component editor;
    // Declared after editor, so it is built after the editor and destroyed before it.
    EditorMessageBox messages { editor };
};
} // namespace

TEST_F(EditorMessageBoxTest, ANoticeCoversTheEditorWithItsTextAndOK)
{
    messages.show("The program could not be written to \"Lead.p5_p\"; nothing was changed.");
    auto* box = messages.box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParentComponent(), &editor);
    EXPECT_EQ(box->getBounds(), editor.getLocalBounds());
    EXPECT_TRUE(box->isAlwaysOnTop());
    EXPECT_EQ(box->textLabel->getText(), "The program could not be written to \"Lead.p5_p\"; nothing was changed.");
    EXPECT_EQ(box->textLabel->getBounds(), juce::Rectangle<int>(280, 280, 440, 50)) << "room for two lines";
    EXPECT_TRUE(box->okButton->isVisible());
    EXPECT_EQ(box->okButton->label, "OK");
    EXPECT_FALSE(box->cancelButton->isVisible());

    click(*box->okButton);
    EXPECT_EQ(messages.box(), nullptr);
    EXPECT_EQ(editor.getNumChildComponents(), 0);
}

TEST_F(EditorMessageBoxTest, AQuestionRunsItsActionOnlyOnYes)
{
    int replaced = 0;
    messages.ask("\"Lead.p5_p\" already exists. Replace it?", [&] { ++replaced; });
    ASSERT_NE(messages.box(), nullptr);
    EXPECT_EQ(messages.box()->okButton->label, "YES");
    EXPECT_EQ(messages.box()->cancelButton->label, "NO");
    EXPECT_TRUE(messages.box()->cancelButton->isVisible());
    click(*messages.box()->cancelButton);
    EXPECT_EQ(messages.box(), nullptr);
    EXPECT_EQ(replaced, 0);

    messages.ask("Replace it?", [&] { ++replaced; });
    click(*messages.box()->okButton);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(messages.box(), nullptr);

    // The action may show the next box (a failed write), which then stays.
    messages.ask("Replace it?", [&] { messages.show("could not be written"); });
    click(*messages.box()->okButton);
    ASSERT_NE(messages.box(), nullptr);
    EXPECT_EQ(messages.box()->textLabel->getText(), "could not be written");
    EXPECT_EQ(editor.getNumChildComponents(), 1);

    // A question replaced by another box, or still open when the editor goes, is a NO.
    messages.ask("Replace it?", [&] { ++replaced; });
    // Showing a notice while the question is open replaces the question without running its
    // action.
    messages.show("Something else");
    click(*messages.box()->okButton);
    {
        // Destroyed at the end of this scope with its question still open, so its action never
        // runs and replaced stays 1.
        EditorMessageBox goingAway(editor);
        goingAway.ask("Replace it?", [&] { ++replaced; });
    }
    EXPECT_EQ(replaced, 1);
}

TEST_F(EditorMessageBoxTest, TheBoxStaysCentredWhenTheEditorIsResized)
{
    int replaced = 0;
    messages.ask("Replace it?", [&] { ++replaced; });
    editor.setSize(800, 500);
    MessagePump::dispatchPending();

    auto* box = messages.box();
    ASSERT_NE(box, nullptr);
    // After the resize the box still fills the editor, and only its inner position moves to keep
    // the box centred.
    EXPECT_EQ(box->getBounds(), juce::Rectangle<int>(0, 0, 800, 500));
    EXPECT_EQ(box->boxX, 170);
    EXPECT_EQ(box->boxY, 200);
    EXPECT_EQ(box->okButton->label, "YES");
    EXPECT_EQ(editor.getNumChildComponents(), 1);

    click(*box->okButton);
    EXPECT_EQ(replaced, 1);
}
