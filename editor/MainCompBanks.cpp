/*
 * Runs the bank page: choosing a group, factory presets, loading and saving whole groups and
 * single slots, the slot popup menu, and group transfers over MIDI. Each menu is built by one
 * function as numbered items and applied by a partner that decodes the chosen id against the id
 * ranges declared below; showPopupMenu links the two asynchronously. Group data lives in the
 * engine's groups and is read or changed only under the engine's lock, and copies are taken before
 * anything is packed or written. A transfer opens the progress box before the engine starts, and
 * cancelling lets the box go after its own click.
 */
#include "editor/MainComp.h"

#include "controls/pages/deleteAfterClick.h"
#include "device/EventCode.h"
#include "device/TransferCommand.h"
#include "device/VarnexAudioProcessor.h"
#include "library/FileKind.h"
#include "model/ProgramConstants.h"
#include "model/ProgramDumpLayout.h"

namespace
{
// Groups 0..lastUserGroup are user groups and the ones above are factory groups, so group 5 is
// named "Factory 1".
constexpr int userGroupCount = 5;
constexpr int lastUserGroup = userGroupCount - 1;

// Bank page's grid modes: one group's 40 slots, or the user-group slots of one category.
constexpr int groupMode = 0;

// PRESETS menu.
constexpr int initializeGroupId = 99;
// Item k of the factory submenu has id 100 + k, and k goes unchanged to loadFactoryGroup.
constexpr int firstFactoryPresetId = 100;

// FILE menu.
constexpr int firstLoadGroupId = 100;
// Load ids start at 100 and save ids at 200, so the two ranges stay apart while there are at most
// 100 groups.
constexpr int firstSaveGroupId = 200;

// MIDI menu.
constexpr int receiveAllId = 600;
// Receive ids start at 1, so a dismissed menu (0) matches none of them. Transmit ids start at 101,
// so group g is received with id 1 + g and transmitted with id 101 + g.
constexpr int firstReceiveGroupId = 1;
constexpr int receiveUserId = 200;
constexpr int receiveFactoryId = 400;
constexpr int firstTransmitGroupId = 101;
constexpr int transmitUserId = 300;
constexpr int transmitFactoryId = 500;

// Slot menu.
constexpr int copySlotId = 1;
constexpr int pasteSlotId = 2;
constexpr int saveSlotId = 3;
constexpr int loadSlotId = 4;

// A half-open range: isIdIn(103, 100, 5) is true and isIdIn(105, 100, 5) is false.
bool isIdIn(int id, int first, int count)
{
    return id >= first && id < first + count;
}

// The 128 bytes of a slot, copied under the engine's lock (0 for bytes the group lacks), so that
// what is stored or written later never aliases the group being changed.
ByteArray slotCopy(MidiCntrState& state, int group, int slot)
{
    // An invalid group or slot gives the all-zero program, not an empty one, so callers can always
    // pack a full program.
    ByteArray program((size_t) programSize, 0);
    if (! MidiCntrState::isValidGroup(group) || ! MidiCntrState::isValidSlot(slot))
        return program;

    const juce::ScopedLock sl(state.lock);
    const auto& data = state.groups[group]->data;
    // The slot's bytes start at slot * programSize. The loop stops at the end of the group's data,
    // so a short group leaves the rest zero.
    const size_t first = (size_t) (slot * programSize);
    for (size_t i = 0; i < (size_t) programSize && first + i < data.size(); ++i)
        program[i] = data[first + i];
    return program;
}

// An invalid group gives an empty name; checking the slot is left to slotName.
juce::String slotNameOf(MidiCntrState& state, int group, int slot)
{
    if (! MidiCntrState::isValidGroup(group))
        return {};
    const juce::ScopedLock sl(state.lock);
    return state.groups[group]->slotName(slot);
}
} // namespace

juce::String MainComp::bankFileGroupName(int group)
{
    // The leading space joins the name to texts such as "Load Program Group To", giving "Load
    // Program Group To  User 1".
    return group <= lastUserGroup ? " User " + juce::String(group + 1) : " Factory " + juce::String(group - lastUserGroup);
}

juce::String MainComp::bankMidiGroupName(int group)
{
    return group <= lastUserGroup ? "User Group " + juce::String(group + 1)
                                  : "Factory Group " + juce::String(group - lastUserGroup);
}

void MainComp::saveToChosenFile(const ByteArray& bytes, const juce::String& what)
{
    // The chosen file is taken now and the bytes are copied into the lambda, because the write may
    // run later, after the message box's answer.
    const auto file = fileMan.chosenFile;
    auto write = [this, bytes, file, what] {
        if (! FileMan::writeFile(juce::MemoryBlock(bytes.data(), bytes.size()), file))
            messageBox.show(FileMan::writeFailure(what, file));
    };

    // When a file the dialog did not ask about would be replaced, the write runs only from the
    // message box's answer; otherwise it runs at once.
    if (fileMan.replacesUnconfirmedFile())
        messageBox.ask(FileMan::replaceQuestion(file), write);
    else
        write();
}

void MainComp::refreshBankGrid()
{
    // Setting the grid's present mode and value again makes it list the group's current data.
    bankComp->grid->setContent(bankComp->grid->contentMode, bankComp->grid->contentValue);
}

//==============================================================================
void MainComp::bankCommand(int code)
{
    auto& state = engine();
    auto* grid = bankComp->grid;

    switch (code)
    {
        case BankComp::groupChosen:
            // In group mode the grid's value is a group index. In category mode, choosing a group
            // opens the category filter menu instead.
            if (grid->contentMode == groupMode)
            {
                if (! MidiCntrState::isValidGroup(grid->contentValue))
                    return;
                state.currentGroup = grid->contentValue;
                // The synthesizer and the current program move to the same slot of the new group.
                state.selectProgram(state.currentGroup * programsPerGroup + state.currentSlot, true, true);
                refreshBankGrid();
            }
            else
            {
                showCategoryMenu(bankGridFilter, 0, 0);
            }
            break;

        case BankComp::presetsPressed:
            // The factory presets go into one group; a category list has none.
            if (grid->contentMode == groupMode)
                showPopupMenu(*presetsMenu(), bankComp->presetsButton, [this](int id) { applyPresetsMenu(id); });
            break;

        case BankComp::useLoadedDataChanged:
            // Decides whether a selected row is taken from the editor's stored copy or asked from
            // the synthesizer (see gridCellEvent).
            state.useLoadedData = ! state.useLoadedData;
            break;

        case BankComp::filePressed:
            showPopupMenu(*bankFileMenu(), bankComp->fileButton, [this](int id) { applyBankFileMenu(id); });
            break;

        case BankComp::midiPressed:
            showPopupMenu(*bankMidiMenu(), bankComp->midiButton, [this](int id) { applyBankMidiMenu(id); });
            break;

        default:
            break;
    }
}

//==============================================================================
std::unique_ptr<ParDes> MainComp::presetsMenu() const
{
    // Lists every factory group. The ids are decoded again in applyPresetsMenu.
    auto factory = std::make_unique<ParDes>();
    for (int k = 0; k < factoryGroupCount; ++k)
        factory->addMenuItem(firstFactoryPresetId + k, "User Bank " + juce::String(k + 1));

    auto menu = std::make_unique<ParDes>();
    menu->addSubMenu("Load Factory Presets from", std::move(factory));

    const int group = engine().currentGroup;
    // "Initialize" is offered only while the current group is a user group. applyPresetsMenu
    // checks this again because the current group may change before the asynchronous menu answers.
    if (group <= lastUserGroup)
    {
        menu->addMenuItem(-1, {});
        menu->addMenuItem(initializeGroupId, "Initialize User Program Group " + juce::String(group + 1));
    }
    return menu;
}

void MainComp::applyPresetsMenu(int id)
{
    auto& state = engine();
    const int group = state.currentGroup;
    if (! MidiCntrState::isValidGroup(group))
        return;

    if (isIdIn(id, firstFactoryPresetId, factoryGroupCount))
    {
        const juce::ScopedLock sl(state.lock);
        state.groups[group]->loadFactoryGroup(id - firstFactoryPresetId);
    }
    else if (id == initializeGroupId && group <= lastUserGroup)
    {
        const juce::ScopedLock sl(state.lock);
        state.groups[group]->initGroup(false);
    }
    else
    {
        // A dismissed menu (0) or an unknown id changes nothing and leaves the grid as it is.
        return;
    }
    refreshBankGrid();
}

//==============================================================================
std::unique_ptr<ParDes> MainComp::bankFileMenu() const
{
    auto menu = std::make_unique<ParDes>();
    for (int g = 0; g < MidiCntrState::numGroups; ++g)
        menu->addMenuItem(firstLoadGroupId + g, "Load Program Group To " + bankFileGroupName(g));
    // An id of -1 is a separator between the load items and the save items.
    menu->addMenuItem(-1, {});
    for (int g = 0; g < MidiCntrState::numGroups; ++g)
        menu->addMenuItem(firstSaveGroupId + g, "Save Program Group " + bankFileGroupName(g));
    return menu;
}

void MainComp::applyBankFileMenu(int id)
{
    if (isIdIn(id, firstLoadGroupId, MidiCntrState::numGroups))
    {
        const int group = id - firstLoadGroupId;
        fileMan.loadProgramGroup([this, group](bool success) {
            // Ignores a cancelled or failed load, and a file with no dumps, so the group is never
            // cleared by an empty file.
            if (! success || fileMan.resultProgram == nullptr || fileMan.resultProgram->messageCount <= 0)
                return;
            {
                auto& state = engine();
                const juce::ScopedLock sl(state.lock);
                // A file may hold more dumps than a group has slots: the group keeps its 40.
                state.groups[group]->loadGroupFromDumps(fileMan.resultProgram->data, programsPerGroup);
            }
            // The group changes even while the page is hidden; refreshing the grid then is left to
            // the page's next showing.
            if (bankShown)
                refreshBankGrid();
        });
    }
    else if (isIdIn(id, firstSaveGroupId, MidiCntrState::numGroups))
    {
        const int group = id - firstSaveGroupId;
        // For group 0 this gives "Program Group User 1".
        const auto defaultName = "Program Group" + bankFileGroupName(group);
        fileMan.browseForFile(FileMan::saveMode, FileKind::saveProgramGroup, defaultName, [this, group](bool confirmed) {
            if (! confirmed)
                return;
            ByteArray file;
            // The file is every slot's program dump in slot order, each packed with its own group
            // and slot number, so it is programsPerGroup * ProgramDump::size bytes long.
            file.reserve((size_t) (programsPerGroup * ProgramDump::size));
            for (int slot = 0; slot < programsPerGroup; ++slot)
            {
                // slotCopy takes the lock once for each slot, so the engine is never held while
                // packing.
                const auto dump = DSI_Program::packProgramDump(group, slot, slotCopy(engine(), group, slot));
                file.insert(file.end(), dump.begin(), dump.end());
            }
            saveToChosenFile(file, "The program group");
        });
    }
}

//==============================================================================
std::unique_ptr<ParDes> MainComp::bankMidiMenu() const
{
    auto receive = std::make_unique<ParDes>();
    auto transmit = std::make_unique<ParDes>();
    for (int g = 0; g < MidiCntrState::numGroups; ++g)
    {
        receive->addMenuItem(firstReceiveGroupId + g, bankMidiGroupName(g));
        transmit->addMenuItem(firstTransmitGroupId + g, bankMidiGroupName(g));
    }

    auto menu = std::make_unique<ParDes>();
    menu->addMenuItem(receiveAllId, "Receive All Groups");
    menu->addSubMenu("Receive Program Group ", std::move(receive));
    menu->addMenuItem(receiveUserId, "Receive User Groups");
    menu->addMenuItem(receiveFactoryId, "Receive Factory Groups");
    menu->addMenuItem(-1, {});
    // The transmit submenu's title names the current group, because startTransfer sends that
    // group's programs into the chosen one.
    menu->addSubMenu("Transmit " + bankMidiGroupName(engine().currentGroup) + " to:", std::move(transmit));
    menu->addMenuItem(transmitUserId, "Transmit User Groups");
    menu->addMenuItem(transmitFactoryId, "Transmit Factory Groups");
    return menu;
}

void MainComp::applyBankMidiMenu(int id)
{
    // Commands over several groups get 0 as their group. Single-group ids are decoded, so id 103
    // transmits the current group into group 2.
    if (id == receiveAllId)
        startTransfer(TransferCommand::receiveAllGroups, 0);
    else if (isIdIn(id, firstReceiveGroupId, MidiCntrState::numGroups))
        startTransfer(TransferCommand::receiveGroup, id - firstReceiveGroupId);
    else if (id == receiveUserId)
        startTransfer(TransferCommand::receiveUserGroups, 0);
    else if (id == receiveFactoryId)
        startTransfer(TransferCommand::receiveFactoryGroups, 0);
    else if (isIdIn(id, firstTransmitGroupId, MidiCntrState::numGroups))
        startTransfer(TransferCommand::transmitGroup, id - firstTransmitGroupId);
    else if (id == transmitUserId)
        startTransfer(TransferCommand::transmitUserGroups, 0);
    else if (id == transmitFactoryId)
        startTransfer(TransferCommand::transmitFactoryGroups, 0);
}

//==============================================================================
void MainComp::gridCellEvent(KelGrid* grid)
{
    if (grid == nullptr)
        return;

    auto& state = engine();
    const int group = grid->selectedGroup;
    const int slot = grid->selectedSlot;
    // An invalid selection changes nothing, not even the current group and slot.
    if (! MidiCntrState::isValidGroup(group) || ! MidiCntrState::isValidSlot(slot))
        return;

    // The selected cell becomes the current group and slot before any popup opens, so the slot
    // menu's Copy works on that slot.
    state.currentGroup = group;
    state.currentSlot = slot;

    switch (grid->eventCode)
    {
        case KelGrid::categoryColumnPopup:
            showCategoryMenu(bankSlotCategory, group, slot);
            break;

        case KelGrid::otherPopup:
            showPopupMenu(*slotMenu(group, slot), nullptr, [this, group, slot](int id) { applySlotMenu(group, slot, id); });
            break;

        case KelGrid::rowSelected:
            if (! state.useLoadedData)
            {
                state.selectProgram(group * programsPerGroup + slot, true, true);
            }
            else
            {
                // The editor's stored copy becomes the edit buffer; the synthesizer is left alone.
                {
                    const juce::ScopedLock sl(state.lock);
                    state.loadSlotIntoCurrent(*state.groups[group], slot);
                }
                // Posted after the lock is released; the event drain then shows the new current
                // program.
                state.postEvent(EventCode::currentProgramChanged);
            }
            break;

        default:
            break;
    }
}

std::unique_ptr<ParDes> MainComp::slotMenu(int group, int slot) const
{
    const auto name = slotNameOf(engine(), group, slot);
    // With an empty clipboard the Paste item has no name after it, and pasteProgram does nothing.
    const bool hasClipboard = clipboardFilled && clipboardProgram != nullptr;

    auto menu = std::make_unique<ParDes>();
    menu->addMenuItem(copySlotId, "Copy Program: " + name);
    menu->addMenuItem(pasteSlotId, "Paste " + (hasClipboard ? clipboardProgram->programName() : juce::String()));
    menu->addMenuItem(-1, {});
    menu->addMenuItem(saveSlotId, "Save " + name);
    menu->addMenuItem(loadSlotId, "Load Program ");
    return menu;
}

void MainComp::applySlotMenu(int group, int slot, int id)
{
    // Group and slot were captured when the menu opened, so they are checked again when the answer
    // comes.
    if (! MidiCntrState::isValidGroup(group) || ! MidiCntrState::isValidSlot(slot))
        return;

    switch (id)
    {
        case copySlotId:
            // The select report before the menu made this slot the current program.
            copyProgram();
            break;

        case pasteSlotId:
            pasteProgram(true, group, slot);
            break;

        case saveSlotId:
            fileMan.browseForFile(FileMan::saveMode, FileKind::saveSingleProgram,
                                  slotNameOf(engine(), group, slot).trim(), [this, group, slot](bool confirmed) {
                                      if (confirmed)
                                          saveToChosenFile(DSI_Program::packEditBufferDump(slotCopy(engine(), group, slot)),
                                                           "The program");
                                  });
            break;

        case loadSlotId:
            fileMan.loadSingleProgram([this, group, slot](bool success) {
                if (! success || fileMan.resultProgram == nullptr)
                    return;
                auto& state = engine();
                {
                    const juce::ScopedLock sl(state.lock);
                    // The loaded block replaces the slot under the lock. The grid then shows it,
                    // and only after that is it stored to the synthesizer.
                    state.groups[group]->setSlotFromBlock(slot, fileMan.resultProgram->data);
                }
                refreshBankGrid();
                // Through a copy: the slot is both the source and the place stored into.
                const auto program = slotCopy(state, group, slot);
                state.storeProgram(true, group, slot, program.data(), (int) program.size());
            });
            break;

        default:
            break;
    }
}

//==============================================================================
bool MainComp::startTransfer(int command, int group)
{
    auto& state = engine();
    // Refuses while the engine runs a transfer or a progress box still exists, so two transfers
    // never share one box.
    if (state.transferBusy || progBar != nullptr)
        return false;

    // The box is up before the engine starts: the first progress may be posted at once.
    progBar = std::make_unique<ProgBar>(getWidth(), getHeight());
    addAndMakeVisible(*progBar);
    progBar->setAlwaysOnTop(true);
    progBar->toFront(false);
    progBar->cancelButton->addListener(this);

    // A transmit into one group sends the current group's programs.
    const int source = command == TransferCommand::transmitGroup ? (int) state.currentGroup : -1;
    if (! state.startTransfer(command, group, source))
    {
        // Nothing runs, so nothing would ever close the box.
        progBar.reset();
        return false;
    }
    return true;
}

void MainComp::cancelTransfer()
{
    // The engine stops at once and posts the end events; they find the box gone.
    engine().cancelTransfer();

    if (progBar != nullptr)
    {
        // Usually called from the box's own CANCEL click: it goes once that has been delivered.
        deleteAfterClick(std::move(progBar));
    }

    // A tick timer left running would otherwise keep counting after the transfer has ended.
    if (isTimerRunning())
        stopTimer();
}

// The engine paces group transmits itself; this timer runs only should anything start it, and
// then merely counts the ticks of a running single-group or user-groups transmit.
void MainComp::timerCallback()
{
    auto& state = engine();
    const int command = state.transferCommand;
    // Ticks are counted only during a running single-group or user-groups transmit. In any other
    // state the timer stops itself on its next tick.
    if (state.transferBusy && (command == TransferCommand::transmitGroup || command == TransferCommand::transmitUserGroups))
        ++state.transmitTicks;
    else
        stopTimer();
}
