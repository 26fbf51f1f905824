#pragma once

#include "controls/keyboard/KeyBrd.h"
#include "controls/keyboard/KeyPlayListener.h"
#include "controls/keyboard/ModifierKeyNames.h"
#include "controls/pages/AboutPanel.h"
#include "controls/pages/BankComp.h"
#include "controls/pages/ContainerClass.h"
#include "controls/pages/FirstShowingWatcher.h"
#include "controls/pages/ProgBar.h"
#include "controls/pages/WriteSnd.h"
#include "controls/pages/winToolListener.h"
#include "controls/widgets/AppBar.h"
#include "controls/widgets/EditBar.h"
#include "controls/widgets/GridListener.h"
#include "controls/widgets/kelbutListener.h"
#include "device/stateListener.h"
#include "editor/EditorMessageBox.h"
#include "library/FileMan.h"
#include "model/ByteArray.h"
#include "model/DSI_Program.h"
#include "panel/EditSurface.h"
#include "panel/EditorPanel.h"
#include "panel/EnvPanel.h"
#include "panel/MIDI_Setup.h"
#include "panel/MIDI_SetupListener.h"
#include "panel/MIDI_Sync.h"
#include "panel/MenuRunner.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class VarnexAudioProcessor;
class MidiCntrState;
class Lib_Manager_Win;

// The content of the plug-in window, one per open editor view: the top bar, the synth panel in its
// host (or the bank page in its place), the edit bar with the program display and the envelope
// graphs, the keyboard panel, and the overlays opened on demand. The editor shell creates it when
// the host opens the view and deletes it when the view closes; the processor, its engine and all
// program data outlive it.
//
// The engine's events reach it only through the engine's queue: stateChanged (any thread) merely
// schedules the drain, which runs on the message thread and shows what the events say. Everything
// else runs on the message thread.
//
// The class is one, but its operations are defined by concern: construction and destruction
// (MainComp.cpp), layout and geometry (MainCompLayout.cpp), the event drain and the refresh
// (MainCompEvents.cpp), and the commands, banks, keys, dialogs and MIDI settings in files of
// their own.
class MainComp : public juce::AudioProcessorEditor,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster,
                 public stateListener,
                 public KeyPlayListener,
                 public winToolListener,
                 public juce::Timer,
                 public kelbutListener,
                 public GridListener,
                 public juce::AsyncUpdater,
                 public MIDI_SetupListener
{
public:
    static constexpr int topBarHeight = 24;
    static constexpr int editBarHeight = 100;
    static constexpr int keyboardDesignHeight = 172;
    static constexpr int panelDesignHeight = 330;
    static constexpr int firstOpenAboutMs = 2000;
    // Key-bar sender id while the About panel has the keys.
    static constexpr int aboutSenderId = 108;
    // The usable display area assumed where the platform reports none (no display at all).
    static constexpr int fallbackDisplayWidth = 1920;
    static constexpr int fallbackDisplayHeight = 1080;

    explicit MainComp(VarnexAudioProcessor& processor);
    // Deletes the library window, leaves the engine's listeners, clears the engine's envelope
    // pointers, then deletes the panels.
    ~MainComp() override;

    //==============================================================================
    // Layout and geometry (MainCompLayout.cpp).

    // The width rule: a stored width w is used when 454 < w < the display's usable width dw;
    // otherwise 2426 when dw > 2426, else 1000.
    static int widthRule(int storedWidth, int displayWidth);
    // The height rule: a stored height h is used when 298 < h < the display's usable height dh;
    // otherwise 644 when dh > 644, else dh within 298..644 (644 for an unknown display).
    static int heightRule(int storedHeight, int displayHeight);
    // Both rules at once, as the editor's first size.
    static juce::Point<int> editorSizeRule(int storedWidth, int storedHeight, int displayWidth, int displayHeight);

    // Nothing while the first main editor of the processor is being built; otherwise lays out,
    // stores the geometry into the settings record and announces the change to the shell.
    void resized() override;
    // Places every child for the current size.
    void layoutPanels();
    // Sizes the panel host, the edit bar and the keyboard for the zoom while the zoom corner's
    // code says so (dragging or drag ended); always shows the zoom on the corner.
    void applyPanelZoom(float zoom);
    // The stored panel zoom within [minimum zoom, 1].
    float storedPanelZoom() const;

    //==============================================================================
    // Engine events and refresh (MainCompEvents.cpp).

    // Any thread, called under the engine's lock: only schedules the drain.
    void stateChanged() override;
    // Takes every waiting code under the engine's lock and applies them in order without it.
    void handleAsyncUpdate() override;
    // Applies one code, as the drain does.
    void applyEvent(juce::int32 code);
    // The main panel, the envelope graphs and the program display show the current program; the
    // bank page's miniature panel too while the page is shown.
    void refreshFromProgram();
    // The bank page's miniature panel shows the current program (nothing while it does not exist).
    // To be called every time the bank page is shown, so it never shows stale values.
    void refreshBankPanel();
    // The status text of a group-transfer step: "User: Gr 1 Bn 1 Prg 1" ... "Factory: Gr 5 Bn 5 Prg 8".
    static juce::String transferStepText(int group, int slot);

    //==============================================================================
    // Commands, dialogs and listeners whose work is done elsewhere (their own files).

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void buttonClicked(KelBut* button, int buttonId) override;
    void gridCellEvent(KelGrid* grid) override;
    void timerCallback() override;
    void windowToolClicked(WinMovCan* source, int code) override;
    void spareCallback() override;
    bool keyCommand(juce::int32 senderId, juce::int32 keyCode, bool shift, bool alt, bool command, bool ctrl) override;
    void keyBarMouseDown(juce::int32 x, juce::int32 y) override;
    void keyBarMouseUp(juce::int32 x, juce::int32 y) override;
    void keyBarMouseDrag(juce::int32 x, juce::int32 y) override;
    // A key that an overlay holding the keyboard focus (the About panel, the rename field of the
    // "Write to" dialog, a grid of the bank page ...) did not use itself comes up here: the
    // keyboard's key bar offers it with the sender id of the panel that is open, as if the key bar
    // had the focus. A modal box other than the About panel (the progress box, a message box)
    // keeps its keys, and the key bar's own keys are not offered twice.
    bool keyPressed(const juce::KeyPress& key) override;
    // The key bar hears the key state change too, so the computer-key player ends its notes.
    bool keyStateChanged(bool isKeyDown) override;

    // Shows the About panel (closing itself after `milliseconds` when above 0), or closes it when
    // it is shown. Nothing while a group transfer runs.
    void toggleAbout(int milliseconds);
    // Closes the About panel from inside its own change message or from a key.
    void closeAbout();
    // The find-program popup (the program display's click).
    void openFindByName();

    //==============================================================================
    // Editor dialogs (MainCompDialogs.cpp). None opens or closes while a group transfer runs.

    // Shows the bank page in the synth panel's place, or hides it when it is shown.
    void toggleProgramBanks();
    // Shows the "Write to" dialog, or closes it when it is open.
    void openWriteDialog();
    // The model menu at the MODEL button.
    void showModelMenu();
    // The closing steps, each only when its panel is open; each gives the keys back to the
    // keyboard (sender id 0) and leaves the other panels alone. Closing the bank page lays the
    // window out again, the panel back in its place.
    void closeWriteDialog();
    void closeBankPage();
    void closeMidiSettings();
    // The find popup asked to be closed (its own change message).
    void closeFindPopup();
    // The row that goes to the top of a grid of rowCount rows showing visibleRows, so that the
    // selected slot is at the top where the list allows; never negative.
    static int firstRowShowing(int slot, int rowCount, int visibleRows);

    //==============================================================================
    // Top-bar commands (MainCompCommands.cpp). Each menu is built by a plain function (ids and
    // texts, an id of 0 or less a separator) and its chosen id applied by another; showing a menu
    // goes through menuRunner, asynchronously. A chosen id of 0 (dismissed) changes nothing.

    std::unique_ptr<ParDes> editMenu() const;
    void applyEditMenu(int id);
    std::unique_ptr<ParDes> fileMenu() const;
    void applyFileMenu(int id);
    // A negative host program index is stored back as 0 first.
    std::unique_ptr<ParDes> sendMenu();
    void applySendMenu(int id);
    std::unique_ptr<ParDes> paramMenu() const;
    void applyParamMenu(int id);
    std::unique_ptr<ParDes> channelMenu() const;
    // Also when dismissed: the channel label shows the engine's channel.
    void applyChannelMenu(int id);
    std::unique_ptr<ParDes> modelMenu() const;
    void applyModelMenu(int id);
    std::unique_ptr<ParDes> categoryMenu() const;
    // The category menu's targets: the bank grid's filter, the category of slot `slot` of group
    // `group`, the "Write to" display's category, the "Write to" grid's filter.
    static constexpr int bankGridFilter = 86;
    static constexpr int bankSlotCategory = 88;
    static constexpr int writeDisplayCategory = 89;
    static constexpr int writeGridFilter = 90;
    void applyCategoryMenu(int target, int group, int slot, int id);
    void showCategoryMenu(int target, int group, int slot);

    // The clipboard := the current program; the current program is stored back and shown again.
    void copyProgram();
    // The clipboard's program becomes the current program (toGroup false) or replaces slot `slot`
    // of group `group`; nothing while the clipboard is empty.
    void pasteProgram(bool toGroup, int group, int slot);
    // Sends the current program as an edit-buffer dump, then stores it back and shows it again.
    void sendCurrentProgram();
    // Scrolls the panel to section 1..4 (Poly Mode, Oscillators, Mixer, Filter); others do nothing.
    void jumpToSection(int section);
    // The panel zoom from the zoom corner's present height.
    void zoomFromCorner();
    // The latency box's mode and delays into the engine and the settings record.
    void storeLatencySettings(const MIDI_Sync& box);
    // WRITE in the "Write to" dialog: the program goes, under the dialog's name and category, to
    // the chosen group and slot of the synthesizer and of the editor's own group; the edit buffer
    // takes that name and category; the dialog closes.
    void confirmWrite();

    // Owned by other concerns (MIDI settings, library window).
    void toggleMidiSettings();
    void openPresetManager();

    //==============================================================================
    // Program banks and transfers (MainCompBanks.cpp). The bank page's menus are built and
    // applied like the top bar's; a submenu's items report their own ids.

    // A command of the bank page (its commandCode): 200 group chosen, 201 PRESETS, 206 "Use
    // Loaded Data", 890 FILE, 891 MIDI; any other code does nothing.
    void bankCommand(int code);
    std::unique_ptr<ParDes> presetsMenu() const;
    void applyPresetsMenu(int id);
    std::unique_ptr<ParDes> bankFileMenu() const;
    void applyBankFileMenu(int id);
    std::unique_ptr<ParDes> bankMidiMenu() const;
    void applyBankMidiMenu(int id);
    // The menu of slot `slot` of group `group` (a popup click on the bank grid).
    std::unique_ptr<ParDes> slotMenu(int group, int slot) const;
    void applySlotMenu(int group, int slot, int id);
    // Opens the progress box and starts group transfer `command` (TransferCommand) with `group`
    // (the group of a receive 0, the destination of a transmit 100, whose programs come from the
    // current group). The engine runs and paces it and reports its progress and end as events.
    // Nothing while a transfer runs; false when nothing started.
    bool startTransfer(int command, int group);
    // CANCEL on the progress box: the engine stops the transfer at once and the box closes, once
    // its own click has been delivered. Nothing is sent to the synthesizer.
    void cancelTransfer();
    // The bank grid lists its content again (the group's data changed).
    void refreshBankGrid();
    // After a save dialog of fileMan was confirmed: writes the bytes to the chosen file, asking
    // first in the message box when that would replace a file the dialog did not ask about (NO
    // writes nothing). A write that fails is shown in the message box, naming `what` was saved.
    void saveToChosenFile(const ByteArray& bytes, const juce::String& what);
    // " User 1" .. " Factory 5": the group names of the bank page's FILE menu.
    static juce::String bankFileGroupName(int group);
    // "User Group 1" .. "Factory Group 5": the group names of its MIDI menu.
    static juce::String bankMidiGroupName(int group);

    // Shows a menu and later applies the chosen id (0 when dismissed) unless this editor has gone.
    void showPopupMenu(const ParDes& menu, juce::Component* target, std::function<void(int)> apply);
    // How menus are shown; tests put their own in place.
    MenuRunner menuRunner = asyncMenuRunner();
    // The host selected a program: the library window's preset list follows, when it exists.
    void showHostProgramInLibrary();
    // The link status, also in the MIDI settings window while it is open.
    void showLinkStatusInMidiSettings(const juce::String& text);

    //==============================================================================
    // MIDI settings (MainCompMidiSettings.cpp). toggleMidiSettings opens the window filled from
    // the engine, or closes it (closeMidiSettings); nothing while a group transfer runs.

    // A choice reported by the MIDI settings window (a MidiSetupId): OK closes the window, the
    // clock box sets the clock (instrument edition only), a port index opens that port (0 =
    // "NONE" closes it). Each applied choice asks the synthesizer for its global parameters and
    // writes the settings file; an unknown id does nothing at all.
    void midiSetupChanged(int settingId, int value) override;
    // Key-bar sender id while the MIDI settings window has the keys.
    static constexpr int midiSettingsSenderId = 107;

    //==============================================================================
    MidiCntrState& engine() const;
    EditSurface& mainSurface() const;
    CorButton& zoomCorner() const;

    // Not owned; the engine is reached through it.
    VarnexAudioProcessor* processor = nullptr;
    FileMan fileMan;
    // Notices and questions about the editor's own files.
    EditorMessageBox messageBox { *this };
    // No tooltip window of its own: the editor shell's shows the tooltips of the whole window (a
    // second one would show every tooltip twice).

    std::unique_ptr<AppBar> appBar;
    std::unique_ptr<BankComp> bankComp;
    bool bankShown = false;
    // The bank page's miniature synth panel, built at the page's first showing; a child of the page.
    std::unique_ptr<EditSurface> bankPanel;
    std::unique_ptr<EditorPanel> editorPanel;
    std::unique_ptr<EditBar> editBar;
    // Owned by the edit bar (one of its children).
    EnvPanel* envPanel = nullptr;
    // The MIDI settings window, created on demand.
    std::unique_ptr<MIDI_Setup> midiSetup;
    bool midiSetupShown = false;
    std::unique_ptr<WriteSnd> writeSnd;
    bool writeShown = false;
    std::unique_ptr<ProgBar> progBar;
    std::unique_ptr<KeyBrd> keyBrd;
    std::unique_ptr<AboutPanel> aboutPanel;
    bool aboutShown = false;
    std::unique_ptr<DSI_Program> clipboardProgram;
    bool clipboardFilled = false;
    // The library window, created at its first use.
    std::unique_ptr<juce::Component> libManagerWin;
    // The library window as such (null before its first opening).
    Lib_Manager_Win* libraryWindow() const;
    std::unique_ptr<ContainerClass> findPopup;
    bool findShown = false;
    // The panel host's height when the bank page opened, given back when it closes.
    int panelHeightBeforeBanks = panelDesignHeight;
    // The first open's About panel counts as seen only once this editor has been on screen: a host
    // may build a view only to ask whether there is an editor and release it at once.
    FirstShowingWatcher firstShowing;

private:
    void buildTopBar();
    static juce::String channelLabelText(int channel);
    void buildEditBar();
    void loadEditorArtwork();
    // Shows `program` on a synth panel: every byte 0..99 that has a control in panel sections
    // 1..14, then its location display.
    void showProgramOn(EditSurface& surface, const ByteArray& program);
    // The current program, copied under the engine's lock.
    ByteArray currentProgramCopy() const;
    // Brings a child in front of its siblings and keeps it there.
    static void keepInFront(juce::Component& child);
    void showLinkStatus(const juce::String& text);
    void endTransfer();
    void showTransferStep(int group, int slot);
    // The key bar, when a key that came up from an overlay is to be offered through it (see
    // keyPressed); null when not.
    KeyPlayClass* keyBarForOverlayKeys() const;
    // The start of closing a panel that holds the keys: when it is shown, marks it closed and
    // gives the keys back to the keyboard. False when it was not shown (nothing to close).
    bool takeKeysBackFrom(bool& panelShown);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainComp)
};
