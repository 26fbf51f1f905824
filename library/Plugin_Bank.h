#pragma once

#include "controls/widgets/KelWidget.h"
#include "library/LibBut.h"
#include "library/LibButListener.h"
#include "library/PlugFileListener.h"
#include "library/Plugin_File.h"
#include "library/TextInputCont.h"
#include "library/TextSetCurCont.h"
#include "library/textSetCurListener.h"
#include "library/textmsgListener.h"
#include "model/ByteArray.h"
#include "panel/MenuRunner.h"

#include <memory>

class FileMan;
class VarnexAudioProcessor;

// The PRESET BANK page of the library window: the processor's working group (the host's 40
// programs, called presets here) in the preset list, and the commands LOAD (a preset file, a
// preset bank file, a program group file or one of the ten groups), SAVE (the host program as a
// preset file, the whole bank as a bank file), RENAME, SET CURRENT and DONE. Selecting a preset
// makes it the processor's current program at once.
//
// A preset file holds the processor's program state and a bank file its bank state, so either
// edition reads the other's files and the host's saved state. A file is taken as the processor's
// state readers take it (PresetFileFormat); any other is refused with a message on the page and
// changes nothing. A save asks before it replaces a file the save dialog did not ask about; files
// are written atomically, and a failed write keeps the old file and says so.
//
// Menus and file dialogs are asynchronous: their answers go through plain functions
// (loadMenuChosen, saveMenuChosen, the file readers and writers) that tests call directly.
// Message thread only.
class Plugin_Bank : public KelWidget,
                    public LibButListener,
                    public textmsgListener,
                    public PlugFileListener,
                    public juce::ChangeBroadcaster,
                    public textSetCurListener
{
public:
    enum ButtonIndex { loadButton, saveButton, applyButton, renameButton, setCurrentButton, doneButton, buttonTotal };
    enum ButtonId { loadId = 1211, saveId = 1209, applyId = 1206, renameId = 1203, setCurrentId = 1316, doneId = 1201 };

    // LOAD's and SAVE's menu items; 100..109 load group 0..9.
    enum MenuItem
    {
        loadBankFile = 10,
        loadPresetFile = 11,
        loadGroupFile = 14,
        firstGroupItem = 100,
        saveBankFile = 20,
        savePresetFile = 21
    };

    // Question codes of the overlay: the rename, "Replace it?" before a save (its id the SAVE
    // menu's item), and a notice that only needs its OK.
    enum Question { noticeCode = 0, renameCode = 1203, replaceCode = 1792 };

    static constexpr juce::uint32 background = 0xff373535;
    static constexpr int numPresets = 40;

    explicit Plugin_Bank(VarnexAudioProcessor& processorToUse);
    ~Plugin_Bank() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    // While the import dialog or a question covers the list, Up and Down are used here and do
    // nothing: the list beneath keeps the selection (and the current program) that the question
    // was asked about. Every other key goes on to the library window's key commands.
    bool keyPressed(const juce::KeyPress& key) override;

    void textMsgConfirmed(int code, int id) override;
    void textMsgDeclined(int code, int id) override;
    void textMsgCancelled(int code, int id) override;

    void textSetCurConfirmed(int slot) override;
    void textSetCurCancelled() override;

    void libButClicked(LibBut* button, int id) override;
    void libButMouseEnter(LibBut* button, int id) override;
    void libButMouseExit(LibBut* button, int id) override;

    void plugFileChanged(int code, int value) override;
    void plugFileDoubleClicked() override;

    // Shows each button by the list's state: LOAD, SET CURRENT and DONE always, SAVE when the
    // list has rows, RENAME when a preset is selected, APPLY never.
    void updateBankButtons();

    // SET CURRENT: shows and prepares the import dialog (built at its first use).
    void openImportDialog();

    // Stores the overlay's name (unless the field is empty) and category into the slot; a
    // negative slot does nothing.
    void applyPresetRename(int slot);

    // LOAD's and SAVE's menus as they are shown (separators as id -1).
    void fillLoadMenu(ParDes& menu) const;
    void fillSaveMenu(ParDes& menu) const;

    // The menus' answers; 0 (dismissed) does nothing.
    void loadMenuChosen(int itemId);
    void saveMenuChosen(int itemId);

    // What follows a file dialog's answer. Readers refuse (with a message on the page, changing
    // nothing) a file the processor's state reader would not take; they return whether it was
    // taken. Writers replace the file atomically and say so on the page when that failed.
    bool readPresetFile(const juce::File& file);
    bool readBankFile(const juce::File& file);
    // Returns the number of programs copied into the working group (0: nothing changed).
    int readProgramGroupFile(FileMan& reader);
    bool writePresetFile(const juce::File& file);
    bool writeBankFile(const juce::File& file);
    // SAVE's item (saveBankFile or savePresetFile) written to the file.
    bool writeSaveItem(int itemId, const juce::File& file);

    // Shows a notice on the page with an OK button.
    void showNotice(const juce::String& message);

    VarnexAudioProcessor& processor;
    std::unique_ptr<TextSetCurCont> importDialog;
    juce::Label helpLabel;
    juce::OwnedArray<LibBut> buttons;
    std::unique_ptr<Plugin_File> list;
    std::unique_ptr<TextInputCont> inputOverlay;

    // Shows LOAD's and SAVE's menus; tests put a runner of their own in place.
    MenuRunner menuRunner = asyncMenuRunner();

private:
    void hideOverlay();
    void hideImportDialog();
    void showRenameQuestion();
    void browse(int mode, int kind, const juce::String& defaultName, std::function<void(const juce::File&)> then);
    // The file's bytes when the file is taken (refusalOf says why not); otherwise one notice on
    // the page (the file helper tells nothing itself), unless the file does not exist or is a
    // folder, and nothing.
    ByteArray readStateFile(const juce::File& file, juce::String (*refusalOf)(const void*, size_t));
    // Replaces the file by the block, atomically; says on the page when that failed.
    bool writeStateFile(const juce::MemoryBlock& block, const juce::File& file, const juce::String& what);
    int hostSlot();
    void askToReplace(const juce::File& file, int itemId);

    // The file dialog waiting for the user's answer.
    std::unique_ptr<FileMan> fileDialog;
    // The file of the save waiting for the answer to "Replace it?".
    juce::File pendingSaveFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Plugin_Bank)
};
