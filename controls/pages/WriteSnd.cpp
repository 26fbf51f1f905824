/*
 * Builds the "Write to" dialog from group tabs, a program grid, a display of the target and its
 * name, and WRITE and CANCEL; layoutWriteDialog places them. A tab shows its group in the grid, a
 * grid report moves the display's target, and the rename panel edits the display's name.
 * programToWrite copies a program with that name and category written in.
 */
#include "controls/pages/WriteSnd.h"

#include "controls/pages/configureProgramGrid.h"
#include "controls/pages/deleteAfterClick.h"
#include "model/formatProgramLocation.h"
#include "device/VarnexAudioProcessor.h"
#include "model/ProgramConstants.h"
#include "model/ProgramName.h"

#include <algorithm>

WriteSnd::WriteSnd(VarnexAudioProcessor* processorToUse, int group, int slot, const juce::String& name, int category)
    : processor(processorToUse)
{
    for (int i = 0; i < groupCount; ++i)
    {
        // Tabs 0..4 read GROUP U 1..5 and later ones GROUP F from 1; i = 7 gives GROUP F 3.
        const juce::String label = i < 5 ? "GROUP U " + juce::String(i + 1) : "GROUP F " + juce::String(i - 4);
        auto* tab = new KelBut(label, 0, 2);
        addChildComponent(tab);
        tab->addListener(this);
        groupTabs[(size_t) i] = tab;
    }

    writeButton = new KelBut("WRITE", buttonId, 0);
    addChildComponent(writeButton);
    cancelButton = new KelBut("CANCEL", buttonId, 0);
    addChildComponent(cancelButton);

    grid = new KelGrid(processor != nullptr ? &processor->engine : nullptr);
    addChildComponent(grid);
    grid->addListener(this);
    configureProgramGrid(*grid, group);

    display = new LCD_Comp(processor, false);
    addChildComponent(display);
    display->setDisplay(group, slot, category, name, categoryText(category), {}, {});

    for (auto* tab : groupTabs)
    {
        tab->setButtonImage(0, 0, 100, 18);
        tab->setBounds(0, 0, 100, 18);
        tab->setVisible(true);
    }
    for (auto* button : { cancelButton, writeButton })
    {
        button->setButtonImage(0, 0, 70, 18);
        button->setBounds(0, 0, 70, 18);
        button->setVisible(true);
    }
}

WriteSnd::~WriteSnd()
{
    deleteAllChildren();
}

void WriteSnd::layoutWriteDialog(int width, int height)
{
    for (int i = 0; i < groupCount; ++i)
        groupTabs[(size_t) i]->moveTo(72, 80 + 36 * i);

    // Whole rows; none at all when the dialog is too low for one.
    const int gridHeight = std::max(0, (height - 80) / 46 * 46);

    display->setBounds(202, 18, 200, 48);
    display->zoom = 1.0f;
    display->repaint();
    display->setVisible(true);

    grid->setBounds(202, 74, 350, gridHeight);
    grid->setVisible(true);

    // CANCEL sits 54 and WRITE 18 above the grid's bottom; with gridHeight 276 they go to y 296
    // and 332.
    cancelButton->moveTo(582, 74 + gridHeight - 54);
    writeButton->moveTo(582, 74 + gridHeight - 18);

    setBounds(0, 24, width, height);
}

void WriteSnd::openRenamePanel()
{
    // One panel at a time: a panel still open is closed first.
    if (renamePanel != nullptr)
        closeRenamePanel();

    // At most 16 characters, however long the shown name is.
    programName = display->programName.substring(0, RenameCnt::maxNameLength);

    renamePanel = new RenameCnt();
    // Placed from the display's current position, which layoutWriteDialog sets.
    renamePanel->buildRenamePanel(programName, display->getX(), display->getY());
    addAndMakeVisible(renamePanel);
    renameOpen = true;
    renamePanel->okButton->addListener(this);
    renamePanel->cancelButton->addListener(this);

    // Typing goes into the name at once (a dialog on screen; the focus needs a window).
    if (renamePanel->nameEditor->isShowing())
        renamePanel->nameEditor->grabKeyboardFocus();
}

juce::String WriteSnd::fitName(const juce::String& text)
{
    // Cut to 16 characters, then padded with spaces to 16: "Bass" becomes Bass and 12 spaces.
    return text.substring(0, RenameCnt::maxNameLength).paddedRight(' ', RenameCnt::maxNameLength);
}

ByteArray WriteSnd::programToWrite(const ByteArray& program) const
{
    ByteArray bytes = program;
    // A short program is padded with zero bytes up to programSize; a longer one keeps its extra
    // bytes.
    if (bytes.size() < (size_t) programSize)
        bytes.resize((size_t) programSize, 0);

    writeProgramName(bytes, 0, display->programName);
    // The category byte is written only for a value that fits a byte; otherwise the copied byte
    // stays.
    if (display->value >= 0 && display->value <= 255)
        bytes[(size_t) categoryOffset] = (uint8_t) display->value;
    return bytes;
}

void WriteSnd::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff141414));
}

void WriteSnd::resized()
{
}

void WriteSnd::changeListenerCallback(juce::ChangeBroadcaster*)
{
}

void WriteSnd::buttonClicked(KelBut* button, int)
{
    // A tab switches the grid to its group; a button that is no tab falls through to the rename
    // checks.
    for (int i = 0; i < groupCount; ++i)
        if (button == groupTabs[(size_t) i])
            grid->setContent(0, i);

    // The rename buttons count only while a panel is open.
    if (!renameOpen || renamePanel == nullptr)
        return;

    if (button == renamePanel->cancelButton)
    {
        closeRenamePanel();
    }
    else if (button == renamePanel->okButton)
    {
        // The typed name is cut or padded to exactly 16 characters before the display takes it.
        programName = fitName(renamePanel->nameEditor->getText());
        display->programName = programName;
        display->repaint();
        closeRenamePanel();
    }
}

void WriteSnd::gridCellEvent(KelGrid* source)
{
    if (source != grid)
        return;

    // Every report counts, a popup click's as well: the target follows the row clicked. The name
    // and the category stay.
    display->slot = grid->selectedSlot;
    display->group = grid->selectedGroup;
    // Rebuilt from the new group and slot so the display shows the new target.
    display->locationText = formatProgramLocation(display->group, display->slot);
    display->repaint();
}

void WriteSnd::closeRenamePanel()
{
    // deleteAfterClick takes ownership of the panel; the pointer and flag are cleared so later
    // clicks ignore it.
    deleteAfterClick(std::unique_ptr<juce::Component>(renamePanel));
    renamePanel = nullptr;
    renameOpen = false;
}
