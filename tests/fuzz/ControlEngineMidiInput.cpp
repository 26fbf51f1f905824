// Links: varnex_device
// The synthesizer's MIDI as the control edition's engine receives it: raw bytes cut into arbitrary
// chunks and assembled into messages by JUCE's MIDI byte assembler, with or without a group
// receive waiting for answers. Covers the wheels, the volume controller, NRPN, bank select and
// program changes that count on into the following groups, the messages appended to an
// unfinished system-exclusive message, and the dumps.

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
    MidiCntrState engine { device, 0, Edition::control };
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareFuzzProcess();
    static Fixture fixture;
    auto& engine = fixture.engine;

    FuzzBytes in(data, size);
    const int mode = in.byte();
    engine.programChangeAutomation = (mode & 0x40) != 0;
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

    // Nothing reaches the host as MIDI in this edition.
    if (engine.hostMidiQueue.size() != 0)
        __builtin_trap();

    engine.cancelTransfer();
    engine.drainEvents();
    engine.drainHostParameters();
    const juce::ScopedLock sl(engine.lock);
    engine.sysexBuffer.clear();
    engine.nrpnMsb = engine.nrpnLsb = 0xFF;
    engine.dataMsb = engine.dataLsb = 0;
    return 0;
}
