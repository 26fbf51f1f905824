#pragma once

#include "controls/widgets/GridListener.h"
#include "controls/widgets/KelBut.h"
#include "controls/widgets/KelGrid.h"
#include "controls/widgets/KelWidget.h"
#include "controls/widgets/LCD_Comp.h"
#include "controls/pages/RenameCnt.h"
#include "model/ByteArray.h"

#include <array>

class VarnexAudioProcessor;

// The "Write to" dialog: a page over the main editor on which the user picks the group and slot
// of the synthesizer's memory that the current program is written to, and may rename the program
// on the way. Ten group tabs choose the group the grid lists; a click on a grid row moves the
// target display to that row's slot. The main editor owns the dialog, listens to WRITE, CANCEL
// and the display, and closes the dialog; the dialog itself only keeps the display in step with
// the grid and applies a rename.
//
// What the main editor writes when WRITE is pressed: to group display->group and slot
// display->slot, the bytes programToWrite() makes of the current program, which carry the
// display's name and category.
class WriteSnd : public KelWidget,
                 public juce::ChangeListener,
                 public kelbutListener,
                 public GridListener,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int groupCount = 10;
    static constexpr int buttonId = 999;

    // The dialog for writing the current program (its name and category index) to slot `slot`
    // of group `group` at first. The processor is not owned and may be null (an empty grid).
    WriteSnd(VarnexAudioProcessor* processor, int group, int slot, const juce::String& name, int category);
    ~WriteSnd() override;

    // Places the tabs, the display, the grid (whole rows of 46 pixels in height - 80), CANCEL and
    // WRITE at the grid's right, and the dialog itself at (0, 24, width, height). The main editor
    // calls it with its width and its height less 24 whenever it lays out while the dialog is open.
    void layoutWriteDialog(int width, int height);

    // The main editor's answer to a click on the display's name line (clickCode 2): programName
    // := the display's name cut to 16 characters and a rename panel opens beside the display,
    // filled with it. An open panel is closed first. The name field takes the keyboard focus,
    // with its text selected.
    void openRenamePanel();

    // A copy of the program to write, 128 bytes at least (missing bytes 0), with the display's
    // name in bytes 65..80 (16 characters, padded with blanks; characters the synthesizer cannot
    // show become blanks) and the display's category index in byte 93 (when it is 0..255).
    ByteArray programToWrite(const ByteArray& program) const;

    // The text cut to its first 16 characters or padded with blanks to 16 (counted in characters).
    static juce::String fitName(const juce::String& text);

    void paint(juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void buttonClicked(KelBut* button, int id) override;
    void gridCellEvent(KelGrid* grid) override;

    VarnexAudioProcessor* processor;
    // Tab i shows group i: "GROUP U 1" .. "GROUP U 5", "GROUP F 1" .. "GROUP F 5".
    std::array<KelBut*, groupCount> groupTabs {};
    KelGrid* grid = nullptr;
    // WRITE and CANCEL carry the same id; the main editor tells them apart by pointer.
    KelBut* writeButton = nullptr;
    KelBut* cancelButton = nullptr;
    LCD_Comp* display = nullptr;
    bool renameOpen = false;
    RenameCnt* renamePanel = nullptr;
    juce::String programName;

private:
    // Hides the rename panel and deletes it once the click that closed it has been delivered.
    void closeRenamePanel();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WriteSnd)
};
