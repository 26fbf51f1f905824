#include "DeviceTestSupport.h"
#include "device/JuceMidiDeviceAccess.h"

namespace
{
bool machineHasMidiDevices()
{
    JuceMidiDeviceAccess devices;
    return ! devices.getAvailableInputs().isEmpty() || ! devices.getAvailableOutputs().isEmpty();
}

using PlatformDevices = SettingsFolderTest;
} // namespace

// On a machine without MIDI hardware the lists are empty, nothing opens, and the plug-in's engine
// starts all the same.
TEST_F(PlatformDevices, WorkWithoutMidiHardware)
{
    if (machineHasMidiDevices())
        GTEST_SKIP() << "this machine has MIDI devices";

    struct Callback : juce::MidiInputCallback
    {
        void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage&) override {}
    } callback;
    JuceMidiDeviceAccess devices;
    EXPECT_EQ(devices.openInput("no-such-device", callback), nullptr);
    EXPECT_EQ(devices.openOutput("no-such-device"), nullptr);

    MidiCntrState engine;
    EXPECT_FALSE(engine.ports->inputOpen);
    EXPECT_FALSE(engine.ports->outputOpen);
    engine.sendNoteOn(1, 60, 100);
}
