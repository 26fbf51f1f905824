/*
 * Routes key commands reported by the key bars, each tagged with a sender id that names the panel
 * that was open. Control or command shortcuts act only with no panel open. F1..F4 jump to a panel
 * section, and F5..F7 open the preset manager, the bank page or the MIDI settings. Escape closes
 * the panel the sender names, and Up and Down move the selection in that panel's grid or list.
 * keyPressed and keyStateChanged pass keys that reach the editor itself on to the key bar, but
 * only when a panel is open and the bar has not already had them.
 */
#include "editor/MainComp.h"

#include "device/VarnexAudioProcessor.h"
#include "library/KelFile.h"
#include "library/LibClass.h"
#include "library/Lib_Manager_Comp.h"
#include "library/Lib_Manager_Win.h"
#include "library/Plugin_Bank.h"
#include "library/Plugin_File.h"

namespace
{
enum KeyCode
{
    returnKey = 13,
    escapeKey = 27,
    leftKey = 28,
    rightKey = 29,
    upKey = 30,
    downKey = 31,
    f1Key = 200,
    f4Key = 203,
    f5Key = 204,
    f6Key = 205,
    f7Key = 206,
    f8Key = 207
};

enum Sender
{
    noPanel = KeyBrd::mainKeyBarId,
    bankPage = 103,
    writeDialog = 105,
    midiSettings = 107,
    aboutPanelShown = MainComp::aboutSenderId,
    libraryPage = Lib_Manager_Comp::librarySenderId,
    presetBankPage = Lib_Manager_Comp::presetBankSenderId
};

constexpr int receiveCurrentProgramRequest = 6;
constexpr int gridRowSelected = 91;

// Moves a grid's selection by one row as a click on that row would: the listeners hear of it.
void stepGridSelection(KelGrid* grid, int step)
{
    if (grid == nullptr)
        return;

    const int row = grid->selectedRow;
    const int count = grid->rowCount;
    int next;
    if (step < 0 && row >= 1 && row <= count)
        next = row - 1;
    else if (step > 0 && row >= -1 && row + 1 < count)
        next = row + 1;
    else
        return;

    grid->selectedRow = next;
    grid->selectedSlot = grid->rowSlots[next];
    grid->selectedGroup = grid->rowGroups[next];
    // Code 91 tells the listeners that a row was chosen.
    grid->eventCode = gridRowSelected;

    // A listener may delete the grid, so it is repainted only if it still exists afterwards.
    const juce::Component::SafePointer<KelGrid> alive(grid);
    grid->listeners.call(*grid, [grid](GridListener& listener) { listener.gridCellEvent(grid); });
    if (alive != nullptr)
        grid->repaint();
}
} // namespace

bool MainComp::keyCommand(juce::int32 senderId, juce::int32 keyCode, bool, bool, bool command, bool ctrl)
{
    if (command || ctrl)
    {
        // Shortcuts belong to the main window with no panel open.
        if (senderId != noPanel)
            return false;

        switch (keyCode)
        {
            // Both letter cases work for each shortcut; any other letter is left unhandled so it
            // can go elsewhere.
            case 'F': case 'N': case 'f': case 'n': openFindByName(); return true;
            case 'H': case 'h': showModelMenu(); return true;
            case 'R': case 'r': engine().sendSysExRequest(receiveCurrentProgramRequest, 0, 0); return true;
            case 'T': case 't': sendCurrentProgram(); return true;
            case 'W': case 'w': openWriteDialog(); return true;
            default: return false;
        }
    }

    // Key codes 200..203 give sections 1..4; with a panel open these keys are swallowed without a
    // jump.
    if (keyCode >= f1Key && keyCode <= f4Key)
    {
        if (senderId == noPanel)
            jumpToSection(keyCode - f1Key + 1);
        return true;
    }

    switch (keyCode)
    {
        case f5Key: openPresetManager(); return true;
        case f6Key: toggleProgramBanks(); return true;
        case f7Key: toggleMidiSettings(); return true;
        // Claimed but not acted on, so no other handler receives them.
        case f8Key:
        case returnKey:
        case leftKey:
        case rightKey:
            return true;
        case escapeKey:
            switch (senderId)
            {
                case bankPage: closeBankPage(); break;
                case writeDialog: closeWriteDialog(); break;
                case midiSettings: closeMidiSettings(); break;
                case aboutPanelShown: closeAbout(); break;
                case libraryPage:
                case presetBankPage:
                    // The library window is only hidden, so libManagerWin keeps it for the next
                    // opening.
                    if (libManagerWin != nullptr)
                        libManagerWin->setVisible(false);
                    break;
                default: break;
            }
            // Escape is claimed whatever the sender, even when no panel matches.
            return true;
        case upKey:
        case downKey:
        {
            const int step = keyCode == upKey ? -1 : 1;
            auto* window = libraryWindow();
            auto* library = window != nullptr ? window->content : nullptr;
            switch (senderId)
            {
                case bankPage:
                    if (bankShown && bankComp != nullptr)
                        stepGridSelection(bankComp->grid, step);
                    break;
                case writeDialog:
                    if (writeShown && writeSnd != nullptr)
                        stepGridSelection(writeSnd->grid, step);
                    break;
                case libraryPage:
                    // The library list is moved by row number, while the preset-bank list is moved
                    // by a step of its own.
                    if (library != nullptr && library->libraryPage != nullptr && library->libraryPage->list != nullptr)
                    {
                        auto& list = *library->libraryPage->list;
                        list.selectRow(list.selectedRow + step);
                    }
                    break;
                case presetBankPage:
                    if (library != nullptr && library->presetBankPage != nullptr && library->presetBankPage->list != nullptr)
                        library->presetBankPage->list->stepSelection(step);
                    break;
                default: break;
            }
            return true;
        }
        default:
            return false;
    }
}

//==============================================================================
// Keys from the overlays.

KeyPlayClass* MainComp::keyBarForOverlayKeys() const
{
    // With no key bar or no panel open, there is nothing to pass the keys to.
    auto* bar = keyBrd != nullptr ? keyBrd->keyBar.get() : nullptr;
    if (bar == nullptr || bar->senderId == noPanel)
        return nullptr;

    // A key bar with the focus has offered the key already, unless a modal overlay (the About
    // panel) keeps keys from it: the platform then gives them to the overlay instead.
    if (bar->hasKeyboardFocus(false) && ! bar->isCurrentlyBlockedByAnotherModalComponent())
        return nullptr;

    // The progress box and the message box are modal so that nothing else happens meanwhile.
    auto* modal = juce::Component::getCurrentlyModalComponent();
    if (modal != nullptr && modal != aboutPanel.get())
        return nullptr;
    return bar;
}

bool MainComp::keyPressed(const juce::KeyPress& key)
{
    auto* bar = keyBarForOverlayKeys();
    // Returning false lets the key travel on when no bar takes it.
    return bar != nullptr && bar->keyPressed(key);
}

bool MainComp::keyStateChanged(bool isKeyDown)
{
    auto* bar = keyBarForOverlayKeys();
    return bar != nullptr && bar->keyStateChanged(isKeyDown);
}
