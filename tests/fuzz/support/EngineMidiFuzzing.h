#pragma once

#include "device/MidiCntrState.h"
#include "device/TransferCommand.h"
#include "support/CountingMidiDevice.h"
#include "support/FuzzProcess.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_basics/midi/juce_MidiDataConcatenator.h>

#include <memory>

// The pieces the targets that feed the synthesizer's MIDI into an engine share.

// An engine of the edition with the output of a device that keeps nothing open, built once per
// process.
struct OpenEngineFixture
{
    explicit OpenEngineFixture(Edition edition) : engine(device, 0, edition)
    {
        engine.ports->updateDeviceList(false);
        engine.openDevice(false, 0);
    }

    std::shared_ptr<CountingMidiDevice> device = std::make_shared<CountingMidiDevice>();
    MidiCntrState engine;
};

// Bit 0 of the mode byte starts a group receive that waits for answers: bits 1..2 choose which,
// bits 3.. the group.
inline void startReceiveOfMode(MidiCntrState& engine, int mode)
{
    if ((mode & 1) == 0)
        return;
    static const int receives[] = { TransferCommand::receiveGroup, TransferCommand::receiveUserGroups,
                                    TransferCommand::receiveFactoryGroups, TransferCommand::receiveAllGroups };
    engine.startTransfer(receives[(mode >> 1) & 3], (mode >> 3) % MidiCntrState::numGroups);
}

// The rest of the input as the engine receives it from a device's input thread: cut into chunks
// (a length byte, then 1..200 bytes) and assembled into messages by JUCE's MIDI byte assembler.
inline void receiveInChunks(MidiCntrState& engine, FuzzBytes& in)
{
    juce::MidiDataConcatenator assembler(256);
    while (! in.empty())
    {
        size_t chunk = 1 + in.byte() % 200;
        const auto* bytes = in.take(chunk);
        assembler.pushMidiData(bytes, (int) chunk, 0.0, static_cast<juce::MidiInput*>(nullptr), engine);
    }
}

// Leaves the engine as the next input expects it: no transfer, nothing queued, no message or
// NRPN half assembled.
inline void forgetInput(MidiCntrState& engine)
{
    engine.cancelTransfer();
    engine.drainEvents();
    engine.drainHostParameters();
    const juce::ScopedLock sl(engine.lock);
    engine.hostMidiQueue.clear();
    engine.sysexBuffer.clear();
    engine.nrpnMsb = engine.nrpnLsb = 0xFF;
    engine.dataMsb = engine.dataLsb = 0;
}
