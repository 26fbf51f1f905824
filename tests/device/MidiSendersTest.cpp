/*
 * Checks the bytes that the engine and its ports send through the fixture's connected output,
 * named out-1 in the device's records. Most tests cover sendParameterNrpn, which sends a program
 * byte as controllers 99, 98, 6 and 38. It tracks the select and MSB the synthesizer will hold, so
 * a later value for the same byte can leave them out. That tracking must follow the order in which
 * messages actually reach the synthesizer: delayed sends, refused or cleared blocks, channel
 * changes and controllers that touch the select all affect it. Notes, controllers, pitch bend,
 * sysex slicing and selectProgram are covered as well.
 */
#include "DeviceTestSupport.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace
{
using MidiSenders = ConnectedEngineTest;
} // namespace

TEST_F(MidiSenders, ProgramByteNrpnIsShortenedWhileTheSynthesizerHoldsTheSelect)
{
    struct Step
    {
        int byte, value;
        std::vector<Bytes> expected;
    };
    // Byte 17 with value 120 sends select 0/17, then MSB 0 and LSB 120. Value 121 keeps the select
    // and MSB, so only controller 38 goes out, and repeating 121 sends nothing. 200 = 1·128 + 72
    // changes the MSB, so 6 and 38 go out. Byte 18 needs the full select again.
    const std::vector<Step> steps {
        { 17, 120, { bytes({ 0xB0, 0x63, 0x00 }), bytes({ 0xB0, 0x62, 0x11 }), bytes({ 0xB0, 0x06, 0x00 }), bytes({ 0xB0, 0x26, 0x78 }) } },
        { 17, 121, { bytes({ 0xB0, 0x26, 0x79 }) } },
        { 17, 121, {} },
        { 17, 200, { bytes({ 0xB0, 0x06, 0x01 }), bytes({ 0xB0, 0x26, 0x48 }) } },
        { 17, 201, { bytes({ 0xB0, 0x26, 0x49 }) } },
        { 17, 60, { bytes({ 0xB0, 0x06, 0x00 }), bytes({ 0xB0, 0x26, 0x3C }) } },
        { 18, 60, { bytes({ 0xB0, 0x63, 0x00 }), bytes({ 0xB0, 0x62, 0x12 }), bytes({ 0xB0, 0x06, 0x00 }), bytes({ 0xB0, 0x26, 0x3C }) } },
    };

    for (size_t i = 0; i < steps.size(); ++i)
    {
        device->clearSent();
        engine->sendParameterNrpn(steps[i].byte, steps[i].value, 0, 44100.0);
        EXPECT_THAT(sent(), ElementsAreArray(steps[i].expected)) << "step " << i;
    }
}

TEST_F(MidiSenders, ProgramByteNrpnGoesOutOnTheEngineChannelThroughTheBackgroundThread)
{
    // Channel 16 gives status 0xBF. Value 200 splits into MSB 1 and LSB 72, so the last message is
    // controller 38 with 72.
    engine->midiChannel = 16;
    const auto before = juce::Time::getMillisecondCounter();
    engine->sendParameterNrpn(5, 200, 0, 44100.0);

    const auto messages = device->sent();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_THAT(messages[0].bytes, ElementsAre(0xBF, 99, 0));
    EXPECT_THAT(messages[3].bytes, ElementsAre(0xBF, 38, 72));
    // An immediate NRPN goes out as one timed block while the output's background thread runs. It
    // sits at sample position 0 with rate 1000, one sample per millisecond, and starts at the time
    // of the call.
    for (const auto& m : messages)
    {
        EXPECT_TRUE(m.timed);
        EXPECT_TRUE(m.backgroundThreadRunning);
        EXPECT_EQ(m.block, messages[0].block);
        EXPECT_EQ(m.sampleRate, 1000.0);
        EXPECT_EQ(m.samplePosition, 0);
        EXPECT_GE(m.startMilliseconds, (double) before);
        EXPECT_LE(m.startMilliseconds, (double) juce::Time::getMillisecondCounter());
    }
}

TEST_F(MidiSenders, DelayedProgramByteNrpnIsScheduledAfterTheDelayAtTheGivenRate)
{
    const auto before = juce::Time::getMillisecondCounterHiRes();
    engine->sendParameterNrpn(5, 200, 20, 48000.0);
    const auto after = juce::Time::getMillisecondCounterHiRes();

    const auto messages = device->sent();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].sampleRate, 48000.0);
    // A 20 ms delay makes the block due 20 ms after the call, within the timestamps taken around
    // it, at the given 48000 rate.
    EXPECT_GE(messages[0].dueMilliseconds, before + 20.0);
    EXPECT_LE(messages[0].dueMilliseconds, after + 20.0);
}

TEST_F(MidiSenders, ProgramBytesWithoutAnNrpnNumberSendNothing)
{
    // The engine's NRPN table has 100 entries, so bytes outside 0–99 have no number and send
    // nothing.
    for (int byte : { -1, 100, 127, 128 })
        engine->sendParameterNrpn(byte, 5, 0, 44100.0);
    EXPECT_THAT(sent(), IsEmpty());
}

// An immediate message goes out before a delayed one sent earlier: it must not rely on the
// delayed one's select.
TEST_F(MidiSenders, ImmediateNrpnAfterDelayedSelectOfTheSameByteIsSentInFull)
{
    // The delayed select of byte 5 is still waiting when the immediate value is sent. The
    // immediate value goes out first, so it must carry its own select.
    engine->sendParameterNrpn(5, 200, 50, 44100.0);
    device->clearSent();

    engine->sendParameterNrpn(5, 201, 0, 44100.0);
    EXPECT_THAT(sent(), ElementsAre(bytes({ 0xB0, 99, 0 }), bytes({ 0xB0, 98, 5 }), bytes({ 0xB0, 6, 1 }), bytes({ 0xB0, 38, 73 })));
}

TEST_F(MidiSenders, DelayedNrpnsInSendingOrderStillShorten)
{
    engine->sendParameterNrpn(5, 200, 20, 44100.0);
    device->clearSent();

    // Both sends are delayed 20 ms and leave in sending order, so the second can rely on the
    // first's select and MSB.
    engine->sendParameterNrpn(5, 201, 20, 44100.0);
    EXPECT_THAT(sent(), ElementsAre(bytes({ 0xB0, 38, 73 })));
}

// An immediate select of another byte goes out before a pending delayed one; afterwards the
// synthesizer holds the delayed byte, so that byte may shorten and the immediate one may not.
TEST_F(MidiSenders, ImmediateSelectOfAnotherByteDoesNotDisplaceAPendingDelayedSelect)
{
    // After these two sends the delayed byte 7 reaches the synthesizer last, so byte 7 is what the
    // synthesizer will hold.
    engine->sendParameterNrpn(7, 10, 50, 44100.0);
    engine->sendParameterNrpn(5, 20, 0, 44100.0);
    device->clearSent();

    // Byte 7 again keeps its select and MSB 0, so only controller 38 with 11 is sent.
    engine->sendParameterNrpn(7, 11, 60, 44100.0);
    EXPECT_THAT(sent(), ElementsAre(bytes({ 0xB0, 38, 11 })));

    device->clearSent();
    // Byte 5 is no longer held, so all four controllers go out.
    engine->sendParameterNrpn(5, 21, 70, 44100.0);
    EXPECT_EQ(sent().size(), 4u);
}

TEST_F(MidiSenders, NrpnStateIsDroppedByEverythingThatChangesTheSynthesizersSelect)
{
    struct Case
    {
        const char* name;
        std::function<void(MidiCntrState&)> change;
    };
    // Each change leaves the synthesizer on another select: a global NRPN, controller 99 or 6 sent
    // directly, or a reopened output. After any of them, byte 5 must be sent in full.
    const std::vector<Case> cases {
        { "global-parameter NRPN", [](MidiCntrState& e) { e.sendNrpn(1030, 3); } },
        { "controller 99", [](MidiCntrState& e) { e.ports->sendControlChange(1, 99, 0); } },
        { "controller 6", [](MidiCntrState& e) { e.ports->sendControlChange(1, 6, 0); } },
        { "output reopened", [](MidiCntrState& e) { e.openDevice(false, 0); } },
    };

    for (const auto& c : cases)
    {
        engine->sendParameterNrpn(5, 200, 0, 44100.0);
        c.change(*engine);
        device->clearSent();

        engine->sendParameterNrpn(5, 200, 0, 44100.0);
        EXPECT_THAT(sent(), ElementsAre(bytes({ 0xB0, 99, 0 }), bytes({ 0xB0, 98, 5 }), bytes({ 0xB0, 6, 1 }), bytes({ 0xB0, 38, 72 })))
            << c.name;
        engine->sendParameterNrpn(6, 0, 0, 44100.0); // a different byte before the next case
    }
}

// A select that never reaches the synthesizer must not let a later value go out shortened: the
// synthesizer would apply it to whatever parameter it still has selected.
TEST_F(MidiSenders, NrpnThatNeverWentOutLeavesNoRunningState)
{
    // The full form for value 201 is select 0/5, MSB 1 and LSB 73.
    const auto fullForm = ElementsAre(bytes({ 0xB0, 99, 0 }), bytes({ 0xB0, 98, 5 }), bytes({ 0xB0, 6, 1 }), bytes({ 0xB0, 38, 73 }));

    // Refused by a full output queue.
    device->setRefuseBlocks(true);
    // The refused block never reached the device, so the next value cannot be shortened.
    engine->sendParameterNrpn(5, 200, 0, 44100.0);
    EXPECT_THAT(sent(), IsEmpty());
    device->setRefuseBlocks(false);
    engine->sendParameterNrpn(5, 201, 0, 44100.0);
    EXPECT_THAT(sent(), fullForm);

    // Still waiting when a long system-exclusive message empties the queue.
    engine->sendParameterNrpn(6, 0, 0, 44100.0);
    // A delayed select of byte 5 is pending when 7000 bytes of sysex exceed the 6000-byte chunk.
    // The sysex clears pending output and goes out in raw slices, so the delayed select is lost.
    engine->sendParameterNrpn(5, 200, 20, 44100.0);
    engine->ports->sendSysEx(std::vector<juce::uint8>(7000, 0x10).data(), 7000);
    device->clearSent();
    engine->sendParameterNrpn(5, 201, 30, 44100.0);
    EXPECT_THAT(sent(), fullForm);
}

TEST_F(MidiSenders, NrpnAfterAChannelChangeIsSentInFullOnTheNewChannel)
{
    engine->sendParameterNrpn(5, 200, 0, 44100.0);
    // The earlier select was made on the old channel, so the next value goes out in full with
    // status 0xB1.
    engine->midiChannel = 2;
    device->clearSent();

    engine->sendParameterNrpn(5, 201, 0, 44100.0);
    EXPECT_THAT(sent(), ElementsAre(bytes({ 0xB1, 99, 0 }), bytes({ 0xB1, 98, 5 }), bytes({ 0xB1, 6, 1 }), bytes({ 0xB1, 38, 73 })));
}

TEST_F(MidiSenders, ControllersThatLeaveTheSelectAloneKeepTheShortening)
{
    engine->sendParameterNrpn(5, 200, 0, 44100.0);
    // Controller 7 and a program select leave the NRPN select alone, so the next value still sends
    // only controller 38.
    engine->ports->sendControlChange(1, 7, 100);
    engine->selectProgram(3, true, false);
    device->clearSent();

    engine->sendParameterNrpn(5, 201, 0, 44100.0);
    EXPECT_THAT(sent(), ElementsAre(bytes({ 0xB0, 38, 73 })));
}

TEST_F(MidiSenders, GlobalParameterNrpnUsesTheEngineChannel)
{
    engine->midiChannel = 3;
    // Global parameter 1030 = 8·128 + 6 goes out as select 8/6 on channel 3 (0xB2), with value 200
    // split into 1 and 72.
    engine->sendNrpn(1030, 200);
    EXPECT_THAT(sent(), ElementsAre(bytes({ 0xB2, 99, 8 }), bytes({ 0xB2, 98, 6 }), bytes({ 0xB2, 6, 1 }), bytes({ 0xB2, 38, 72 })));
}

TEST_F(MidiSenders, NotesControllersAndPitchBend)
{
    struct Case
    {
        const char* name;
        std::function<void(MidiCntrState&)> send;
        std::vector<Bytes> expected;
    };
    // Channel 0 is taken as 1, and channels above 16 or notes outside 0–127 send nothing. Velocity
    // 300 keeps its low 8 bits (300 − 256 = 44), while 200 is limited to 127. Controller number
    // and value are masked to 7 bits (0x81 → 1, 0x180 → 0). Pitch bend 8192 splits into LSB 0 and
    // MSB 0x40.
    const std::vector<Case> cases {
        { "note on", [](MidiCntrState& e) { e.sendNoteOn(1, 60, 100); }, { bytes({ 0x90, 60, 100 }) } },
        { "velocity keeps its low 8 bits", [](MidiCntrState& e) { e.sendNoteOn(1, 60, 300); }, { bytes({ 0x90, 60, 44 }) } },
        { "velocity limited to 127", [](MidiCntrState& e) { e.sendNoteOn(1, 60, 200); }, { bytes({ 0x90, 60, 127 }) } },
        { "note on, channel 0 is 1", [](MidiCntrState& e) { e.sendNoteOn(0, 0, 1); }, { bytes({ 0x90, 0, 1 }) } },
        { "note on, channel 16", [](MidiCntrState& e) { e.sendNoteOn(16, 127, 1); }, { bytes({ 0x9F, 127, 1 }) } },
        { "note on, channel 17", [](MidiCntrState& e) { e.sendNoteOn(17, 60, 1); }, {} },
        { "note on, note 128", [](MidiCntrState& e) { e.sendNoteOn(1, 128, 1); }, {} },
        { "note on, note -1", [](MidiCntrState& e) { e.sendNoteOn(1, -1, 1); }, {} },
        { "note off", [](MidiCntrState& e) { e.sendNoteOff(2, 61); }, { bytes({ 0x81, 61, 0 }) } },
        { "note off, channel -1", [](MidiCntrState& e) { e.sendNoteOff(-1, 61); }, {} },
        { "controller", [](MidiCntrState& e) { e.ports->sendControlChange(5, 7, 100); }, { bytes({ 0xB4, 7, 100 }) } },
        { "controller, channel 0 is 1", [](MidiCntrState& e) { e.ports->sendControlChange(0, 1, 64); }, { bytes({ 0xB0, 1, 64 }) } },
        { "controller, channel 17", [](MidiCntrState& e) { e.ports->sendControlChange(17, 1, 64); }, {} },
        { "controller, masked", [](MidiCntrState& e) { e.ports->sendControlChange(1, 0x81, 0x180); }, { bytes({ 0xB0, 1, 0 }) } },
        { "pitch bend centre", [](MidiCntrState& e) { e.ports->sendPitchBend(1, 8192); }, { bytes({ 0xE0, 0x00, 0x40 }) } },
        { "pitch bend top", [](MidiCntrState& e) { e.ports->sendPitchBend(3, 16383); }, { bytes({ 0xE2, 0x7F, 0x7F }) } },
        { "pitch bend, channel 17", [](MidiCntrState& e) { e.ports->sendPitchBend(17, 0); }, {} },
    };

    for (const auto& c : cases)
    {
        device->clearSent();
        c.send(*engine);
        EXPECT_THAT(sent(), ElementsAreArray(c.expected)) << c.name;
    }
}

TEST_F(MidiSenders, SysExUpToTheChunkSizeGoesOutAsOneTimedMessage)
{
    // Flag 0 gives a 6000-byte chunk and flag 1 a 256-byte one. A message up to that size goes out
    // whole as one timed message, and the background thread is never stopped.
    for (const auto& [flag, size] : { std::pair<int, int> { 0, 6000 }, { 1, 256 }, { 0, 5 } })
    {
        device->clearSent();
        engine->ports->sysExChunkFlag = flag;
        const auto message = sysExOfSize(size);
        engine->ports->sendSysEx(message.data(), (int) message.size());

        const auto messages = device->sent();
        ASSERT_EQ(messages.size(), 1u) << size;
        EXPECT_TRUE(messages[0].timed);
        EXPECT_EQ(messages[0].bytes, message);
    }
    EXPECT_EQ(device->stopThreadCount("out-1"), 0);
}

TEST_F(MidiSenders, LongerSysExGoesOutInRawSlicesWhileTheBackgroundThreadIsStopped)
{
    struct Case
    {
        int flag, size;
        std::vector<size_t> slices;
    };
    // 6500 bytes with flag 0 split into 6000 + 500, and 600 bytes with flag 1 into 256 + 256 + 88.
    // Each slice goes out untimed while the thread is stopped.
    const std::vector<Case> cases {
        { 0, 6500, { 6000, 500 } },
        { 0, 12000, { 6000, 6000 } },
        { 0, 6001, { 6000, 1 } },
        { 1, 600, { 256, 256, 88 } },
        { 1, 258, { 256, 2 } },
    };

    for (const auto& c : cases)
    {
        device->clearSent();
        engine->ports->sysExChunkFlag = c.flag;
        const int clearsBefore = device->clearPendingCount("out-1");
        const auto message = sysExOfSize(c.size);
        engine->ports->sendSysEx(message.data(), (int) message.size());

        const auto messages = device->sent();
        ASSERT_EQ(messages.size(), c.slices.size()) << c.size;
        std::vector<Bytes> parts;
        for (size_t i = 0; i < messages.size(); ++i)
        {
            EXPECT_EQ(messages[i].bytes.size(), c.slices[i]) << c.size;
            EXPECT_FALSE(messages[i].timed);
            EXPECT_FALSE(messages[i].backgroundThreadRunning);
            parts.push_back(messages[i].bytes);
        }
        // The slices join back into the original message. Pending output is cleared once per long
        // message, and the thread runs again afterwards.
        EXPECT_EQ(joined(parts), message);
        EXPECT_EQ(device->clearPendingCount("out-1"), clearsBefore + 1);
        EXPECT_TRUE(device->isBackgroundThreadRunning("out-1"));
    }
}

TEST_F(MidiSenders, SelectProgramLoadsTheSlotAndSelectsItOnTheSynthesizer)
{
    // Marks bytes 384 and 511, the first and last bytes of slot 3 in group 3 (3 × 128 up to 4 ×
    // 128 − 1), so the loaded program can be checked.
    engine->groups[3]->data[384] = 0x55;
    engine->groups[3]->data[511] = 0x66;
    engine->drainEvents();

    // Program 123 selects group 3, slot 3. The slot is copied into the program group,
    // currentProgramChanged is posted, and bank select (controller 32 = 3) and program change 3
    // are sent.
    engine->selectProgram(123, true, false);

    EXPECT_EQ(engine->currentGroup.load(), 3);
    EXPECT_EQ(engine->currentSlot.load(), 3);
    const auto& data = engine->groups[3]->data;
    EXPECT_EQ(engine->programGroup->currentProgram, ByteArray(data.begin() + 384, data.begin() + 512));
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::currentProgramChanged));
    EXPECT_THAT(sent(), ElementsAre(bytes({ 0xB0, 32, 3 }), bytes({ 0xC0, 3 })));
}

TEST_F(MidiSenders, SelectProgramAbove399ReloadsTheCurrentSlot)
{
    engine->selectProgram(123, false, false);
    engine->programGroup->currentProgram[0] = 0x77;

    // A number above 399 reloads the current slot into the program group and overwrites the 0x77
    // edit. With the second argument false, nothing goes out.
    engine->selectProgram(400, false, false);
    EXPECT_EQ(engine->currentGroup.load(), 3);
    EXPECT_EQ(engine->currentSlot.load(), 3);
    EXPECT_EQ(engine->programGroup->currentProgram[0], engine->groups[3]->data[384]);
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(MidiSenders, SelectProgramReportsTheProgramNumberOnlyWithNotifyAndAutomation)
{
    // Host parameter 100 carries 123 to the host only when both notify and programChangeAutomation
    // are set.
    for (const auto& [notify, automation, reported] : { std::tuple<bool, bool, bool> { true, true, true }, { true, false, false }, { false, true, false } })
    {
        engine->programChangeAutomation = automation;
        engine->selectProgram(123, false, notify);
        const auto pairs = engine->drainHostParameters();
        if (reported)
        {
            ASSERT_EQ(pairs.size(), 1);
            EXPECT_EQ(pairs[0].number, 100);
            EXPECT_EQ(pairs[0].value, 123);
        }
        else
        {
            EXPECT_TRUE(pairs.isEmpty());
        }
    }
}

TEST_F(MidiSenders, SelectProgramOutsideTheGroupsNeverLoadsAndSendsOnlyWhatTheSynthesizerCanTake)
{
    const auto edit = engine->programGroup->currentProgram;

    // A negative number clears the selection to -1 and sends nothing.
    engine->selectProgram(-5, true, true);
    EXPECT_EQ(engine->currentGroup.load(), -1);
    EXPECT_EQ(engine->currentSlot.load(), -1);
    EXPECT_THAT(sent(), IsEmpty());

    // A group or slot the engine does not hold (from the host's bank select or program change)
    // is passed to the synthesizer but loads nothing.
    engine->currentGroup = 12;
    engine->currentSlot = 5;
    // 485 is above 399, so the preset group 12 and slot 5 are used. The engine holds no group 12,
    // so nothing loads, but both values still go to the synthesizer.
    engine->selectProgram(485, true, true);
    EXPECT_THAT(sent(), ElementsAre(bytes({ 0xB0, 32, 12 }), bytes({ 0xC0, 5 })));

    device->clearSent();
    engine->currentGroup = 3;
    // Slot 130 cannot go out as a program change, so only the bank select is sent.
    engine->currentSlot = 130;
    engine->selectProgram(400, true, true);
    EXPECT_THAT(sent(), ElementsAre(bytes({ 0xB0, 32, 3 })));

    EXPECT_EQ(engine->programGroup->currentProgram, edit);
    EXPECT_THAT(drainedEvents(*engine), IsEmpty());
}

TEST_F(MidiSenders, NothingIsSentWhileTheOutputIsClosed)
{
    // With the output closed, every sender drops its message. The NRPN record stays -1, so nothing
    // counts as sent, yet selectProgram still updates the selection.
    engine->ports->closeDevice(false, 0);
    engine->ports->sysExChunkFlag = 1;
    const auto longMessage = sysExOfSize(600);

    engine->sendParameterNrpn(5, 200, 0, 44100.0);
    engine->sendParameterNrpn(5, 200, 20, 44100.0);
    engine->sendNrpn(1030, 1);
    engine->sendNoteOn(1, 60, 100);
    engine->sendNoteOff(1, 60);
    engine->ports->sendControlChange(1, 7, 1);
    engine->ports->sendPitchBend(1, 0);
    engine->ports->sendSysEx(longMessage.data(), (int) longMessage.size());
    engine->selectProgram(3, true, false);

    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(engine->lastNrpnByte, -1);
    EXPECT_EQ(engine->currentSlot.load(), 3); // the selection itself still happens
}
