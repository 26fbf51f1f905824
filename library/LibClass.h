#pragma once

#include "controls/pages/CatContainer.h"
#include "controls/pages/CatListener.h"
#include "controls/widgets/KelWidget.h"
#include "controls/widgets/SimpleLabel.h"
#include "library/DefaultLibraryStore.h"
#include "library/KelFile.h"
#include "library/KelFileListener.h"
#include "library/LibBut.h"
#include "library/LibButListener.h"
#include "library/TextInputCont.h"
#include "library/textmsgListener.h"
#include "panel/MenuRunner.h"

#include <memory>

class FileMan;
class VarnexAudioProcessor;

// The LIBRARY page of the library window: the program library list (KelFile) with its category
// bar and counts, eight command buttons with help texts, a help line, the caption of the active
// category and the question overlay (TextInputCont). From here the user imports programs (library
// and group files, the ten groups, the host's 40 presets), saves, clears, renames, deletes and
// adds entries; selecting a row applies its entry to the processor's current program at once
// (through the program state, so the host's slot follows), which is how the library is heard.
//
// Menus and file dialogs are asynchronous: each answer is dispatched by a plain function
// (importMenuChosen, the textmsgListener answers) that tests call directly.
//
// The default library (DefaultLibraryStore) is written about a second after each change, at
// most once a second, off the message thread, so that a failure shows in the overlay while the
// user is still here; the page's end writes what is still unwritten. A default library that could
// not be read (at the load or later) is said so in the overlay and in a line on the page, and is
// never written over. Message thread only.
class LibClass : public KelWidget,
                 public LibButListener,
                 public textmsgListener,
                 public KelFileListener,
                 public CatListener,
                 public juce::Timer
{
public:
    // Button ids, in the order of `buttons`.
    enum ButtonId
    {
        loadId = 1319,
        saveId = 1209,
        clearAllId = 1205,
        applyId = 1206,
        renameId = 1203,
        deleteId = 1204,
        addCurrentId = 1207,
        doneId = 1201
    };
    enum ButtonIndex { loadButton, saveButton, clearAllButton, applyButton, renameButton, deleteButton, addCurrentButton, doneButton, buttonTotal };

    // Import menu items: 100..109 the processor's groups, then these.
    enum ImportItem { fromLibraryFile = 200, fromProgramGroupFile = 300, fromPresetBank = 777, firstGroupItem = 100 };

    // Question codes and ids of the overlay.
    enum Question
    {
        importCode = 256,
        clearCode = 768,
        deleteCode = 1024,
        renameCode = 1280,
        addCode = 1536,
        replaceCode = 1792,
        noticeCode = 0,
        appendId = 5,
        saveFirstId = 6
    };

    static constexpr juce::uint32 background = 0xff373535;
    static constexpr juce::uint32 warningColour = 0xffe8b04a;
    // How long after a change of the library the default library is written.
    static constexpr int writeDelayMs = 1000;

    explicit LibClass(VarnexAudioProcessor* processorToUse);
    // Writes what is still unwritten of the default library, or beside it (what went wrong is
    // told by the next page to load, never from here), then deletes its children. Changes that
    // could be kept nowhere are left with the processor for its next page.
    ~LibClass() override;

    // The default library's load, as the library window does it at the page's first showing.
    // When it could not be read, the overlay and the warning line say so, why, and where the
    // page's changes go; so does the note of an earlier page that closed with changes aside.
    // Changes that this processor's last page could keep nowhere become this page's, said to be
    // kept nowhere yet, and are written a moment later.
    void loadDefaultLibrary();

    // Starts writing the default library's unwritten changes, unless a question is open or a
    // write still runs (then it tries again at the next tick).
    void timerCallback() override;
    // A write has ended (the store calls it on the message thread): the buttons, the warning
    // line and the overlay show its outcome; after a busy library it tries again later.
    void libraryWriteFinished();

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    // While a question covers the list, Up and Down are used here and do nothing: the list beneath
    // keeps the selection that the question is about (DELETE's question deletes the entry
    // selected when it is answered). Every other key goes on to the library window's key commands.
    bool keyPressed(const juce::KeyPress& key) override;

    void textMsgConfirmed(int code, int id) override;
    void textMsgDeclined(int code, int id) override;
    void textMsgCancelled(int code, int id) override;

    void libButClicked(LibBut* button, int id) override;
    void libButMouseEnter(LibBut* button, int id) override;
    void libButMouseExit(LibBut* button, int id) override;

    void kelFileChanged(int code, int value) override;
    void kelFileDoubleClicked(int, int) override;

    void categoryClicked(int index, StBut* button) override;

    // The question overlay, created at the first question: the message and one blank, with the
    // text field shown (showTextInput) or hidden (showMessageBox, no category chooser).
    void showTextInput(const juce::String& message, const juce::String& fieldText, int category,
                       const juce::String& cancelText, const juce::String& confirmText, int code);
    void showMessageBox(const juce::String& message, const juce::String& cancelText, const juce::String& confirmText,
                        const juce::String& noText, int code, int id);

    // LOAD's menu, as it is shown (its items, separators as id -1).
    void fillImportMenu(ParDes& menu) const;
    // The import menu's answer: stages the chosen programs and commits them (asking first when
    // the library holds entries). 0 (dismissed) does nothing.
    void importMenuChosen(int itemId);

    // Shows or hides the buttons by the list's state.
    void updateButtons();
    // Applies the selected entry to the processor's current program and host slot, when there is
    // a selection.
    void applySelectedEntry();

    VarnexAudioProcessor* processor;
    juce::uint32 backgroundColour = background;
    juce::OwnedArray<LibBut> buttons;
    std::unique_ptr<KelFile> list;
    juce::Label helpLabel;
    std::unique_ptr<TextInputCont> inputOverlay;
    std::unique_ptr<CatContainer> categoryBar;
    SimpleLabel captionLabel;
    // Says that the default library was not read and where changes go, or that changes are not
    // yet written; empty and hidden otherwise.
    juce::Label warningLabel;
    DefaultLibraryStore defaultLibrary;
    // How long after a change the default library is written; tests shorten it.
    int writeDelay = writeDelayMs;

    // Shows LOAD's menu; tests put a runner of their own in place.
    MenuRunner menuRunner = asyncMenuRunner();

private:
    bool hasSelection() const noexcept;
    void hideOverlay();
    void showNotice(const juce::String& text);
    void showPendingNotice();
    void commitOrAsk();
    void commit(bool append);
    void updateWarning();
    void saveThen(std::function<void()> afterSave);
    void askToReplace(const juce::File& file, std::function<void(bool replace)> answer);
    void answerReplaceQuestion(bool replace);
    void reportWriteFailure(const juce::File& file);
    void updateCounts();
    ByteArray currentProgramBytes() const;
    void renameSelectedEntry();
    void addCurrentProgram();
    void programGroupFileRead(bool read);
    void libraryFileChosen(bool confirmed);

    // The dialog of the import that waits for the user's answer.
    std::unique_ptr<FileMan> importDialog;
    // The save waiting for the answer to "Replace it?".
    std::function<void(bool replace)> pendingReplace;
    // The number of changes in the list's journal when the page last looked.
    size_t changesSeen = 0;
    // Notices that came while a question was open, shown once it is answered.
    juce::String pendingNotice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LibClass)
};
