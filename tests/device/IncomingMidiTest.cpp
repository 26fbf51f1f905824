// What the engine makes of the synthesizer's channel messages and of system-exclusive messages
// arriving in pieces.

#include "SynthTestSupport.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;

namespace
{
using IncomingMidi = SimulatedSynthTest;
using Pairs = std::vector<std::pair<int, int>>;

// Drains the engine's queue of host-parameter pairs, so each step sees only what its own messages
// produced.
Pairs reported(MidiCntrState& engine)
{
    Pairs pairs;
    for (const auto& p : engine.drainHostParameters())
        pairs.emplace_back(p.number, p.value);
    return pairs;
}

// JUCE channels are numbered 1..16, so cc(16, ...) has status byte 0xBF.
juce::MidiMessage cc(int channel, int controller, int value)
{
    return juce::MidiMessage::controllerEvent(channel, controller, value);
}
} // namespace

TEST_F(IncomingMidi, NrpnBecomesAHostReportOfTheProgramByte)
{
    struct Step
    {
        const char* name;
        std::vector<juce::MidiMessage> messages;
        Pairs expected;
    };
    // Controllers 99 and 98 pick the NRPN number (MSB, LSB) and controllers 6 and 38 carry the
    // value (MSB, LSB); a report comes with each controller 38. The 14-bit value 1*128+72 = 200 is
    // reported as 120, byte 18's end. Switch byte 5 receives 64 and is reported as 1. Number
    // 8*128+0 = 1024 is not a program byte, so nothing is reported; the same holds for number 100.
    const std::vector<Step> steps {
        { "data entry before any number", { cc(1, 6, 0), cc(1, 38, 3) }, {} },
        { "byte 17 on channel 1", { cc(1, 99, 0), cc(1, 98, 17), cc(1, 6, 0), cc(1, 38, 64) }, { { 17, 64 } } },
        { "controller 38 alone repeats the number", { cc(1, 38, 65) }, { { 17, 65 } } },
        { "byte 18 on channel 16", { cc(16, 99, 0), cc(16, 98, 18), cc(16, 6, 0), cc(16, 38, 100) }, { { 18, 100 } } },
        { "a 14-bit value is limited to the byte's range", { cc(16, 6, 1), cc(16, 38, 72) }, { { 18, 120 } } },
        { "a switch byte gets at most 1", { cc(3, 99, 0), cc(3, 98, 5), cc(3, 6, 0), cc(3, 38, 64) }, { { 5, 1 } } },
        { "global parameter 1024", { cc(1, 99, 8), cc(1, 98, 0), cc(1, 6, 0), cc(1, 38, 3) }, {} },
        { "number 100", { cc(1, 99, 0), cc(1, 98, 100), cc(1, 38, 1) }, {} },
    };

    for (const auto& step : steps)
    {
        for (const auto& m : step.messages)
            synth->sendNow(Bytes(m.getRawData(), m.getRawData() + m.getRawDataSize()));
        EXPECT_EQ(reported(*engine), step.expected) << step.name; // none of the four is reported as a controller
    }

    // The edit buffer holds what the synthesizer now has, beyond the range too (200 in byte 18),
    // and the panel hears of every byte that changed; nothing goes back.
    const auto current = currentProgram(*engine);
    EXPECT_EQ(current[17], 65);
    EXPECT_EQ(current[18], 200);
    EXPECT_EQ(current[5], 64);
    const auto events = drainedEvents(*engine);
    for (const auto code : events)
        EXPECT_EQ(EventCode::kindOf(code), EventCode::programByteChanged) << std::hex << code;
    EXPECT_THAT(events, IsSupersetOf({ EventCode::programByte(17, 65), EventCode::programByte(18, 200),
                                       EventCode::programByte(5, 64) }));
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(IncomingMidi, BankSelectAndProgramChangeSelectWithoutAnswering)
{
    struct Step
    {
        const char* name;
        juce::MidiMessage message;
        bool automation;
        int group, slot;
        bool loaded;
        Pairs expected;
    };
    // Bank select sets the group and program change sets the slot. A reported location is number
    // 100 with value group*40+slot: 3*40+17 = 137, 3*40+2 = 122, 9*40+39 = 399. A repeated program
    // change is reported again but not reloaded. With automation on, the pair is reported twice.
    // Bank 12 gives group -1, where a program change moves the slot without loading or reporting.
    // Programs 45 and 127 lie past slot 39, so the slot becomes -1. The channel makes no
    // difference.
    const std::vector<Step> steps {
        { "bank select 3", cc(1, 32, 3), false, 3, 0, false, {} },
        { "program change 17", juce::MidiMessage::programChange(1, 17), false, 3, 17, true, { { 100, 137 } } },
        { "program change 17 again", juce::MidiMessage::programChange(1, 17), false, 3, 17, false, { { 100, 137 } } },
        { "bank select 3 again", cc(5, 32, 3), false, 3, 17, false, {} },
        { "with automation", juce::MidiMessage::programChange(2, 2), true, 3, 2, true, { { 100, 122 }, { 100, 122 } } },
        { "bank select 12", cc(1, 32, 12), false, -1, 2, false, {} },
        { "program change in no group", juce::MidiMessage::programChange(1, 5), false, -1, 5, false, {} },
        { "bank select 9", cc(1, 32, 9), false, 9, 5, false, {} },
        { "program change 45", juce::MidiMessage::programChange(1, 45), false, 9, -1, false, {} },
        { "program change 127", juce::MidiMessage::programChange(1, 127), false, 9, -1, false, {} },
        { "program change 39 in group 9", juce::MidiMessage::programChange(1, 39), false, 9, 39, true, { { 100, 399 } } },
    };

    for (const auto& step : steps)
    {
        engine->programChangeAutomation = step.automation;
        synth->sendNow(Bytes(step.message.getRawData(), step.message.getRawData() + step.message.getRawDataSize()));

        EXPECT_EQ(engine->currentGroup, step.group) << step.name;
        EXPECT_EQ(engine->currentSlot, step.slot) << step.name;
        EXPECT_EQ(reported(*engine), step.expected) << step.name;
        const auto events = drainedEvents(*engine);
        EXPECT_EQ(events, step.loaded ? std::vector<juce::int32> { EventCode::currentProgramChanged } : std::vector<juce::int32> {})
            << step.name;
        if (step.loaded)
        {
            EXPECT_EQ(currentProgram(*engine), slotProgram(*engine, step.group, step.slot)) << step.name;
        }
    }
    // Incoming selections are never echoed back to the synthesizer.
    EXPECT_THAT(sent(), IsEmpty()) << "nothing goes back to the synthesizer";
}

TEST_F(IncomingMidi, OtherChannelMessagesBecomeHostReports)
{
    struct Case
    {
        const char* name;
        Bytes message;
        Pairs expected;
    };
    // Bend arrives LSB first: 0x10 + 0x40*128 = 8208, and 0x7F7F is 16383; both are reported as
    // 415. Pressure is reported as 416, polyphonic aftertouch as 287 + note (60 gives 347), and
    // controllers as 159 + number (7 gives 166, 1 gives 160). The channel is ignored. Start, clock
    // and song position produce nothing.
    const std::vector<Case> cases {
        { "pitch bend", bytes({ 0xE0, 0x10, 0x40 }), { { 415, 8208 } } },
        { "pitch bend on channel 12", bytes({ 0xEB, 0x7F, 0x7F }), { { 415, 16383 } } },
        { "channel pressure", bytes({ 0xD3, 77 }), { { 416, 77 } } },
        { "polyphonic aftertouch", bytes({ 0xA0, 60, 33 }), { { 347, 33 } } },
        { "controller 7", bytes({ 0xB0, 7, 100 }), { { 166, 100 } } },
        { "modulation wheel on channel 9", bytes({ 0xB8, 1, 64 }), { { 160, 64 } } },
        { "controller 0", bytes({ 0xB0, 0, 1 }), { { 159, 1 } } },
        { "start", bytes({ 0xFA }), {} },
        { "timing clock", bytes({ 0xF8 }), {} },
        { "song position", bytes({ 0xF2, 1, 2 }), {} },
    };

    for (const auto& c : cases)
    {
        synth->sendNow(c.message);
        EXPECT_EQ(reported(*engine), c.expected) << c.name;
    }
    // None of these messages leaves a panel event, a queued note or sysex bytes behind.
    EXPECT_THAT(drainedEvents(*engine), IsEmpty());
    EXPECT_EQ(engine->hostMidiQueue.size(), 0);
    EXPECT_TRUE(engine->sysexBuffer.empty());
}

TEST_F(IncomingMidi, NotesAreQueuedForTheHostWithTheirArrivalTime)
{
    juce::uint32 now = 0;
    // The engine's clock is replaced with one the test sets before each note.
    engine->millisecondCounter = [&now] { return now; };

    struct Step
    {
        juce::uint32 time;
        Bytes note;
        std::vector<juce::uint32> stamps; // of the queue afterwards
    };
    // Entries more than 500 ms older than a newly arrived note are dropped. At 1700 the 1000 entry
    // (700 ms old) goes, while 1200 (exactly 500 ms old) stays. At 2300 every entry is at least
    // 600 ms old, so all go. Note-off and velocity 0 are queued unchanged, on any channel.
    const std::vector<Step> steps {
        { 1000, bytes({ 0x90, 60, 100 }), { 1000 } },
        { 1200, bytes({ 0x95, 60, 0 }), { 1000, 1200 } }, // velocity 0 is queued as it is
        { 1400, bytes({ 0x80, 62, 64 }), { 1000, 1200, 1400 } },
        { 1700, bytes({ 0x90, 64, 1 }), { 1200, 1400, 1700 } }, // older than 500 ms: gone
        { 2300, bytes({ 0x90, 65, 2 }), { 2300 } },               // 600 ms after the last one
    };

    for (const auto& step : steps)
    {
        now = step.time;
        synth->sendNow(step.note);

        std::vector<juce::uint32> stamps;
        for (int i = 0; i < engine->hostMidiQueue.size(); ++i)
            stamps.push_back(engine->hostMidiQueue[i].stamp);
        EXPECT_EQ(stamps, step.stamps) << "at " << step.time;

        // The newest entry must hold the note's exact bytes.
        const auto& newest = engine->hostMidiQueue[engine->hostMidiQueue.size() - 1];
        EXPECT_EQ(Bytes(newest.data, newest.data + newest.size), step.note);
    }
    EXPECT_THAT(reported(*engine), IsEmpty());
}

TEST_F(IncomingMidi, OnlyCompleteSystemExclusiveMessagesReachTheParser)
{
    auto cutOff = synth->programDump(3, 7);
    cutOff.pop_back(); // the F7 never came
    const EngineSnapshot before(*engine);

    // Timing clocks arriving in the middle do not end the dump, which stays buffered.
    synth->sendNow(cutOff);
    for (int i = 0; i < 3; ++i)
        synth->sendNow(bytes({ 0xF8 }));
    EXPECT_EQ(engine->sysexBuffer.size(), 161u);

    const Bytes nextPart { 0xF0, 0x01, 0x32 };
    // A part starting with F0 leaves the buffer empty and the engine unchanged, with no events, so
    // the unfinished dump is never parsed.
    device->deliverPartialSysex(nextPart.data(), (int) nextPart.size(), 0.0);

    EXPECT_TRUE(engine->sysexBuffer.empty());
    EXPECT_TRUE(EngineSnapshot(*engine) == before);
    EXPECT_THAT(drainedEvents(*engine), IsEmpty());

    // Timing clocks do not pile up behind a message that never ends.
    synth->sendNow(cutOff);
    // Clocks after another unfinished dump must not grow the buffer past 4096 bytes.
    for (int i = 0; i < 5000; ++i)
        synth->sendNow(bytes({ 0xF8 }));
    EXPECT_LE(engine->sysexBuffer.size(), 4096u);

    // A whole message that follows is parsed once.
    synth->sendProgramDump(3, 7);
    // The complete dump is parsed once: the slot matches the synthesizer's program, and exactly
    // these two events follow, in this order.
    EXPECT_TRUE(engine->sysexBuffer.empty());
    EXPECT_EQ(slotProgram(*engine, 3, 7), synth->program(3, 7));
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::groupContentsChanged, EventCode::currentProgramChanged));
}
