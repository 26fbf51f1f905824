#include "editor/MainComp.h"

#include "device/MidiCntrState.h"
#include "device/SettingsBlock.h"
#include "device/VarnexAudioProcessor.h"

namespace
{
constexpr int inputNameEntry = 0;
constexpr int outputNameEntry = 1;

// Stores `name` as the port name of `entry`. Entries before it that the list lacks are filled
// with "NONE" (no port), so an output name never lands in the input's place.
void storePortName(juce::StringArray& portNames, int entry, const juce::String& name)
{
    while (portNames.size() < entry)
        portNames.add("NONE");
    if (portNames.size() == entry)
        portNames.add(name);
    else
        portNames.set(entry, name);
}

// The port of index v (0 = "NONE") chosen in the window: its name is stored for the port file,
// the port open in that direction is closed, and the chosen one opened.
void applyPortChoice(MidiCntrState& state, MIDI_Setup* window, bool isInput, int v)
{
    if (v < 0)
        return;

    auto& ports = *state.ports;

    // The system's list as it is now: the index names whatever device stands there now.
    ports.rebuildDeviceNames(isInput);
    const auto names = isInput ? ports.inputNames : ports.outputNames;
    const int entry = isInput ? inputNameEntry : outputNameEntry;
    if (v == 0)
        storePortName(state.portNames, entry, "NONE");
    else if (v <= names.size())
        storePortName(state.portNames, entry, names[v - 1]);

    auto& selected = isInput ? ports.selectedInput : ports.selectedOutput;
    if (const int open = selected.load(); open >= 0)
    {
        ports.closeDevice(isInput, open);
        selected = -1;
    }

    if (v > 0)
    {
        ports.updateDeviceList(isInput);
        state.openDevice(isInput, v - 1);
    }

    if (window == nullptr)
        return;

    if (isInput)
    {
        window->selectedInput = v;
        window->inputOpen = ports.inputOpen.load();
    }
    else
    {
        window->selectedOutput = v;
        window->outputOpen = ports.outputOpen.load();
    }

    const auto area = window->panelArea.getIntersection(window->getLocalBounds());
    if (! area.isEmpty())
        window->repaint(area);
}
} // namespace

void MainComp::showLinkStatusInMidiSettings(const juce::String& text)
{
    if (midiSetup == nullptr || midiSetup->linkLabel == nullptr)
        return;

    auto& label = *midiSetup->linkLabel;
    if (label.text != text)
    {
        label.text = text;
        label.repaint();
    }
}

void MainComp::toggleMidiSettings()
{
    auto& state = engine();
    if (state.transferBusy)
        return;

    closeAbout();
    closeBankPage();
    closeWriteDialog();

    if (midiSetupShown)
    {
        closeMidiSettings();
        return;
    }

    midiSetupShown = true;
    keyBrd->keyBar->senderId = midiSettingsSenderId;
    midiSetup = std::make_unique<MIDI_Setup>(&state, state.edition);
    addChildComponent(*midiSetup);
    midiSetup->addListener(this);

    auto& ports = *state.ports;
    ports.rebuildDeviceNames(true);
    ports.rebuildDeviceNames(false);
    midiSetup->inputNames = juce::StringArray { "NONE" };
    midiSetup->inputNames.addArray(ports.inputNames);
    midiSetup->outputNames = juce::StringArray { "NONE" };
    midiSetup->outputNames.addArray(ports.outputNames);
    midiSetup->selectedInput = ports.selectedInput + 1;
    midiSetup->selectedOutput = ports.selectedOutput + 1;
    midiSetup->inputOpen = ports.inputOpen.load();
    midiSetup->outputOpen = ports.outputOpen.load();

    // The control edition's window has neither a clock box nor a latency box.
    if (midiSetup->clockBox != nullptr)
    {
        midiSetup->clockBox->isChecked = state.clockOn.load();
        midiSetup->clockBox->repaint();
    }

    keepInFront(*midiSetup);
    midiSetup->setBounds(0, 0, getWidth(), getHeight());
    midiSetup->setVisible(true);

    if (midiSetup->latencyBox != nullptr)
    {
        // A working copy; its changes are stored by changeListenerCallback.
        midiSetup->latencyBox->fillFrom(state);
        midiSetup->latencyBox->addChangeListener(this);
    }

    // The link texts show "OFF-LINE" until the synthesizer answers.
    state.requestGlobalParameters();
}

void MainComp::midiSetupChanged(int settingId, int value)
{
    auto& state = engine();

    switch (settingId)
    {
        case midiSetupClosed:
            // Called from inside the OK click: closeMidiSettings deletes the window afterwards.
            closeMidiSettings();
            break;

        case midiSetupClock:
            // The control edition sends no clock and keeps no clock setting.
            if (state.edition != Edition::instrument)
                return;
            state.clockOn = (value == 1);
            state.settings.setByte(SettingsBlock::clockOn, value == 1 ? 1 : 0);
            break;

        case midiSetupInputPort: applyPortChoice(state, midiSetup.get(), true, value); break;
        case midiSetupOutputPort: applyPortChoice(state, midiSetup.get(), false, value); break;

        default: return;
    }

    state.requestGlobalParameters();
    state.loadSettings(1);
}
