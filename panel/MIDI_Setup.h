#pragma once

#include "controls/widgets/Check_But.h"
#include "controls/widgets/KelBut.h"
#include "controls/widgets/KelLabel.h"
#include "controls/widgets/KelListenerList.h"
#include "controls/widgets/KelWidget.h"
#include "controls/widgets/kelbutListener.h"
#include "model/Edition.h"
#include "panel/Global_Container.h"
#include "panel/Global_Listener.h"
#include "panel/MIDI_SetupListener.h"
#include "panel/MIDI_Sync.h"
#include "panel/MenuRunner.h"

#include <memory>

class MidiCntrState;

// The MIDI settings window: an overlay over the whole editor with, on a rounded panel, the MIDI
// input and output ports, the system-exclusive chunk size, MIDI clock on or off (instrument
// edition), the computer-key player on or off, the latency box (instrument edition), a note on
// the synthesizer's own global settings, the computer-key picture, and GLOBALS, which opens the
// panel of the synthesizer's global settings below the panel.
//
// The window changes neither ports nor the engine's flags: it reports each choice to its
// listeners (MIDI_SetupListener, ids MidiSetupId) and its owner applies it. It writes two
// settings itself: the port control's chunk flag and the computer-keys byte of the settings
// record. Its owner fills inputNames, outputNames, the selections, the lamps, the clock box and
// the link label, and sets its bounds. Message thread only.
//
// The control edition's window has no clock box and no latency box (both stay null, nothing is
// drawn where they stand) and never reports midiSetupClock.
class MIDI_Setup : public KelWidget,
                   public Global_Listener,
                   public juce::Timer,
                   public kelbutListener,
                   public juce::ChangeListener
{
public:
    static constexpr int okButtonId = 1111;
    static constexpr int globalsButtonId = 999;
    // The close icon's request closes the global settings panel this much later.
    static constexpr int globalsCloseDelayMs = 100;

    MIDI_Setup(MidiCntrState* engine, Edition edition);
    // Deletes every child, the global settings panel too when it is open.
    ~MIDI_Setup() override;

    // Under the list's lock; a listener already present is not added again.
    void addListener(MIDI_SetupListener* listener);

    // The port menu of code 300 (input) or 302 (output): one item per entry of the list, none
    // when the list holds no more than "NONE".
    void showPortMenu(int code);
    // The port menu answered with chosenId (entry index + 1; 0 dismissed): the index becomes the
    // selection and is reported with the code.
    void portChosen(int code, int chosenId);
    // The chunk-size menu answered with chosenId (1 "SySex Size", 2 "256", 0 dismissed).
    void chunkSizeChosen(int chosenId);

    // Opens the global settings panel, or closes it when it is open.
    void openGlobalsPanel();
    void closeGlobalsPanel();

    // The key-assignment picture, drawn at the end of paint while the global settings panel is
    // closed.
    void paintKeyAssignment(juce::Graphics& g);
    // Where the key-assignment picture lies in the window.
    juce::Rectangle<int> keyAssignmentArea() const;

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(KelBut* button, int buttonId) override;
    void globalsPanelEvent(int code, int value) override;
    void timerCallback() override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    const Edition edition;
    MidiCntrState* engine;
    KelListenerList<MIDI_SetupListener> listeners;
    std::unique_ptr<KelLabel> linkLabel;
    std::unique_ptr<MIDI_Sync> latencyBox;  // null in the control edition
    bool inputOpen = false;
    bool outputOpen = false;
    juce::StringArray inputNames { "NONE" };
    juce::StringArray outputNames { "NONE" };
    int selectedInput = 0;
    int selectedOutput = 0;
    std::unique_ptr<Check_But> clockBox;     // null in the control edition
    juce::Rectangle<int> panelArea { 20, 30, 740, 240 };
    std::unique_ptr<Global_Container> globalsPanel;
    bool globalsShown = false;
    std::unique_ptr<KelLabel> sysexLabel;
    juce::Point<int> keyTableOrigin { 420, 290 };
    std::unique_ptr<Check_But> keysBox;
    std::unique_ptr<KelBut> okButton;
    std::unique_ptr<KelBut> globalsButton;
    std::unique_ptr<juce::Label> noteLabel;

    // Shows the port and chunk-size menus; tests replace it.
    MenuRunner menuRunner = asyncMenuRunner();

private:
    void report(int settingId, int value);
    void showChunkFlag();
    void paintPortBox(juce::Graphics& g, int y, const juce::StringArray& names, int selected, bool open);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MIDI_Setup)
};
