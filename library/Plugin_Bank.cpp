/*
 * Runs the preset bank page: a Plugin_File list of the engine's program group, a right-hand column
 * of buttons and a help line that shows the hovered button's text. The buttons open a ParDes menu,
 * a FileMan file dialog, the TextInputCont overlay (used for notices, renames and the replace
 * question) or the TextSetCurCont import dialog. Each of these answers later, through
 * SafePointer-guarded callbacks or the textMsg and textSetCur listener methods. Engine data is
 * read and written under engine.lock. After each change the list repaints and updateBankButtons
 * re-derives which buttons are shown.
 */
#include "library/Plugin_Bank.h"

#include "device/VarnexAudioProcessor.h"
#include "library/FileMan.h"
#include "library/LibraryFile.h"
#include "library/PresetFileFormat.h"
#include "model/Bank_Program.h"
#include "model/DSI_Program.h"
#include "model/ProgramConstants.h"

#include <utility>

namespace
{
// One button's caption, its id for libButClicked, and the help text shown while the mouse is over
// it.
struct ButtonRow
{
    const char* caption;
    int id;
    const char* help;
};

// In ButtonIndex order.
const ButtonRow buttonTable[] = {
    { "LOAD", Plugin_Bank::loadId, "Load Preset or preset bank from files." },
    { "SAVE", Plugin_Bank::saveId, "Save the current preset or preset bank." },
    { "APPLY", Plugin_Bank::applyId, "Apply the current preset from the preset bank." },
    { "RENAME", Plugin_Bank::renameId, "Rename the current preset." },
    { "SET CURRENT", Plugin_Bank::setCurrentId, "Import current preset to the preset bank." },
    { "DONE", Plugin_Bank::doneId, "" },
};

const char* const defaultBankName = "Prophet 5 Preset Bank";
} // namespace

Plugin_Bank::Plugin_Bank(VarnexAudioProcessor& processorToUse)
    : processor(processorToUse)
{
    list = std::make_unique<Plugin_File>(processor);
    addAndMakeVisible(*list);
    list->addListener(this);
    list->backgroundColour = background;

    for (const auto& row : buttonTable)
    {
        // The buttons array is filled in table order, so an index from ButtonIndex names the
        // matching button.
        auto* button = buttons.add(new LibBut(row.caption, row.id));
        button->helpText = row.help;
        addAndMakeVisible(button);
        button->addListener(this);
    }
    // APPLY is created but stays hidden: updateBankButtons also always leaves it hidden.
    buttons[applyButton]->setVisible(false);

    setSize(500, 600);
    updateBankButtons();

    helpLabel.setFont(juce::Font(15.0f, juce::Font::plain));
    helpLabel.setJustificationType(juce::Justification::centredLeft);
    helpLabel.setEditable(false, false, false);
    helpLabel.setColour(juce::Label::textColourId, juce::Colour(0xffcebdbd));
    helpLabel.setSize(400, 24);
    addAndMakeVisible(helpLabel);
}

Plugin_Bank::~Plugin_Bank() = default;

//==============================================================================
void Plugin_Bank::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(background));
    g.setColour(juce::Colour(0xff0a0a0a));
    g.fillRect(0, 4, getWidth(), 2);
}

void Plugin_Bank::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    list->listWidth = 302;
    // The list box is 32 pixels wider than the rows, which leaves room for the scroll bar, and it
    // is 15 rows high.
    list->setBounds(20, 10, 334, 15 * list->rowHeight);

    const struct
    {
        int index, y;
    } placed[] = { { loadButton, 10 }, { saveButton, 50 }, { setCurrentButton, h - 170 }, { renameButton, h - 130 }, { doneButton, h - 40 } };
    for (const auto& p : placed)
    {
        buttons[p.index]->setBounds(w - 120, p.y, 100, 34);
        buttons[p.index]->repaint();
    }
    helpLabel.setBounds(400, h - 30, 400, 24);

    // An overlay is resized to cover the page only while it is visible; a hidden one stays at its
    // off-screen bounds.
    if (inputOverlay != nullptr && inputOverlay->isVisible())
        inputOverlay->setBounds(getLocalBounds());
    if (importDialog != nullptr && importDialog->isVisible())
        importDialog->setBounds(getLocalBounds());

    updateBankButtons();
}

bool Plugin_Bank::keyPressed(const juce::KeyPress& key)
{
    const bool covered = (inputOverlay != nullptr && inputOverlay->isVisible())
                         || (importDialog != nullptr && importDialog->isVisible());
    // While an overlay or dialog covers the page, the up and down keys are reported as handled
    // here; every other key, and every key when nothing covers the page, returns false.
    return covered && (key.isKeyCode(juce::KeyPress::upKey) || key.isKeyCode(juce::KeyPress::downKey));
}

void Plugin_Bank::updateBankButtons()
{
    const bool hasRows = list->rowCount > 0;
    // The entries are in table order (LOAD, SAVE, APPLY, RENAME, SET CURRENT, DONE): SAVE needs
    // rows, and RENAME also needs a selected slot.
    const bool shown[buttonTotal] = { true, hasRows, false, hasRows && list->selectedSlot >= 0, true, true };
    for (int i = 0; i < buttonTotal; ++i)
        if (buttons[i]->isVisible() != shown[i])
            buttons[i]->setVisible(shown[i]);
}

int Plugin_Bank::hostSlot()
{
    // A negative index is reset to 0 in the engine as well, while one that is too large is only
    // capped in the returned value, for example to numPresets - 1.
    int index = processor.engine.hostProgramIndex.load();
    if (index < 0)
    {
        index = 0;
        processor.engine.hostProgramIndex = 0;
    }
    return juce::jmin(index, numPresets - 1);
}

//==============================================================================
void Plugin_Bank::libButMouseEnter(LibBut* button, int)
{
    // Only the page's own buttons change the help text.
    if (button != nullptr && buttons.contains(button))
        helpLabel.setText(button->helpText, juce::dontSendNotification);
}

void Plugin_Bank::libButMouseExit(LibBut*, int)
{
    helpLabel.setText({}, juce::dontSendNotification);
}

void Plugin_Bank::libButClicked(LibBut* button, int id)
{
    if (button == nullptr || ! buttons.contains(button))
        return;

    switch (id)
    {
        case loadId:
        {
            ParDes menu;
            fillLoadMenu(menu);
            // The SafePointer makes a choice that arrives after the page is deleted do nothing.
            menuRunner(menu, buttons[loadButton], [self = juce::Component::SafePointer<Plugin_Bank>(this)](int chosen) {
                if (self != nullptr)
                    self->loadMenuChosen(chosen);
            });
            break;
        }
        case saveId:
        {
            ParDes menu;
            fillSaveMenu(menu);
            menuRunner(menu, buttons[saveButton], [self = juce::Component::SafePointer<Plugin_Bank>(this)](int chosen) {
                if (self != nullptr)
                    self->saveMenuChosen(chosen);
            });
            break;
        }
        case renameId:
            showRenameQuestion();
            break;
        case setCurrentId:
            openImportDialog();
            break;
        default:
            break; // DONE: the library window, which listens to it too, closes
    }
}

void Plugin_Bank::fillLoadMenu(ParDes& menu) const
{
    menu.addMenuItem(loadPresetFile, "Load Single Preset File");
    menu.addMenuItem(loadBankFile, "Load Preset Bank File");
    menu.addMenuItem(-1, {});
    menu.addMenuItem(loadGroupFile, "Load Program Group from File");
    menu.addMenuItem(-1, {});

    juce::StringArray names;
    {
        // The names are copied under the lock and the menu is built after it is released; a
        // missing group gives an empty name.
        const juce::ScopedLock sl(processor.engine.lock);
        for (int k = 0; k < MidiCntrState::numGroups; ++k)
            names.add(processor.engine.groups[k] != nullptr ? processor.engine.groups[k]->name : juce::String());
    }
    for (int k = 0; k < MidiCntrState::numGroups; ++k)
    {
        // The -1 entry is inserted before the sixth group as well, splitting the groups into the
        // first five and the rest.
        if (k == 5)
            menu.addMenuItem(-1, {});
        // loadMenuChosen maps firstGroupItem + k back to group k.
        menu.addMenuItem(firstGroupItem + k, "Load From " + names[k]);
    }
}

void Plugin_Bank::fillSaveMenu(ParDes& menu) const
{
    // The const_cast is needed because hostSlot is non-const and may reset the engine's
    // hostProgramIndex.
    auto& self = const_cast<Plugin_Bank&>(*this);
    const int slot = self.hostSlot();
    juce::String name;
    {
        const juce::ScopedLock sl(processor.engine.lock);
        name = processor.engine.programGroup->slotName(slot);
    }
    menu.addMenuItem(savePresetFile, "Save " + name.trimEnd() + " Preset as");
    menu.addMenuItem(saveBankFile, "Save Preset Bank as");
}

void Plugin_Bank::browse(int mode, int kind, const juce::String& defaultName, std::function<void(const juce::File&)> then)
{
    // Each browse replaces the previous FileMan, and the callback reads chosenFile from whatever
    // fileDialog the page holds when the answer comes.
    fileDialog = std::make_unique<FileMan>();
    fileDialog->browseForFile(mode, kind, defaultName,
                              [self = juce::Component::SafePointer<Plugin_Bank>(this), then = std::move(then)](bool confirmed) {
                                  if (self == nullptr || ! confirmed || self->fileDialog == nullptr)
                                      return;
                                  then(self->fileDialog->chosenFile);
                                  // self is checked again after `then` has run, before the page is
                                  // touched.
                                  if (self != nullptr)
                                  {
                                      self->list->repaint();
                                      self->updateBankButtons();
                                  }
                              });
}

void Plugin_Bank::loadMenuChosen(int itemId)
{
    if (itemId == loadBankFile)
    {
        // These lambdas capture a plain this; browse calls them only after its own check that the
        // page still exists.
        browse(FileMan::openMode, FileKind::presetBank, {}, [this](const juce::File& file) { readBankFile(file); });
    }
    else if (itemId == loadPresetFile)
    {
        browse(FileMan::openMode, FileKind::preset, {}, [this](const juce::File& file) { readPresetFile(file); });
    }
    else if (itemId == loadGroupFile)
    {
        fileDialog = std::make_unique<FileMan>();
        fileDialog->loadProgramGroup([self = juce::Component::SafePointer<Plugin_Bank>(this)](bool read) {
            if (self == nullptr || self->fileDialog == nullptr)
                return;
            if (read)
                self->readProgramGroupFile(*self->fileDialog);
            self->list->repaint();
            self->updateBankButtons();
        });
    }
    else if (itemId >= firstGroupItem && itemId < firstGroupItem + MidiCntrState::numGroups)
    {
        // The group is copied under the engine's lock (copyGroupIntoBank takes it again).
        const juce::ScopedLock sl(processor.engine.lock);
        if (auto* group = processor.engine.groups[itemId - firstGroupItem])
            list->copyGroupIntoBank(*group, numPresets);
    }

    // The list repaints and the buttons update at once, even while a dialog is still open; the
    // dialog callbacks do both again when it answers.
    list->repaint();
    updateBankButtons();
}

void Plugin_Bank::saveMenuChosen(int itemId)
{
    if (itemId == saveBankFile || itemId == savePresetFile)
    {
        // A bank is proposed under a fixed name, and a single preset under the host slot's name
        // with trailing spaces trimmed.
        juce::String name = defaultBankName;
        if (itemId == savePresetFile)
        {
            const int slot = hostSlot();
            const juce::ScopedLock sl(processor.engine.lock);
            name = processor.engine.programGroup->slotName(slot).trimEnd();
        }
        // The file helper makes the proposed name a legal file name.
        browse(FileMan::saveMode, itemId == saveBankFile ? FileKind::savePresetBank : FileKind::savePreset, name,
               [this, itemId](const juce::File& file) {
                   // If the helper reports that the file would replace one without confirmation,
                   // the page asks first; otherwise it writes at once.
                   if (fileDialog->replacesUnconfirmedFile())
                       askToReplace(file, itemId);
                   else
                       writeSaveItem(itemId, file);
               });
    }
    updateBankButtons();
}

void Plugin_Bank::askToReplace(const juce::File& file, int itemId)
{
    // The file is held until the answer: YES writes it through textMsgConfirmed, and NO or cancel
    // clears it. itemId travels as the overlay's id, so the answer knows whether a bank or a
    // preset is written.
    pendingSaveFile = file;
    // NO in the cancel button's place, so the two buttons stand centred.
    TextInputCont::openOver(inputOverlay, *this, *this, false)
        .show(FileMan::replaceQuestion(file), {}, "NO", "YES", {}, -1, replaceCode, itemId);
}

//==============================================================================
ByteArray Plugin_Bank::readStateFile(const juce::File& file, juce::String (*refusalOf)(const void*, size_t))
{
    // Read without the file helper's own message: the page says why, once.
    auto read = FileMan::readUserFile(file);
    // An empty refusal means the content is accepted. An empty result means nothing is loaded,
    // which also happens for a readable empty file with no refusal and no notice.
    juce::String refusal;
    if (read.outcome == LibraryFile::ReadOutcome::read)
        refusal = refusalOf(read.content.data(), read.content.size());
    else if (FileMan::isRefusal(read))
        refusal = "It " + LibraryFile::refusalReason(read) + ".";
    else
        return {}; // no such file, or a folder: nothing to say

    if (refusal.isEmpty())
        return std::move(read.content);

    showNotice(FileMan::quotedName(file) + " was not loaded. " + refusal);
    return {};
}

bool Plugin_Bank::readPresetFile(const juce::File& file)
{
    const auto data = readStateFile(file, PresetFileFormat::presetFileRefusal);
    if (data.empty())
        return false;
    // A single preset replaces only the current program's state, while a bank file replaces the
    // whole state.
    processor.setCurrentProgramStateInformation(data.data(), (int) data.size());
    return true;
}

bool Plugin_Bank::readBankFile(const juce::File& file)
{
    const auto data = readStateFile(file, PresetFileFormat::bankFileRefusal);
    if (data.empty())
        return false;
    processor.setStateInformation(data.data(), (int) data.size());
    return true;
}

int Plugin_Bank::readProgramGroupFile(FileMan& reader)
{
    if (reader.resultProgram == nullptr)
        return 0;
    // Without a program or any dumps, 0 is returned and the bank is left unchanged.
    const int dumps = reader.resultProgram->messageCount;
    if (dumps < 1)
        return 0;

    // Only as many programs as the working group has slots are decoded.
    const int count = juce::jmin(dumps, numPresets);
    // For example, 55 dumps with numPresets 40 decode and copy 40 programs.
    Bank_Program group({});
    group.loadGroupFromDumps(reader.resultProgram->data, count);
    list->copyGroupIntoBank(group, count);
    updateBankButtons();
    return count;
}

bool Plugin_Bank::writeStateFile(const juce::MemoryBlock& block, const juce::File& file, const juce::String& what)
{
    if (FileMan::writeFile(block, file))
        return true;
    showNotice(FileMan::writeFailure(what, file));
    return false;
}

bool Plugin_Bank::writeBankFile(const juce::File& file)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    return writeStateFile(block, file, "The preset bank");
}

bool Plugin_Bank::writePresetFile(const juce::File& file)
{
    juce::MemoryBlock block;
    processor.getCurrentProgramStateInformation(block);
    return writeStateFile(block, file, "The preset");
}

bool Plugin_Bank::writeSaveItem(int itemId, const juce::File& file)
{
    // Any id other than saveBankFile writes the single preset.
    return itemId == saveBankFile ? writeBankFile(file) : writePresetFile(file);
}

//==============================================================================
void Plugin_Bank::showNotice(const juce::String& message)
{
    // A notice shows only OK with noticeCode, and textMsgConfirmed does nothing for that code
    // beyond hiding the overlay.
    TextInputCont::openOver(inputOverlay, *this, *this, false).show(message, {}, {}, "OK", {}, -1, noticeCode, 0);
}

void Plugin_Bank::showRenameQuestion()
{
    if (list->rowCount <= 0 || list->selectedSlot < 0)
        return;

    const int slot = list->selectedSlot;
    juce::String name;
    int category = 0;
    {
        const juce::ScopedLock sl(processor.engine.lock);
        const auto& group = *processor.engine.programGroup;
        name = group.slotName(slot);
        // The category byte is read from the raw group data at slot * programSize +
        // categoryOffset; when that is past the end, it reads as 0.
        const auto at = (size_t) slot * (size_t) programSize + (size_t) categoryOffset;
        category = at < group.data.size() ? group.data[at] : 0;
    }

    TextInputCont::openOver(inputOverlay, *this, *this, true)
        .show(("Rename " + name.trimEnd() + ":").trimEnd(), name, "CANCEL", "OK", {}, category, renameCode, slot);
}

void Plugin_Bank::hideOverlay()
{
    if (inputOverlay == nullptr)
        return;
    inputOverlay->setVisible(false);
    // The overlay is kept for reuse but moved off-screen as well as hidden.
    inputOverlay->setBounds(-100, -100, 50, 50);
}

void Plugin_Bank::applyPresetRename(int slot)
{
    // The overlay is needed here because the typed name and the chosen category are read from it.
    if (slot < 0 || slot >= numPresets || inputOverlay == nullptr)
        return;

    const auto text = inputOverlay->textField.getText();
    const int category = juce::jmax(0, inputOverlay->category);
    {
        const juce::ScopedLock sl(processor.engine.lock);
        auto& group = *processor.engine.programGroup;
        // An empty name keeps the old name, but the category is still written, clamped to 0..255,
        // so a negative category becomes 0.
        if (text.isNotEmpty())
            group.setSlotName(slot, text);
        group.setSlotCategory(slot, (uint8_t) juce::jmin(category, 255));
    }
    list->repaint();
    updateBankButtons();
}

void Plugin_Bank::textMsgConfirmed(int code, int id)
{
    hideOverlay();
    if (code == renameCode)
    {
        applyPresetRename(id);
    }
    else if (code == replaceCode)
    {
        // std::exchange hands over the held file and clears it in the same step.
        writeSaveItem(id, std::exchange(pendingSaveFile, {}));
        updateBankButtons();
    }
}

void Plugin_Bank::textMsgDeclined(int, int)
{
    hideOverlay();
    pendingSaveFile = juce::File();
}

void Plugin_Bank::textMsgCancelled(int, int)
{
    hideOverlay();
    pendingSaveFile = juce::File();
}

//==============================================================================
void Plugin_Bank::openImportDialog()
{
    // The dialog is created once and reused; each opening shows its name field again and calls
    // prepare.
    if (importDialog == nullptr)
    {
        importDialog = std::make_unique<TextSetCurCont>(processor);
        addChildComponent(*importDialog);
        importDialog->addListener(this);
    }
    importDialog->nameField.setVisible(true);
    importDialog->setBounds(getLocalBounds());
    importDialog->setVisible(true);
    importDialog->toFront(false);
    importDialog->prepare();
}

void Plugin_Bank::hideImportDialog()
{
    if (importDialog == nullptr)
        return;
    importDialog->setVisible(false);
    importDialog->setBounds(-100, -100, 50, 50);
}

void Plugin_Bank::textSetCurConfirmed(int slot)
{
    // The name is read before the dialog is hidden.
    const auto name = importDialog != nullptr ? importDialog->nameField.getText() : juce::String();
    hideImportDialog();

    // Whatever the dialog reports, only one of the 40 slots is written.
    if (slot < 0 || slot >= numPresets)
        return;

    {
        const juce::ScopedLock sl(processor.engine.lock);
        auto& group = *processor.engine.programGroup;
        // The block is zero-filled to programSize and the current program is copied over it up to
        // programSize bytes, so a shorter current program leaves a zero tail.
        juce::MemoryBlock current((size_t) programSize, true);
        const auto available = juce::jmin(group.currentProgram.size(), (size_t) programSize);
        if (available > 0)
            current.copyFrom(group.currentProgram.data(), 0, available);

        DSI_Program program;
        program.setProgramBlock(current);
        program.setProgramName(name);
        group.setSlotFromBlock(slot, program.data);
    }
    // The written slot also becomes the current program.
    processor.setCurrentProgram(slot);
    list->repaint();
    updateBankButtons();
}

void Plugin_Bank::textSetCurCancelled()
{
    hideImportDialog();
}

//==============================================================================
void Plugin_Bank::plugFileChanged(int, int)
{
    updateBankButtons();
    // Any notice code, the popup codes included, makes the selected slot the current program.
    if (list->rowCount > 0 && list->selectedSlot >= 0)
        processor.setCurrentProgram(list->selectedSlot);
}

void Plugin_Bank::plugFileDoubleClicked()
{
    // As a press of DONE: the library window listens to it and closes.
    auto* done = buttons[doneButton];
    // This notifies every listener as a click would; the page's own libButClicked receives doneId,
    // which falls to its default case and does nothing.
    done->listeners.call(*done, [done](LibButListener& l) { l.libButClicked(done, doneId); });
}
