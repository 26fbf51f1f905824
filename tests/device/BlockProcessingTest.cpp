/*
 * Runs the processor block by block and checks what it sends: MIDI clock and transport messages
 * drawn from a scripted play head, host MIDI passed through to the output, host program
 * selections, events announced to the editor, and the synthesizer's queued notes. It also checks
 * that audio is untouched, that the rate and block size reach the engine, and how the latency
 * delay is derived. The fixture's device records every sent message, and clockBlock clears that
 * record before each block, so each check sees one block's output.
 */
#include "ProcessorTestSupport.h"

#include "device/LatencyDelay.h"

#include <gmock/gmock.h>

#include <cmath>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace
{
// A message as the synthesizer's output got it: its bytes and its sample in its block.
struct Timed
{
    Bytes bytes;
    int sample;
    // Gives gmock's ElementsAre a way to compare Timed values, by bytes and sample both.
    bool operator==(const Timed& other) const { return bytes == other.bytes && sample == other.sample; }
};

// gmock picks this up to print failing Timed values as hex bytes with their sample, such as {F2 21
// 00 @0}.
void PrintTo(const Timed& t, std::ostream* out)
{
    *out << "{";
    for (auto b : t.bytes)
        *out << juce::String::toHexString((int) b).paddedLeft('0', 2) << " ";
    *out << "@" << t.sample << "}";
}

Timed stopAt(int sample) { return { { 0xFC }, sample }; }
Timed continueAt(int sample) { return { { 0xFB }, sample }; }
Timed clockAt(int sample) { return { { 0xF8 }, sample }; }
// A song position pointer carries its 14-bit count of sixteenths as two 7-bit bytes, low first: 33
// becomes F2 21 00. The tests only expect it at sample 0.
Timed songPosition(int sixteenths) { return { { 0xF2, (juce::uint8) (sixteenths & 0x7F), (juce::uint8) (sixteenths >> 7) }, 0 }; }

bool isClockKind(const Bytes& bytes)
{
    // Covers clock, start, continue, stop and song position, so clockBlock keeps transport
    // messages and drops thru and program messages sent in the same block.
    return ! bytes.empty() && (bytes[0] == 0xF8 || bytes[0] == 0xFA || bytes[0] == 0xFB || bytes[0] == 0xFC || bytes[0] == 0xF2);
}

juce::MidiBuffer hostTrack(std::initializer_list<std::pair<juce::MidiMessage, int>> events)
{
    juce::MidiBuffer buffer;
    for (const auto& [message, sample] : events)
        buffer.addEvent(message, sample);
    return buffer;
}

class BlockProcessing : public ProcessorTest
{
protected:
    // The clock messages of one block of n samples; what was sent before is forgotten.
    std::vector<Timed> clockBlock(int n)
    {
        device->clearSent();
        runBlock(n);
        std::vector<Timed> result;
        for (const auto& m : device->sent())
            if (isClockKind(m.bytes))
                result.push_back({ m.bytes, m.samplePosition });
        return result;
    }

    // Output open, clock on, prepared at the rate, the transport stopped at 0 and the first
    // block (stop and song position 0) already run.
    void startClock(double rate, int blockSize)
    {
        connect();
        // The switch must be on before prepare:
        // ClockSwitchSetAfterPrepareGivesTransportButNoPulses shows that turning it on afterwards
        // gives transport messages but no pulses.
        engine().clockOn = true;
        prepare(rate, blockSize);
        playHead.stopAt(0.0);
        ASSERT_THAT(clockBlock(blockSize), ElementsAre(stopAt(0), songPosition(0)));
    }

    // Unfiltered, and not cleared here, so it returns everything sent since the caller last
    // cleared the device.
    std::vector<Timed> sentThisBlock()
    {
        std::vector<Timed> result;
        for (const auto& m : device->sent())
            result.push_back({ m.bytes, m.samplePosition });
        return result;
    }
};

// At 120 beats per minute a quarter note is 24000 samples at 48 kHz, so n samples of playing are n
// times this many quarter notes; 24 clocks per quarter note puts a clock every 1000 samples.
constexpr double quartersPerSample48k = 120.0 / 60.0 / 48000.0;
} // namespace

//==============================================================================
TEST_F(BlockProcessing, FirstBlockStoppedSendsStopAndSongPositionOnce)
{
    connect();
    engine().clockOn = true;
    prepare(48000.0, 512);

    // Only the first block after prepare announces the stopped transport; later blocks with the
    // same stopped position stay silent.
    EXPECT_THAT(clockBlock(512), ElementsAre(stopAt(0), songPosition(0)));
    EXPECT_THAT(clockBlock(512), IsEmpty());
    EXPECT_THAT(clockBlock(512), IsEmpty());
}

TEST_F(BlockProcessing, StartAt48kContinuesAtTheBoundaryThenClocksEvery1000Samples)
{
    startClock(48000.0, 512);

    playHead.playAt(0.0);
    EXPECT_THAT(clockBlock(512), IsEmpty()); // this block still works from the stopped transport

    playHead.playAt(512 * quartersPerSample48k);
    // Continue rather than start, and no song position, because the stopped block already sent
    // position 0.
    EXPECT_THAT(clockBlock(512), ElementsAre(continueAt(0), clockAt(0))); // no song position

    playHead.playAt(1024 * quartersPerSample48k);
    // Clocks fall every 1000 samples of song time from the continue. The block run with the head
    // at 1024 times the factor covers song samples 512 to 1024, so the clock at 1000 lands at
    // sample 488.
    EXPECT_THAT(clockBlock(512), ElementsAre(clockAt(488)));

    playHead.playAt(1536 * quartersPerSample48k);
    EXPECT_THAT(clockBlock(512), IsEmpty()); // the next clock is at 2000, sample 976 of this block

    playHead.playAt(2048 * quartersPerSample48k);
    EXPECT_THAT(clockBlock(512), ElementsAre(clockAt(464)));
}

TEST_F(BlockProcessing, At44100AClockFallsEvery919Samples)
{
    startClock(44100.0, 1024);
    const double quartersPerSample = 2.0 / 44100.0;

    playHead.playAt(0.0);
    clockBlock(1024);
    playHead.playAt(1024 * quartersPerSample);
    // At 44100 a quarter note is 22050 samples, so the clocks are 918.75 samples apart; the test
    // expects them at samples 919 and 1838.
    EXPECT_THAT(clockBlock(1024), ElementsAre(continueAt(0), clockAt(0), clockAt(919)));
    playHead.playAt(2048 * quartersPerSample);
    EXPECT_THAT(clockBlock(1024), ElementsAre(clockAt(814))); // 1838 - 1024
}

TEST_F(BlockProcessing, StoppingSendsStopAndTheSongPositionOfTheNextSixteenth)
{
    startClock(48000.0, 512);
    playHead.playAt(0.0);
    clockBlock(512);
    playHead.playAt(512 * quartersPerSample48k);
    clockBlock(512);

    playHead.stopAt(1024 * quartersPerSample48k); // the host stops where it got to
    // The block that reads the stop still finishes the playing span and sends its clock at 488;
    // stop follows one block later.
    EXPECT_THAT(clockBlock(512), ElementsAre(clockAt(488)));
    // A sixteenth is 6000 samples, and 1024 samples have passed, so the song position is rounded
    // up to the next sixteenth, 1.
    EXPECT_THAT(clockBlock(512), ElementsAre(stopAt(0), songPosition(1)));
    EXPECT_THAT(clockBlock(512), IsEmpty());
}

TEST_F(BlockProcessing, RelocatingWhileStoppedSendsStopAndTheNewSongPosition)
{
    startClock(48000.0, 512);
    playHead.stopAt(8.0); // bar 3
    EXPECT_THAT(clockBlock(512), IsEmpty());
    // Like the stop, the relocation shows up one block after it is read: 8 quarter notes are 32
    // sixteenths.
    EXPECT_THAT(clockBlock(512), ElementsAre(stopAt(0), songPosition(32)));
    EXPECT_THAT(clockBlock(512), IsEmpty());
}

TEST_F(BlockProcessing, JumpWhilePlayingSendsStopAndSongPositionAndContinuesAtTheNextSixteenth)
{
    startClock(48000.0, 512);
    playHead.playAt(0.0);
    clockBlock(512);
    playHead.playAt(512 * quartersPerSample48k);
    clockBlock(512); // continue went out

    playHead.playAt(8.1);
    clockBlock(512);
    // 8.1 quarter notes: song position 33 sixteenths; the clocks keep their grid (8.1 quarter
    // notes are 194400 samples: the next clock is 600 samples on) and continue comes at 8.25,
    // 3600 samples on.
    std::vector<Timed> all; // by sample from the jump
    int continueSample = -1;
    // Messages are placed on one sample axis from the jump by adding k times 512. Continue is kept
    // apart so it can be checked with a one-sample tolerance.
    for (int k = 0; k < 9; ++k)
    {
        playHead.playAt(8.1 + (k + 1) * 512 * quartersPerSample48k);
        for (const auto& m : clockBlock(512))
        {
            if (m.bytes == Bytes { 0xFB })
                continueSample = k * 512 + m.sample;
            else
                all.push_back({ m.bytes, k * 512 + m.sample });
        }
    }
    EXPECT_THAT(all, ElementsAre(stopAt(0), songPosition(33), clockAt(600), clockAt(1600), clockAt(2600),
                                 clockAt(3600), clockAt(4600)));
    EXPECT_NEAR(continueSample, 3600, 1);
}

TEST_F(BlockProcessing, LoopSendsStopOnceBeforeItsEndAndOnlyASongPositionWhenJumpingBack)
{
    startClock(48000.0, 500);
    // The loop of 24000 samples is exactly 48 blocks of 500, so block 48 is where the wrap back to
    // the start is seen.
    playHead.loop(0.0, 1.0); // one quarter note: 24000 samples
    playHead.playAt(0.0);
    clockBlock(500);

    std::vector<int> stops, clocks;
    std::vector<Timed> wrapBlock;
    for (int k = 0; k < 49; ++k)
    {
        // The transport as read at the end of block k; block 48 wraps back to the loop's start.
        const int next = ((k + 1) * 500) % 24000;
        playHead.playAt(next * quartersPerSample48k);
        const auto messages = clockBlock(500);
        if (k == 48)
        {
            wrapBlock = messages;
            break;
        }
        for (const auto& m : messages)
        {
            if (m.bytes == Bytes { 0xFC })
                stops.push_back(k * 500 + m.sample);
            if (m.bytes == Bytes { 0xF8 })
                clocks.push_back(k * 500 + m.sample);
        }
    }

    // The first block was the one in which the host started: continue and clock at 0.
    EXPECT_THAT(stops, ElementsAre(23000)); // one clock interval before the loop's end
    ASSERT_EQ(clocks.size(), 24u);
    for (size_t i = 0; i < clocks.size(); ++i)
        EXPECT_EQ(clocks[i], (int) i * 1000);
    // On the wrap only a song position of 0 goes out ahead of continue, with no second stop, since
    // the stop was already sent before the loop's end.
    EXPECT_THAT(wrapBlock, ElementsAre(songPosition(0), continueAt(0), clockAt(0)));
}

TEST_F(BlockProcessing, ClosedOutputLeavesTheClockUntouched)
{
    engine().clockOn = true;
    prepare(48000.0, 512);
    playHead.playAt(4.0);
    runBlock(512);
    runBlock(512);

    // With no output connected, the clock's state stays at the values these lines expect (a last
    // position of -999 and not running), and nothing is sent.
    EXPECT_EQ(processor->clock.lastPosition, -999.0);
    EXPECT_FALSE(processor->clock.running);
    EXPECT_THAT(device->sent(), IsEmpty());
}

TEST_F(BlockProcessing, ClockSwitchSetAfterPrepareGivesTransportButNoPulses)
{
    connect();
    prepare(48000.0, 512);
    engine().clockOn = true; // after the last prepare: no pulses

    // Transport messages still go out with the switch set late; only the pulses need the switch to
    // be on at prepare.
    EXPECT_THAT(clockBlock(512), ElementsAre(stopAt(0), songPosition(0)));
    playHead.playAt(0.0);
    clockBlock(512);
    playHead.playAt(512 * quartersPerSample48k);
    EXPECT_THAT(clockBlock(512), ElementsAre(continueAt(0)));

    engine().clockOn = false; // and with it off nothing goes out at all
    playHead.stopAt(2.0);
    clockBlock(512);
    EXPECT_THAT(clockBlock(512), IsEmpty());
}

TEST_F(BlockProcessing, OddTransportDataNeverBreaksTheClock)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* what;
        double bpm, ppq;
        bool pulses;         // clock pulses expected
        int songPosition;    // of the relocation, -1 when none is checked
    };
    // With unusable tempos no pulses go out, and position 1.0 still gives song position 4. With
    // unusable positions the song position is 0, and a far position is held to 16383, the largest
    // 14-bit count.
    const Case cases[] = {
        { "tempo 0", 0.0, 1.0, false, 4 },
        { "negative tempo", -120.0, 1.0, false, 4 },
        { "tempo not a number", nan, 1.0, false, 4 },
        { "infinite tempo", inf, 1.0, false, 4 },
        { "absurd tempo", 1.0e9, 1.0, false, 4 },
        { "tiny tempo", 1.0e-300, 1.0, false, 4 },
        { "position not a number", 120.0, nan, true, 0 },
        { "infinite position", 120.0, inf, true, 0 },
        { "pre-roll", 120.0, -4.0, true, 0 },
        { "far position", 120.0, 1.0e12, true, 16383 },
        { "hugely negative position", 120.0, -1.0e300, true, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh fixture for each case, so no clock state carries over from the case before.
        TearDown();
        SetUp();
        startClock(48000.0, 512);
        // A loop of NaN to infinity also reaches the clock in every case, alongside the odd tempo
        // or position.
        playHead.loop(nan, inf);
        playHead.playAt(c.ppq, c.bpm);
        clockBlock(512);

        std::vector<Timed> messages;
        for (int k = 0; k < 4; ++k)
            for (const auto& m : clockBlock(512))
                messages.push_back(m);

        const bool anyPulse = std::any_of(messages.begin(), messages.end(), [](auto& m) { return m.bytes[0] == 0xF8; });
        EXPECT_EQ(anyPulse, c.pulses);
        for (const auto& m : messages)
        {
            // Whatever the input, every message falls inside the 512-sample block.
            EXPECT_GE(m.sample, 0);
            EXPECT_LT(m.sample, 512);
        }

        // A relocation while stopped shows the song position the odd position gives.
        playHead.stopAt(c.ppq, c.bpm);
        clockBlock(512);
        const auto stopped = clockBlock(512);
        if (c.songPosition >= 0)
        {
            EXPECT_THAT(stopped, ElementsAre(stopAt(0), songPosition(c.songPosition)));
        }
    }
}

TEST_F(BlockProcessing, PreRollContinuesOnlyWhenTheSongReachesItsStart)
{
    startClock(48000.0, 512);
    // One quarter note before the start: 24000 samples.
    playHead.playAt(-1.0);
    clockBlock(512);
    int continueSample = -1;
    // Stops once continue is found, or after 50 blocks (25600 samples), just past where it should
    // come.
    for (int k = 0; k < 50 && continueSample < 0; ++k)
    {
        playHead.playAt(-1.0 + (k + 1) * 512 * quartersPerSample48k);
        for (const auto& m : clockBlock(512))
            if (m.bytes == Bytes { 0xFB })
                continueSample = k * 512 + m.sample;
    }
    // One quarter note of pre-roll is 24000 samples, so continue must wait until the song reaches
    // 0.
    EXPECT_NEAR(continueSample, 24000, 1);
}

TEST_F(BlockProcessing, NoPlayHeadOrUnusableRateStillProcesses)
{
    connect();
    engine().clockOn = true;
    processor->setPlayHead(nullptr);
    processor->prepareToPlay(0.0, 512); // a rate of 0: the last known one stays
    EXPECT_EQ(engine().sampleRate, 44100.0);

    EXPECT_THAT(clockBlock(512), ElementsAre(stopAt(0), songPosition(0)));
    // A block of zero samples must send nothing.
    EXPECT_THAT(clockBlock(0), IsEmpty());
    // With no play head, the stored host position stays a default-constructed position.
    EXPECT_EQ(processor->hostPosition, juce::AudioPlayHead::CurrentPositionInfo {});
}

//==============================================================================
TEST_F(BlockProcessing, ThruKeepsTheHostsOrderAndEveryMessageWaitsTheLatencyDelay)
{
    connect();
    prepare(48000.0, 512);
    // Index 1 is the 48 kHz slot, as SampleRateIndex shows.
    engine().rateDelays[1] = 40; // per-rate delay at 48 kHz
    ASSERT_EQ(latencyDelayMilliseconds(engine()), 40);

    const double before = juce::Time::getMillisecondCounterHiRes();
    runBlock(512, hostTrack({ { juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100), 0 },
                              { juce::MidiMessage::controllerEvent(1, 7, 90), 10 },
                              { juce::MidiMessage::noteOff(1, 60), 20 },
                              { juce::MidiMessage::programChange(1, 5), 30 },
                              { juce::MidiMessage::noteOn(1, 62, (juce::uint8) 80), 40 } }));

    const auto messages = device->sent();
    // The program change at sample 30 goes out with a bank select (controller 32) to the current
    // group, 0, ahead of it at the same sample. The other messages keep the host's bytes and
    // order.
    EXPECT_THAT(sentThisBlock(), ElementsAre(Timed { { 0x90, 60, 100 }, 0 }, Timed { { 0xB0, 7, 90 }, 10 },
                                             Timed { { 0x80, 60, 0 }, 20 }, Timed { { 0xB0, 32, 0 }, 30 },
                                             Timed { { 0xC0, 5 }, 30 }, Timed { { 0x90, 62, 80 }, 40 }));
    for (size_t i = 0; i < messages.size(); ++i)
    {
        EXPECT_TRUE(messages[i].timed);
        // Every message of the block shares one start time and is timed from it at 48 kHz, and
        // their due times never go backwards.
        EXPECT_EQ(messages[i].startMilliseconds, messages[0].startMilliseconds);
        EXPECT_EQ(messages[i].sampleRate, 48000.0);
        if (i > 0)
        {
            EXPECT_GE(messages[i].dueMilliseconds, messages[i - 1].dueMilliseconds);
        }
    }
    // The message at sample 0 waits the delay too.
    EXPECT_GE(messages[0].startMilliseconds, before + 40.0);
    // The upper bound of 100 ms is a margin for scheduling, not part of the delay.
    EXPECT_LT(messages[0].startMilliseconds, before + 40.0 + 100.0);
}

TEST_F(BlockProcessing, ThruPassesEverythingButNrpnControllersBankSelectAndProgramChange)
{
    connect();
    prepare(48000.0, 512);

    const juce::uint8 sysex[] = { 0xF0, 0x01, 0x32, 0x06, 0xF7 };
    struct Case
    {
        const char* what;
        juce::MidiMessage message;
        bool forwarded;
    };
    // Controllers 6, 38, 98 and 99 are never forwarded. Bank select 32 and program change are not
    // forwarded either; here they name the current group and slot, so nothing is sent for them at
    // all.
    const Case cases[] = {
        { "data entry", juce::MidiMessage::controllerEvent(2, 6, 1), false },
        { "data entry fine", juce::MidiMessage::controllerEvent(2, 38, 1), false },
        { "NRPN number fine", juce::MidiMessage::controllerEvent(2, 98, 1), false },
        { "NRPN number", juce::MidiMessage::controllerEvent(2, 99, 1), false },
        { "bank select to the current group", juce::MidiMessage::controllerEvent(2, 32, 0), false },
        { "program change to the current slot", juce::MidiMessage::programChange(2, 0), false },
        { "volume", juce::MidiMessage::controllerEvent(2, 7, 1), true },
        { "bank select coarse", juce::MidiMessage::controllerEvent(2, 0, 1), true },
        { "modulation", juce::MidiMessage::controllerEvent(2, 1, 1), true },
        { "pitch bend", juce::MidiMessage::pitchWheel(2, 9000), true },
        { "channel pressure", juce::MidiMessage::channelPressureChange(2, 50), true },
        { "aftertouch", juce::MidiMessage::aftertouchChange(2, 60, 50), true },
        { "note", juce::MidiMessage::noteOn(2, 60, (juce::uint8) 1), true },
        { "system exclusive", juce::MidiMessage(sysex, 5), true },
    };

    for (const auto& c : cases)
    {
        device->clearSent();
        runBlock(512, hostTrack({ { c.message, 3 } }));
        const Bytes expected(c.message.getRawData(), c.message.getRawData() + c.message.getRawDataSize());
        if (c.forwarded)
        {
            EXPECT_THAT(device->sentBytes(), ElementsAre(expected)) << c.what;
        }
        else
        {
            EXPECT_THAT(device->sentBytes(), IsEmpty()) << c.what;
        }
    }

    // With thru off nothing passes, but the host still selects programs.
    engine().thruHostToOut = false;
    device->clearSent();
    runBlock(512, hostTrack({ { juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100), 0 },
                              { juce::MidiMessage::programChange(1, 9), 5 } }));
    // With thru off the note is dropped, but program change 9 still selects the slot, and the bank
    // select and program change go out at the host message's sample.
    EXPECT_THAT(sentThisBlock(), ElementsAre(Timed { { 0xB0, 32, 0 }, 5 }, Timed { { 0xC0, 9 }, 5 }));
}

TEST_F(BlockProcessing, HostProgramChangeSelectsTheSlotInTheCurrentGroup)
{
    connect();
    prepare(48000.0, 512);
    engine().currentGroup = 3;
    engine().currentSlot = 5;
    engine().midiChannel = 2;
    drainedEvents(engine());

    runBlock(512, hostTrack({ { juce::MidiMessage::programChange(1, 12), 0 } }));

    EXPECT_EQ(engine().currentGroup, 3);
    EXPECT_EQ(engine().currentSlot, 12);
    EXPECT_EQ(currentProgram(), slotOf(*engine().groups[3], 12)); // index 132
    // The selection goes out on the engine's MIDI channel 2 (status B1 and C1), not on the host's
    // channel 1, with the group as bank select LSB.
    EXPECT_THAT(device->sentBytes(), ElementsAre(Bytes { 0xB1, 32, 3 }, Bytes { 0xC1, 12 }));
    EXPECT_THAT(drainedEvents(engine()), ElementsAre(EventCode::currentProgramChanged));

    device->clearSent();
    runBlock(512, hostTrack({ { juce::MidiMessage::programChange(1, 12), 0 } }));
    // Selecting the program that is already current sends nothing and announces nothing.
    EXPECT_THAT(device->sentBytes(), IsEmpty());
    EXPECT_THAT(drainedEvents(engine()), IsEmpty());
}

TEST_F(BlockProcessing, HostSelectionsBeyondTheGroupsAndSlotsSelectNothing)
{
    connect();
    prepare(48000.0, 512);
    engine().currentGroup = 2;
    engine().currentSlot = 7;
    processor->setCurrentProgram(4);
    const auto before = currentProgram();
    drainedEvents(engine());

    struct Case
    {
        const char* what;
        juce::MidiMessage message;
    };
    // Group 10 and slot 40 are already out of range, as are the larger values, whatever channel
    // they come on.
    const Case cases[] = {
        { "bank select 12", juce::MidiMessage::controllerEvent(1, 32, 12) },
        { "bank select 10", juce::MidiMessage::controllerEvent(1, 32, 10) },
        { "bank select 127", juce::MidiMessage::controllerEvent(3, 32, 127) },
        { "program change 50", juce::MidiMessage::programChange(1, 50) },
        { "program change 40", juce::MidiMessage::programChange(1, 40) },
        { "program change 127", juce::MidiMessage::programChange(16, 127) },
    };
    for (const auto& c : cases)
    {
        runBlock(512, hostTrack({ { c.message, 0 } }));
        EXPECT_EQ(engine().currentGroup, 2) << c.what;
        EXPECT_EQ(engine().currentSlot, 7) << c.what;
        EXPECT_EQ(currentProgram(), before) << c.what;
        EXPECT_THAT(device->sentBytes(), IsEmpty()) << c.what;
        EXPECT_THAT(drainedEvents(engine()), IsEmpty()) << c.what;
    }

    // Both in one block, then a valid selection: only that one counts.
    runBlock(512, hostTrack({ { juce::MidiMessage::controllerEvent(1, 32, 12), 0 },
                              { juce::MidiMessage::programChange(1, 50), 1 },
                              { juce::MidiMessage::programChange(1, 9), 2 } }));
    EXPECT_EQ(engine().currentGroup, 2);
    EXPECT_EQ(engine().currentSlot, 9);
    EXPECT_EQ(currentProgram(), slotOf(*engine().groups[2], 9));
    EXPECT_THAT(device->sentBytes(), ElementsAre(Bytes { 0xB0, 32, 2 }, Bytes { 0xC0, 9 }));

    // A location that no selection holds counts as the first slot or group.
    engine().currentGroup = -1;
    engine().currentSlot = -1;
    // With the location at -1, bank select 4 takes group 4 and counts the slot as 0.
    runBlock(512, hostTrack({ { juce::MidiMessage::controllerEvent(1, 32, 4), 0 } }));
    EXPECT_EQ(engine().currentGroup, 4);
    EXPECT_EQ(engine().currentSlot, 0);
    EXPECT_EQ(currentProgram(), slotOf(*engine().groups[4], 0));
}

// juce::MidiBuffer stores each event's size with its 6-byte header in 16 bits: a message of
// 65,530 bytes or more breaks any buffer it shares with another event (an endless insert at
// 65,530, writes into the message and reads past the block above). Each thru message leaves alone,
// and one too long for a MidiBuffer is not forwarded at all.
TEST_F(BlockProcessing, LongHostSystemExclusiveMessagesNeverBreakTheBlock)
{
    connect();
    prepare(48000.0, 512);

    struct Case
    {
        int length;
        bool forwarded;
    };
    const Case cases[] = { { 6000, true }, { 65529, true }, { 65530, false }, { 65531, false }, { 65535, false } };

    for (const auto& c : cases)
    {
        // The message is 0x21 bytes framed by F0 and F7, so each length is a well-formed system
        // exclusive message.
        Bytes sysex((size_t) c.length, 0x21);
        sysex.front() = 0xF0;
        sysex.back() = 0xF7;

        // The note is added first, at a later sample, so building the host's buffer never has to
        // step over the long message (the insert that a host's own buffer would get wrong).
        juce::MidiBuffer track;
        ASSERT_TRUE(track.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100), 10));
        ASSERT_TRUE(track.addEvent(sysex.data(), c.length, 0));
        int events = 0;
        // Confirms the host buffer really holds both events with their sizes intact, the long one
        // first at sample 0, before the processor sees it.
        for (const auto metadata : track)
        {
            EXPECT_EQ(metadata.numBytes, events == 0 ? c.length : 3) << c.length;
            ++events;
        }
        ASSERT_EQ(events, 2) << c.length;

        device->clearSent();
        runBlock(512, track);

        std::vector<Bytes> expected;
        if (c.forwarded)
            expected.push_back(sysex);
        expected.push_back({ 0x90, 60, 100 });
        // Up to 65529 bytes the message is forwarded; from 65530 on it is dropped. In every case
        // the note after it still goes out as sent.
        EXPECT_EQ(device->sentBytes(), expected) << c.length;
    }
}

TEST_F(BlockProcessing, HostNotesControllersAndBendAreAnnouncedToTheEditor)
{
    // No output is connected, so the announcements do not depend on an open output.
    prepare(48000.0, 512);
    struct Case
    {
        const char* what;
        juce::MidiMessage message;
        std::vector<juce::int32> events;
    };
    // A note on at velocity 0 is announced as a note off. Controllers are encoded as 0x0B000000
    // plus number times 128 plus value, and pitch bend as 0x0E000000 plus its 14-bit value. Bank
    // select coarse and both pressures are announced with nothing.
    const Case cases[] = {
        { "note on", juce::MidiMessage::noteOn(5, 60, (juce::uint8) 100), { EventCode::noteOn(60, 100) } },
        { "note on at velocity 0", juce::MidiMessage::noteOn(1, 61, (juce::uint8) 0), { EventCode::noteOff(61) } },
        { "note off", juce::MidiMessage::noteOff(1, 62, (juce::uint8) 64), { EventCode::noteOff(62) } },
        { "modulation", juce::MidiMessage::controllerEvent(1, 1, 64), { 0x0B000000 + 1 * 128 + 64 } },
        { "data entry", juce::MidiMessage::controllerEvent(1, 6, 3), { EventCode::controller(6, 3) } },
        { "bank select coarse", juce::MidiMessage::controllerEvent(1, 0, 3), {} },
        { "pitch bend", juce::MidiMessage::pitchWheel(1, 9000), { 0x0E000000 + 9000 } },
        { "aftertouch", juce::MidiMessage::aftertouchChange(1, 60, 50), {} },
        { "channel pressure", juce::MidiMessage::channelPressureChange(1, 50), {} },
    };

    for (const auto& c : cases)
    {
        drainedEvents(engine());
        runBlock(512, hostTrack({ { c.message, 7 } }));
        EXPECT_EQ(drainedEvents(engine()), c.events) << c.what;
    }
}

TEST_F(BlockProcessing, SynthesizerNotesAreSpreadOverTheBlockAndTheHostTrackIsNotReturned)
{
    prepare(48000.0, 64);
    {
        const juce::ScopedLock sl(engine().lock);
        const juce::uint8 notes[3][3] = { { 0x90, 60, 100 }, { 0x90, 64, 100 }, { 0x80, 60, 0 } };
        engine().hostMidiQueue.append(notes[0], 3, 1000);
        engine().hostMidiQueue.append(notes[1], 3, 1005);
        engine().hostMidiQueue.append(notes[2], 3, 1010);
    }

    const auto out = runBlock(64, hostTrack({ { juce::MidiMessage::noteOn(1, 40, (juce::uint8) 100), 1 } }));

    std::vector<Timed> events;
    for (const auto metadata : out)
        events.push_back({ Bytes(metadata.data, metadata.data + metadata.numBytes), metadata.samplePosition });
    // The three queued notes, 5 and 10 apart in their times, come out at samples 0, 29 and 58 of
    // the 64-sample block. The host's own note 40 is not returned.
    EXPECT_THAT(events, ElementsAre(Timed { { 0x90, 60, 100 }, 0 }, Timed { { 0x90, 64, 100 }, 29 }, Timed { { 0x80, 60, 0 }, 58 }));
    EXPECT_EQ(engine().hostMidiQueue.size(), 0);
    // The queue was drained by the block before, so the next block's output is empty.
    EXPECT_TRUE(runBlock(64).isEmpty());
}

TEST_F(BlockProcessing, PreparingAndReleasingForgetWaitingSynthesizerNotes)
{
    const juce::uint8 note[] = { 0x90, 60, 100 };
    for (const bool release : { false, true })
    {
        {
            const juce::ScopedLock sl(engine().lock);
            engine().hostMidiQueue.append(note, 3, 1000);
        }
        if (release)
            processor->releaseResources();
        else
            prepare(48000.0, 64);
        // Both prepare and release empty the queue, so no note from before outlives the reset.
        EXPECT_EQ(engine().hostMidiQueue.size(), 0) << release;
    }
}

TEST_F(BlockProcessing, AudioPassesUnchanged)
{
    prepare(48000.0, 32);
    juce::AudioBuffer<float> audio(2, 32);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 32; ++i)
            audio.setSample(channel, i, (float) (channel * 100 + i) / 1000.0f);
    const juce::AudioBuffer<float> original(audio);
    juce::MidiBuffer midi;
    processor->processBlock(audio, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(audio.getSample(channel, i), original.getSample(channel, i));
}

TEST_F(BlockProcessing, SampleRateAndBlockSizeReachTheEngine)
{
    processor->prepareToPlay(96000.7, 256);
    // 96000.7 is stored as 96000, with rate index 3.
    EXPECT_EQ(engine().sampleRate, 96000.0);
    EXPECT_EQ(engine().rateIndex, 3);
    EXPECT_EQ(engine().blockSize, 256);

    processor->setRateAndBufferSizeDetails(88200.0, 128);
    // The new rate and size only reach the engine once a block is processed.
    runBlock(128);
    EXPECT_EQ(engine().sampleRate, 88200.0);
    EXPECT_EQ(engine().rateIndex, 2);
    EXPECT_EQ(engine().blockSize, 128);
}

TEST(LatencyDelay, ByModeAndSampleRate)
{
    std::array<std::atomic<int>, 7> delays;
    const int stored[] = { 10, 11, 12, 13, 14, 15, 77 };
    for (size_t i = 0; i < 7; ++i)
        delays[i] = stored[i];

    struct Case
    {
        int mode, rate, delay;
    };
    // Modes 0, 99 and -5 read the stored delay for the rate, such as index 3 giving 13 at 96000.
    // Mode 400 reads the seventh slot, 77, at any rate. Modes 401 to 403 give the listed values by
    // rate, and modes 100 and 404 give 0.
    const Case cases[] = {
        { 0, 96000, 13 }, { 0, 44100, 10 }, { 99, 192000, 15 }, { -5, 48000, 11 },
        { 400, 96000, 77 }, { 400, 44100, 77 },
        { 401, 44100, 66 }, { 401, 192000, 20 },
        { 402, 48000, 64 }, { 402, 96000, 31 },
        { 403, 96000, 64 }, { 403, 176400, 45 }, { 403, 22050, 138 },
        { 100, 48000, 0 }, { 404, 48000, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(latencyDelayMilliseconds(c.mode, sampleRateIndexOf(c.rate), delays), c.delay) << c.mode << " " << c.rate;

    // A damaged record cannot hold MIDI back for ever, nor send it early.
    delays[1] = 99999;
    delays[2] = -40;
    // Stored delays are held within 0 to 1000 ms: 99999 gives 1000 and -40 gives 0.
    EXPECT_EQ(latencyDelayMilliseconds(0, 1, delays), 1000);
    EXPECT_EQ(latencyDelayMilliseconds(0, 2, delays), 0);
}

TEST(LatencyDelay, SampleRateIndex)
{
    // The six known rates map to 0 to 5. Any other rate, 32000 or 0, falls back to index 0, the
    // 44100 slot.
    const std::pair<int, int> rates[] = { { 44100, 0 }, { 48000, 1 }, { 88200, 2 }, { 96000, 3 }, { 176400, 4 }, { 192000, 5 }, { 32000, 0 }, { 0, 0 } };
    for (const auto& [rate, index] : rates)
        EXPECT_EQ(sampleRateIndexOf(rate), index) << rate;
}
