// Links: varnex_device
// The files of the settings folder as the engine reads them: the settings record, the port file
// and the bank-data file, with any content.
//
// Input: a mode byte (0: settings record, 1: port file, 2: bank-data file; others as mode % 3),
// then the file's content.

#include "device/MidiCntrState.h"
#include "device/SettingsFiles.h"
#include "support/CountingMidiDevice.h"
#include "support/FuzzProcess.h"

namespace
{
struct Fixture
{
    std::shared_ptr<CountingMidiDevice> device = std::make_shared<CountingMidiDevice>();
    MidiCntrState engine { device, 0 };
};

void writeFile(const juce::File& file, FuzzBytes& in)
{
    size_t count = in.remaining();
    const auto* bytes = in.take(count);
    writeBlockToFile(juce::MemoryBlock(bytes, count), file);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareFuzzProcess();
    static Fixture fixture;
    auto& engine = fixture.engine;

    FuzzBytes in(data, size);
    switch (in.byte() % 3)
    {
        case 0:
            writeFile(settingsFilePath(), in);
            engine.loadSettings(0);
            for (int i = 0; i < SettingsBlock::standardSize; ++i)
                engine.settings.getByte(i);
            break;
        case 1:
            writeFile(portsFilePath(), in);
            engine.loadPortsFile(0);
            engine.savePortsFile();
            break;
        default:
        {
            // The engine reads the bank-data file when it is built and writes it when it goes.
            writeFile(banksFilePath(), in);
            MidiCntrState reader(fixture.device, 0);
            for (auto* group : reader.groups)
                for (int slot = 0; slot < programsPerGroup; ++slot)
                    group->slotName(slot);
            break;
        }
    }
    return 0;
}
