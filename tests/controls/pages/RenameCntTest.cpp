/*
 * Tests RenameCnt, a dark panel that stays empty until buildRenamePanel adds a name field with OK
 * and Cancel buttons. The same call also places the panel beside the given display position. The
 * tests check its single fill, that its children are deleted with it, the layout and settings of
 * the field, and that the field holds at most 16 characters.
 */
#include "controls/pages/RenameCnt.h"

#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

TEST(RenameCnt, IsADarkContainerThatDeletesItsChildren)
{
    auto panel = std::make_unique<RenameCnt>();
    // Before buildRenamePanel the panel has no children, and paint records exactly one fill.
    EXPECT_EQ(panel->getNumChildComponents(), 0);

    RecordingGraphics recorder;
    juce::Graphics g(recorder);
    panel->paint(g);
    ASSERT_EQ(recorder.fills.size(), 1u);
    EXPECT_EQ(recorder.fills[0].colour, juce::Colour(0xff221414));

    panel->buildRenamePanel("Pad", 0, 0);
    // SafePointers to the three built children must read null once the panel is destroyed.
    juce::Component::SafePointer<juce::Component> children[] = { panel->okButton, panel->cancelButton,
                                                                 panel->nameEditor };
    panel.reset();
    for (const auto& child : children)
        EXPECT_EQ(child, nullptr);
}

TEST(RenameCnt, TheRenamePanelHoldsTheNameFieldWithOKAndCancelBesideTheDisplay)
{
    RenameCnt panel;
    panel.buildRenamePanel("Brass Section   ", 202, 18);

    // Built with 202, 18, the panel lands 72 pixels right and 10 down, at 274, 28.
    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(274, 28, 180, 50));
    EXPECT_EQ(panel.okButton->label, "OK");
    EXPECT_EQ(panel.okButton->buttonId, 1111);
    EXPECT_EQ(panel.okButton->style, 0);
    EXPECT_EQ(panel.okButton->getBounds(), juce::Rectangle<int>(130, 26, 50, 18));
    EXPECT_EQ(panel.cancelButton->label, "Cancel");
    EXPECT_EQ(panel.cancelButton->buttonId, 1113);
    // Cancel and OK share the row below the field, at its left and right ends.
    EXPECT_EQ(panel.cancelButton->getBounds(), juce::Rectangle<int>(0, 26, 50, 18));

    auto& field = *panel.nameEditor;
    EXPECT_EQ(field.getBounds(), juce::Rectangle<int>(0, 0, 180, 24));
    EXPECT_EQ(field.getText(), "Brass Section   ");
    EXPECT_FALSE(field.isMultiLine());
    EXPECT_FALSE(field.getReturnKeyStartsNewLine());
    EXPECT_FALSE(field.isReadOnly());
    EXPECT_TRUE(field.isCaretVisible());
    EXPECT_TRUE(field.isPopupMenuEnabled());
    EXPECT_EQ(field.findColour(juce::TextEditor::highlightColourId), juce::Colour(0x40ffffff));
    EXPECT_EQ(field.getFont().getHeight(), 14.0f);
    EXPECT_EQ(field.getFont().getTypefaceName(), "Arial");
}

TEST(RenameCnt, TheNameFieldRefusesA17thCharacterAndIgnoresReturn)
{
    RenameCnt panel;
    panel.buildRenamePanel({}, 0, 0);
    auto& field = *panel.nameEditor;

    field.insertTextAtCaret("Sixteen chars!!!");
    EXPECT_EQ(field.getText(), "Sixteen chars!!!");
    // The 17th character is dropped whole, and the first sixteen stay untouched.
    field.insertTextAtCaret("X");
    EXPECT_EQ(field.getText(), "Sixteen chars!!!");

    // Return inserts no line and changes nothing.
    field.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_EQ(field.getText(), "Sixteen chars!!!");

    // Characters, not bytes, are counted.
    field.clear();
    // Twenty repeats of a two-byte UTF-8 sequence are cut to 16 characters, not to 16 bytes.
    field.insertTextAtCaret(juce::String::repeatedString(juce::String(juce::CharPointer_UTF8("\xc3\xa9")), 20));
    EXPECT_EQ(field.getText().length(), 16);
}
