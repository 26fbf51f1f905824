// Links: varnex_device
// The synthesizer's MIDI as the engine receives it: raw bytes cut into arbitrary chunks and
// assembled into messages by JUCE's MIDI byte assembler (as a device's input thread does), with
// or without a group receive waiting for answers. Covers NRPN assembly, bank select and program
// change, the notes and controllers queued for the host, and every system-exclusive path
// (globals, program and edit-buffer dumps, partial messages).

#include "device/MidiCntrState.h"
#include "device/TransferCommand.h"
#include "support/CountingMidiDevice.h"
#include "support/FuzzProcess.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_basics/midi/juce_MidiDataConcatenator.h>

namespace
{
struct Fixture
{
    Fixture()
    {
        engine.ports->updateDeviceList(false);
        engine.openDevice(false, 0);
    }

    std::shared_ptr<CountingMidiDevice> device = std::make_shared<CountingMidiDevice>();
    MidiCntrState engine { device, 0 };
};

void forgetInput(MidiCntrState& engine)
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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareFuzzProcess();
    static Fixture fixture;
    auto& engine = fixture.engine;

    FuzzBytes in(data, size);
    const int mode = in.byte();
    if ((mode & 1) != 0)
    {
        static const int receives[] = { TransferCommand::receiveGroup, TransferCommand::receiveUserGroups,
                                        TransferCommand::receiveFactoryGroups, TransferCommand::receiveAllGroups };
        engine.startTransfer(receives[(mode >> 1) & 3], (mode >> 3) % MidiCntrState::numGroups);
    }

    juce::MidiDataConcatenator assembler(256);
    while (! in.empty())
    {
        size_t chunk = 1 + in.byte() % 200;
        const auto* bytes = in.take(chunk);
        assembler.pushMidiData(bytes, (int) chunk, 0.0, static_cast<juce::MidiInput*>(nullptr), engine);
    }

    forgetInput(engine);
    return 0;
}
