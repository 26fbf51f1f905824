// The two editions' engines side by side: what each makes of the synthesizer's MIDI, how each
// sends program-byte NRPN, and which settings each takes from the shared settings record.

#include "SynthTestSupport.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
using Pairs = std::vector<std::pair<int, int>>;
using Codes = std::vector<juce::int32>;

// Gives the readable suffix for each edition's test names; any edition other than control reads
// "Instrument".
const char* nameOf(Edition edition) { return edition == Edition::control ? "Control" : "Instrument"; }

// Turns what drainHostParameters returns into (number, value) pairs in the order returned. The
// tables expect each call to see only the reports made since the previous call.
Pairs reported(MidiCntrState& engine)
{
    Pairs pairs;
    for (const auto& p : engine.drainHostParameters())
        pairs.emplace_back(p.number, p.value);
    return pairs;
}

// The channel is 1-based, so cc(16, 1, 64) starts with status 0xBF and cc(1, …) with 0xB0.
Bytes cc(int channel, int controller, int value) { return bytes({ 0xB0 + channel - 1, controller, value }); }
Bytes programChange(int channel, int program) { return bytes({ 0xC0 + channel - 1, program }); }

// A simulated synthesizer on the open ports of an engine of the edition under test.
class EditionEngine : public SimulatedSynthTest, public ::testing::WithParamInterface<Edition>
{
protected:
    // The parameter is stored in edition before any engine is made, because makeEngine reads that
    // field.
    EditionEngine() { edition = GetParam(); }

    bool isControl() const { return edition == Edition::control; }

    void receive(const Bytes& message) { synth->sendNow(message); }
    // The messages go out one by one in order, which the four controllers of an NRPN need: the
    // number must be selected before the value arrives.
    void receive(const std::vector<Bytes>& messages)
    {
        for (const auto& m : messages)
            synth->sendNow(m);
    }
};

class ControlEngine : public SimulatedSynthTest
{
protected:
    ControlEngine() { edition = Edition::control; }
};

std::string editionName(const ::testing::TestParamInfo<Edition>& info) { return nameOf(info.param); }
} // namespace

// Runs every EditionEngine test once per edition, and names each run after its edition.
INSTANTIATE_TEST_SUITE_P(Editions, EditionEngine, ::testing::Values(Edition::instrument, Edition::control), editionName);

TEST_P(EditionEngine, SynthesizerChannelMessagesBecomeWheelEventsHostReportsOrNothing)
{
    struct Case
    {
        const char* name;
        Bytes message;
        Codes controlEvents;
        Pairs controlReports;
        Pairs instrumentReports;
        int instrumentQueued; // notes waiting for the host
    };
    // All cases run in order against one engine, and nothing empties the host queue between them.
    // So instrumentQueued counts up: 1 after the note on, 2 after the note off, and it stays 2
    // because no later message is queued.
    const std::vector<Case> cases {
        { "pitch bend 8192 on channel 1", bytes({ 0xE0, 0x00, 0x40 }), { 0x0E002000 }, {}, { { 415, 8192 } }, 0 },
        { "pitch bend 1 on channel 3", bytes({ 0xE2, 0x01, 0x00 }), { 0x0E200001 }, {}, { { 415, 1 } }, 0 },
        { "modulation wheel 64 on channel 16", cc(16, 1, 64), { 0x0BF000C0 }, {}, { { 160, 64 } }, 0 },
        { "volume 100", cc(1, 7, 100), { EventCode::programByte(89, 100) }, { { 89, 100 } }, { { 166, 100 } }, 0 },
        { "volume 0 on channel 5", cc(5, 7, 0), { EventCode::programByte(89, 0) }, { { 89, 0 } }, { { 166, 0 } }, 0 },
        { "note on", bytes({ 0x90, 60, 100 }), {}, {}, {}, 1 },
        { "note off", bytes({ 0x80, 60, 0 }), {}, {}, {}, 2 },
        { "sustain pedal", cc(1, 64, 127), {}, {}, { { 223, 127 } }, 2 },
        { "controller 0", cc(1, 0, 1), {}, {}, { { 159, 1 } }, 2 },
        { "all notes off", cc(1, 123, 0), {}, {}, { { 282, 0 } }, 2 },
        { "polyphonic aftertouch", bytes({ 0xA0, 60, 33 }), {}, {}, { { 347, 33 } }, 2 },
        { "channel pressure", bytes({ 0xD3, 77 }), {}, {}, { { 416, 77 } }, 2 },
        { "timing clock", bytes({ 0xF8 }), {}, {}, {}, 2 },
    };

    for (const auto& c : cases)
    {
        receive(c.message);
        // The control edition turns each message into the listed editor events. The instrument
        // edition posts none and reports the channel messages to the host instead.
        EXPECT_EQ(drainedEvents(*engine), isControl() ? c.controlEvents : Codes {}) << c.name;
        EXPECT_EQ(reported(*engine), isControl() ? c.controlReports : c.instrumentReports) << c.name;
        // In the control edition nothing is ever queued for the host, not even notes.
        EXPECT_EQ(engine->hostMidiQueue.size(), isControl() ? 0 : c.instrumentQueued) << c.name;
    }
    // Only the control edition's volume goes back, translated into the program's VOLUME (NRPN 89)
    // on the engine's channel; the second value needs only its low data byte.
    const std::vector<Bytes> volumeNrpn { cc(1, 99, 0), cc(1, 98, 89), cc(1, 6, 0), cc(1, 38, 100), cc(1, 38, 0) };
    // Checked once, after every case. Only the two volume cases send anything. Both go out on
    // channel 1, the engine's channel, even though the second arrived on channel 5.
    EXPECT_EQ(sent(), isControl() ? volumeNrpn : std::vector<Bytes> {});
    // No message in the table may leave bytes waiting in the system-exclusive buffer.
    EXPECT_TRUE(engine->sysexBuffer.empty());
}

TEST_P(EditionEngine, NrpnFromTheSynthesizerOfAProgramByteIsQueuedForTheHost)
{
    struct Step
    {
        const char* name;
        std::vector<Bytes> messages;
        Pairs expected;
    };
    // Numbers 100 and 1030 report nothing. The lone controller 38 relies on the step before it:
    // number 17 is still selected on channel 2 with a high byte of 0, so (0 << 7) | 101 gives 101.
    const std::vector<Step> steps {
        { "byte 5, a switch, with 1", nrpn(1, 5, 1), { { 5, 1 } } },
        { "number 100 names no byte", nrpn(1, 100, 64), {} },
        { "byte 17 with 100 on channel 2", nrpn(2, 17, 100), { { 17, 100 } } },
        { "controller 38 alone repeats the number", { cc(2, 38, 101) }, { { 17, 101 } } },
        { "volume with 127", nrpn(1, 89, 127), { { 89, 127 } } },
        { "byte 0 with 60 on channel 16", nrpn(16, 0, 60), { { 0, 60 } } },
        { "global parameter 1030", nrpn(1, 1030, 2), {} },
    };

    for (const auto& step : steps)
    {
        receive(step.messages);
        EXPECT_EQ(reported(*engine), step.expected) << step.name;
    }
    // NRPN from the synthesizer is never echoed back in either edition.
    EXPECT_THAT(sent(), IsEmpty());
}

// The synthesizer plays the program of the new group: the editor must show it too.
TEST_P(EditionEngine, BankSelectToAnotherGroupThenTheCurrentSlotNumberLoadsThatGroupsProgram)
{
    // Puts the engine on slot 5 first. That way a later program change 5 can only load because the
    // group changed.
    receive(programChange(1, 5));
    ASSERT_EQ(engine->currentSlot, 5);
    (void) drainedEvents(*engine);

    struct Step
    {
        const char* name;
        Bytes message;
        int group;
        bool loaded;
    };
    // A bank select only moves currentGroup. The program change after it loads the new group's
    // slot 5 only when the group differs from the one last loaded. Repeating either message, or
    // selecting the same group again, loads nothing.
    const std::vector<Step> steps {
        { "bank select 2", cc(1, 32, 2), 2, false },
        { "program change 5", programChange(1, 5), 2, true },
        { "program change 5 again", programChange(1, 5), 2, false },
        { "bank select 2 again", cc(1, 32, 2), 2, false },
        { "program change 5 in the same group", programChange(1, 5), 2, false },
        { "bank select 7", cc(1, 32, 7), 7, false },
        { "program change 5 in group 7", programChange(1, 5), 7, true },
    };

    for (const auto& step : steps)
    {
        receive(step.message);
        EXPECT_EQ(engine->currentGroup, step.group) << step.name;
        EXPECT_EQ(engine->currentSlot, 5) << step.name;
        EXPECT_EQ(drainedEvents(*engine), step.loaded ? Codes { EventCode::currentProgramChanged } : Codes {}) << step.name;
        if (step.loaded)
        {
            // What was loaded is exactly the group's slot 5, not the program that was current
            // before.
            EXPECT_EQ(currentProgram(*engine), slotProgram(*engine, step.group, 5)) << step.name;
        }
    }
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_P(EditionEngine, UnfinishedSystemExclusiveStaysBoundedUnderAStreamOfOtherMessagesAndDumpsAreParsed)
{
    // Drops the dump's final byte, so this system-exclusive message is never closed.
    auto cutOff = synth->programDump(3, 7);
    cutOff.pop_back();
    // A snapshot of the engine before the unfinished dump; the stream that follows must leave it
    // unchanged.
    const EngineSnapshot before(*engine);
    receive(cutOff);

    // Clock, polyphonic aftertouch, channel pressure, active sensing and song position. None of
    // them is system exclusive, and they cycle 1000 times each across the 5000 messages.
    const std::vector<Bytes> stream { bytes({ 0xF8 }), bytes({ 0xA0, 60, 33 }), bytes({ 0xD0, 5 }), bytes({ 0xFE }), bytes({ 0xF2, 1, 2 }) };
    for (int i = 0; i < 5000; ++i)
    {
        receive(stream[(size_t) i % stream.size()]);
        // The buffer must stay at or under 4096 bytes after every single message, not just at the
        // end.
        ASSERT_LE(engine->sysexBuffer.size(), 4096u) << "after " << i;
    }
    EXPECT_TRUE(EngineSnapshot(*engine) == before);
    EXPECT_THAT(drainedEvents(*engine), IsEmpty());

    // After the cut-off dump and the stream, a complete dump is still parsed. It empties the
    // buffer, fills group 3 slot 7, and posts the group change before the current-program change.
    synth->sendProgramDump(3, 7);
    EXPECT_TRUE(engine->sysexBuffer.empty());
    EXPECT_EQ(slotProgram(*engine, 3, 7), synth->program(3, 7));
    EXPECT_EQ(currentProgram(*engine), synth->program(3, 7));
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::groupContentsChanged, EventCode::currentProgramChanged));

    // An edit-buffer dump changes only the current program and posts just one event.
    synth->sendEditBufferDump();
    EXPECT_EQ(currentProgram(*engine), synth->editBuffer());
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::currentProgramChanged));
}

TEST_P(EditionEngine, DelayedProgramByteNrpnWaitsOnlyInTheInstrumentEdition)
{
    const auto before = juce::Time::getMillisecondCounterHiRes();
    // Value 200 needs both data bytes (1 and 72), so all four controllers go out.
    engine->sendParameterNrpn(5, 200, 50, 48000.0);
    const auto after = juce::Time::getMillisecondCounterHiRes();

    const auto messages = device->sent();
    ASSERT_EQ(messages.size(), 4u);
    // Each message must be due within 1 ms of the call's time window plus 50 ms in the instrument
    // edition. In the control edition it is due at once, whatever delay is passed.
    const double delay = isControl() ? 0.0 : 50.0;
    for (const auto& m : messages)
    {
        EXPECT_GE(m.dueMilliseconds, before + delay - 1.0);
        EXPECT_LE(m.dueMilliseconds, after + delay + 1.0);
    }
    // The control edition stamps its messages with 1000.0 instead of the rate passed in.
    EXPECT_EQ(messages[0].sampleRate, isControl() ? 1000.0 : 48000.0);
}

TEST_P(EditionEngine, RunningNrpnIsForgottenAfterGlobalsAChannelChangeAndANewOutput)
{
    struct Case
    {
        const char* name;
        std::function<void(MidiCntrState&)> change;
        int channel;
    };
    const std::vector<Case> cases {
        { "global-parameter NRPN", [](MidiCntrState& e) { e.sendNrpn(1030, 3); }, 1 },
        { "output opened again", [](MidiCntrState& e) { e.openDevice(false, 0); }, 1 },
        { "channel 2", [](MidiCntrState& e) { e.midiChannel = 2; }, 2 },
    };

    for (const auto& c : cases)
    {
        engine->midiChannel = 1;
        // A send to byte 6 first makes byte 5's send a full one. It selects 5 with high data byte
        // 1, since 200 = 1 × 128 + 72.
        engine->sendParameterNrpn(6, 0, 0, 44100.0); // another byte first
        engine->sendParameterNrpn(5, 200, 0, 44100.0);
        device->clearSent();
        // 201 = 1 × 128 + 73 keeps both the number and the high data byte, so only controller 38
        // with 73 is needed.
        engine->sendParameterNrpn(5, 201, 0, 44100.0);
        EXPECT_THAT(sent(), ElementsAre(cc(1, 38, 73))) << c.name << ": the select still stands";

        // After each change the remembered select must be dropped. So 202 (1 × 128 + 74) goes out
        // as all four controllers, on the channel the case names.
        c.change(*engine);
        device->clearSent();
        engine->sendParameterNrpn(5, 202, 0, 44100.0);
        EXPECT_THAT(sent(), ElementsAre(cc(c.channel, 99, 0), cc(c.channel, 98, 5), cc(c.channel, 6, 1), cc(c.channel, 38, 74))) << c.name;
    }
}

TEST_P(EditionEngine, ClockThruAndLatencySettingsAreTheInstrumentEditionsAlone)
{
    // A record from the instrument edition: thru from the host off, clock on, thru to the host on,
    // program change with automation on, no latency part yet.
    auto record = Bytes(400, 0);
    record[6] = 3;
    record[4] = 0, record[7] = 1, record[10] = 1, record[11] = 1;
    record[222] = 100;
    engine.reset(); // it would write its own record when it goes
    writeFileBytes(settingsFilePath(), record);
    engine = makeEngine(6); // the host whose latency the instrument edition compensates
    EXPECT_EQ(engine->midiChannel, 3);
    EXPECT_TRUE(engine->programChangeAutomation);
    // Both editions take the channel and the automation switch. Only the instrument edition takes
    // clock, both thru switches and a latency mode.
    EXPECT_EQ(engine->clockOn.load(), ! isControl());
    EXPECT_EQ(engine->thruInToHost.load(), ! isControl());
    EXPECT_EQ(engine->thruHostToOut.load(), ! isControl());
    EXPECT_EQ(engine->latencyMode, isControl() ? 0 : 402);
    // Destroying the engine writes the record again.
    engine.reset();

    const auto written = fileBytes(settingsFilePath());
    // The rewritten record keeps its size and the instrument edition's switches, even when the
    // control edition does not use them. Only the instrument edition writes bytes 68 to 71.
    ASSERT_EQ(written.size(), 400u);
    EXPECT_EQ(written[4], 0);
    EXPECT_EQ(written[7], 1);
    EXPECT_EQ(written[10], 1);
    const Bytes marker(written.begin() + 68, written.begin() + 72);
    EXPECT_EQ(marker, isControl() ? bytes({ 0, 0, 0, 0 }) : bytes({ 0, 0, 1, 0x4D })) << "the latency part";
}

TEST_F(ControlEngine, BankSelectAndProgramChangeSelectProgramsAcrossGroups)
{
    struct Step
    {
        const char* name;
        Bytes message;
        bool automation;
        int group, slot;
        bool loaded;
        Pairs expected;
    };
    // Groups hold 40 slots. Program change 45 in group 2 lands in group 3 at slot 5 (45 − 40). The
    // report's value is group × 40 + slot: 1 × 40 + 7 = 47 and 9 × 40 + 39 = 399. In group 9 a
    // program of 40 or more is past 399 and is ignored. Bank select 12 is ignored too.
    const std::vector<Step> steps {
        { "bank select 1", cc(1, 32, 1), false, 1, 0, false, {} },
        { "program change 3", programChange(1, 3), false, 1, 3, true, {} },
        { "program change 3 again", programChange(1, 3), false, 1, 3, false, {} },
        { "bank select 12 is ignored", cc(1, 32, 12), false, 1, 3, false, {} },
        { "program change 7 with automation", programChange(2, 7), true, 1, 7, true, { { 100, 47 } } },
        { "program change 7 while slot 7", programChange(1, 7), true, 1, 7, false, {} },
        { "bank select 2", cc(1, 32, 2), false, 2, 7, false, {} },
        { "program change 45 spills into group 3", programChange(1, 45), false, 3, 5, true, {} },
        { "bank select 9", cc(1, 32, 9), false, 9, 5, false, {} },
        { "program change 40 in group 9 names no program", programChange(1, 40), true, 9, 5, false, {} },
        { "program change 127 in group 9", programChange(1, 127), true, 9, 5, false, {} },
        { "program change 39 in group 9", programChange(1, 39), true, 9, 39, true, { { 100, 399 } } },
        { "bank select 4, the same slot number", cc(1, 32, 4), false, 4, 39, false, {} },
        { "program change 39 in group 4", programChange(1, 39), false, 4, 39, true, {} },
    };

    for (const auto& step : steps)
    {
        // Automation only decides whether a host report is made; the selection and loading follow
        // the messages either way.
        engine->programChangeAutomation = step.automation;
        synth->sendNow(step.message);

        EXPECT_EQ(engine->currentGroup, step.group) << step.name;
        EXPECT_EQ(engine->currentSlot, step.slot) << step.name;
        EXPECT_EQ(reported(*engine), step.expected) << step.name;
        EXPECT_EQ(drainedEvents(*engine), step.loaded ? Codes { EventCode::currentProgramChanged } : Codes {}) << step.name;
        if (step.loaded)
        {
            EXPECT_EQ(currentProgram(*engine), slotProgram(*engine, step.group, step.slot)) << step.name;
        }
    }
    EXPECT_THAT(sent(), IsEmpty()) << "nothing goes back to the synthesizer";
    EXPECT_EQ(engine->hostMidiQueue.size(), 0);
}

TEST_F(ControlEngine, EditingTheSameByteTwiceShortensAndAnotherByteBetweenSendsInFull)
{
    // The fourth edit returns to 17 after 18, so it is sent in full. The fifth repeats 102 and
    // sends nothing.
    const std::vector<std::pair<int, int>> edits { { 17, 100 }, { 17, 101 }, { 18, 5 }, { 17, 102 }, { 17, 102 } };
    const std::vector<std::vector<Bytes>> expected {
        { cc(1, 99, 0), cc(1, 98, 17), cc(1, 6, 0), cc(1, 38, 100) },
        { cc(1, 38, 101) },
        { cc(1, 99, 0), cc(1, 98, 18), cc(1, 6, 0), cc(1, 38, 5) },
        { cc(1, 99, 0), cc(1, 98, 17), cc(1, 6, 0), cc(1, 38, 102) },
        {},
    };

    for (size_t i = 0; i < edits.size(); ++i)
    {
        device->clearSent();
        engine->sendParameterNrpn(edits[i].first, edits[i].second, 30, 96000.0);
        EXPECT_EQ(sent(), expected[i]) << "edit " << i;
    }
}

TEST_F(ControlEngine, ClosedOutputSendsNothingAndKeepsTheRunningState)
{
    engine->sendParameterNrpn(17, 100, 0, 44100.0);
    // Closes the output that is currently selected.
    engine->ports->closeDevice(false, engine->ports->selectedOutput);
    device->clearSent();

    engine->sendParameterNrpn(17, 101, 0, 44100.0);
    EXPECT_THAT(sent(), IsEmpty());
    // The running state still holds the last send that went out, byte 17 with 100, not the 101
    // that went nowhere.
    EXPECT_EQ(engine->lastNrpnByte, 17);
    EXPECT_EQ(engine->lastNrpnValueLsb, 100);
}
