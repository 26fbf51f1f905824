/*
 * Runs the program library page: a KelFile list, a column of LibBut commands, a category bar that
 * filters the list, a help line and one shared overlay for every question, notice and name input.
 * A press opens a menu, a question or an input; the overlay's answer comes back through
 * textMsgConfirmed, textMsgDeclined or textMsgCancelled with the code and id it was opened with,
 * and the matching branch carries the command out on the list. A rows rebuild that changed the
 * list's journal starts a delayed write of the default library, whose end returns to
 * libraryWriteFinished. Notices raised while a question is open wait in pendingNotice until it
 * closes.
 */
#include "library/LibClass.h"

#include "device/AtomicFileReplacement.h"
#include "device/PluginStateLayout.h"
#include "device/VarnexAudioProcessor.h"
#include "library/FileMan.h"
#include "library/LibraryEntry.h"
#include "library/LibraryFile.h"
#include "model/Bank_Program.h"
#include "model/ProgramConstants.h"
#include "model/ProgramName.h"

#include <any>
#include <utility>

namespace
{
// One button of the page: its caption, the id its presses report, and the text helpLabel shows
// while the mouse is over it.
struct ButtonRow
{
    const char* caption;
    int id;
    const char* helpText;
};

// A row's position here is its button's index in buttons, and resized (ys) and updateButtons
// (visible) read their arrays by that same position, so reordering rows means reordering both
// arrays.
const ButtonRow buttonTable[LibClass::buttonTotal] = {
    { "LOAD", LibClass::loadId, "Load Library or Bank Files" },
    { "SAVE", LibClass::saveId, "Save Library File" },
    { "CLEAR ALL", LibClass::clearAllId, "Remove all items from Library" },
    { "APPLY", LibClass::applyId, "Apply selected program and set as the current program" },
    { "RENAME", LibClass::renameId, "Rename selected program in the Library" },
    { "DELETE", LibClass::deleteId, "Delete selected program from the Library" },
    { "ADD CURRENT", LibClass::addCurrentId, "Add the current program to the Library" },
    { "DONE", LibClass::doneId, "" },
};

constexpr int programsTaken = 40;
constexpr juce::uint32 ruleColour = 0xff0a0a0a;
constexpr juce::uint32 helpTextColour = 0xffcebdbd;

// The first `count` programs of the byte data, 128 bytes each, bytes beyond the data as 0.
ByteArray programsOf(const ByteArray& data, int count)
{
    ByteArray programs;
    programs.reserve((size_t) count * programSize);
    for (int i = 0; i < count; ++i)
    {
        const auto program = programAt(data, i);
        programs.insert(programs.end(), program.begin(), program.end());
    }
    return programs;
}

// The refusal of an import or addition that would make a library file too large to read back.
juce::String libraryFullText(const char* whatWasNotDone)
{
    // most / 1000 gives the thousands and most % 1000, padded to three digits, gives the rest: a
    // limit of 20050 would read "20,050".
    const int most = LibraryFile::maxEntries;
    return "The library cannot hold more than " + juce::String(most / 1000) + ","
           + juce::String(most % 1000).paddedLeft('0', 3) + " programs; " + whatWasNotDone + ".";
}
} // namespace

LibClass::LibClass(VarnexAudioProcessor* processorToUse)
    : processor(processorToUse), defaultLibrary(defaultLibraryFile())
{
    defaultLibrary.onWriteFinished = [this] { libraryWriteFinished(); };
    list = std::make_unique<KelFile>();
    addAndMakeVisible(*list);
    list->addListener(this);
    list->rowHeight = 34;
    list->numberFontHeight = 14;
    list->nameFontHeight = 15;
    list->categoryFontHeight = 12;
    list->rowColours = { 0xffaaaaaa, 0xffcccccc, 0xffbbbbbb, 0xffeeeeee, 0xffffffff, 0xffffffff };
    list->backgroundColour = background;

    captionLabel.backgroundColour = background;
    captionLabel.textColour = 0xffffffff;
    captionLabel.fontHeight = 16.0f;
    captionLabel.fontStyle = 1;
    captionLabel.justification = juce::Justification::left;
    captionLabel.setBounds(400, 16, 200, 20);
    addAndMakeVisible(captionLabel);

    warningLabel.setFont(juce::Font(14.0f, juce::Font::plain));
    warningLabel.setJustificationType(juce::Justification::topLeft);
    warningLabel.setEditable(false);
    warningLabel.setColour(juce::Label::textColourId, juce::Colour(warningColour));
    warningLabel.setBounds(400, 44, 460, 90);
    addChildComponent(warningLabel);

    for (const auto& row : buttonTable)
    {
        auto* button = buttons.add(new LibBut(row.caption, row.id));
        addChildComponent(button);
        button->helpText = row.helpText;
        // Every button is shown here and APPLY is hidden just below; updateButtons then sets the
        // visibility the list calls for.
        button->setVisible(true);
        button->addListener(this);
    }
    buttons[applyButton]->setVisible(false);
    // setSize runs resized, which places the list and the buttons, so both must exist by now;
    // resized does not touch categoryBar, which is built below.
    setSize(500, 600);
    updateButtons();

    categoryBar = std::make_unique<CatContainer>();
    categoryBar->backgroundColour = background;
    for (auto* label : categoryBar->countLabels)
        label->backgroundColour = background;
    addAndMakeVisible(*categoryBar);
    categoryBar->placeChildren();
    categoryBar->setBounds(400, 140, 440, 380);
    categoryBar->addListener(this);

    helpLabel.setFont(juce::Font(15.0f, juce::Font::plain));
    helpLabel.setJustificationType(juce::Justification::centredLeft);
    helpLabel.setEditable(false);
    helpLabel.setColour(juce::Label::textColourId, juce::Colour(helpTextColour));
    helpLabel.setSize(400, 24);
    addAndMakeVisible(helpLabel);

    updateCounts();
}

LibClass::~LibClass()
{
    // Only what this page changed and did not write yet: a page that merely showed its library
    // leaves the file to the other instances. What cannot go into the library goes beside it,
    // and the next page to load says where; a failed write keeps the old file. Nothing is shown
    // from here: the host may be releasing the plug-in, and a window made now would outlive it.
    stopTimer();
    defaultLibrary.close();
    // Changes that could be kept nowhere (a full disk) stay with the plug-in instance, which
    // outlives this window: its next library page takes them up and writes them.
    if (auto kept = defaultLibrary.takeChangesKeptNowhere())
    {
        processor->libraryChangesKeptNowhere = std::move(*kept);
        // Should the instance end before another page takes them up, it tries once more.
        processor->keepLibraryChangesAtEnd = [file = defaultLibrary.defaultFile()](std::any& changes) {
            // The pointer form of any_cast gives null when the slot holds another type or nothing,
            // so only changes of the expected type are written at the end.
            if (auto* held = std::any_cast<DefaultLibraryStore::ChangesKeptNowhere>(&changes))
                DefaultLibraryStore::keepChangesAtEnd(file, std::move(*held));
        };
    }

    importDialog.reset();
    inputOverlay.reset();
    buttons.clear();
}

void LibClass::loadDefaultLibrary()
{
    AtomicFileReplacement::removeLeftovers(defaultLibraryFile());
    defaultLibrary.load(*list);
    if (auto* kept = std::any_cast<DefaultLibraryStore::ChangesKeptNowhere>(&processor->libraryChangesKeptNowhere))
    {
        defaultLibrary.adoptChangesKeptNowhere(std::move(*kept));
        // The slot is emptied once its changes are adopted, so no later page of this instance
        // adopts the same changes a second time.
        processor->libraryChangesKeptNowhere.reset();
    }
    // Recording the journal size now means later rebuilds start a write only for changes made
    // after the load; the check below covers the adopted ones.
    changesSeen = list->journal.size();
    updateWarning();
    showNotice(defaultLibrary.takeNotice());
    if (list->hasUnwrittenChanges())
        startTimer(writeDelay);
}

void LibClass::timerCallback()
{
    // An open question keeps the overlay: the write waits for the answer, so that its failure
    // never takes the question's place. A write still running is followed by the next one.
    if ((inputOverlay != nullptr && inputOverlay->isVisible()) || defaultLibrary.isWriting())
        return;
    // The timer stops before the write starts; a write that cannot even start is handled at once
    // by libraryWriteFinished, as if it had ended.
    stopTimer();
    if (! defaultLibrary.startWrite())
        libraryWriteFinished();
    // A write takes the journal's changes, so its size may drop; recording it keeps kelFileChanged
    // from mistaking that drop for a new change.
    changesSeen = list->journal.size();
}

void LibClass::libraryWriteFinished()
{
    changesSeen = list->journal.size();
    updateButtons();
    updateWarning();
    showNotice(defaultLibrary.takeNotice());
    // While a write runs, its own end calls back here, and the failure and retry checks wait for
    // that call.
    if (defaultLibrary.isWriting())
        return;
    if (defaultLibrary.failureText().isNotEmpty())
        showNotice(defaultLibrary.failureText());
    else if (list->hasUnwrittenChanges() && ! isTimerRunning())
        startTimer(writeDelay); // another instance was writing: try again a little later
}

void LibClass::showNotice(const juce::String& text)
{
    if (text.isEmpty())
        return;
    // A question the user is answering stays; the notice follows it.
    if (inputOverlay != nullptr && inputOverlay->isVisible())
    {
        // The same text is held only once: two equal failures during one question give one line.
        if (! pendingNotice.contains(text))
            pendingNotice << (pendingNotice.isEmpty() ? "" : "\n") << text;
        return;
    }
    // A notice is a box with OK alone, in the NO place; no answer handler has a branch for
    // noticeCode, so OK only closes it.
    showMessageBox(text, {}, {}, "OK", noticeCode, 0);
}

void LibClass::showPendingNotice()
{
    if (pendingNotice.isNotEmpty() && (inputOverlay == nullptr || ! inputOverlay->isVisible()))
        showNotice(std::exchange(pendingNotice, {}));
}

void LibClass::updateWarning()
{
    juce::String text;
    // State notRead means the default file is left alone and changes go to the side file; that
    // message comes first, and a write failure follows on a new line.
    if (defaultLibrary.state() == DefaultLibraryStore::State::notRead)
        text << "The default library " << FileMan::quotedName(defaultLibrary.defaultFile()) << " " << defaultLibrary.asidePhrase()
             << ". It is kept as it is; changes made here go to " << FileMan::quotedName(defaultLibrary.sideFile())
             << " beside it.";
    if (defaultLibrary.failureText().isNotEmpty())
        text << (text.isEmpty() ? "" : "\n") << defaultLibrary.failureText();

    warningLabel.setText(text, juce::dontSendNotification);
    warningLabel.setVisible(text.isNotEmpty());
}

//==============================================================================
void LibClass::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(backgroundColour));
    g.setColour(juce::Colour(ruleColour));
    g.fillRect(0, 4, getWidth(), 2);
}

bool LibClass::keyPressed(const juce::KeyPress& key)
{
    const bool covered = inputOverlay != nullptr && inputOverlay->isVisible();
    // Up and Down are consumed while the overlay is shown, so they do not travel on to other key
    // handlers behind the question; every other key, and these two with no overlay, returns false
    // and passes on.
    return covered && (key.isKeyCode(juce::KeyPress::upKey) || key.isKeyCode(juce::KeyPress::downKey));
}

void LibClass::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    list->listWidth = 302;
    list->setBounds(20, 10, 334, 15 * 34);

    const int x = w - 120;
    // With the 600-pixel height set in the constructor, RENAME sits at 470, DELETE at 430, ADD
    // CURRENT at 390 and DONE at 560, while LOAD, SAVE and CLEAR ALL keep 10, 50 and 90; each is
    // 100 wide at w - 120, leaving 20 pixels on the right.
    const int ys[buttonTotal] = { 10, 50, 90, 0, h - 130, h - 170, h - 210, h - 40 };
    for (int i = 0; i < buttonTotal; ++i)
        if (i != applyButton)
            buttons[i]->setBounds(x, ys[i], 100, 34);

    updateButtons();
    helpLabel.setBounds(400, h - 30, 400, 24);

    if (inputOverlay != nullptr && inputOverlay->isVisible())
        inputOverlay->setBounds(getLocalBounds());
}

void LibClass::mouseDown(const juce::MouseEvent&)
{
    // A click on the page's own background runs categoryClicked with list->filterCategory, whose
    // rebuild clears the list's selection.
    categoryClicked(list->filterCategory, nullptr);
}

//==============================================================================
bool LibClass::hasSelection() const noexcept
{
    return list->rowCount > 0 && list->isEntry(list->selectedEntry);
}

void LibClass::updateButtons()
{
    const bool hasRows = list->rowCount > 0;
    // The entries follow buttonTable's order. LOAD, ADD CURRENT and DONE are always shown. SAVE
    // and CLEAR ALL show only while the filtered list has a row, so a category with no entries
    // hides them. RENAME and DELETE need a selection, and APPLY is never shown.
    const bool visible[buttonTotal] = { true, hasRows, hasRows, false, hasSelection(), hasSelection(), true, true };

    for (int i = 0; i < buttonTotal; ++i)
        if (buttons[i]->isVisible() != visible[i])
            buttons[i]->setVisible(visible[i]);
}

void LibClass::applySelectedEntry()
{
    if (! hasSelection())
        return;

    juce::MemoryBlock chunk;
    // The chunk is the program-state header's bytes followed by the entry's programSize bytes,
    // handed to the processor as its current program.
    appendStringBytes(programStateHeader(), chunk);
    chunk.append(list->entryData(list->selectedEntry), programSize);
    processor->setCurrentProgramStateInformation(chunk.getData(), (int) chunk.getSize());

    updateButtons();
}

void LibClass::updateCounts()
{
    // Only the first 26 of the list's counters get labels; a zero count shows blank rather than 0.
    for (int i = 0; i < 26; ++i)
    {
        const int count = list->categoryCounts[(size_t) i];
        auto* label = categoryBar->countLabels[(size_t) i];
        label->text = count > 0 ? juce::String(count) : juce::String();
        label->repaint();
    }

    auto* sizeLabel = categoryBar->countLabels[CatContainer::allButton];
    sizeLabel->text = "Size: " + juce::String(list->entryTotal());
    sizeLabel->repaint();
}

//==============================================================================
void LibClass::kelFileChanged(int code, int)
{
    if (code == KelFileListener::rowsRebuilt)
    {
        updateCounts();
        // A change of the library (not of the filter) is written a little later.
        if (list->journal.size() != changesSeen)
        {
            changesSeen = list->journal.size();
            if (list->hasUnwrittenChanges() && ! isTimerRunning())
                startTimer(writeDelay);
        }
    }
    // Both codes end here: after a selection change (201) the newly selected entry becomes the
    // current program, while a rebuild that cleared the selection leaves applySelectedEntry
    // nothing to do.
    updateButtons();
    applySelectedEntry();
}

void LibClass::kelFileDoubleClicked(int, int)
{
    auto* done = buttons[doneButton];
    // A double click acts as a press of DONE: each listener of that button hears doneId, this page
    // among them, which does nothing for it.
    done->listeners.call(*done, [done](LibButListener& l) { l.libButClicked(done, doneId); });
}

void LibClass::categoryClicked(int index, StBut*)
{
    // The all button clears the caption and shows every entry; any other index becomes
    // filterCategory, which keeps its value when the list later shows all again.
    if (index == CatContainer::allButton)
    {
        captionLabel.text = {};
        list->refreshList(0);
    }
    else
    {
        captionLabel.text = categoryText(index);
        list->filterCategory = index;
        list->refreshList(1);
    }
    captionLabel.repaint();
}

//==============================================================================
void LibClass::libButMouseEnter(LibBut* button, int)
{
    helpLabel.setText(button != nullptr ? button->helpText : juce::String(), juce::dontSendNotification);
}

void LibClass::libButMouseExit(LibBut*, int)
{
    helpLabel.setText({}, juce::dontSendNotification);
}

void LibClass::libButClicked(LibBut* button, int id)
{
    // Only this page's own buttons count; a call naming any other LibBut is ignored.
    if (! buttons.contains(button))
        return;

    switch (id)
    {
        case loadId:
        {
            ParDes menu;
            fillImportMenu(menu);
            // The menu answers later; the SafePointer drops the choice when the page is gone by
            // then.
            menuRunner(menu, buttons[loadButton], [self = juce::Component::SafePointer<LibClass>(this)](int chosen) {
                if (self != nullptr)
                    self->importMenuChosen(chosen);
            });
            break;
        }
        case saveId:
            saveThen({});
            updateButtons();
            break;
        case clearAllId:
            // With entries, YES saves first and clears only once the save has landed, NO clears
            // without saving, and CANCEL keeps everything; an empty library only resets the
            // filter.
            if (list->entryTotal() > 0)
                showMessageBox("Save Current Library?", "CANCEL", "YES", "NO", clearCode, saveFirstId);
            else
                list->refreshList(0);
            updateButtons();
            break;
        case applyId:
            applySelectedEntry();
            break;
        case renameId:
            if (hasSelection())
            {
                const auto name = entryNameText(list->library, list->selectedEntry);
                showTextInput("Rename " + name + " :", name, entryCategory(list->library, list->selectedEntry), "CANCEL",
                              "OK", renameCode);
            }
            break;
        case deleteId:
            if (hasSelection())
                showMessageBox("Delete " + entryNameText(list->library, list->selectedEntry) + "  ?", "CANCEL", "OK", {},
                               deleteCode, 0);
            updateButtons();
            break;
        case addCurrentId:
        {
            const auto program = currentProgramBytes();
            juce::String name;
            {
                const juce::ScopedLock sl(processor->engine.lock);
                name = processor->engine.programGroup->currentName();
            }
            // Compares the current bytes with every entry. An identical entry turns the add into a
            // notice; otherwise the user names the program, starting from its name plus a blank
            // and from its category byte.
            if (containsEntry(list->library, program.data()))
                showMessageBox(name + "  Program already exists in the library.", {}, {}, "OK", noticeCode, 0);
            else
                showTextInput("Program name:", name + " ", program[categoryOffset], "CANCEL", "OK", addCode);
            break;
        }
        default:
            break; // DONE: the library window closes
    }
}

ByteArray LibClass::currentProgramBytes() const
{
    const juce::ScopedLock sl(processor->engine.lock);
    // Gives one program's bytes, with bytes past the current program's data read as 0, copied
    // while the engine lock is held.
    return programsOf(processor->engine.programGroup->currentProgram, 1);
}

//==============================================================================
void LibClass::fillImportMenu(ParDes& menu) const
{
    menu.addMenuItem(fromLibraryFile, "From Library File");
    menu.addMenuItem(fromProgramGroupFile, "From Program Group File");
    // An item with id -1 and no text is a separator here; another one splits the groups before
    // group 5.
    menu.addMenuItem(-1, {});
    for (int group = 0; group < MidiCntrState::numGroups; ++group)
    {
        if (group == 5)
            menu.addMenuItem(-1, {});
        const auto* g = group < processor->engine.groups.size() ? processor->engine.groups[group] : nullptr;
        // A group the engine does not have still gets its item, captioned "Load From " with no
        // name.
        menu.addMenuItem(firstGroupItem + group, "Load From " + (g != nullptr ? g->name : juce::String()));
    }
    menu.addMenuItem(-1, {});
    menu.addMenuItem(fromPresetBank, "Import from FX Preset Bank");
}

void LibClass::commitOrAsk()
{
    // With entries, YES appends, NO opens the question whether to save first, and CANCEL drops the
    // import. At that second question, YES saves then replaces and NO replaces unsaved. An empty
    // library is replaced without a question.
    if (list->entryTotal() > 0)
        showMessageBox("Append Programs?", "CANCEL", "YES", "NO", importCode, appendId);
    else
        commit(false);
}

void LibClass::commit(bool append)
{
    if (! list->commitImport(append))
        showMessageBox(libraryFullText("nothing was imported"), {}, {}, "OK", noticeCode, 0);
}

void LibClass::importMenuChosen(int itemId)
{
    if (itemId >= firstGroupItem && itemId < firstGroupItem + MidiCntrState::numGroups)
    {
        {
            const juce::ScopedLock sl(processor->engine.lock);
            const auto* group = processor->engine.groups[itemId - firstGroupItem];
            if (group == nullptr)
                return;
            // The group pointer and its programs are read while the engine lock is held; the lock
            // ends before commitOrAsk, which may open a question.
            list->importBankPrograms(*group, programsTaken);
        }
        commitOrAsk();
        updateButtons();
    }
    else if (itemId == fromPresetBank)
    {
        ByteArray presets;
        {
            const juce::ScopedLock sl(processor->engine.lock);
            presets = programsOf(processor->engine.programGroup->data, programsTaken);
        }
        list->importRawEntries(presets, 0);
        commitOrAsk();
        updateButtons();
    }
    else if (itemId == fromProgramGroupFile)
    {
        // Staging keeps entries of earlier imports, so it is emptied before the dialog;
        // programGroupFileRead then judges by staging.empty() whether this file gave anything.
        list->staging.clear();
        // Each import makes a new dialog, which ends the previous one; the callback goes through a
        // SafePointer since the page may be gone when the file is chosen.
        importDialog = std::make_unique<FileMan>();
        importDialog->loadProgramGroup([self = juce::Component::SafePointer<LibClass>(this)](bool read) {
            if (self != nullptr)
                self->programGroupFileRead(read);
        });
    }
    else if (itemId == fromLibraryFile)
    {
        importDialog = std::make_unique<FileMan>();
        importDialog->browseForFile(FileMan::openMode, FileKind::programLibrary, {},
                                    [self = juce::Component::SafePointer<LibClass>(this)](bool confirmed) {
                                        if (self != nullptr)
                                            self->libraryFileChosen(confirmed);
                                    });
    }
}

void LibClass::programGroupFileRead(bool read)
{
    const auto* result = importDialog != nullptr ? importDialog->resultProgram.get() : nullptr;
    // A failed read, a missing result or a file with no program dump stages nothing and asks
    // nothing.
    if (read && result != nullptr && result->messageCount > 0)
    {
        // The dumps are parsed into a temporary group, and messageCount of its programs are
        // staged.
        Bank_Program group({});
        group.loadGroupFromDumps(result->data);
        list->importBankPrograms(group, result->messageCount);
        if (! list->staging.empty())
            commitOrAsk();
    }
    updateButtons();
}

void LibClass::libraryFileChosen(bool confirmed)
{
    if (! confirmed || importDialog == nullptr)
    {
        list->staging.clear();
        updateButtons();
        return;
    }

    // A file the file helper refused (too large, no regular file) was told about: nothing to ask.
    const auto data = importDialog->readFileData(importDialog->chosenFile);
    if (importDialog->refusalText.isNotEmpty())
    {
        list->staging.clear();
    }
    else
    {
        // A library file gives its records and any other file gives its program dumps; commitOrAsk
        // then asks or commits as it does for every import.
        list->importLibraryFileData(data);
        commitOrAsk();
    }
    updateButtons();
}

//==============================================================================
void LibClass::showTextInput(const juce::String& message, const juce::String& fieldText, int category,
                             const juce::String& cancelText, const juce::String& confirmText, int code)
{
    // Every box shares inputOverlay through openOver; the answer comes back with code and id to
    // textMsgConfirmed, textMsgDeclined or textMsgCancelled.
    TextInputCont::openOver(inputOverlay, *this, *this, true)
        .show(message + " ", fieldText, cancelText, confirmText, {}, category, code, 0);
}

void LibClass::showMessageBox(const juce::String& message, const juce::String& cancelText, const juce::String& confirmText,
                              const juce::String& noText, int code, int id)
{
    TextInputCont::openOver(inputOverlay, *this, *this, false)
        .show(message + " ", {}, cancelText, confirmText, noText, -1, code, id);
}

void LibClass::hideOverlay()
{
    if (inputOverlay == nullptr)
        return;
    inputOverlay->setVisible(false);
    inputOverlay->setBounds(-100, -100, 50, 50);
}

void LibClass::reportWriteFailure(const juce::File& file)
{
    showMessageBox(FileMan::writeFailure("The library", file), {}, {}, "OK", noticeCode, 0);
}

void LibClass::askToReplace(const juce::File& file, std::function<void(bool replace)> answer)
{
    // Only one answer is kept: a second question asked before the first is answered drops the
    // first answer uncalled.
    pendingReplace = std::move(answer);
    // NO in the cancel button's place, so the two buttons stand centred.
    showMessageBox(FileMan::replaceQuestion(file), "NO", "YES", {}, replaceCode, 0);
}

void LibClass::answerReplaceQuestion(bool replace)
{
    // The answer is taken out before it is called, so it runs once even if it starts another
    // question.
    if (auto answer = std::exchange(pendingReplace, nullptr))
        answer(replace);
}

void LibClass::saveThen(std::function<void()> afterSave)
{
    auto ask = [self = juce::Component::SafePointer<LibClass>(this)](const juce::File& file, std::function<void(bool)> answer) {
        if (self != nullptr)
            self->askToReplace(file, std::move(answer));
    };
    // The default library and the side file are written by the store alone, under its lock and
    // from its journal: a save there would go round both.
    auto refuse = [self = juce::Component::SafePointer<LibClass>(this)](const juce::File& file) {
        if (self == nullptr || ! self->defaultLibrary.writesTo(file))
            return false;
        self->showMessageBox(self->defaultLibrary.saveRefusal(file), {}, {}, "OK", noticeCode, 0);
        return true;
    };
    list->saveLibraryAs(
        ask,
        [self = juce::Component::SafePointer<LibClass>(this), afterSave = std::move(afterSave)](KelFile::SaveResult result,
                                                                                                 const juce::File& file) {
            if (self == nullptr)
                return;
            // Only a save that landed runs the follow-up, so a cancelled, refused or failed save
            // never clears or replaces the library.
            if (result == KelFile::SaveResult::failed)
                self->reportWriteFailure(file);
            else if (result == KelFile::SaveResult::saved && afterSave)
                afterSave();
            self->updateButtons();
        },
        refuse);
}

//==============================================================================
void LibClass::textMsgConfirmed(int code, int id)
{
    // The overlay hides before the branch runs, so a branch that opens a new box shows it, and
    // showPendingNotice at the end waits for that box.
    hideOverlay();

    if (code == importCode && id == appendId)
    {
        commit(true);
    }
    else if (code == importCode && id == saveFirstId)
    {
        // The library is replaced only once it is safely in a file; a cancelled or failed save
        // keeps it.
        saveThen([this] { commit(false); });
    }
    else if (code == clearCode && id == saveFirstId)
    {
        saveThen([this] { list->clearLibrary(); });
    }
    else if (code == deleteCode)
    {
        if (hasSelection())
            list->removeEntry(list->selectedEntry);
    }
    else if (code == renameCode)
    {
        renameSelectedEntry();
    }
    else if (code == addCode)
    {
        addCurrentProgram();
    }
    else if (code == replaceCode)
    {
        answerReplaceQuestion(true);
    }

    updateButtons();
    showPendingNotice();
}

void LibClass::textMsgDeclined(int code, int id)
{
    hideOverlay();

    if (code == importCode && id == appendId)
    {
        showMessageBox("Save the Current Library?", "CANCEL", "YES", "NO", importCode, saveFirstId);
        return;
    }

    if (code == replaceCode)
    {
        answerReplaceQuestion(false);
        updateButtons();
    }
    else if (code == importCode && id == saveFirstId)
    {
        commit(false);
        updateButtons();
    }
    else if (code == clearCode && id == saveFirstId)
    {
        list->clearLibrary();
        updateButtons();
    }
    showPendingNotice();
}

void LibClass::textMsgCancelled(int code, int)
{
    hideOverlay();
    // Cancelling the replace question counts as NO; other cancels leave the library and staging as
    // they are.
    if (code == replaceCode)
        answerReplaceQuestion(false);
    showPendingNotice();
}

void LibClass::renameSelectedEntry()
{
    if (hasSelection() && inputOverlay != nullptr)
    {
        const auto text = inputOverlay->textField.getText();
        if (text.isNotEmpty())
        {
            list->renameEntry(list->selectedEntry, text, inputOverlay->category);
            // renameEntry leaves the rows as they were, so categoryClicked rebuilds them with
            // list->filterCategory, which also refreshes the counts and clears the selection.
            categoryClicked(list->filterCategory, nullptr);
            list->repaint();
        }
    }
    updateButtons();
}

void LibClass::addCurrentProgram()
{
    if (inputOverlay == nullptr)
        return;

    // The program is read again here, so the entry holds the program as it is when OK is pressed,
    // not as it was when ADD CURRENT was pressed.
    auto program = currentProgramBytes();
    if (inputOverlay->category >= 0)
        program[categoryOffset] = (uint8_t) inputOverlay->category;

    auto name = inputOverlay->textField.getText();
    if (name.isEmpty())
        name = "Untitled";

    if (! list->addProgramEntry(name, program))
        showMessageBox(libraryFullText("nothing was added"), {}, {}, "OK", noticeCode, 0);
    updateButtons();
}
