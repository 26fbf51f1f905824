#pragma once

#include "controls/shared/KelResor.h"
#include "device/EventCode.h"
#include "device/EventQueue.h"
#include "device/HostMidiQueue.h"
#include "device/HostParameterQueue.h"
#include "device/MIDI_PORTS_Control.h"
#include "device/SettingsBlock.h"
#include "device/stateListener.h"
#include "model/Bank_Program.h"
#include "model/ParamTables.h"
#include "model/ProgramConstants.h"

#include <array>
#include <atomic>

// The MIDI engine and holder of the synthesizer state; one per plug-in instance, owned by the
// processor. It owns the ten program groups, the working program group (whose current program is
// the edit buffer), the settings record, the global parameters, the tables, the artwork set, the
// port control and the queues through which it talks to the user interface, the host and the
// audio thread.
//
// Threads: the message thread, the MIDI input thread, the host's automation thread and the audio
// thread all reach it. `lock` (recursive) guards the listener list, the three queues and every
// write of program data; readers of program data that another thread may write at the same time
// take it too. The plain state fields are atomics.
class MidiCntrState : public juce::MidiInputCallback,
                      public juce::ChangeBroadcaster
{
public:
    static constexpr int numGroups = 10;         // 0..4 user groups, 5..9 factory groups
    static constexpr int numGlobalParameters = 100;
    static constexpr int numRateDelays = 7;      // six per-rate delays, then the USER delay

    // The platform's MIDI devices and the host this process runs in.
    MidiCntrState();
    // The given devices and host code (see detectHost).
    MidiCntrState(std::shared_ptr<MidiDeviceAccess> devices, int hostCode);
    // Writes the settings file and the bank-data file, then closes the ports.
    ~MidiCntrState() override;

    static bool isValidGroup(int group) noexcept { return group >= 0 && group < numGroups; }
    static bool isValidSlot(int slot) noexcept { return slot >= 0 && slot < programsPerGroup; }

    // Events for the user interface (any thread). Appends the code and calls every state listener,
    // last registered first, while holding the lock.
    void postEvent(juce::int32 code);
    void addStateListener(stateListener* listener);
    void removeStateListener(stateListener* listener);
    // Every waiting code, oldest first; the queue is left empty (the main editor's drain).
    juce::Array<juce::int32> drainEvents();

    // Host parameter reports (any thread): appends the pair and sends a change message, on which
    // the processor drains the queue on the message thread.
    void queueHostParameter(int number, int value);
    juce::Array<HostParameterQueue::Pair> drainHostParameters();

    // Settings file: mode 0 reads it into `settings` (writing a fresh one when it is missing),
    // mode 1 writes `settings` to it.
    void loadSettings(int mode);
    // `settings` := a fresh record.
    void defaultSettings();

    // Port file: mode 0 reads it into `portNames` and the chunk flag (writing it when missing),
    // mode 1 rewrites it from the current values.
    void loadPortsFile(int mode);
    void savePortsFile();

    // Opens entry `index` of the input or output list, with the engine as the input's callback.
    bool openDevice(bool isInput, int index);

    // Senders (any thread); nothing goes out while no output is open.
    void sendNoteOn(int channel, int note, int velocity);
    void sendNoteOff(int channel, int note);
    // A four-controller NRPN on the engine's channel (the global parameters, 1024 and up).
    void sendNrpn(int number, int value);
    // The NRPN of program byte 0..99, shortened when the synthesizer still has that byte selected,
    // after delayMs milliseconds (at sampleRate) or, for 0, at once.
    void sendParameterNrpn(int byte, int value, int delayMs, double sampleRate);
    // Makes program `index` (group index / 40, slot index % 40; 400 and above: the current group
    // and slot) the current one, loads it into the edit buffer and, with `send`, selects it on the
    // synthesizer by bank select and program change; with `notify` and program-change automation
    // on, reports the program number to the host.
    void selectProgram(int index, bool send, bool notify);

    // juce::MidiInputCallback
    void handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message) override;

    // Listeners and queues, guarded by `lock`.
    juce::Array<stateListener*> stateListeners;
    HostParameterQueue hostParameterQueue;
    EventQueue eventQueue;
    HostMidiQueue hostMidiQueue;
    // System-exclusive accumulation; MIDI input thread only.
    ByteArray sysexBuffer;
    juce::CriticalSection lock;

    // Owned objects.
    std::unique_ptr<MIDI_PORTS_Control> ports;
    juce::StringArray portNames; // input, output, third port, chunk flag as text
    ParamTables tables;
    KelResor artwork;
    SettingsBlock settings;
    std::array<std::atomic<juce::uint8>, numGlobalParameters> globalParameters;
    juce::OwnedArray<Bank_Program> groups;     // index = group number
    std::unique_ptr<Bank_Program> programGroup; // the host's 40 programs and the edit buffer

    // Plain state fields.
    std::atomic<int> midiChannel { 1 };
    std::atomic<int> currentGroup { 0 };
    std::atomic<int> currentSlot { 0 };
    std::atomic<int> hostProgramIndex { -1 };
    std::atomic<bool> useLoadedData { false };
    std::atomic<bool> clockOn { false };
    std::atomic<bool> thruInToHost { false };
    std::atomic<bool> thruHostToOut { true };
    std::atomic<bool> programChangeAutomation { false };
    std::atomic<bool> transferBusy { false };
    std::atomic<bool> groupReceive { false };
    std::atomic<int> transferCommand { -1 };
    std::atomic<int> transmitState { 0 };
    std::atomic<int> transmitTicks { 0 };
    std::atomic<int> transferGroup { 0 };
    std::atomic<bool> transferTimerOn { false };
    std::atomic<bool> globalsReceived { false };
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<int> blockSize { 0 };
    std::atomic<int> rateIndex { 0 };
    std::atomic<int> latencyMode { 0 };
    std::array<std::atomic<int>, numRateDelays> rateDelays;
    std::atomic<int> hostNeedsLatency { 0 };

    // Message thread only.
    bool editorBuilt = false;
    bool aboutShown = false;
    juce::Rectangle<int> displayArea;
    float layoutScale = 1.0f;
    float minimumZoom = 0.38f;

    // NRPN receive state; MIDI input thread only.
    juce::uint8 nrpnMsb = 0xFF;
    juce::uint8 nrpnLsb = 0xFF;
    juce::uint8 dataMsb = 0;
    juce::uint8 dataLsb = 0;

    // Running-NRPN send state, guarded by ports->nrpnLock: the byte, channel and value of the
    // select the synthesizer will hold once every NRPN sent so far has gone out, the port
    // control's epoch it belongs to, and when the latest of those NRPNs is due.
    int lastNrpnByte = -1;
    int lastNrpnValueMsb = 0;
    int lastNrpnValueLsb = 0;
    int lastNrpnChannel = 0;
    juce::uint32 lastNrpnEpoch = 0;
    double lastNrpnDue = 0.0;

    // Computer-key player; message thread only.
    juce::String keyStatusText;
    std::array<juce::uint8, 128> computerKeyHeld {};

private:
    void readBanksFile();
    void writeBanksFile();
    void openStoredPorts();
    int engineChannel() const;

    // The slot being loaded by selectProgram; its storage is reserved once, so a selection on the
    // audio thread does not allocate.
    ByteArray selectionBuffer;

    JUCE_DECLARE_NON_COPYABLE(MidiCntrState)
};
