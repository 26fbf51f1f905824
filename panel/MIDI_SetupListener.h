#pragma once

// The settings the MIDI settings window reports to its owner, which applies them.
enum MidiSetupId
{
    midiSetupClosed = 203,     // OK pressed; value 0
    midiSetupClock = 206,      // "Clock ON/OFF" clicked (instrument edition); value 1 on, 0 off
    midiSetupInputPort = 300,  // an entry of the MIDI In menu; value: index, 0 = "NONE"
    midiSetupOutputPort = 302  // an entry of the MIDI Out menu; value: index, 0 = "NONE"
};

class MIDI_SetupListener
{
public:
    virtual ~MIDI_SetupListener() = default;

    // settingId is a MidiSetupId. For midiSetupClosed the listener closes the window; it is
    // called from inside the OK button's click, so the window must be closed through
    // deleteAfterClick, not deleted on the spot.
    virtual void midiSetupChanged(int settingId, int value) = 0;
};
