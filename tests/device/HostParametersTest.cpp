/*
 * Tests the processor's host parameters, which run over indices 0..316: the program number, the
 * program bytes, 128 controllers, 128 aftertouch numbers, pitch bend and channel pressure. Host
 * writes go through setParameter into the edit buffer or into rawValues, and they reach the
 * synthesizer only when the stored value really changes. Values from the synthesizer come back
 * through reportParameterToHost, which opens host gestures. Gestures for program bytes are closed
 * by a 200 ms timer, while gestures for other numbers close at once. The parameter objects hosts
 * see answer from the same tables and forward values to the processor's own setter and getter.
 */
#include "ProcessorTestSupport.h"

#include "device/HostParameter.h"
#include "model/formatProgramLocation.h"
#include "model/ParameterValueText.h"
#include "model/ProgramConstants.h"
#include "support/MessagePump.h"
#include "support/SynthSimulator.h"

#include <gmock/gmock.h>

#include <thread>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
using HostParameters = ProcessorTest;

// These are edit-buffer byte numbers, not host indices; the tests turn them into host indices
// through hostIndexOfByte. Cutoff's range is 0..120, as the parameter-object cases show.
constexpr int cutoffByte = 17;   // "FILTER CUTOFF"
constexpr int resonanceByte = 18;
// Any report naming this byte must be dropped, because no host index maps to it.
constexpr int unlistedByte = 55; // a program byte without a host parameter

// Host reports carry the time they arrived. Zeroing that time lets a whole list be compared with
// begin, value and end reports built without times. The vector is taken by value, so the host's
// own list is left as it was.
std::vector<HostReport> withoutTimes(std::vector<HostReport> reports)
{
    for (auto& r : reports)
        r.milliseconds = 0.0;
    return reports;
}
} // namespace

TEST_F(HostParameters, NamesTheProgramNumberSynthParametersControllersAftertouchBendAndPressure)
{
    // 317 is 1 program number + 58 program-byte parameters (1..58) + 128 controllers (59..186) +
    // 128 aftertouch (187..314) + bend (315) + pressure (316).
    ASSERT_EQ(processor->getNumParameters(), 317);

    // Index 317 is one past the end and -1 is below the start; both must give an empty name rather
    // than fail.
    const std::pair<int, const char*> names[] = {
        { 0, "PROGRAM" }, { 1, "VOLUME" }, { 19, "FILTER CUTOFF" }, { 58, "UNISON ASSIGN" },
        { 59, "CC# 0" }, { 133, "CC# 74" }, { 186, "CC# 127" }, { 187, "AT# 0" }, { 314, "AT# 127" },
        { 315, "PITCHBEND" }, { 316, "CHANNELPRESS" }, { 317, "" }, { -1, "" },
    };
    for (const auto& [index, name] : names)
        EXPECT_EQ(processor->getParameterName(index), name) << index;
}

TEST_F(HostParameters, EveryProgramByteParameterRoundTripsEveryValueOfItsRange)
{
    const auto& tables = engine().tables;
    // Indices 1..58 are the program-byte parameters. Each maps through byteOfHostIndex to an
    // edit-buffer byte, and that byte's maximum sets the scale: value v is set as v/maximum and
    // must come back exactly, so 60 of 0..120 is 0.5.
    for (int index = 1; index < 59; ++index)
    {
        const int byte = tables.byteOfHostIndex[index];
        const float maximum = tables.maximumValue[byte];
        ASSERT_GT(maximum, 0.0f) << index;

        for (int value = 0; value <= (int) maximum; ++value)
        {
            const float normalised = (float) value / maximum;
            processor->setParameter(index, normalised);
            ASSERT_EQ(currentProgram()[(size_t) byte], value) << "parameter " << index << " value " << value;
            ASSERT_EQ(processor->getParameter(index), normalised) << "parameter " << index << " value " << value;
            // The text must match the shared formatter for the byte's display type, so the host
            // shows what the panel shows.
            ASSERT_EQ(processor->getParameterText(index), parameterValueText(tables.displayType[byte], value))
                << "parameter " << index << " value " << value;
        }
    }
}

TEST_F(HostParameters, ProgramNumberShowsTheLocationOfTheCurrentGroupAndSlot)
{
    // The program number's value is group*40+slot, over 0..399. Group 5, slot 0 is 200, hence
    // 200/399 below.
    engine().currentGroup = 5;
    engine().currentSlot = 0;
    EXPECT_EQ(processor->getParameterText(0), formatProgramLocation(5, 0));
    EXPECT_EQ(processor->getParameterText(0), "F:1  1  1");
    EXPECT_EQ(processor->getParameter(0), 200.0f / 399.0f);

    // Group 2, slot 25 is value 105, the same value the typed text "U: 3  4  2" gives further
    // down.
    engine().currentGroup = 2;
    engine().currentSlot = 25;
    EXPECT_EQ(processor->getParameterText(0), "U: 3  4  2");
}

TEST_F(HostParameters, AutomatedProgramByteIsStoredSentAsNrpnAndAnnounced)
{
    connect();
    drainedEvents(engine());
    const int index = engine().tables.hostIndexOfByte[cutoffByte];
    const float maximum = engine().tables.maximumValue[cutoffByte];
    // Half the range plus one, asserted to differ from what the program holds, so this set is a
    // real change and must be sent.
    const int value = (int) maximum / 2 + 1;
    ASSERT_NE(currentProgram()[cutoffByte], value);

    processor->setParameter(index, (float) value / maximum);

    EXPECT_EQ(currentProgram()[cutoffByte], value);
    // The change goes out as an NRPN on channel 1 carrying the byte number and the value, and the
    // panel gets exactly one programByte event.
    EXPECT_EQ(device->sentBytes(), nrpn(1, cutoffByte, value));
    EXPECT_THAT(drainedEvents(engine()), ElementsAre(EventCode::programByte(cutoffByte, value)));

    // The value the program already holds: nothing is sent, nothing announced.
    device->clearSent();
    processor->setParameter(index, (float) value / maximum);
    EXPECT_THAT(device->sentBytes(), IsEmpty());
    EXPECT_THAT(drainedEvents(engine()), IsEmpty());
}

TEST_F(HostParameters, AutomatedNrpnWaitsTheLatencyDelayOfTheModeAndRate)
{
    connect();
    // The expected send time is at least 64 ms after the call and at most 100 ms later than that,
    // to allow for scheduling.
    engine().latencyMode = 403; // LARGE: 64 ms at 96 kHz
    prepare(96000.0, 512);

    const double before = juce::Time::getMillisecondCounterHiRes();
    processor->setParameter(engine().tables.hostIndexOfByte[cutoffByte], 0.25f);

    const auto messages = device->sent();
    // The four messages are the NRPN's controllers: number MSB, number LSB, data MSB and data LSB.
    // Each is stamped with the sample rate given to prepare.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_GE(messages[0].startMilliseconds, before + 64.0);
    EXPECT_LT(messages[0].startMilliseconds, before + 64.0 + 100.0);
    EXPECT_EQ(messages[0].sampleRate, 96000.0);
}

TEST_F(HostParameters, ControllerAftertouchBendAndPressureGoOutOnTheEngineChannelOnce)
{
    connect();
    // Engine channel 3 puts 2 in the low nibble of each status byte (0xB2, 0xA2, 0xE2, 0xD2).
    engine().midiChannel = 3;

    struct Case
    {
        int index;
        float value;
        int stored;
        Bytes sent;
    };
    // Controller 74 is index 133 and aftertouch note 60 is index 247. Bend 0.5 scales to 0.5*16383
    // = 8191.5, which becomes 8192 and is sent as LSB 0 and MSB 0x40 (64*128).
    const Case cases[] = {
        { 59 + 74, 100.0f / 127.0f, 100, { 0xB2, 74, 100 } },
        { 187 + 60, 1.0f, 127, { 0xA2, 60, 127 } },
        { 315, 0.5f, 8192, { 0xE2, 0x00, 0x40 } }, // 8191.5 rounds to even
        { 316, 64.0f / 127.0f, 64, { 0xD2, 64 } },
    };

    for (const auto& c : cases)
    {
        device->clearSent();
        processor->setParameter(c.index, c.value);
        // rawValues is indexed by host index plus 100, the same numbers that reports use; bend is
        // stored at 415.
        EXPECT_EQ(processor->rawValues[(size_t) c.index + 100], c.stored) << c.index;
        EXPECT_THAT(device->sentBytes(), ElementsAre(c.sent)) << c.index;
        EXPECT_EQ(processor->getParameterText(c.index), juce::String(c.stored)) << c.index;

        device->clearSent();
        // Setting the same value a second time sends nothing. None of these four kinds raises a
        // panel event, which the check after the loop confirms.
        processor->setParameter(c.index, c.value);
        EXPECT_THAT(device->sentBytes(), IsEmpty()) << c.index;
    }
    EXPECT_THAT(drainedEvents(engine()), IsEmpty());
}

TEST_F(HostParameters, ValuesOutsideZeroToOneAreTakenAsTheNearerEnd)
{
    // Out-of-range input is clamped: 1.7 gives the byte's maximum, -0.5 gives 0, and NaN is taken
    // as 0 too.
    const int index = engine().tables.hostIndexOfByte[cutoffByte];
    const int maximum = (int) engine().tables.maximumValue[cutoffByte];
    // Starting from the middle makes the clamp to the maximum a real change of the byte.
    processor->setParameter(index, 0.5f); // a value within the range to start from

    processor->setParameter(index, 1.7f);
    EXPECT_EQ(currentProgram()[cutoffByte], maximum);
    processor->setParameter(index, -0.5f);
    EXPECT_EQ(currentProgram()[cutoffByte], 0);
    processor->setParameter(index, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(currentProgram()[cutoffByte], 0);

    // Bend at 3.0 clamps to 16383 at rawValues[415]; controller 0 (index 59) at -2.0 clamps to 0
    // at rawValues[159].
    processor->setParameter(315, 3.0f);
    EXPECT_EQ(processor->rawValues[415], 16383);
    processor->setParameter(59, -2.0f);
    EXPECT_EQ(processor->rawValues[159], 0);

    // With automation on, 2.0 clamps to 1.0, which is value 399: group 9, slot 39, the last
    // location, and its program is loaded. -1.0 gives location 0 and loads it.
    engine().programChangeAutomation = true;
    processor->setParameter(0, 2.0f);
    EXPECT_EQ(engine().currentGroup, 9);
    EXPECT_EQ(engine().currentSlot, 39);
    EXPECT_EQ(currentProgram(), slotOf(*engine().groups[9], 39));

    processor->setParameter(0, -1.0f);
    EXPECT_EQ(engine().currentGroup, 0);
    EXPECT_EQ(engine().currentSlot, 0);
    EXPECT_EQ(currentProgram(), slotOf(*engine().groups[0], 0));
}

TEST_F(HostParameters, ProgramNumberMovesTheLocationAndLoadsItOnlyWithAutomationOn)
{
    connect();
    const auto before = currentProgram();

    // 132/399 is group 3, slot 12 (3*40+12). With automation off only the location moves: the edit
    // buffer is kept and nothing is sent.
    processor->setParameter(0, 132.0f / 399.0f);
    EXPECT_EQ(engine().currentGroup, 3);
    EXPECT_EQ(engine().currentSlot, 12);
    EXPECT_EQ(currentProgram(), before);
    EXPECT_THAT(device->sentBytes(), IsEmpty());

    engine().programChangeAutomation = true;
    // With automation on, slot 13 is loaded and sent as bank select (controller 32) carrying the
    // group, then a program change carrying the slot, both on channel 1.
    processor->setParameter(0, 133.0f / 399.0f);
    EXPECT_EQ(engine().currentSlot, 13);
    EXPECT_EQ(currentProgram(), slotOf(*engine().groups[3], 13));
    EXPECT_THAT(device->sentBytes(), ElementsAre(Bytes { 0xB0, 32, 3 }, Bytes { 0xC0, 13 }));

    // The location it already has: nothing.
    device->clearSent();
    processor->setParameter(0, 133.0f / 399.0f);
    EXPECT_THAT(device->sentBytes(), IsEmpty());
}

TEST_F(HostParameters, ProgramByteReportOpensAGestureAndSetsTheHostValue)
{
    const int index = engine().tables.hostIndexOfByte[cutoffByte];
    const float maximum = engine().tables.maximumValue[cutoffByte];

    // For program bytes, reportParameterToHost takes the byte number. The host sees a gesture
    // begin and then the value. gestureOpen counts the open gesture, and a 200 ms timer is started
    // to close it.
    processor->reportParameterToHost(cutoffByte, 100);

    EXPECT_THAT(withoutTimes(host.reports()), ElementsAre(beginReport(index), valueReport(index, 100.0f / maximum)));
    EXPECT_EQ(processor->gestureOpen[(size_t) index], 1);
    EXPECT_TRUE(processor->isTimerRunning());
    EXPECT_EQ(processor->getTimerInterval(), 200);
    // The host's value came back through the setter into the edit buffer.
    EXPECT_EQ(currentProgram()[cutoffByte], 100);

    // The timer ends it once the reports have paused.
    processor->timerCallback();
    EXPECT_EQ(processor->gestureOpen[(size_t) index], 1);
    MessagePump::runFor(300);
    EXPECT_THAT(withoutTimes(host.reports()), ElementsAre(beginReport(index), valueReport(index, 100.0f / maximum), endReport(index)));
    EXPECT_EQ(processor->gestureOpen[(size_t) index], 0);
    EXPECT_TRUE(processor->pendingGestures.isEmpty());
    EXPECT_FALSE(processor->isTimerRunning());
}

TEST_F(HostParameters, GesturesOfTwoProgramBytesEndTogether200msAfterTheLastReport)
{
    const int cutoff = engine().tables.hostIndexOfByte[cutoffByte];
    const int resonance = engine().tables.hostIndexOfByte[resonanceByte];

    // Cutoff, then resonance 50 ms later, then cutoff again while its gesture is still open, so no
    // second begin is sent; only two begins must appear in total.
    processor->reportParameterToHost(cutoffByte, 40);
    MessagePump::runFor(50);
    processor->reportParameterToHost(resonanceByte, 41);
    const double lastReport = juce::Time::getMillisecondCounterHiRes();
    processor->reportParameterToHost(cutoffByte, 42); // the same gesture continues

    // 100 ms after the last report neither gesture has ended yet.
    MessagePump::runFor(100);
    for (const auto& r : host.reports())
        EXPECT_NE(r.kind, HostReport::gestureEnd);

    MessagePump::runFor(400);
    std::vector<HostReport> ends;
    for (const auto& r : host.reports())
        if (r.kind == HostReport::gestureEnd)
            ends.push_back(r);

    // Both gestures end together, in the order they opened, at least about 200 ms after the last
    // report; the 190 ms bound leaves room for timer jitter.
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].index, cutoff);
    EXPECT_EQ(ends[1].index, resonance);
    EXPECT_GE(ends[0].milliseconds, lastReport + 190.0);
    EXPECT_NEAR(ends[0].milliseconds, ends[1].milliseconds, 2.0);
    const auto reports = host.reports();
    EXPECT_EQ(std::count_if(reports.begin(), reports.end(), [](auto& r) { return r.kind == HostReport::gestureBegin; }), 2);
}

TEST_F(HostParameters, ReportsOfOtherNumbersOpenAndCloseTheirGestureAtOnce)
{
    connect();

    // Numbers from 100 up are host index plus 100: 416 is pressure (316), 415 is bend (315), 100
    // is the program number (0). Their gesture opens and closes at once, without a timer. The
    // value is kept in rawValues and is not sent back.
    processor->reportParameterToHost(416, 64);
    EXPECT_THAT(withoutTimes(host.reports()), ElementsAre(beginReport(316), valueReport(316, 64.0f / 127.0f), endReport(316)));
    EXPECT_EQ(processor->rawValues[416], 64);
    EXPECT_THAT(device->sentBytes(), IsEmpty()); // the value came from the synthesizer

    host.clear();
    // 20000 clamps to the bend's 16383, so the host sees 1.0.
    processor->reportParameterToHost(415, 20000); // beyond the bend's range
    EXPECT_THAT(withoutTimes(host.reports()), ElementsAre(beginReport(315), valueReport(315, 1.0f), endReport(315)));
    EXPECT_EQ(processor->rawValues[415], 16383);
    EXPECT_THAT(device->sentBytes(), IsEmpty());

    host.clear();
    // 132 goes to the host as 132/399.
    processor->reportParameterToHost(100, 132);
    EXPECT_THAT(withoutTimes(host.reports()), ElementsAre(beginReport(0), valueReport(0, 132.0f / 399.0f), endReport(0)));
    EXPECT_FALSE(processor->isTimerRunning());
}

TEST_F(HostParameters, ReportsWithoutAHostParameterAreDropped)
{
    const auto before = currentProgram();
    // 101..158 and 130 would be host indices 1..58, but program bytes are reported only by byte
    // number, so these are dropped. 417 lies past pressure, -1 and 1000 are out of range, and byte
    // 55 has no parameter.
    for (const int number : { 130, 101, 158, 417, -1, 1000, unlistedByte })
        processor->reportParameterToHost(number, 5);

    EXPECT_THAT(host.reports(), IsEmpty());
    EXPECT_EQ(currentProgram(), before);
    EXPECT_FALSE(processor->isTimerRunning());
}

TEST_F(HostParameters, QueuedPairsAreReportedOnTheMessageThreadInOrder)
{
    // queueHostParameter may be called from another thread. Nothing reaches the host until the
    // message thread dispatches.
    std::thread midiThread([this]
    {
        engine().queueHostParameter(159 + 7, 10);
        engine().queueHostParameter(2000, 1); // no host parameter
        engine().queueHostParameter(100, 45);
    });
    midiThread.join();
    EXPECT_THAT(host.reports(), IsEmpty());

    // The pairs are reported in queue order and 2000 is dropped. 159+7 becomes host index 66
    // (controller 7), and 100 becomes the program number at 45/399.
    MessagePump::dispatchPending();

    EXPECT_THAT(withoutTimes(host.reports()),
                ElementsAre(beginReport(66), valueReport(66, 10.0f / 127.0f), endReport(66),
                            beginReport(0), valueReport(0, 45.0f / 399.0f), endReport(0)));
    EXPECT_EQ(engine().hostParameterQueue.size(), 0);

    host.clear();
    engine().queueHostParameter(159 + 1, 3);
    // flushParameterQueue drains the queue at once, without waiting for the message pump.
    processor->flushParameterQueue();
    EXPECT_THAT(withoutTimes(host.reports()), ElementsAre(beginReport(60), valueReport(60, 3.0f / 127.0f), endReport(60)));
}

TEST_F(HostParameters, DestructionEndsTheGesturesStillOpen)
{
    const int index = engine().tables.hostIndexOfByte[cutoffByte];
    processor->reportParameterToHost(cutoffByte, 90);
    // Destroying the processor while the cutoff gesture is still open must send that gesture's end
    // as the last report.
    processor.reset();
    EXPECT_EQ(withoutTimes(host.reports()).back(), endReport(index));
}

//==============================================================================
// What hosts see through the parameter objects: texts for any value, typed values, steps, defaults.
TEST_F(HostParameters, ParameterObjectsAnswerTextsTypedValuesStepsAndDefaultsFromTheTables)
{
    const auto& parameters = processor->getParameters();
    ASSERT_EQ(parameters.size(), 317);

    struct Case
    {
        const char* what;
        int index;
        int steps;
        float defaultValue;
        const char* textAt0;
        const char* textAtHalf;
        const char* textAt1;
    };
    const Case cases[] = {
        // A fresh program may hold a byte beyond its range (cutoff 127 of 0..120): the range's end.
        { "knob", 19, 121, (float) juce::jmin<int>(defaultProgram[cutoffByte], 120) / 120.0f, "0", "60", "120" },
        { "three-way switch", 21, 3, (float) juce::jmin<int>(defaultProgram[19], 2) / 2.0f, "OFF", "HALF", "FULL" },
        { "voice count", 55, 7, (float) juce::jmin<int>(defaultProgram[53], 6) / 6.0f, "1 Voice", "4 Voices", "Chord" },
        { "note", 2, 121, (float) juce::jmin<int>(defaultProgram[0], 120) / 120.0f, "C0", "F#2", "C4" },
        { "program number", 0, 400, 0.0f, "U: 1  1  1", "F:1  1  1", "F:5  5  8" }, // 199.5 rounds to even
        { "controller", 59 + 74, 128, 0.0f, "0", "64", "127" },
        { "aftertouch", 187 + 60, 128, 0.0f, "0", "64", "127" },
        { "pitch bend", 315, 16384, 8192.0f / 16383.0f, "0", "8192", "16383" },
        { "channel pressure", 316, 128, 0.0f, "0", "64", "127" },
    };

    for (const auto& c : cases)
    {
        auto* parameter = parameters[c.index];
        EXPECT_EQ(parameter->getParameterIndex(), c.index) << c.what;
        EXPECT_EQ(parameter->getName(100), processor->getParameterName(c.index)) << c.what;
        EXPECT_EQ(parameter->getNumSteps(), c.steps) << c.what;
        EXPECT_TRUE(parameter->isDiscrete()) << c.what;
        EXPECT_FLOAT_EQ(parameter->getDefaultValue(), c.defaultValue) << c.what;

        EXPECT_EQ(parameter->getText(0.0f, 128), c.textAt0) << c.what;
        EXPECT_EQ(parameter->getText(0.5f, 128), c.textAtHalf) << c.what;
        EXPECT_EQ(parameter->getText(1.0f, 128), c.textAt1) << c.what;

        // A typed text gives back a value with that text.
        for (const float value : { 0.0f, 0.5f, 1.0f })
        {
            const auto text = parameter->getText(value, 128);
            EXPECT_EQ(parameter->getText(parameter->getValueForText(text), 128), text) << c.what << " " << value;
        }
    }

    struct Typed
    {
        int index;
        const char* text;
        float value;
    };
    // A number beyond the range clamps to the nearer end, so "500" gives 1.0 and "-3" gives 0. "2
    // Voices" is value 1 of 0..6. "U: 3  4  2" is group 2, slot 25, which is 105.
    const Typed typed[] = {
        { 19, "60", 0.5f },
        { 19, "500", 1.0f },                  // a number beyond the range: its end
        { 21, "half", 0.5f },                 // case does not matter
        { 55, "Chord", 1.0f },
        { 55, "2 Voices", 1.0f / 6.0f },
        { 0, "f:1 1 1", 200.0f / 399.0f },    // nor do the blanks
        { 0, "U: 3  4  2", 105.0f / 399.0f },
        { 59 + 74, "100", 100.0f / 127.0f },
        { 315, "8192", 8192.0f / 16383.0f },
        { 316, "-3", 0.0f },
    };
    for (const auto& t : typed)
        EXPECT_FLOAT_EQ(parameters[t.index]->getValueForText(t.text), t.value) << t.index << " " << t.text;

    // Text that names no value keeps the current one.
    processor->setParameter(19, 30.0f / 120.0f);
    EXPECT_FLOAT_EQ(parameters[19]->getValueForText("loud"), 30.0f / 120.0f);
}

TEST_F(HostParameters, EveryParameterObjectIsSteppedWithinZeroToOneAndFollowsTheProcessor)
{
    const auto& parameters = processor->getParameters();
    // Every one of the 317 parameters must be discrete with more than one step, have a default in
    // 0..1, carry the processor's name and show some text at 0.
    for (int index = 0; index < 317; ++index)
    {
        auto* parameter = parameters[index];
        EXPECT_TRUE(parameter->isDiscrete()) << index;
        EXPECT_GT(parameter->getNumSteps(), 1) << index;
        EXPECT_GE(parameter->getDefaultValue(), 0.0f) << index;
        EXPECT_LE(parameter->getDefaultValue(), 1.0f) << index;
        EXPECT_EQ(parameter->getName(100), processor->getParameterName(index)) << index;
        EXPECT_FALSE(parameter->getText(0.0f, 128).isEmpty()) << index;
    }

    // Values go through the processor's own setter and getter.
    connect();
    // 0.25 of 0..120 is 30, which is stored, sent as an NRPN and reflected in the value and text.
    parameters[19]->setValue(0.25f);
    EXPECT_EQ(currentProgram()[cutoffByte], 30);
    EXPECT_EQ(device->sentBytes(), nrpn(1, cutoffByte, 30));
    EXPECT_FLOAT_EQ(parameters[19]->getValue(), 0.25f);
    EXPECT_EQ(parameters[19]->getCurrentValueAsText(), "30");
}

// A knob turned on the synthesizer beyond the table's range keeps its value in the edit buffer;
// the host sees the range's end, and neither the report nor the host handing that value back sends
// anything to the synthesizer.
TEST_F(HostParameters, SynthesizerValuesAreKeptShownWithinTheRangeAndNeverSentBack)
{
    // The device is opened so the SynthSimulator can send on it as the synthesizer would; the sent
    // log is cleared afterwards.
    connect();
    engine().ports->updateDeviceList(true);
    ASSERT_TRUE(engine().openDevice(true, 0));
    SynthSimulator synth(*device);
    device->clearSent();

    struct Case
    {
        const char* what;
        int byte;
        int received;
        int hostIndex;
    };
    // In both cases the host index is the byte number plus 2 (14 gives 16, 53 gives 55). The
    // received values lie past the range, so the host must be shown 1.0.
    const Case cases[] = {
        { "OSC A MIX turned to 127 (range 0..120)", 14, 127, 16 },
        { "voice count 10 (range 0..6)", 53, 10, 55 },
    };

    for (const auto& c : cases)
    {
        host.clear();
        for (const auto& message : nrpn(1, c.byte, c.received))
            synth.sendNow(message);
        MessagePump::dispatchPending();

        EXPECT_EQ(currentProgram()[(size_t) c.byte], c.received) << c.what;
        const auto reports = host.reports();
        ASSERT_GE(reports.size(), 2u) << c.what;
        // reports[0] is the gesture begin; reports[1] is the value, clamped to 1.0.
        EXPECT_EQ(reports[1], valueReport(c.hostIndex, 1.0f)) << c.what;
        EXPECT_FLOAT_EQ(processor->getParameter(c.hostIndex), 1.0f) << c.what;

        // The host replays or echoes the value it was told.
        processor->getParameters()[c.hostIndex]->setValue(1.0f);
        processor->setParameter(c.hostIndex, 1.0f);
        EXPECT_EQ(currentProgram()[(size_t) c.byte], c.received) << c.what;
        EXPECT_THAT(device->sentBytes(), IsEmpty()) << c.what;
    }

    // Within the range the same holds: the value is stored and nothing goes back.
    for (const auto& message : nrpn(1, cutoffByte, 77))
        synth.sendNow(message);
    MessagePump::dispatchPending();
    EXPECT_EQ(currentProgram()[cutoffByte], 77);
    EXPECT_FLOAT_EQ(processor->getParameter(19), 77.0f / 120.0f);
    EXPECT_THAT(device->sentBytes(), IsEmpty());

    // A real change from the host still goes out.
    processor->setParameter(16, 0.5f);
    EXPECT_EQ(currentProgram()[14], 60);
    EXPECT_EQ(device->sentBytes(), nrpn(1, 14, 60));
}
