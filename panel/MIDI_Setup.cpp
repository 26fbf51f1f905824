/*
 * Builds and runs the MIDI settings window. The constructor creates the child widgets at fixed
 * positions, and their clicks come back through changeListenerCallback, buttonClicked and
 * mouseDown. Port and chunk-size choices go through menuRunner, whose callbacks hold a SafePointer
 * so that a menu answered after the window is gone does nothing. Port choices and the clock box
 * are passed on to listeners through report, while the chunk flag and the computer-keys byte are
 * written straight into the engine. GLOBALS toggles a Global_Container below the panel, whose
 * close request waits on the timer and whose deletion goes through deleteAfterClick.
 */
#include "panel/MIDI_Setup.h"

#include "controls/pages/deleteAfterClick.h"
#include "device/MidiCntrState.h"

namespace
{
// Caption colour for the port and SysEx captions drawn in paint.
const juce::Colour captionColour { 0xfff3f3f3 };

// One key of the computer-key picture. keyBounds turns x and upper into a 30 by 32 rectangle, with
// upper keys at y 42 and lower keys at y 75.
struct KeyPicture
{
    const char* letter;
    int x;        // from the picture's origin
    bool upper;   // upper row: the black keys and the control keys
    const char* caption;
};

// The computer-key player's keys, played with Shift held: the twelve notes of an octave from the
// base note, then velocity down and up, octave down and up.
const KeyPicture keyPictures[] = {
    { "Z", 2, false, "C" },     { "S", 17, true, "C#" },   { "X", 33, false, "D" },    { "D", 48, true, "D#" },
    { "C", 64, false, "E" },    { "V", 95, false, "F" },   { "G", 110, true, "F#" },   { "B", 126, false, "G" },
    { "H", 141, true, "G#" },   { "N", 157, false, "A" },  { "J", 172, true, "A#" },   { "M", 188, false, "B" },
    { "U", 252, true, "Vel-" }, { "I", 283, true, "Vel+" }, { "O", 314, true, "Oct-" }, { "P", 345, true, "Oct+" },
};

// Shown by noteLabel below the port boxes and hidden while the global settings panel is open; it
// lists the synthesizer's global settings the user has to set by hand.
const char* const noteText = "Prophet~5/10 Global Settings should be set manually as follows:\n\n"
                             "MIDI Channel = ALL\n"
                             "Param Xmit = NRPN\n"
                             "Param Rcv = NRPN\n"
                             "MIDI Control = ON\n"
                             "MIDI SysEx = USB or MIDI depending on connection\n"
                             "MIDI Out = USB or MIDI depending on connection";

// With drawsOwnLabel false the box leaves its label to the window, which is why paint calls
// paintLabel for clockBox and keysBox while they are visible.
void setupCheckBox(Check_But& box, const juce::String& label, juce::Rectangle<int> bounds)
{
    box.label = label;
    box.labelColour = 0xffffffff;
    box.fontHeight = 14.0f;
    box.drawsOwnLabel = false;
    box.setBounds(bounds);
}

// The final bounds are taken from homeBounds after setButtonImage has been given the rectangle,
// not from the rectangle itself.
void setupButton(KelBut& button, juce::Rectangle<int> bounds)
{
    button.setButtonImage(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    button.setBounds(button.homeBounds);
}
} // namespace

MIDI_Setup::MIDI_Setup(MidiCntrState* engineToUse, Edition editionToShow)
    : edition(editionToShow), engine(engineToUse)
{
    linkLabel = std::make_unique<KelLabel>();
    linkLabel->text = "------";
    linkLabel->fontName = "Arial";
    linkLabel->fontHeight = 13.0f;
    linkLabel->textColour = 0xffffffff;
    linkLabel->justification = juce::Justification::centred;
    linkLabel->frameMode = 0;
    linkLabel->setBounds(20, 36, 400, 14);
    addAndMakeVisible(*linkLabel);

    // Only the instrument edition gets the clock and latency boxes; every later use of clockBox
    // checks it for null. latencyBox gets no data or listener here, because its opener fills it
    // and listens to it.
    if (edition == Edition::instrument)
    {
        latencyBox = std::make_unique<MIDI_Sync>();
        latencyBox->setBounds(340, 180, 310, 80);
        addAndMakeVisible(*latencyBox);

        clockBox = std::make_unique<Check_But>();
        setupCheckBox(*clockBox, "Clock ON/OFF", { 40, 220, 300, 18 });
        addAndMakeVisible(*clockBox);
        clockBox->addChangeListener(this);
    }

    sysexLabel = std::make_unique<KelLabel>();
    sysexLabel->fontName = "Arial";
    sysexLabel->fontHeight = 12.0f;
    sysexLabel->textColour = 0xffffffff;
    sysexLabel->justification = juce::Justification::centred;
    sysexLabel->frameMode = 2;
    sysexLabel->backgroundColour = 0xff000000;
    sysexLabel->frameColour = 0xff9f9f9f;
    sysexLabel->setOpaque(true);
    sysexLabel->setBounds(160, 162, 100, 16);
    addAndMakeVisible(*sysexLabel);
    sysexLabel->addChangeListener(this);
    // Runs only after sysexLabel exists, since it writes that label's text.
    showChunkFlag();

    keysBox = std::make_unique<Check_But>();
    setupCheckBox(*keysBox, "Play Notes Using Computer Keys", { 374, 74, 300, 18 });
    // Checked only when there is an engine and the byte is exactly 1; any other stored value shows
    // the box unchecked.
    keysBox->isChecked = engine != nullptr && engine->settings.getByte(SettingsBlock::computerKeysOn) == 1;
    addAndMakeVisible(*keysBox);
    keysBox->addChangeListener(this);

    globalsButton = std::make_unique<KelBut>("GLOBALS", globalsButtonId, 0);
    setupButton(*globalsButton, { 666, 210, 70, 18 });
    addAndMakeVisible(*globalsButton);
    globalsButton->addListener(this);

    okButton = std::make_unique<KelBut>("OK", okButtonId, 0);
    setupButton(*okButton, { 666, 240, 70, 18 });
    addAndMakeVisible(*okButton);
    okButton->addListener(this);

    noteLabel = std::make_unique<juce::Label>("glbLabel", noteText);
    noteLabel->setFont(juce::Font("Arial", 14.0f, juce::Font::plain));
    noteLabel->setJustificationType(juce::Justification::centredLeft);
    noteLabel->setEditable(false, false, false);
    noteLabel->setColour(juce::Label::textColourId, juce::Colours::white);
    noteLabel->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    noteLabel->setColour(juce::Label::outlineColourId, juce::Colours::transparentBlack);
    noteLabel->setBounds(20, 270, 360, 160);
    addAndMakeVisible(*noteLabel);

    setSize(panelArea.getWidth(), panelArea.getHeight());
}

// The timer is stopped first so a pending close request cannot run closeGlobalsPanel while the
// window is being torn down. Each child drops this window as a listener before its unique_ptr
// destroys it.
MIDI_Setup::~MIDI_Setup()
{
    stopTimer();
    if (globalsPanel != nullptr)
    {
        globalsPanel->removeListener(this);
        globalsPanel.reset();
    }
    if (clockBox != nullptr)
        clockBox->removeChangeListener(this);
    sysexLabel->removeChangeListener(this);
    keysBox->removeChangeListener(this);
}

void MIDI_Setup::addListener(MIDI_SetupListener* listener)
{
    listeners.add(listener);
}

// Calls midiSetupChanged on every listener. A midiSetupClosed report can end with the window
// closed, so callers touch nothing after it.
void MIDI_Setup::report(int settingId, int value)
{
    listeners.call(*this, [settingId, value](MIDI_SetupListener& l) { l.midiSetupChanged(settingId, value); });
}

// The hit bands follow the port boxes drawn by paint. With panelArea at (20, 30), x must lie
// strictly between 40 and 330, the input band is y 71..93 (box at y 70, 24 high) and the output
// band is y 121..143 (box at y 120).
void MIDI_Setup::mouseDown(const juce::MouseEvent& event)
{
    const int px = panelArea.getX(), py = panelArea.getY();
    if (event.x <= px + 20 || event.x >= px + 310)
        return;

    if (event.y > py + 40 && event.y < py + 64)
        showPortMenu(midiSetupInputPort);
    else if (event.y > py + 90 && event.y < py + 114)
        showPortMenu(midiSetupOutputPort);
}

// Menu ids are the entry index plus 1, so that 0 can still mean dismissed. A list of fewer than
// two names, such as the default lone "NONE", opens no menu. For example, with {"NONE", "A"} the
// entry "A" has id 2 and index 1.
void MIDI_Setup::showPortMenu(int code)
{
    if (code != midiSetupInputPort && code != midiSetupOutputPort)
        return;
    const auto& names = code == midiSetupInputPort ? inputNames : outputNames;
    if (names.size() < 2)
        return;

    ParDes menu;
    for (int i = 0; i < names.size(); ++i)
        menu.addMenuItem(i + 1, names[i]);

    // The menu answers later, so the callback checks that the window still exists before using it.
    const juce::Component::SafePointer<MIDI_Setup> alive(this);
    menuRunner(menu, nullptr, [alive, code](int chosenId) {
        if (auto* window = alive.getComponent())
            window->portChosen(code, chosenId);
    });
}

// A dismissed menu (0) or an unknown code changes nothing and reports nothing. Otherwise the id is
// turned back into an index and stored as the selection, so paintPortBox shows it once the window
// is repainted.
void MIDI_Setup::portChosen(int code, int chosenId)
{
    if (chosenId <= 0 || (code != midiSetupInputPort && code != midiSetupOutputPort))
        return;

    const int index = chosenId - 1;
    if (code == midiSetupInputPort)
        selectedInput = index;
    else
        selectedOutput = index;
    // The owner applies the choice and repaints the panel.
    report(code, index);
}

// A nonzero chunk flag shows "256", and zero or no engine shows "SySex Size". The label is
// repainted only when its text actually changes.
void MIDI_Setup::showChunkFlag()
{
    const bool small = engine != nullptr && engine->ports->sysExChunkFlag != 0;
    const juce::String text = small ? "256" : "SySex Size";
    if (sysexLabel->text != text)
    {
        sysexLabel->text = text;
        sysexLabel->repaint();
    }
}

// Item 1 sets the flag to 0 and item 2 sets it to 1. A dismissed menu leaves the flag as it was,
// but the label is still refreshed from the engine.
void MIDI_Setup::chunkSizeChosen(int chosenId)
{
    if (chosenId > 0 && engine != nullptr)
        engine->ports->sysExChunkFlag = chosenId - 1;
    showChunkFlag();
}

void MIDI_Setup::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // A click on the SysEx label opens the chunk-size menu attached to that label, with ids
    // matching chunkSizeChosen.
    if (source == sysexLabel.get())
    {
        ParDes menu;
        menu.addMenuItem(1, "SySex Size");
        menu.addMenuItem(2, "256");
        const juce::Component::SafePointer<MIDI_Setup> alive(this);
        menuRunner(menu, sysexLabel.get(), [alive](int chosenId) {
            if (auto* window = alive.getComponent())
                window->chunkSizeChosen(chosenId);
        });
    }
    else if (clockBox != nullptr && source == clockBox.get())
    {
        // Sends the box's state at the moment of the change message, 1 for checked and 0 for
        // unchecked.
        report(midiSetupClock, clockBox->isChecked ? 1 : 0);
    }
    else if (source == keysBox.get())
    {
        // Without an engine the click only toggles the box and nothing is stored.
        if (engine != nullptr)
            engine->settings.setByte(SettingsBlock::computerKeysOn, keysBox->isChecked ? 1 : 0);
    }
}

void MIDI_Setup::buttonClicked(KelBut* button, int)
{
    // Buttons are told apart by pointer, not by the id passed in.
    if (button == okButton.get())
    {
        // The owner closes the window from here: nothing of it may be touched afterwards.
        report(midiSetupClosed, 0);
        return;
    }
    if (button == globalsButton.get())
        openGlobalsPanel();
}

// Acts as a toggle: a second click on GLOBALS closes the panel. globalsShown is set before the
// repaint so that paint leaves out the key picture. The panel starts 15 pixels below panelArea, at
// (20, 285), is 740 wide and 400 high, and is kept on top of its siblings.
void MIDI_Setup::openGlobalsPanel()
{
    if (globalsShown)
    {
        closeGlobalsPanel();
        return;
    }

    // A close request of an earlier panel still waiting must not close this one.
    stopTimer();
    globalsShown = true;
    noteLabel->setVisible(false);
    repaint(keyAssignmentArea());
    globalsPanel = std::make_unique<Global_Container>(engine);
    globalsPanel->setSize(600, 400);
    addAndMakeVisible(*globalsPanel);
    globalsPanel->setBounds(panelArea.getX(), panelArea.getBottom() + 15, panelArea.getWidth(), 400);
    globalsPanel->addListener(this);
    globalsPanel->setAlwaysOnTop(true);
}

// With no panel open, this only clears the flag, shows the note again and repaints the picture
// area. The listener is removed before the deferred delete so the panel's last events no longer
// reach this window.
void MIDI_Setup::closeGlobalsPanel()
{
    globalsShown = false;
    if (globalsPanel != nullptr)
    {
        globalsPanel->removeListener(this);
        // The request may come from a click on the panel itself, whose handlers are still running.
        deleteAfterClick(std::move(globalsPanel));
    }
    noteLabel->setVisible(true);
    repaint(keyAssignmentArea());
}

// Only close requests are handled. A repeated request within the delay restarts the timer, so it
// still produces a single close.
void MIDI_Setup::globalsPanelEvent(int code, int)
{
    if (code == Global_Container::closeRequest)
        startTimer(globalsCloseDelayMs);
}

// Runs once per request: the timer is stopped before closing.
void MIDI_Setup::timerCallback()
{
    stopTimer();
    closeGlobalsPanel();
}

// Draws a 290 by 24 box at x 40. The name is clipped to x 41..306 so it ends before the lamp at x
// 310..319, and the lamp is red while the port is open.
void MIDI_Setup::paintPortBox(juce::Graphics& g, int y, const juce::StringArray& names, int selected, bool open)
{
    g.setColour(juce::Colour(0xff282626));
    g.fillRect(40, y, 290, 24);
    g.setColour(juce::Colour(0xfffbffff));
    g.drawRect(40, y, 290, 24, 1);

    // A selection outside the list draws no name.
    const auto name = selected >= 0 && selected < names.size() ? names[selected] : juce::String();
    g.setColour(juce::Colours::white);
    g.setFont(juce::Font("Arial", 14.0f, juce::Font::plain));
    {
        // A long device name stops short of the lamp.
        const juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(41, y + 1, 266, 22);
        g.drawSingleLineText(name, 44, y + 16);
    }

    const auto lamp = juce::Rectangle<float>(310.0f, (float) y + 8.0f, 10.0f, 8.0f);
    g.setColour(juce::Colour(open ? 0xffff0000 : 0xff432d24));
    g.fillRoundedRectangle(lamp, 2.0f);
    g.setColour(juce::Colour(open ? 0xff432d24 : 0xff000000));
    g.drawRoundedRectangle(lamp, 2.0f, 1.0f);
}

void MIDI_Setup::paint(juce::Graphics& g)
{
    // Dims the whole editor under the window before the panel is drawn.
    g.fillAll(juce::Colour(0xaa000000));

    const auto panel = panelArea.toFloat();
    g.setColour(juce::Colour(0xdd15222a));
    g.fillRoundedRectangle(panel, 10.0f);
    g.setColour(juce::Colour(0xdd457089));
    g.drawRoundedRectangle(panel, 10.0f, 3.0f);

    g.setColour(captionColour);
    g.setFont(juce::Font("Arial", 14.0f, juce::Font::plain));
    g.drawSingleLineText("MIDI In Port", 40, 64);
    g.drawSingleLineText("MIDI Out Port", 40, 114);
    g.drawSingleLineText("SysEx Buffer Size:", 40, 174);

    g.setColour(juce::Colour(0xff888888));
    g.setFont(juce::Font("Arial", 12.0f, juce::Font::plain));
    g.drawSingleLineText("Change only if receiving causes an error (Receiving SysEx).", 40, 194);

    if (clockBox != nullptr && clockBox->isVisible())
        clockBox->paintLabel(g);

    paintPortBox(g, 70, inputNames, selectedInput, inputOpen);
    paintPortBox(g, 120, outputNames, selectedOutput, outputOpen);

    if (keysBox->isVisible())
        keysBox->paintLabel(g);

    // The global settings panel lies over the picture, and its "Oct+" key would stand out past
    // the panel's right edge: hidden while the panel is open, as the note is.
    if (! globalsShown)
        paintKeyAssignment(g);
}

namespace
{
// Size of the key picture's title line, which keyAssignmentArea includes in its area.
constexpr int titleWidth = 302, titleHeight = 22;

// Where a key of the table is drawn, from the picture's origin.
juce::Rectangle<int> keyBounds(const KeyPicture& key)
{
    return { key.x, key.upper ? 42 : 75, 30, 32 };
}
} // namespace

// The union of the title rectangle and every key rectangle, shifted to keyTableOrigin. The title
// spans (0, 0) to (302, 22), and the keys reach right to 345 + 30 = 375 and down to 75 + 32 = 107,
// so the picture lies at (420, 290) and is 375 by 107.
juce::Rectangle<int> MIDI_Setup::keyAssignmentArea() const
{
    juce::Rectangle<int> area(0, 0, titleWidth, titleHeight);
    for (const auto& key : keyPictures)
        area = area.getUnion(keyBounds(key));
    return area + keyTableOrigin;
}

// Each key is a grey cell with a white frame, its letter in black at the top and its caption in
// white 16 pixels lower.
void MIDI_Setup::paintKeyAssignment(juce::Graphics& g)
{
    const int x = keyTableOrigin.x, y = keyTableOrigin.y;

    g.setColour(juce::Colours::white);
    g.setFont(juce::Font("Arial", 14.0f, juce::Font::plain));
    g.drawText("Computer Key Assignment (Shift+):", x + 2, y, titleWidth - 2, titleHeight, juce::Justification::centredLeft, true);

    const auto font = juce::Font("Arial", 12.0f, juce::Font::plain);
    g.setFont(font);
    for (const auto& key : keyPictures)
    {
        const auto bounds = keyBounds(key) + keyTableOrigin;
        const int kx = bounds.getX(), ky = bounds.getY();
        g.setColour(juce::Colour(0xff7d7d7d));
        g.fillRect(bounds);
        g.setColour(juce::Colours::white);
        g.drawRect(bounds, 1);

        g.setColour(juce::Colours::black);
        g.drawText(key.letter, kx, ky + 2, 30, 12, juce::Justification::centred, false);
        g.setColour(juce::Colours::white);
        g.drawText(key.caption, kx, ky + 16, 30, 12, juce::Justification::centred, false);
    }
}

// Every child was placed at a fixed position in the constructor, so a size change moves nothing.
void MIDI_Setup::resized()
{
}
