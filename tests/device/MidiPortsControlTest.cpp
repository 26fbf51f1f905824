/*
 * Checks MIDI_PORTS_Control, which keeps input and output entry lists and opens, closes and sends
 * through devices supplied by an InMemoryMidiDevice that records every request. The fixture gives
 * the device two inputs and two outputs and refreshes both lists before any openDevice call,
 * because devices are chosen by index into those lists. Later tests swap the device's lists and
 * refresh again. Entries, selections and open devices must follow their device, and must close
 * when it vanishes.
 */
#include "DeviceTestSupport.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
// Keeps the raw bytes of every incoming message, so tests can compare what an opened input
// delivered.
class RecordingCallback : public juce::MidiInputCallback
{
public:
    void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message) override
    {
        received.push_back(Bytes(message.getRawData(), message.getRawData() + message.getRawDataSize()));
    }

    std::vector<Bytes> received;
};

class PortsControl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device->setInputs({ InMemoryMidiDevice::device("In A", "in-a"), InMemoryMidiDevice::device("In B", "in-b") });
        device->setOutputs({ InMemoryMidiDevice::device("Out A", "out-a"), InMemoryMidiDevice::device("Out B", "out-b") });
        // Both directions are refreshed, true for inputs and false for outputs; until then the
        // lists are empty and no index can be opened.
        ports.updateDeviceList(true);
        ports.updateDeviceList(false);
    }

    // Filters the device's record of sent messages down to one output identifier, keeping their
    // order.
    std::vector<Bytes> sentThrough(const juce::String& output) const
    {
        std::vector<Bytes> result;
        for (const auto& m : device->sent())
            if (m.output == output)
                result.push_back(m.bytes);
        return result;
    }

    std::shared_ptr<InMemoryMidiDevice> device = std::make_shared<InMemoryMidiDevice>();
    MIDI_PORTS_Control ports { device };
    RecordingCallback callback;
};
} // namespace

TEST_F(PortsControl, StartsEmptyAndClosed)
{
    // A second control on the same device, never refreshed, shows the initial state: empty lists,
    // no selection (-1) and nothing open.
    MIDI_PORTS_Control fresh(device);
    EXPECT_EQ(fresh.inputDevices.size(), 0);
    EXPECT_EQ(fresh.selectedInput.load(), -1);
    EXPECT_EQ(fresh.selectedOutput.load(), -1);
    EXPECT_EQ(fresh.selectedThird, -1);
    EXPECT_FALSE(fresh.inputOpen);
    EXPECT_FALSE(fresh.outputOpen);
    EXPECT_EQ(fresh.sysExChunkFlag.load(), 0);
}

TEST_F(PortsControl, OpeningAnInputStartsItAndDeliversItsMessages)
{
    ASSERT_TRUE(ports.openDevice(true, 1, callback));
    EXPECT_TRUE(ports.inputOpen);
    EXPECT_EQ(ports.selectedInput.load(), 1);
    EXPECT_EQ(ports.inputNames, juce::StringArray({ "In A", "In B" }));

    device->deliver(juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100));
    EXPECT_THAT(callback.received, ElementsAre(bytes({ 0x90, 60, 100 })));

    ports.closeDevice(true, 1);
    EXPECT_FALSE(ports.inputOpen);
    EXPECT_EQ(ports.selectedInput.load(), 1); // the selection is kept
    // After closing, deliver reports no receiver and the callback gets nothing new.
    EXPECT_EQ(device->deliver(juce::MidiMessage::noteOff(1, 60)), 0);
    EXPECT_EQ(callback.received.size(), 1u);
}

TEST_F(PortsControl, AnOutputThatCannotBeOpenedLeavesItsDirectionClosed)
{
    ASSERT_TRUE(ports.openDevice(false, 0, callback));
    // out-a is open first; then out-b is made unopenable.
    device->refuseToOpen("out-b");

    // 1 names the refused out-b, 2 is past the two-entry list and -1 is no device. Each attempt
    // fails and clears the output selection, so even the earlier out-a gets no further sends.
    for (int index : { 1, 2, -1 })
    {
        EXPECT_FALSE(ports.openDevice(false, index, callback)) << index;
        EXPECT_FALSE(ports.outputOpen) << index;
        EXPECT_EQ(ports.selectedOutput.load(), -1) << index;
    }

    ports.sendControlChange(1, 7, 1);
    EXPECT_THAT(device->sentBytes(), IsEmpty());
}

TEST_F(PortsControl, AnOutputOpenedLaterTakesOverTheSendsWhileTheEarlierOneStaysOpenIdle)
{
    ASSERT_TRUE(ports.openDevice(false, 0, callback));
    // Opening out-b while out-a is open does not close out-a; sends now go only to out-b.
    ASSERT_TRUE(ports.openDevice(false, 1, callback));

    ports.sendControlChange(1, 7, 1);
    EXPECT_THAT(sentThrough("out-b"), ElementsAre(bytes({ 0xB0, 7, 1 })));
    EXPECT_THAT(sentThrough("out-a"), IsEmpty());
    EXPECT_TRUE(device->isOutputOpen("out-a"));

    // Closing the newer output leaves no current output. The still-open out-a does not take the
    // sends back, so only the earlier message is recorded.
    ports.closeDevice(false, 1);
    EXPECT_FALSE(device->isOutputOpen("out-b"));
    EXPECT_FALSE(ports.outputOpen);
    ports.sendControlChange(1, 7, 2);
    EXPECT_EQ(device->sentBytes().size(), 1u);
}

TEST_F(PortsControl, AnUnchangedDeviceListKeepsEveryEntryAndOpenDevice)
{
    ASSERT_TRUE(ports.openDevice(true, 0, callback));
    ASSERT_TRUE(ports.openDevice(false, 1, callback));
    auto* input = ports.inputDevices[0].get();
    auto* output = ports.outputDevices[1].get();

    // Refreshing with the same devices keeps the same entry objects, so the open input keeps
    // running and the open output keeps sending.
    ports.updateDeviceList(true);
    ports.updateDeviceList(false);

    EXPECT_EQ(ports.inputDevices[0].get(), input);
    EXPECT_EQ(ports.outputDevices[1].get(), output);
    EXPECT_TRUE(device->isInputStarted("in-a"));
    EXPECT_TRUE(ports.outputOpen);
    ports.sendControlChange(1, 7, 1);
    EXPECT_THAT(sentThrough("out-b"), ElementsAre(bytes({ 0xB0, 7, 1 })));
}

TEST_F(PortsControl, EntriesFollowTheirDevicesWhenTheListChanges)
{
    ASSERT_TRUE(ports.openDevice(false, 1, callback));
    auto* output = ports.outputDevices[1].get();

    // Out A is replaced by Out C while Out B keeps index 1. The Out B entry object is reused, and
    // it stays open and selected.
    device->setOutputs({ InMemoryMidiDevice::device("Out C", "out-c"), InMemoryMidiDevice::device("Out B", "out-b") });
    ports.updateDeviceList(false);

    ASSERT_EQ(ports.outputDevices.size(), 2);
    EXPECT_EQ(ports.outputDevices[0]->info.name, "Out C");
    EXPECT_EQ(ports.outputDevices[1].get(), output);
    EXPECT_FALSE(device->isOutputOpen("out-a"));
    EXPECT_TRUE(ports.outputOpen);
    EXPECT_EQ(ports.selectedOutput.load(), 1);

    // With Out B alone it moves to index 0, the output selection moves with it, and sends still
    // reach out-b.
    device->setOutputs({ InMemoryMidiDevice::device("Out B", "out-b") });
    ports.updateDeviceList(false);
    EXPECT_EQ(ports.selectedOutput.load(), 0); // the selection follows its device
    ports.sendPitchBend(1, 0);
    EXPECT_THAT(sentThrough("out-b"), ElementsAre(bytes({ 0xE0, 0, 0 })));
}

TEST_F(PortsControl, ADeviceThatVanishedIsDroppedAndClosedWithItsEntry)
{
    ASSERT_TRUE(ports.openDevice(true, 1, callback));
    ASSERT_TRUE(ports.openDevice(false, 1, callback));

    // Both selected devices (index 1) disappear. Their entries are dropped, the devices are closed
    // and the selections reset to -1, so nothing can be sent afterwards.
    device->setInputs({ InMemoryMidiDevice::device("In A", "in-a") });
    device->setOutputs({ InMemoryMidiDevice::device("Out A", "out-a") });
    ports.updateDeviceList(true);
    ports.updateDeviceList(false);

    EXPECT_EQ(ports.inputDevices.size(), 1);
    EXPECT_FALSE(device->isInputOpen("in-b"));
    EXPECT_FALSE(ports.inputOpen);
    EXPECT_EQ(ports.selectedInput.load(), -1);
    EXPECT_FALSE(device->isOutputOpen("out-b"));
    EXPECT_FALSE(ports.outputOpen);
    EXPECT_EQ(ports.selectedOutput.load(), -1);

    ports.sendControlChange(1, 7, 1);
    EXPECT_THAT(device->sentBytes(), IsEmpty());
}

TEST_F(PortsControl, DestroyingTheControlClosesEverything)
{
    {
        MIDI_PORTS_Control local(device);
        local.updateDeviceList(true);
        local.updateDeviceList(false);
        ASSERT_TRUE(local.openDevice(true, 0, callback));
        ASSERT_TRUE(local.openDevice(false, 0, callback));
        ASSERT_TRUE(local.openDevice(false, 1, callback));
        // Two outputs are open at once, because a newer output leaves the earlier one open. The
        // destructor must close both outputs and the input.
        EXPECT_EQ(device->openOutputCount(), 2);
    }
    EXPECT_EQ(device->openInputCount(), 0);
    EXPECT_EQ(device->openOutputCount(), 0);
}
