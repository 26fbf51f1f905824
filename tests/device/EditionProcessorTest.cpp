// The two editions' processors side by side: block processing, host automation of program bytes,
// the program number and the channel parameters.

#include "ProcessorTestSupport.h"

#include "device/LatencyDelay.h"
#include "support/MessagePump.h"
#include "support/SynthSimulator.h"

#include <gmock/gmock.h>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
constexpr int cutoffByte = 17;  // "FILTER CUTOFF", maximum 120
constexpr int volumeByte = 89;  // "VOLUME", host parameter 1

const char* nameOf(Edition edition) { return edition == Edition::control ? "Control" : "Instrument"; }
std::string editionName(const ::testing::TestParamInfo<Edition>& info) { return nameOf(info.param); }

Bytes cc(int channel, int controller, int value) { return bytes({ 0xB0 + channel - 1, controller, value }); }

class ControlProcessor : public ProcessorTest
{
protected:
    ControlProcessor() { edition = Edition::control; }
};

// Clears each report's time, so reports compare by content alone.
std::vector<HostReport> withoutTimes(std::vector<HostReport> reports)
{
    for (auto& r : reports)
        r.milliseconds = 0.0;
    return reports;
}

class EditionProcessor : public ProcessorTest, public ::testing::WithParamInterface<Edition>
{
protected:
    EditionProcessor() { edition = GetParam(); }

    bool isControl() const { return edition == Edition::control; }
};

// Takes any channel layout, so that an output without a matching input can be set up.
class AnyLayoutProcessor : public VarnexAudioProcessor
{
public:
    using VarnexAudioProcessor::VarnexAudioProcessor;
    // Accepts every layout, so the 1-in, 2-out case is not refused by setPlayConfigDetails.
    bool isBusesLayoutSupported(const BusesLayout&) const override { return true; }
};

// A value unique to each channel and sample: channel 1, sample 3 gives 0.02 + 0.0003.
float sampleValue(int channel, int sample) { return 0.01f * (float) (channel + 1) + 0.0001f * (float) sample; }

void fillRamp(juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int s = 0; s < buffer.getNumSamples(); ++s)
            buffer.setSample(c, s, sampleValue(c, s));
}

// An exact float compare works because sampleValue recomputes the same expression that fillRamp
// wrote.
bool holdsRamp(const juce::AudioBuffer<float>& buffer, int channel)
{
    for (int s = 0; s < buffer.getNumSamples(); ++s)
        if (buffer.getSample(channel, s) != sampleValue(channel, s))
            return false;
    return true;
}

bool isSilent(const juce::AudioBuffer<float>& buffer, int channel)
{
    // A magnitude of zero means every sample in the channel is 0.
    return buffer.getMagnitude(channel, 0, buffer.getNumSamples()) == 0.0f;
}
} // namespace

// Runs every EditionProcessor test once per edition.
INSTANTIATE_TEST_SUITE_P(Editions, EditionProcessor, ::testing::Values(Edition::instrument, Edition::control), editionName);

TEST_P(EditionProcessor, HostTrackChangesNothingInTheControlEditionAndNothingGoesBackToTheHost)
{
    connect();
    engine().clockOn = true;
    prepare(48000.0, 512);
    playHead.playAt(0.0);

    // A note of the synthesizer waiting for the host.
    const Bytes synthNote { 0x90, 64, 90 };
    {
        // The note goes into the queue under the engine's lock. The instrument edition's block
        // later hands it to the host and leaves the queue empty.
        const juce::ScopedLock sl(engine().lock);
        engine().hostMidiQueue.append(synthNote.data(), (int) synthNote.size(), juce::Time::getMillisecondCounter());
    }
    (void) drainedEvents(engine());
    const auto programBefore = currentProgram();
    const int rateBefore = (int) engine().sampleRate.load();

    juce::MidiBuffer track;
    track.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100), 0);
    track.addEvent(juce::MidiMessage::controllerEvent(1, 74, 50), 10);
    track.addEvent(juce::MidiMessage::controllerEvent(1, 32, 3), 20);
    track.addEvent(juce::MidiMessage::programChange(1, 5), 30);
    track.addEvent(juce::MidiMessage::pitchWheel(1, 100), 40);
    const juce::uint8 sysex[] = { 0xF0, 0x01, 0x32, 0x06, 0xF7 };
    track.addEvent(sysex, (int) sizeof(sysex), 50);

    // In the control edition the block must not take over this new rate; see the check on
    // rateBefore.
    processor->setRateAndBufferSizeDetails(96000.0, 512); // a rate the block would take over
    const auto handedBack = runBlock(512, track);
    const auto events = drainedEvents(engine());

    if (isControl())
    {
        EXPECT_TRUE(handedBack.isEmpty());
        EXPECT_THAT(events, IsEmpty());
        EXPECT_THAT(device->sentBytes(), IsEmpty()) << "no clock, thru or selection";
        EXPECT_EQ(engine().currentGroup, 0);
        EXPECT_EQ(engine().currentSlot, 0);
        EXPECT_EQ(currentProgram(), programBefore);
        EXPECT_EQ(engine().hostMidiQueue.size(), 1) << "the queue is left as it was";
        EXPECT_EQ((int) engine().sampleRate.load(), rateBefore);
    }
    else
    {
        // The same block in the instrument edition: the selection, the editor events, the thru and
        // the synthesizer's note for the host.
        EXPECT_EQ(engine().currentGroup, 3);
        EXPECT_EQ(engine().currentSlot, 5);
        EXPECT_THAT(events, Contains(EventCode::noteOn(60, 100)));
        EXPECT_FALSE(device->sentBytes().empty());
        // Exactly one event goes back to the host, the synthesizer note queued above.
        ASSERT_EQ(handedBack.getNumEvents(), 1);
        EXPECT_EQ(engine().hostMidiQueue.size(), 0);
    }
}

TEST_P(EditionProcessor, AudioPassesInBothLayoutsAndAnOutputWithoutInputIsCleared)
{
    struct Case
    {
        int inputs, outputs;
        bool anyLayout;
    };
    // Same channel counts in and out, and one output with no input, which only AnyLayoutProcessor
    // accepts.
    const Case cases[] = { { 1, 1, false }, { 2, 2, false }, { 1, 2, true } };

    for (const auto& c : cases)
    {
        std::unique_ptr<VarnexAudioProcessor> owned;
        VarnexAudioProcessor* p = processor.get();
        if (c.anyLayout)
        {
            owned = std::make_unique<AnyLayoutProcessor>(device, 0, edition);
            p = owned.get();
        }
        p->setPlayConfigDetails(c.inputs, c.outputs, 44100.0, 256);
        ASSERT_EQ(p->getTotalNumInputChannels(), c.inputs);
        ASSERT_EQ(p->getTotalNumOutputChannels(), c.outputs);
        p->prepareToPlay(44100.0, 256);

        // The buffer has as many channels as the larger bus, and all are filled. So the extra
        // output in the 1-in, 2-out case starts non-silent and processBlock must clear it.
        juce::AudioBuffer<float> audio(juce::jmax(c.inputs, c.outputs), 256);
        fillRamp(audio);
        juce::MidiBuffer midi;
        p->processBlock(audio, midi);

        for (int channel = 0; channel < c.inputs; ++channel)
            EXPECT_TRUE(holdsRamp(audio, channel)) << c.inputs << " in, " << c.outputs << " out, channel " << channel;
        for (int channel = c.inputs; channel < c.outputs; ++channel)
            EXPECT_TRUE(isSilent(audio, channel)) << c.inputs << " in, " << c.outputs << " out, channel " << channel;
    }
}

TEST_P(EditionProcessor, AutomatedProgramByteNrpnWaitsOnlyForTheInstrumentEditionsLatencyDelay)
{
    connect();
    // Each rate gets its own delay (10, 17, 24, 31, 38, 45) and entry 6 gets 90, so taking the
    // wrong entry changes the expected delay.
    for (int i = 0; i < 6; ++i)
        engine().rateDelays[(size_t) i] = 10 + 7 * i;
    engine().rateDelays[6] = 90;

    const int index = engine().tables.hostIndexOfByte[cutoffByte];
    // Starting from 0 makes the first run's value of 100 a change.
    processor->setParameter(index, 0.0f); // neither of the values the cases alternate between
    int value = 0;
    // Five latency modes times six rates: 30 runs.
    for (const int mode : { 0, 400, 401, 402, 403 })
    {
        for (const double rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
        {
            engine().latencyMode = mode;
            prepare(rate, 512);
            engine().sendNrpn(1030, 0); // the synthesizer no longer holds the byte's select
            device->clearSent();
            (void) drainedEvents(engine());

            // Alternates between 100 and 101, so every run changes the byte and sends.
            value = value == 100 ? 101 : 100;
            const double delay = isControl() ? 0.0 : (double) latencyDelayMilliseconds(engine());
            const auto before = juce::Time::getMillisecondCounterHiRes();
            // Cutoff's maximum is 120, so value / 120 maps back to the byte value itself, e.g. 100
            // / 120 gives 100.
            processor->setParameter(index, (float) value / 120.0f);
            const auto after = juce::Time::getMillisecondCounterHiRes();

            const auto messages = device->sent();
            ASSERT_EQ(messages.size(), 4u) << mode << " at " << rate;
            EXPECT_EQ(messages[0].bytes, cc(1, 99, 0));
            EXPECT_EQ(messages[1].bytes, cc(1, 98, cutoffByte));
            EXPECT_EQ(messages[2].bytes, cc(1, 6, 0));
            // Both values are below 128, so the high data byte above is 0 and the low byte is the
            // value.
            EXPECT_EQ(messages[3].bytes, cc(1, 38, value));
            for (const auto& m : messages)
            {
                EXPECT_GE(m.dueMilliseconds, before + delay - 1.0) << mode << " at " << rate;
                EXPECT_LE(m.dueMilliseconds, after + delay + 1.0) << mode << " at " << rate;
            }
            EXPECT_EQ(currentProgram()[cutoffByte], value);
            EXPECT_THAT(drainedEvents(engine()), ElementsAre(EventCode::programByte(cutoffByte, value)));

            // The value it already holds: nothing is sent or posted.
            device->clearSent();
            // Setting the value the byte already holds neither sends nor posts an editor event.
            processor->setParameter(index, (float) value / 120.0f);
            EXPECT_THAT(device->sentBytes(), IsEmpty());
            EXPECT_THAT(drainedEvents(engine()), IsEmpty());
        }
    }
}

TEST_P(EditionProcessor, ProgramNumberIsTakenWithinTheProgramsAndLoadsOnlyWithAutomationOn)
{
    connect();
    const auto before = currentProgram();

    struct Step
    {
        float value;
        bool automation;
        int group, slot;
        bool loaded;
    };
    // Values are taken over 400 programs of 40 slots: 132 / 399 gives program 132, which is group
    // 3 slot 12 (3 × 40 + 12). Anything above 1 becomes program 399 (group 9, slot 39), and
    // anything below 0 becomes program 0.
    const Step steps[] = {
        { 132.0f / 399.0f, false, 3, 12, false },
        { 2.0f, false, 9, 39, false },   // beyond the end: the last program
        { -1.0f, false, 0, 0, false },   // below 0: the first
        { 1.0f, false, 9, 39, false },
        { 133.0f / 399.0f, true, 3, 13, true },
        { 7.0f, true, 9, 39, true },
    };

    for (const auto& step : steps)
    {
        engine().programChangeAutomation = step.automation;
        device->clearSent();
        processor->setParameter(0, step.value);

        EXPECT_EQ(engine().currentGroup, step.group) << step.value;
        EXPECT_EQ(engine().currentSlot, step.slot) << step.value;
        // Only with automation is the slot loaded, and a bank select with the group is sent,
        // followed by a program change with the slot, on channel 1.
        if (step.loaded)
        {
            EXPECT_EQ(currentProgram(), slotOf(*engine().groups[step.group], step.slot)) << step.value;
            EXPECT_THAT(device->sentBytes(), ElementsAre(cc(1, 32, step.group), bytes({ 0xC0, step.slot }))) << step.value;
        }
        else
        {
            EXPECT_EQ(currentProgram(), before) << step.value;
            EXPECT_THAT(device->sentBytes(), IsEmpty()) << step.value;
        }
    }
}

TEST_P(EditionProcessor, ChannelParametersSendTheirFirstValueEvenZeroAndNeverTheSameTwice)
{
    connect();

    struct Case
    {
        const char* name;
        int index;
        float value;
        Bytes sent;
    };
    // Controllers sit at 59 plus their number and aftertouch at 187 plus the key; pitch bend is
    // 315 and channel pressure 316. For pitch bend, 8192 = 64 × 128 gives data bytes 0 and 0x40.
    const Case cases[] = {
        { "sustain pedal let go", 59 + 64, 0.0f, { 0xB0, 64, 0 } },
        { "aftertouch of key 60 at 0", 187 + 60, 0.0f, { 0xA0, 60, 0 } },
        { "pitch bend at 0", 315, 0.0f, { 0xE0, 0, 0 } },
        { "channel pressure at 0", 316, 0.0f, { 0xD0, 0 } },
        { "controller 74", 59 + 74, 100.0f / 127.0f, { 0xB0, 74, 100 } },
        { "pitch bend at the middle", 315, 0.5f, { 0xE0, 0x00, 0x40 } }, // 8191.5 rounds to even: 8192
    };

    for (const auto& c : cases)
    {
        device->clearSent();
        processor->setParameter(c.index, c.value);
        // The first value goes out even when it is 0, because nothing was sent for that parameter
        // before.
        EXPECT_THAT(device->sentBytes(), ElementsAre(c.sent)) << c.name;

        device->clearSent();
        processor->setParameter(c.index, c.value);
        // Setting the same value again sends nothing.
        EXPECT_THAT(device->sentBytes(), IsEmpty()) << c.name << " again";
    }
    EXPECT_EQ(processor->rawValues[415], 8192);
    // Channel parameters post no editor events.
    EXPECT_THAT(drainedEvents(engine()), IsEmpty());
}

TEST_P(EditionProcessor, ChannelParametersNeverSetReadAsZero)
{
    // The first controller, sustain, the first aftertouch key, pitch bend and channel pressure,
    // none of them ever set.
    for (const int index : { 59, 59 + 64, 187, 315, 316 })
    {
        EXPECT_EQ(processor->getParameter(index), 0.0f) << index;
        EXPECT_EQ(processor->getParameterText(index), "0") << index;
    }
}

// The synthesizer's volume controller ends as the program's "VOLUME" in the control edition:
// stored, reported to the host and sent to the synthesizer as NRPN 89, since the synthesizer's
// program does not hold it yet (a translation, not an echo). An NRPN from the synthesizer is
// still never sent back.
TEST_F(ControlProcessor, SynthesizerVolumeControllerBecomesTheVolumeParameterOfBothSides)
{
    connect();
    engine().ports->updateDeviceList(true);
    ASSERT_TRUE(engine().openDevice(true, 0));
    SynthSimulator synth(*device);
    // Volume is set to 0 first, so the incoming 100 is a change. Sends, events and host reports
    // are then cleared.
    processor->setParameter(1, 0.0f); // a volume other than the one that will arrive
    device->clearSent();
    (void) drainedEvents(engine());
    host.clear();

    synth.sendNow(cc(1, 7, 100));
    // Runs the work the incoming message queued, so the checks below see its effects.
    MessagePump::dispatchPending();

    EXPECT_EQ(currentProgram()[volumeByte], 100);
    EXPECT_THAT(withoutTimes(host.reports()), Contains(valueReport(1, 100.0f / 127.0f)));
    EXPECT_FLOAT_EQ(processor->getParameter(1), 100.0f / 127.0f);
    EXPECT_THAT(drainedEvents(engine()), Contains(EventCode::programByte(volumeByte, 100)));
    // The controller value goes to the synthesizer as the full four-controller NRPN 89 with 100.
    EXPECT_EQ(device->sentBytes(), nrpn(1, volumeByte, 100));

    // The host hands the reported value back: nothing more goes out.
    processor->getParameters()[1]->setValue(100.0f / 127.0f);
    // The sent list is not cleared, so the equality shows that the reported value coming back
    // added nothing.
    processor->setParameter(1, 100.0f / 127.0f);
    EXPECT_EQ(device->sentBytes(), nrpn(1, volumeByte, 100));

    // The same volume again changes nothing on either side.
    device->clearSent();
    synth.sendNow(cc(1, 7, 100));
    MessagePump::dispatchPending();
    EXPECT_THAT(device->sentBytes(), IsEmpty());

    // The volume as NRPN from the synthesizer: stored and reported, never sent back.
    host.clear();
    // The volume as an NRPN with 50, delivered controller by controller.
    for (const auto& message : nrpn(1, volumeByte, 50))
        synth.sendNow(message);
    MessagePump::dispatchPending();
    EXPECT_EQ(currentProgram()[volumeByte], 50);
    EXPECT_THAT(withoutTimes(host.reports()), Contains(valueReport(1, 50.0f / 127.0f)));
    EXPECT_THAT(device->sentBytes(), IsEmpty());
}

// A 14-bit NRPN value may lie far beyond a byte's range; the host gets at most the byte's maximum.
TEST_P(EditionProcessor, NrpnFromTheSynthesizerReachesTheHostWithinTheBytesRange)
{
    engine().ports->updateDeviceList(true);
    ASSERT_TRUE(engine().openDevice(true, 0));

    struct Case
    {
        const char* name;
        int byte, value;
        float normalised;
    };
    // 200 and 16383 are both beyond cutoff's 120 and become 1.0. The switch with 64 also reads
    // 1.0. Cutoff with 60 is 60 / 120 = 0.5.
    const Case cases[] = {
        { "cutoff with 200 (maximum 120)", cutoffByte, 200, 1.0f },
        { "cutoff with the largest 14-bit value", cutoffByte, 16383, 1.0f },
        { "a switch with 64", 5, 64, 1.0f },
        { "cutoff with 60", cutoffByte, 60, 0.5f },
    };

    for (const auto& c : cases)
    {
        host.clear();
        for (const auto& m : { juce::MidiMessage::controllerEvent(1, 99, 0), juce::MidiMessage::controllerEvent(1, 98, c.byte),
                               juce::MidiMessage::controllerEvent(1, 6, c.value >> 7), juce::MidiMessage::controllerEvent(1, 38, c.value & 0x7F) })
            device->deliver(m);
        MessagePump::dispatchPending();

        // The host index of the byte. The report and the processor's stored parameter must both
        // show the limited value.
        const int index = engine().tables.hostIndexOfByte[c.byte];
        EXPECT_THAT(withoutTimes(host.reports()), Contains(valueReport(index, c.normalised))) << c.name;
        EXPECT_FLOAT_EQ(processor->getParameter(index), c.normalised) << c.name;
    }
}
