#pragma once

#include "look/KelResor.h"
#include "device/ComputerKeyPlayer.h"
#include "device/DeferredCall.h"
#include "device/EventCode.h"
#include "device/EventQueue.h"
#include "device/HostMidiQueue.h"
#include "device/HostParameterQueue.h"
#include "device/MIDI_PORTS_Control.h"
#include "device/SettingsBlock.h"
#include "device/TransferCommand.h"
#include "device/TransferPacer.h"
#include "device/stateListener.h"
#include "model/Bank_Program.h"
#include "model/DSI_Program.h"
#include "model/Edition.h"
#include "model/ParamTables.h"
#include "model/ProgramConstants.h"

#include <array>
#include <atomic>
#include <functional>

class Envel;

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
    // Time between two program dumps of a group transmit, so the synthesizer can store each one.
    static constexpr int transmitPaceMs = 100;
    // After a cancelled group receive, a program dump arriving within this time is taken as the
    // answer to the last request and dropped.
    static constexpr juce::uint32 lateAnswerWindowMs = 2000;

    // The platform's MIDI devices and the host this process runs in.
    explicit MidiCntrState(Edition edition = Edition::instrument);
    // The given devices and host code (see detectHost).
    MidiCntrState(std::shared_ptr<MidiDeviceAccess> devices, int hostCode, Edition edition = Edition::instrument);
    // Writes the settings file and the bank-data file, then closes the ports.
    ~MidiCntrState() override;

    // The plug-in this engine belongs to, fixed for its life. The control edition passes nothing
    // between the host and the synthesizer: it keeps no thru, clock or latency state, sends
    // program-byte NRPN at once, and turns the synthesizer's MIDI into editor events, host
    // parameters and selections instead (see handleIncomingMidiMessage).
    const Edition edition;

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
    // The current program := slot `slot` of `group`, 0 for bytes the group lacks. The caller
    // holds the lock; once the engine is built this does not allocate (the audio thread calls it).
    void loadSlotIntoCurrent(const Bank_Program& group, int slot);

    // Computer-key player (message thread; see ComputerKeyPlayer). A key's code: its lower-case
    // letter, or 64 for the space bar; true when the code has an action. playComputerKeyNote plays
    // the note of offset 0..11 from the base note; computerKeysReleased, called on every change of
    // key state, ends the note of a key that was let go and tells whether there was one.
    bool computerKeyPressed(int code);
    void playComputerKeyNote(int offset);
    bool computerKeysReleased();

    // System-exclusive exchange with the synthesizer (manufacturer 01, device 32).
    // Globals request F0 01 32 0E F7: clears globalsReceived and posts globalsRequested (whether
    // or not the output is open), then sends the request.
    void requestGlobalParameters();
    // Type 5: program request F0 01 32 05 group slot F7 (group 0..9, slot 0..39); type 6:
    // edit-buffer request F0 01 32 06 F7. Nothing for another type, another group or slot, or
    // while the output is closed. True when the request went out.
    bool sendSysExRequest(int type, int group, int slot);
    // One complete message from the synthesizer, F0 to F7 (MIDI input thread). Globals dumps set
    // globalParameters and maybe the channel; program and edit-buffer dumps go to
    // parseProgramDump. Anything shorter, unterminated, from another maker or device is ignored.
    void parseSysEx(const juce::uint8* bytes, int count);
    // A program dump (159 bytes) or edit-buffer dump (157 bytes): during a group receive the
    // answer asked for is stored into its slot and the next program is requested; otherwise a
    // program dump selects and stores its slot and becomes the current program, an edit-buffer
    // dump becomes the current program.
    void parseProgramDump(const juce::uint8* bytes, int count);
    // Message thread. The first 128 bytes (0 for missing ones) replace slot `slot` of group
    // `group` (toGroup; posts groupContentsChanged) or the current program; then posts
    // currentProgramChanged. Nothing for an empty block or, with toGroup, a group or slot that
    // does not exist.
    void storeProgram(bool toGroup, int group, int slot, const juce::uint8* bytes, int count);
    // The current program as an edit-buffer dump (157 bytes).
    void sendCurrentProgram();
    // `program` as a program dump (159 bytes) for group 0..9, slot 0..39; nothing for others.
    void sendProgramDump(int group, int slot, const ByteArray& program);

    // Group transfers (message thread). Starts command `command` (TransferCommand): a receive
    // sends the first program request and goes on as the answers arrive; a transmit sends the
    // first dump at once and one more every transmitPaceMs. `group` is the group of the receive
    // 0 and the destination of the transmit 100, whose programs come from `sourceGroup` (-1: the
    // destination itself). Returns false, and starts nothing, while a transfer runs or for an
    // unknown command or group.
    // Events: transferProgress + group * 256 + slot after each program received or sent; at the
    // end groupContentsChanged then transferEnded, after the transfer fields are cleared.
    bool startTransfer(int command, int group, int sourceGroup = -1);
    // Stops the running transfer at once: no further dump or request goes out, an answer to the
    // last request that arrives within lateAnswerWindowMs is dropped, and the transfer ends with
    // the same two events as a completed one. Nothing while no transfer runs.
    void cancelTransfer();
    // One pacing step of a running transmit: the next dump (the pacer calls it).
    void transmitNextProgram();

    // juce::MidiInputCallback (MIDI input thread). Messages on every channel are taken: NRPN
    // becomes host reports of program bytes, bank select and program change select programs,
    // system-exclusive messages go to parseSysEx, the rest goes to queueMidiForHost.
    // Control edition: notes are ignored; pitch bend and controller 1 become editor events that
    // carry the status byte (EventCode::channelMessage); controller 7 becomes a host report of
    // "VOLUME"; a program change may count on into the following groups; any other message is
    // only appended to an unfinished system-exclusive message. Nothing is queued for the host as MIDI.
    void handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message) override;
    // A long system-exclusive message is still arriving: a message held unfinished is dropped.
    void handlePartialSysexMessage(juce::MidiInput* source, const juce::uint8* data, int size, double timestamp) override;
    // Passes a message towards the host: notes into hostMidiQueue (stamped by millisecondCounter),
    // controllers, aftertouch, pressure, pitch bend and program numbers as host reports.
    void queueMidiForHost(const juce::MidiMessage& message);

    // The millisecond clock that stamps the notes for the host and times late answers; tests
    // replace it before any MIDI arrives.
    std::function<juce::uint32()> millisecondCounter { [] { return juce::Time::getMillisecondCounter(); } };

    // Listeners and queues, guarded by `lock`.
    juce::Array<stateListener*> stateListeners;
    HostParameterQueue hostParameterQueue;
    EventQueue eventQueue;
    HostMidiQueue hostMidiQueue;
    // System-exclusive accumulation; MIDI input thread only. It holds at most an unfinished
    // message: a complete one is parsed and removed at once.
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
    // Group transfer state, set by startTransfer and cleared at the end or by cancelTransfer.
    std::atomic<bool> transferBusy { false };     // a transfer runs
    std::atomic<bool> groupReceive { false };     // ... and it is a receive
    std::atomic<int> transferCommand { -1 };      // its TransferCommand, -1 when none
    std::atomic<int> transmitState { 0 };         // 100 while a transmit runs
    std::atomic<int> transmitTicks { 0 };         // set to 0 at a transmit's start
    std::atomic<int> transferGroup { 0 };         // the group being received or sent
    std::atomic<bool> transferTimerOn { false };  // the transmit's pacer runs
    std::atomic<bool> globalsReceived { false };
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<int> blockSize { 0 };
    std::atomic<int> rateIndex { 0 };
    std::atomic<int> latencyMode { 0 };
    std::array<std::atomic<int>, numRateDelays> rateDelays;
    std::atomic<int> hostNeedsLatency { 0 };

    // Message thread only.
    bool editorBuilt = false;
    // An editor of this processor has been on screen: later editors open without the About panel.
    bool aboutShown = false;
    juce::Rectangle<int> displayArea;
    float layoutScale = 1.0f;
    float minimumZoom = 0.38f;
    // The amplifier and filter envelope graphs of the editor built last (stored by each main
    // editor), so the panel controls keep them in step; null once that editor is gone.
    juce::Component::SafePointer<Envel> ampEnvel;
    juce::Component::SafePointer<Envel> filterEnvel;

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
    ComputerKeyPlayer keyPlayer { *this };

private:
    void readBanksFile();
    void writeBanksFile();
    void openStoredPorts();
    int engineChannel() const;

    void receiveNrpn(int controller, int value);
    // Control edition: controller 7 from the synthesizer.
    void receiveVolumeController(int value);
    void receiveBankSelect(int value);
    void receiveProgramChange(int program);
    void receiveControlEditionMessage(const juce::uint8* data, int size);
    void accumulateSysEx(const juce::uint8* data, int size);
    void parseGlobalsDump(const juce::uint8* bytes, int count);
    // Clears the transfer fields, then posts groupContentsChanged and transferEnded.
    void postTransferEnd();

    // Group receive, guarded by lock: the program asked for last (group -1: none), whether that
    // request really went out, and whether the answer to a cancelled receive's last request may
    // still arrive, and since when.
    int expectedGroup = -1;
    int expectedSlot = 0;
    bool expectedRequestSent = false;
    bool lateAnswerAwaited = false;
    juce::uint32 lateAnswerSince = 0;

    // Group transmit, message thread only.
    int transmitFirstGroup = 0;
    int transmitSourceGroup = 0;
    int transmitCount = 0;
    int transmitPosition = 0;
    TransferPacer transmitPacer { [this] { transmitNextProgram(); } };

    // A bank select from the synthesizer changed the group since its last program change, so a
    // program change to the slot already current still selects; MIDI input thread only.
    bool bankSelectChangedGroup = false;

    // Decodes received dumps; guarded by lock.
    DSI_Program dumpDecoder;

    // The slot being loaded by loadSlotIntoCurrent; guarded by lock, its storage reserved once.
    ByteArray slotBuffer;

    // Removes the leftovers of killed writes of the settings folder's files on the message thread,
    // after the engine is built (removeSettingsLeftovers).
    DeferredCall leftoverRemoval;

    JUCE_DECLARE_NON_COPYABLE(MidiCntrState)
};
