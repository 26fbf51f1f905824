/*
 * Routes MainComp's button clicks and change messages to actions, builds its popup menus and
 * applies the chosen items, and runs program operations on the engine's edit buffer. Each menu is
 * built by a builder method and shown through showPopupMenu, and the chosen id goes to a matching
 * apply method. Engine state is read and written under state.lock. After the edit buffer changes,
 * currentProgramChanged is posted once the lock has been released. The top-bar button ids and the
 * zoom-corner limits at the top tie the dispatch and the zoom arithmetic together.
 */
#include "editor/MainComp.h"

#include "device/EventCode.h"
#include "device/VarnexAudioProcessor.h"
#include "library/FileKind.h"
#include "model/ProgramConstants.h"
#include "panel/MIDI_Setup.h"

#include <algorithm>

namespace
{
// Top-bar button ids.
constexpr int receiveId = 71;
constexpr int editId = 73;
constexpr int fileId = 75;
constexpr int midiId = 77;
constexpr int banksId = 99;
constexpr int sendId = 701;
constexpr int paramId = 777;
constexpr int modelId = 808;
constexpr int writeId = 969;

constexpr int findByNameItem = 1315;
constexpr int categoryItems = 26;

// The zoom corner: the panel keeps a 14-pixel strip under it and is never less than half size.
constexpr int cornerStrip = 14;
constexpr int fullPanelLimit = 344;
constexpr int smallestPanelHeight = 165;

// How far above its resting line a released keyboard panel may stay, per unit of its scale.
constexpr float keyboardSnapDistance = 140.0f;

// Extends a short block with zero bytes up to programSize. A block already at or above programSize
// is returned as it is, not truncated.
ByteArray padded(ByteArray bytes)
{
    if (bytes.size() < (size_t) programSize)
        bytes.resize((size_t) programSize, 0);
    return bytes;
}

// Gives null for an index outside the bar's button list, so a bad index yields a menu with no
// anchor instead of an out-of-range access.
KelBut* barButton(AppBar& bar, int index)
{
    return index >= 0 && index < bar.buttons.size() ? bar.buttons[index] : nullptr;
}
} // namespace

//==============================================================================

void MainComp::showPopupMenu(const ParDes& menu, juce::Component* target, std::function<void(int)> apply)
{
    // The SafePointer turns null if MainComp is deleted while the menu is open. apply captures
    // this, so it runs only while the component still exists.
    juce::Component::SafePointer<MainComp> self(this);
    menuRunner(menu, target, [self, apply = std::move(apply)](int id) {
        if (self != nullptr && apply)
            apply(id);
    });
}

// The checks run in order: envelope toggle, top-bar ids, write-dialog buttons, bank OK, then the
// transfer CANCEL. Each match except the last returns at once.
void MainComp::buttonClicked(KelBut* button, int buttonId)
{
    if (button == nullptr)
        return;

    if (button == editBar->envelopeButton)
    {
        envPanel->setVisible(! envPanel->isVisible());
        editBar->repaint();
        return;
    }

    // Top-bar buttons are told apart by the id they report, not by pointer. Any id not listed is
    // ignored.
    if (appBar->buttons.contains(button))
    {
        switch (buttonId)
        {
            case receiveId: engine().sendSysExRequest(6, 0, 0); break;
            case editId: showPopupMenu(*editMenu(), barButton(*appBar, appBar->editIndex), [this](int id) { applyEditMenu(id); }); break;
            case fileId: showPopupMenu(*fileMenu(), barButton(*appBar, appBar->fileIndex), [this](int id) { applyFileMenu(id); }); break;
            case midiId: toggleMidiSettings(); break;
            case banksId: toggleProgramBanks(); break;
            case sendId: showPopupMenu(*sendMenu(), barButton(*appBar, appBar->sendIndex), [this](int id) { applySendMenu(id); }); break;
            // The section menu opens at the EDIT button.
            case paramId: showPopupMenu(*paramMenu(), barButton(*appBar, appBar->editIndex), [this](int id) { applyParamMenu(id); }); break;
            case modelId: showModelMenu(); break;
            case writeId: openWriteDialog(); break;
            default: break;
        }
        return;
    }

    // These buttons get this listener in openWriteDialog. They are matched only while the dialog
    // is marked shown.
    if (writeShown && writeSnd != nullptr)
    {
        if (button == writeSnd->writeButton)
        {
            confirmWrite();
            return;
        }
        if (button == writeSnd->cancelButton)
        {
            closeWriteDialog();
            return;
        }
    }

    // bankShown is true here, so the toggle takes its closing branch. While a transfer is busy,
    // the toggle returns and the page stays open.
    if (bankShown && button == bankComp->okButton)
    {
        toggleProgramBanks();
        return;
    }

    // CANCEL ends a transfer whichever page is shown.
    if (progBar != nullptr && button == progBar->cancelButton)
        cancelTransfer();
}

// Compares the source against each known broadcaster in turn. Broadcasters that may not exist are
// guarded by their shown flag or a null check before being compared.
void MainComp::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    if (source == appBar->settingsButton)
    {
        openPresetManager();
        return;
    }

    if (source == appBar->channelLabel)
    {
        showPopupMenu(*channelMenu(), appBar->channelLabel, [this](int id) { applyChannelMenu(id); });
        return;
    }

    if (envPanel != nullptr && (source == &envPanel->filterEnvel || source == &envPanel->ampEnvel))
    {
        // The envelope that sent the message is applied to the main surface. While the bank page
        // is open, it is also applied to the bank page's reduced surface, so both stay in step.
        const auto& graph = source == &envPanel->filterEnvel ? envPanel->filterEnvel : envPanel->ampEnvel;
        mainSurface().applyEnvelope(graph);
        if (bankShown && bankPanel != nullptr)
            bankPanel->applyEnvelope(graph);
        return;
    }

    if (source == &zoomCorner())
    {
        zoomFromCorner();
        return;
    }

    if (source == &mainSurface().locationDisplay)
    {
        toggleProgramBanks();
        return;
    }

    if (aboutShown && aboutPanel != nullptr && source == aboutPanel.get())
    {
        closeAbout();
        return;
    }

    if (midiSetupShown && midiSetup != nullptr)
    {
        // A latency box change is stored at once, from inside the setup window's own message.
        auto* window = dynamic_cast<MIDI_Setup*>(midiSetup.get());
        if (window != nullptr && window->latencyBox != nullptr && source == window->latencyBox.get())
        {
            storeLatencySettings(*window->latencyBox);
            return;
        }
    }

    if (writeShown && writeSnd != nullptr)
    {
        if (source == writeSnd.get())
        {
            auto& grid = *writeSnd->grid;
            // In grid mode 1, the category menu picks a filter. In mode 0, the grid is filled
            // again with its current value.
            if (grid.contentMode == 1)
                showCategoryMenu(writeGridFilter, 0, 0);
            if (grid.contentMode == 0)
                grid.setContent(0, grid.contentValue);
            return;
        }
        if (source == writeSnd->display)
        {
            // Only the top-right zone and the name zone of the write display react. Clicks
            // elsewhere end here without effect.
            if (writeSnd->display->clickCode == LCD_Comp::topRightZone)
            {
                showCategoryMenu(writeDisplayCategory, 0, 0);
            }
            else if (writeSnd->display->clickCode == LCD_Comp::nameZone)
            {
                writeSnd->openRenamePanel();
            }
            return;
        }
    }

    if (bankShown && source == bankComp.get())
    {
        bankCommand(bankComp->commandCode);
        return;
    }

    if (source == keyBrd.get())
    {
        // The resting line is the bank page's bottom while that page is open, otherwise the editor
        // panel's bottom plus the edit bar. Example with resting 500 and scale 1: a panel released
        // at y 400 is above 360, so it snaps to 500; one released at y 300 stays put.
        const int resting = bankShown ? bankComp->getBottom() : editorPanel->getBottom() + editBarHeight;
        if ((float) keyBrd->getY() > (float) resting - keyboardSnapDistance * keyBrd->scale)
            keyBrd->setTopLeftPosition(0, resting);
        keepInFront(*keyBrd);
        return;
    }

    if (findShown && findPopup != nullptr && source == findPopup.get())
        closeFindPopup();
}

//==============================================================================
// Menus.

std::unique_ptr<ParDes> MainComp::editMenu() const
{
    // The name is read under the engine lock, and the lock is released before the menu is built.
    juce::String name;
    {
        auto& state = engine();
        const juce::ScopedLock sl(state.lock);
        name = state.programGroup->currentName();
    }
    auto menu = std::make_unique<ParDes>();
    menu->addMenuItem(1, "Copy Program: " + name);
    // Shows the clipboard program's name, or nothing after the label while the clipboard is empty.
    menu->addMenuItem(2, "Paste " + (clipboardFilled && clipboardProgram != nullptr ? clipboardProgram->programName() : juce::String()));
    menu->addMenuItem(-1, {});
    menu->addMenuItem(findByNameItem, "Select Program by Name  (" + ModifierKeyNames::shortcut('F') + ")");
    return menu;
}

void MainComp::applyEditMenu(int id)
{
    switch (id)
    {
        case 1: copyProgram(); break;
        case 2: pasteProgram(false, 0, 0); break;
        case findByNameItem: openFindByName(); break;
        default: break;
    }
}

std::unique_ptr<ParDes> MainComp::fileMenu() const
{
    juce::String name;
    {
        auto& state = engine();
        const juce::ScopedLock sl(state.lock);
        name = state.programGroup->currentName();
    }
    auto menu = std::make_unique<ParDes>();
    menu->addMenuItem(1, "Load Single Program");
    menu->addMenuItem(2, "Save " + name);
    menu->addMenuItem(-1, {});
    menu->addMenuItem(3, "About");
    return menu;
}

void MainComp::applyFileMenu(int id)
{
    auto& state = engine();
    switch (id)
    {
        case 1:
            // Nothing changes if loading was cancelled or produced no program. Otherwise the
            // loaded block replaces the edit buffer under the lock, and the event is posted after
            // the lock is released.
            fileMan.loadSingleProgram([this](bool loaded) {
                if (! loaded || fileMan.resultProgram == nullptr)
                    return;
                auto& engineState = engine();
                {
                    const juce::ScopedLock sl(engineState.lock);
                    engineState.programGroup->setCurrentFromBlock(fileMan.resultProgram->data);
                }
                engineState.postEvent(EventCode::currentProgramChanged);
            });
            break;
        case 2:
        {
            juce::String name;
            {
                const juce::ScopedLock sl(state.lock);
                name = state.programGroup->currentName().trim();
            }
            // A name that is empty after trimming falls back to "Program" as the suggested file
            // name.
            fileMan.browseForFile(FileMan::saveMode, FileKind::saveSingleProgram, name.isEmpty() ? juce::String("Program") : name,
                                  [this](bool confirmed) {
                                      if (! confirmed)
                                          return;
                                      // The current program is padded to full size before being
                                      // packed as an edit-buffer dump.
                                      saveToChosenFile(DSI_Program::packEditBufferDump(padded(currentProgramCopy())),
                                                       "The program");
                                  });
            break;
        }
        case 3: toggleAbout(0); break;
        default: break;
    }
}

// Not const because it clamps a negative hostProgramIndex to 0 before reading that slot's name.
std::unique_ptr<ParDes> MainComp::sendMenu()
{
    auto& state = engine();
    if (state.hostProgramIndex < 0)
        state.hostProgramIndex = 0;

    juce::String current, preset;
    {
        const juce::ScopedLock sl(state.lock);
        current = state.programGroup->currentName();
        preset = state.programGroup->slotName(state.hostProgramIndex);
    }
    auto menu = std::make_unique<ParDes>();
    menu->addMenuItem(1, "Current Preset: " + current);
    menu->addMenuItem(2, "FX Bank Preset: " + preset);
    return menu;
}

void MainComp::applySendMenu(int id)
{
    auto& state = engine();
    if (id == 1)
    {
        sendCurrentProgram();
    }
    else if (id == 2)
    {
        if (state.hostProgramIndex < 0)
            state.hostProgramIndex = 0;
        {
            const juce::ScopedLock sl(state.lock);
            auto& group = *state.programGroup;
            // A slot past the end of the working group has no program to load.
            if ((size_t) state.hostProgramIndex * (size_t) programSize >= group.data.size())
                return;
            state.loadSlotIntoCurrent(group, state.hostProgramIndex);
        }
        state.postEvent(EventCode::currentProgramChanged);
        // The slot's program is loaded into the edit buffer first, so the send carries the slot's
        // program.
        sendCurrentProgram();
    }
}

std::unique_ptr<ParDes> MainComp::paramMenu() const
{
    auto menu = std::make_unique<ParDes>();
    // The space padding lines up the key names in the menu.
    menu->addMenuItem(1, "Poly Mode      F1");
    menu->addMenuItem(2, "Oscillators     F2");
    menu->addMenuItem(3, "Mixer            F3");
    menu->addMenuItem(4, "Filter            F4");
    return menu;
}

void MainComp::applyParamMenu(int id)
{
    // Item ids 1 to 4 are the section numbers that jumpToSection understands.
    jumpToSection(id);
}

std::unique_ptr<ParDes> MainComp::channelMenu() const
{
    auto menu = std::make_unique<ParDes>();
    for (int channel = 1; channel <= 16; ++channel)
        menu->addMenuItem(channel, "Channel " + juce::String(channel));
    return menu;
}

void MainComp::applyChannelMenu(int id)
{
    auto& state = engine();
    // An out-of-range id or the channel already in use changes nothing. The label is refreshed
    // either way, so it always reflects state.midiChannel.
    if (id >= 1 && id <= 16 && id != state.midiChannel)
    {
        state.midiChannel = id;
        state.settings.setByte(SettingsBlock::midiChannel, id);
        state.postEvent(EventCode::midiChannelChanged);
    }

    const auto text = channelLabelText(state.midiChannel);
    if (appBar->channelLabel->text != text)
    {
        appBar->channelLabel->text = text;
        appBar->channelLabel->repaint();
    }
}

std::unique_ptr<ParDes> MainComp::categoryMenu() const
{
    auto menu = std::make_unique<ParDes>();
    for (int id = 1; id <= categoryItems; ++id)
        menu->addMenuItem(id, id <= categoryCount ? juce::String(categoryNames[(size_t) id - 1]) : juce::String("*/*"));
    return menu;
}

void MainComp::showCategoryMenu(int target, int group, int slot)
{
    // At the mouse position.
    showPopupMenu(*categoryMenu(), nullptr, [this, target, group, slot](int id) { applyCategoryMenu(target, group, slot, id); });
}

void MainComp::applyCategoryMenu(int target, int group, int slot, int id)
{
    if (id < 1 || id > categoryItems)
        return;
    // Example: menu id 1 is category 0.
    const int category = id - 1;
    auto& state = engine();

    switch (target)
    {
        case bankGridFilter:
            bankComp->grid->setContent(1, category);
            break;
        case bankSlotCategory:
            // The slot category is written only for a valid group and slot, under the engine lock.
            if (! MidiCntrState::isValidGroup(group) || ! MidiCntrState::isValidSlot(slot))
                return;
            {
                const juce::ScopedLock sl(state.lock);
                state.groups[group]->setSlotCategory(slot, (uint8_t) category);
            }
            if (bankShown)
                bankComp->grid->repaint();
            break;
        case writeDisplayCategory:
            if (writeSnd != nullptr)
            {
                writeSnd->display->value = category;
                writeSnd->display->topRightText = categoryText(category);
                writeSnd->display->repaint();
            }
            break;
        case writeGridFilter:
            if (writeSnd != nullptr)
                writeSnd->grid->setContent(1, category);
            break;
        default:
            break;
    }
}

//==============================================================================
// Program operations.

void MainComp::copyProgram()
{
    // The edit buffer is copied and padded to programSize. That padded copy fills the clipboard
    // and is also written back, so the edit buffer itself becomes full size.
    const auto program = padded(currentProgramCopy());
    clipboardProgram = std::make_unique<DSI_Program>();
    clipboardProgram->setProgramData(program);
    clipboardFilled = true;

    // Stored back from the copy taken above, never from the buffer being overwritten.
    auto& state = engine();
    {
        const juce::ScopedLock sl(state.lock);
        state.programGroup->setCurrentFromBlock(program);
    }
    state.postEvent(EventCode::currentProgramChanged);
}

void MainComp::pasteProgram(bool toGroup, int group, int slot)
{
    if (! clipboardFilled || clipboardProgram == nullptr)
        return;
    const auto& bytes = clipboardProgram->data;
    // The clipboard bytes and their count go to the engine. toGroup, group and slot are passed
    // through unchanged.
    engine().storeProgram(toGroup, group, slot, bytes.data(), (int) bytes.size());
}

void MainComp::sendCurrentProgram()
{
    auto& state = engine();
    // After the engine sends the program, a fresh copy of it is written back as the current
    // program, and listeners are told.
    state.sendCurrentProgram();

    const auto program = currentProgramCopy();
    {
        const juce::ScopedLock sl(state.lock);
        state.programGroup->setCurrentFromBlock(program);
    }
    state.postEvent(EventCode::currentProgramChanged);
}

void MainComp::jumpToSection(int section)
{
    const auto& sectionX = engine().tables.sectionX;
    // A table index beyond sectionX yields x 0 instead of an out-of-range read.
    const auto entry = [&sectionX](int index) { return index < sectionX.size() ? sectionX[index] : 0; };

    int x = 0;
    // Section 1 starts at 0, and sections 2, 3 and 4 use table entries 1, 4 and 11. Any other id
    // leaves the scroll position alone.
    switch (section)
    {
        case 1: x = 0; break;
        case 2: x = entry(1); break;
        case 3: x = entry(4); break;
        case 4: x = entry(11); break;
        default: return;
    }

    // Never past the scroll range, so the panel cannot be left off screen with no scroll bar to
    // bring it back.
    auto& bar = editorPanel->scrollBar;
    // Example: with maximum 900, a section at 1200 clamps to 900. With the scroll bar hidden, the
    // position is always 0.
    x = bar.isVisible() ? juce::jlimit(0, std::max(0, bar.maximum), x) : 0;

    bar.value = x;
    // The change message is what makes the panel follow the new value.
    bar.sendChangeMessage();
    bar.repaint();
}

void MainComp::zoomFromCorner()
{
    auto& corner = zoomCorner();
    const int h = corner.newHeight;

    auto& bar = editorPanel->scrollBar;
    // The scroll position is reset to 0 before the zoom changes.
    bar.value = 0;
    bar.sendChangeMessage();
    bar.repaint();

    // Above fullPanelLimit, the panel gets its full design height. Otherwise it gets the corner
    // height minus the strip. Example: h 300 gives 286, and h 100 gives 86, which is then raised
    // to smallestPanelHeight.
    const int panelHeight = h > fullPanelLimit ? panelDesignHeight : h - cornerStrip;
    const double zoom = std::min(1.0, (double) std::max(smallestPanelHeight, panelHeight) / (double) panelDesignHeight);
    // Stored as thousandths: a zoom of 0.5 is saved as 500.
    engine().settings.setInt32(SettingsBlock::panelZoom, (int) (zoom * 1000.0));
    applyPanelZoom((float) zoom);
}

// Copies the mode and delays into the engine, then into the settings block. Delays the box lacks
// are stored as 0.
void MainComp::storeLatencySettings(const MIDI_Sync& box)
{
    auto& state = engine();
    state.latencyMode = box.mode;
    for (int i = 0; i < MidiCntrState::numRateDelays; ++i)
        state.rateDelays[(size_t) i] = i < (int) box.delays.size() ? box.delays[(size_t) i] : 0;

    auto& settings = state.settings;
    settings.setInt32(SettingsBlock::latencyMarker, SettingsBlock::latencyMarkerValue);
    for (int i = 0; i < SettingsBlock::numRateDelays; ++i)
        settings.setInt32(SettingsBlock::rateDelays + 4 * i, i < (int) box.delays.size() ? box.delays[(size_t) i] : 0);
    settings.setInt32(SettingsBlock::latencyMode, box.mode);
    // userDelay is 0 when the box holds fewer delays than userDelayIndex needs.
    settings.setInt32(SettingsBlock::userDelay, (int) box.delays.size() > MIDI_Sync::userDelayIndex ? box.delays[MIDI_Sync::userDelayIndex] : 0);
}

void MainComp::confirmWrite()
{
    if (writeSnd == nullptr)
        return;

    auto& state = engine();
    const int group = writeSnd->display->group;
    const int slot = writeSnd->display->slot;
    // The slot chosen in the dialog becomes the current group and slot.
    state.currentGroup = group;
    state.currentSlot = slot;

    // The program as the dialog names it, to the synthesizer and into the same slot of the
    // editor's own group, so the grids show what the synthesizer now holds.
    const auto program = writeSnd->programToWrite(currentProgramCopy());
    state.sendProgramDump(group, slot, program);

    // The edit buffer takes the name and category it was written under, so the next SEND or
    // WRITE carries them. Only those bytes: an edit that reached it meanwhile (from the host or
    // the synthesizer) stays.
    {
        const juce::ScopedLock sl(state.lock);
        auto& edit = *state.programGroup;
        edit.setCurrentFromBlock(writeSnd->programToWrite(edit.currentProgram));
    }
    // Also announces the changed edit buffer: the program display shows the new name.
    state.storeProgram(true, group, slot, program.data(), (int) program.size());

    if (bankShown)
        bankComp->grid->repaint();

    // Closed last, after everything has been read from the dialog's display.
    closeWriteDialog();
}
