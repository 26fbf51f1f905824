/*
 * Starts empty; buildRenamePanel adds the name field and two buttons as children, which the
 * destructor deletes, and places the panel beside the display it renames from.
 */
#include "controls/pages/RenameCnt.h"

RenameCnt::RenameCnt() = default;

RenameCnt::~RenameCnt()
{
    // Deletes whatever children were added, panel parts or not.
    deleteAllChildren();
}

void RenameCnt::buildRenamePanel(const juce::String& name, int dx, int dy)
{
    okButton = new KelBut("OK", okId, 0);
    addAndMakeVisible(okButton);
    okButton->setButtonImage(130, 26, 50, 18);
    // OK sits at the panel's right end and Cancel at its left, both below the 24-pixel field.
    okButton->setBounds(130, 26, 50, 18);

    cancelButton = new KelBut("Cancel", cancelId, 0);
    addAndMakeVisible(cancelButton);
    cancelButton->setButtonImage(0, 26, 50, 18);
    cancelButton->setBounds(0, 26, 50, 18);

    nameEditor = new juce::TextEditor(juce::String());
    addAndMakeVisible(nameEditor);
    nameEditor->setMultiLine(false, false);
    nameEditor->setReturnKeyStartsNewLine(false);
    // Escape and Return go on to the dialog's owner, like every key the field does not type with.
    nameEditor->setEscapeAndReturnKeysConsumed(false);
    nameEditor->setReadOnly(false);
    nameEditor->setScrollbarsShown(false);
    nameEditor->setCaretVisible(true);
    nameEditor->setPopupMenuEnabled(true);
    nameEditor->setColour(juce::TextEditor::highlightColourId, juce::Colour(0x40ffffff));
    nameEditor->setFont(juce::Font("Arial", 14.0f, juce::Font::plain));
    nameEditor->setBounds(0, 0, 180, 24);
    nameEditor->setText(name, false);
    // Applied again after setText so the given name takes the font too, not only text typed later.
    nameEditor->applyFontToAllText(juce::Font("Arial", 14.0f, juce::Font::plain));
    nameEditor->setSelectAllWhenFocused(true);
    // Any character, at most 16 of them.
    nameEditor->setInputRestrictions(maxNameLength);

    // 180 x 50 holds the 24-pixel field and the 18-pixel buttons at y 26, which end at 44.
    setBounds(dx + 72, dy + 10, 180, 50);
}

void RenameCnt::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff221414));
}

void RenameCnt::resized()
{
}
