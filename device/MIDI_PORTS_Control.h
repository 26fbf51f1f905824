#pragma once

#include "device/MidiDeviceListEntry.h"

#include <atomic>

// The engine's holder of the device lists, the one open input and the one open output, and the
// senders that transmit through that output.
//
// Lists, names and selections change on the message thread only. The senders run on any thread
// (message, host automation, audio): they reach the output through a handle that the message
// thread clears, and waits for the senders still using it, before it frees an output, so a sender
// never touches a freed device.
class MIDI_PORTS_Control
{
public:
    explicit MIDI_PORTS_Control(std::shared_ptr<MidiDeviceAccess> deviceAccess);
    ~MIDI_PORTS_Control();

    // Index in outputDevices / inputDevices of the open output / input, -1 when none.
    std::atomic<int> selectedOutput { -1 };
    std::atomic<int> selectedInput { -1 };
    // The MIDI settings window shows it as its second input port, which nothing opens.
    const int selectedThird = -1;

    // The available devices as of the last updateDeviceList, in the platform's order. Read them
    // on the message thread; only this class changes them.
    juce::ReferenceCountedArray<MidiDeviceListEntry> inputDevices;
    juce::ReferenceCountedArray<MidiDeviceListEntry> outputDevices;

    // Names of the available devices, rebuilt by openDevice and rebuildDeviceNames.
    juce::StringArray inputNames;
    juce::StringArray outputNames;

    std::atomic<bool> inputOpen { false };
    std::atomic<bool> outputOpen { false };

    // 0: system-exclusive chunks of 6000 bytes; any other value: chunks of 256 bytes.
    std::atomic<int> sysExChunkFlag { 0 };

    // Brings inputDevices (true) or outputDevices (false) up to the platform's list. Entries of
    // devices still listed keep what they have open; entries of vanished devices are released and,
    // when one held the open input or output, that direction is closed.
    void updateDeviceList(bool isInput);

    // Opens entry `index` of that direction's list (the callback receives the input's messages).
    // Success: that direction's open flag is set and its selection is `index`; failure: flag
    // false, selection -1. Returns whether it opened.
    bool openDevice(bool isInput, int index, juce::MidiInputCallback& callback);

    // Stops and frees the input, or frees the output, of entry `index` and clears that
    // direction's open flag; the selection index is kept. An index outside the list does nothing.
    void closeDevice(bool isInput, int index);

    // Rebuilds inputNames or outputNames from the platform's devices.
    void rebuildDeviceNames(bool isInput);

    // The first entry of that direction's list whose name equals `name` exactly, or -1.
    int indexOfDevice(bool isInput, const juce::String& name) const;

    // Senders. Each sends nothing while no output is open. The channel is 1..16; 0 counts as 1,
    // anything else outside 0..16 sends nothing.
    void sendControlChange(int channel, int controller, int value);
    void sendPitchBend(int channel, int value);
    // One channel message of `kind` (0x80 .. 0xE0) at once, its data bytes cut to 7 bits; data2
    // is left out of the two-byte kinds.
    void sendChannelMessage(int kind, int channel, int data1, int data2 = 0);

    // One system-exclusive message, F0 to F7, sent unchanged. Up to the chunk size it goes out as
    // one message through the background thread; a longer one goes out at once in raw slices of
    // the chunk size on the caller's thread while the background thread is stopped (messages
    // still waiting are dropped).
    void sendSysEx(const void* data, int size);

    // Queues a block: each message at startMilliseconds + position * 1000 / sampleRate on the
    // millisecond counter. Returns false when no output is open.
    bool sendBlock(const juce::MidiBuffer& buffer, double startMilliseconds, double sampleRate);

    // A block of messages at position 0 for now (the millisecond counter, rate 1000).
    bool sendNow(const juce::MidiBuffer& buffer);

    // The start time of a block that is to go out at once.
    static double now();
    // An empty buffer for building one send on the calling thread. Its storage is reserved at a
    // thread's first send and kept, so senders on the audio and automation threads don't allocate
    // after that. A sender fills it and hands it on before it builds the next message.
    static juce::MidiBuffer& scratchBuffer();

    // Running-NRPN support. A message that shortens an NRPN relies on the synthesizer still having
    // the parameter selected. Every other send that touches the NRPN controllers (6, 38, 98, 99),
    // and every output opened, advances the epoch under nrpnLock and records when it is due, so
    // the running sender, which holds nrpnLock while it decides and sends, can tell whether its
    // last select still stands.
    juce::CriticalSection nrpnLock;
    juce::uint32 nrpnEpoch = 0;      // guarded by nrpnLock
    double foreignNrpnDue = 0.0;     // latest due time of those other sends, guarded by nrpnLock

    // Sends a block of the running-NRPN sender itself (the caller holds nrpnLock).
    bool sendRunningNrpnBlock(const juce::MidiBuffer& buffer, double startMilliseconds, double sampleRate);

private:
    // Keeps the open output alive while a sender uses it.
    class OutputUse
    {
    public:
        explicit OutputUse(MIDI_PORTS_Control& owner);
        ~OutputUse();
        MidiOutputPort* port = nullptr;

    private:
        MIDI_PORTS_Control& control;
    };

    juce::ReferenceCountedArray<MidiDeviceListEntry>& listFor(bool isInput);
    void detachOutput(const MidiOutputPort* port);
    void releaseEntry(bool isInput, MidiDeviceListEntry& entry);
    bool transmit(const juce::MidiBuffer& buffer, double startMilliseconds, double sampleRate);

    std::shared_ptr<MidiDeviceAccess> devices;
    std::atomic<MidiOutputPort*> activeOutput { nullptr };
    std::atomic<int> activeOutputUsers { 0 };
    juce::CriticalSection longSysExLock;

    JUCE_DECLARE_NON_COPYABLE(MIDI_PORTS_Control)
};
