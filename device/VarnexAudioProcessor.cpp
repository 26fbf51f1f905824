#include "device/VarnexAudioProcessor.h"

#include "model/formatProgramLocation.h"
#include "device/HostParameter.h"
#include "device/LatencyDelay.h"
#include "device/PluginStateLayout.h"
#include "device/TimedMidiQueue.h"
#include "device/VarnexAudioProcessorEditor.h"
#include "model/ParameterValueText.h"

#include <cmath>
#include <cstring>

// The host parameters and programs go through JUCE's indexed parameter interface, which JUCE 7
// marks deprecated; it stays the interface the host sees, so the warning is silenced here only.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
constexpr int firstControllerParameter = ParamTables::numHostParameters; // 59
constexpr int firstAftertouchParameter = firstControllerParameter + 128;  // 187
constexpr int pitchBendParameter = firstAftertouchParameter + 128;        // 315
constexpr int channelPressureParameter = pitchBendParameter + 1;          // 316
constexpr int internalOffset = 100; // internal number = host index + 100 from the controllers on
constexpr int pitchBendNumber = pitchBendParameter + internalOffset;      // 415
constexpr int highestProgramNumber = MidiCntrState::numGroups * programsPerGroup - 1; // 399
// A juce::MidiBuffer stores each event's size, its 6-byte header included, in 16 bits: a longer
// message corrupts the buffer as soon as another event is inserted, so it is never forwarded.
constexpr int longestForwardedMessage = 0xFFFF - 6; // 65,529 bytes

// The nearest integer, halves to even, of a product formed in single precision.
int nearestInteger(float value)
{
    return (int) std::nearbyint(value);
}

float normalisedOf(int value, float maximum)
{
    return maximum > 0.0f ? juce::jlimit(0.0f, 1.0f, (float) value / maximum) : 0.0f;
}

int highestValueOf(int internalNumber)
{
    return internalNumber == pitchBendNumber ? 16383 : 127;
}

// A sample rate in whole hertz; 0 for one that is not a usable rate.
int wholeHertz(double rate)
{
    return std::isfinite(rate) && rate >= 1.0 && rate < 10000000.0 ? (int) rate : 0;
}

// Appends the 128 bytes of a program found in `data` from `first` on, 0 for bytes it lacks.
void appendProgram(const ByteArray& data, size_t first, juce::MemoryBlock& block)
{
    juce::uint8 program[programSize] {};
    if (first < data.size())
        std::memcpy(program, data.data() + first, juce::jmin((size_t) programSize, data.size() - first));
    block.append(program, sizeof(program));
}

// The input channels pass unchanged; an output channel without an input would hold whatever the
// host left in the buffer.
void clearOutputsWithoutInput(juce::AudioBuffer<float>& buffer, int numInputs, int numOutputs)
{
    for (int channel = numInputs; channel < numOutputs && channel < buffer.getNumChannels(); ++channel)
        buffer.clear(channel, 0, buffer.getNumSamples());
}

// Set while a report to the host runs on this thread: the host's setter then hears back a value
// that came from the synthesizer or the panel, which already have it, so it sends nothing.
thread_local bool reportingToHost = false;

bool isForwardedController(int controller)
{
    // The NRPN controllers would disturb the engine's own parameter messages; bank select is
    // turned into a program selection instead.
    return controller != 6 && controller != 32 && controller != 38 && controller != 98 && controller != 99;
}
} // namespace

//==============================================================================
juce::AudioProcessor::BusesProperties VarnexAudioProcessor::busLayout()
{
    return BusesProperties()
        .withInput("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

VarnexAudioProcessor::VarnexAudioProcessor(Edition edition)
    : juce::AudioProcessor(busLayout()), engine(edition)
{
    initialise();
}

VarnexAudioProcessor::VarnexAudioProcessor(std::shared_ptr<MidiDeviceAccess> devices, int hostCode, Edition edition)
    : juce::AudioProcessor(busLayout()), engine(std::move(devices), hostCode, edition)
{
    initialise();
}

void VarnexAudioProcessor::initialise()
{
    // Not 0: a host's first 0 (a sustain pedal let go, a wheel at rest) must reach the synthesizer.
    for (auto& value : rawValues)
        value = rawValueNeverSent;
    clockBuffer.ensureSize(2048);
    // Room for the largest block the output queue takes (a MidiBuffer adds a 6-byte header to
    // every event), so forwarding a long system-exclusive message never grows it on the audio thread.
    forwardBuffer.ensureSize((size_t) (TimedMidiQueue::byteCapacity + 6 * TimedMidiQueue::recordCapacity));
    hostPosition.resetToDefault();

    // The host's view of the parameters: texts for any value, typed values, steps and defaults.
    // Their ids stay the indices (JUCE_FORCE_USE_LEGACY_PARAM_IDS), so automation stored by
    // earlier versions still lands on the same parameter.
    for (int index = 0; index < numHostParameters; ++index)
        addParameter(new HostParameter(*this, index));

    {
        // The host may build the processor on a thread other than JUCE's message thread (every
        // Linux host does before a view is opened); the subscription needs the message thread's lock.
        const juce::MessageManagerLock messageThreadLock;
        engine.addChangeListener(this);
    }
    setLatencySamples(0);
}

VarnexAudioProcessor::~VarnexAudioProcessor()
{
    stopTimer();
    {
        const juce::MessageManagerLock messageThreadLock;
        engine.removeChangeListener(this);
        // Library changes that no page could keep yet are lost with the instance unless they can
        // be kept now: the disk may have room again since the close.
        if (libraryChangesKeptNowhere.has_value() && keepLibraryChangesAtEnd)
        {
            try
            {
                keepLibraryChangesAtEnd(libraryChangesKeptNowhere);
            }
            catch (...)
            {
                // Nothing may leave a destructor; the changes are gone with the instance.
            }
        }
    }

    for (int index = 0; index < numHostParameters; ++index)
        endGesture(index);
}

//==============================================================================
const juce::String VarnexAudioProcessor::getName() const { return "Prophet 5 Varnex"; }
double VarnexAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool VarnexAudioProcessor::acceptsMidi() const { return true; }
bool VarnexAudioProcessor::producesMidi() const { return true; }
bool VarnexAudioProcessor::isMidiEffect() const { return false; }
bool VarnexAudioProcessor::hasEditor() const { return true; }

bool VarnexAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    // One channel in and one out, or two in and two out.
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    return in == out && (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo());
}

const juce::String VarnexAudioProcessor::getInputChannelName(int channelIndex) const { return juce::String(channelIndex + 1); }
const juce::String VarnexAudioProcessor::getOutputChannelName(int channelIndex) const { return juce::String(channelIndex + 1); }
bool VarnexAudioProcessor::isInputChannelStereoPair(int) const { return true; }
bool VarnexAudioProcessor::isOutputChannelStereoPair(int) const { return true; }

//==============================================================================
juce::AudioProcessorEditor* VarnexAudioProcessor::createEditor()
{
    return new VarnexAudioProcessorEditor(*this);
}

std::unique_ptr<juce::Component> VarnexAudioProcessor::createMainComponent()
{
    if (mainComponentFactory)
        if (auto component = mainComponentFactory(*this))
            return component;
    return std::make_unique<juce::Component>();
}

//==============================================================================
int VarnexAudioProcessor::claimHostProgramIndex()
{
    const int stored = engine.hostProgramIndex;
    const int index = juce::jlimit(0, numHostPrograms - 1, stored);
    if (index != stored)
        engine.hostProgramIndex = index;
    return index;
}

int VarnexAudioProcessor::getNumPrograms() { return numHostPrograms; }

int VarnexAudioProcessor::getCurrentProgram()
{
    return claimHostProgramIndex();
}

void VarnexAudioProcessor::setCurrentProgram(int index)
{
    if (index >= numHostPrograms)
        return;

    const int slot = juce::jmax(0, index);
    const juce::ScopedLock sl(engine.lock);
    engine.hostProgramIndex = slot;
    engine.loadSlotIntoCurrent(*engine.programGroup, slot);
    engine.postEvent(EventCode::currentProgramChanged);
    engine.postEvent(EventCode::hostProgramSelected);
}

const juce::String VarnexAudioProcessor::getProgramName(int index)
{
    if (index >= numHostPrograms)
        return {};

    const juce::ScopedLock sl(engine.lock);
    return engine.programGroup->slotName(juce::jmax(0, index));
}

void VarnexAudioProcessor::changeProgramName(int index, const juce::String& newName)
{
    if (index >= numHostPrograms)
        return;

    const juce::ScopedLock sl(engine.lock);
    engine.programGroup->setSlotName(juce::jmax(0, index), newName);
    // The edit buffer follows its slot again, losing edits that were not stored into it.
    engine.loadSlotIntoCurrent(*engine.programGroup, claimHostProgramIndex());
    engine.postEvent(EventCode::currentProgramChanged);
}

//==============================================================================
void VarnexAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    const juce::ScopedLock sl(engine.lock);
    appendStringBytes(bankStateHeader(), destData);

    for (int slot = 0; slot < numHostPrograms; ++slot)
        appendProgram(engine.programGroup->data, (size_t) slot * (size_t) programSize, destData);

    int index = engine.hostProgramIndex;
    if (index == -1)
    {
        // No host program was chosen yet: the edit buffer becomes program 0.
        index = 0;
        engine.hostProgramIndex = 0;
        engine.programGroup->copyCurrentIntoSlot(0);
    }
    else
    {
        index = claimHostProgramIndex();
    }

    // The edit buffer, so that the user's sound survives a save and reload of the host's project.
    appendProgram(engine.programGroup->currentProgram, 0, destData);
    const auto indexByte = (juce::uint8) index;
    destData.append(&indexByte, 1);

    // The host parameters that live nowhere else, so a reloaded project gets every one back.
    BankStateTrailer trailer;
    trailer.group = engine.currentGroup;
    trailer.slot = engine.currentSlot;
    for (int k = 0; k < PluginStateLayout::numChannelValues; ++k)
        trailer.values[(size_t) k] = rawValues[(size_t) (firstControllerParameter + internalOffset + k)];
    appendBankStateTrailer(trailer, destData);
}

void VarnexAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    using namespace PluginStateLayout;

    // A state shorter than the 40 programs or with another header is not ours: nothing changes.
    // A longer one may come from a later version: what this one does not know is ignored.
    if (data == nullptr || sizeInBytes < bankCurrentProgramOffset || ! startsWithHeader(data, sizeInBytes, bankStateHeader()))
        return;

    const auto* bytes = static_cast<const juce::uint8*>(data);
    const ByteArray slots(bytes + bankSlotsOffset, bytes + bankCurrentProgramOffset);

    const juce::ScopedLock sl(engine.lock);
    engine.programGroup->setSlotFromBlock(0, slots);

    if (sizeInBytes >= bankStateSize)
    {
        const ByteArray current(bytes + bankCurrentProgramOffset, bytes + bankIndexOffset);
        engine.hostProgramIndex = juce::jmin((int) bytes[bankIndexOffset], numHostPrograms - 1);
        engine.programGroup->setCurrentFromBlock(current);

        // The location and the controller values come back as they were saved; nothing goes to
        // the synthesizer (the host's next change of a value sends it, as always).
        BankStateTrailer trailer;
        if (readBankStateTrailer(data, sizeInBytes, trailer))
        {
            engine.currentGroup = trailer.group;
            engine.currentSlot = trailer.slot;
            for (int k = 0; k < PluginStateLayout::numChannelValues; ++k)
            {
                const int number = firstControllerParameter + internalOffset + k;
                const int value = trailer.values[(size_t) k];
                rawValues[(size_t) number] = value < 0 ? rawValueNeverSent : juce::jmin(value, highestValueOf(number));
            }
        }

        engine.postEvent(EventCode::currentProgramChanged);
        engine.postEvent(EventCode::hostProgramSelected);
    }
}

void VarnexAudioProcessor::getCurrentProgramStateInformation(juce::MemoryBlock& destData)
{
    const juce::ScopedLock sl(engine.lock);
    appendStringBytes(programStateHeader(), destData);
    engine.programGroup->copyCurrentIntoSlot(claimHostProgramIndex());
    appendProgram(engine.programGroup->currentProgram, 0, destData);
}

void VarnexAudioProcessor::setCurrentProgramStateInformation(const void* data, int sizeInBytes)
{
    using namespace PluginStateLayout;

    // Like the bank state, a longer program state is taken and its extra bytes are ignored, so a
    // preset file that carries something after the program still loads.
    if (data == nullptr || sizeInBytes < programStateSize || ! startsWithHeader(data, sizeInBytes, programStateHeader()))
        return;

    const auto* bytes = static_cast<const juce::uint8*>(data);
    const ByteArray program(bytes + programOffset, bytes + programStateSize);

    const juce::ScopedLock sl(engine.lock);
    engine.programGroup->setSlotFromBlock(claimHostProgramIndex(), program);
    engine.programGroup->setCurrentFromBlock(program);
    engine.postEvent(EventCode::currentProgramChanged);
}

//==============================================================================
int VarnexAudioProcessor::getNumParameters() { return numHostParameters; }

const juce::String VarnexAudioProcessor::getParameterName(int index)
{
    if (index >= 0 && index < firstControllerParameter)
        return engine.tables.hostParameterNames[index];
    if (index >= firstControllerParameter && index < firstAftertouchParameter)
        return "CC# " + juce::String(index - firstControllerParameter);
    if (index >= firstAftertouchParameter && index < pitchBendParameter)
        return "AT# " + juce::String(index - firstAftertouchParameter);
    if (index == pitchBendParameter)
        return "PITCHBEND";
    if (index == channelPressureParameter)
        return "CHANNELPRESS";
    return {};
}

float VarnexAudioProcessor::getParameter(int index)
{
    if (index >= 0 && index < firstControllerParameter)
    {
        const int byte = engine.tables.byteOfHostIndex[index];
        if (byte == ParamTables::programNumberByte)
            return normalisedOf(engine.currentGroup * programsPerGroup + engine.currentSlot,
                                engine.tables.maximumValue[byte]);

        const juce::ScopedLock sl(engine.lock);
        const auto& current = engine.programGroup->currentProgram;
        const int value = (size_t) byte < current.size() ? current[(size_t) byte] : 0;
        return normalisedOf(value, engine.tables.maximumValue[byte]);
    }

    if (index >= firstControllerParameter && index < numHostParameters)
    {
        const int number = index + internalOffset;
        return normalisedOf(rawValues[(size_t) number], (float) highestValueOf(number));
    }

    return 0.0f;
}

const juce::String VarnexAudioProcessor::getParameterText(int index)
{
    if (index >= 0 && index < firstControllerParameter)
    {
        const int byte = engine.tables.byteOfHostIndex[index];
        if (byte == ParamTables::programNumberByte)
        {
            const int number = engine.currentGroup * programsPerGroup + engine.currentSlot;
            return formatProgramLocation(number / programsPerGroup, number % programsPerGroup);
        }

        const juce::ScopedLock sl(engine.lock);
        const auto& current = engine.programGroup->currentProgram;
        const int value = (size_t) byte < current.size() ? current[(size_t) byte] : 0;
        return parameterValueText(engine.tables.displayType[byte], value);
    }

    if (index >= firstControllerParameter && index < numHostParameters)
        return juce::String(juce::jmax(0, rawValues[(size_t) (index + internalOffset)].load()));

    return {};
}

void VarnexAudioProcessor::setParameter(int index, float newValue)
{
    if (std::isnan(newValue))
        return;

    const float normalised = juce::jlimit(0.0f, 1.0f, newValue);

    if (index >= 0 && index < firstControllerParameter)
    {
        const int byte = engine.tables.byteOfHostIndex[index];
        if (byte == ParamTables::programNumberByte)
            setProgramNumberFromHost(normalised);
        else if (byte < ParamTables::numNrpnEntries)
            setProgramByteFromHost(byte, normalised);
    }
    else if (index >= firstControllerParameter && index < numHostParameters)
    {
        setChannelParameterFromHost(index, normalised);
    }
}

void VarnexAudioProcessor::setProgramByteFromHost(int byte, float normalised)
{
    const int highest = (int) engine.tables.maximumValue[byte];
    const int value = juce::jlimit(0, 255, nearestInteger(engine.tables.maximumValue[byte] * normalised));

    const juce::ScopedLock sl(engine.lock);
    auto& current = engine.programGroup->currentProgram;
    const int stored = (size_t) byte < current.size() ? current[(size_t) byte] : 0;
    // A byte the synthesizer set beyond the table's range shows as the range's end, so that end
    // coming back from the host (the echo of a report, a host replaying its lane) changes nothing.
    if (stored == value || juce::jlimit(0, highest, stored) == value)
        return;

    writeByte(current, byte, (uint8_t) value);
    if (! reportingToHost)
        engine.sendParameterNrpn(byte, value, latencyDelayMilliseconds(engine), engine.sampleRate);
    engine.postEvent(EventCode::programByte(byte, value));
}

void VarnexAudioProcessor::setProgramNumberFromHost(float normalised)
{
    const float maximum = engine.tables.maximumValue[ParamTables::programNumberByte];
    const int number = juce::jlimit(0, highestProgramNumber, nearestInteger(maximum * normalised));

    const juce::ScopedLock sl(engine.lock);
    if (number == engine.currentGroup * programsPerGroup + engine.currentSlot)
        return;

    engine.currentGroup = number / programsPerGroup;
    engine.currentSlot = number % programsPerGroup;
    if (engine.programChangeAutomation)
        engine.selectProgram(number, true, false);
}

void VarnexAudioProcessor::setChannelParameterFromHost(int index, float normalised)
{
    const int number = index + internalOffset;
    const int value = nearestInteger(normalised * (float) highestValueOf(number));
    if (rawValues[(size_t) number].exchange(value) == value)
        return;

    const int channel = engine.midiChannel;
    auto& ports = *engine.ports;

    if (index < firstAftertouchParameter)
        ports.sendControlChange(channel, index - firstControllerParameter, value);
    else if (index < pitchBendParameter)
        ports.sendChannelMessage(0xA0, channel, index - firstAftertouchParameter, value);
    else if (index == pitchBendParameter)
        ports.sendPitchBend(channel, value);
    else
        ports.sendChannelMessage(0xD0, channel, value);
}

//==============================================================================
void VarnexAudioProcessor::beginGestureIfClosed(int index)
{
    if (gestureOpen[(size_t) index] != 0)
        return;
    gestureOpen[(size_t) index] = 1;
    beginParameterChangeGesture(index);
}

void VarnexAudioProcessor::endGesture(int index)
{
    if (gestureOpen[(size_t) index] == 0)
        return;
    gestureOpen[(size_t) index] = 0;
    endParameterChangeGesture(index);
}

void VarnexAudioProcessor::reportParameterToHost(int internalNumber, int value)
{
    const auto& tables = engine.tables;

    if (internalNumber >= 0 && internalNumber < ParamTables::numNrpnEntries)
    {
        // Only the bytes of the host-parameter list have a host parameter.
        const int index = tables.hostIndexOfByte[internalNumber];
        if (tables.byteOfHostIndex[index] != internalNumber)
            return;

        beginGestureIfClosed(index);
        {
            const juce::ScopedValueSetter<bool> reporting(reportingToHost, true);
            setParameterNotifyingHost(index, normalisedOf(value, tables.maximumValue[internalNumber]));
        }
        // A knob turned on the panel or the synthesizer reports many values in a row; its gesture
        // ends once the reports have paused for a moment.
        pendingGestures.addIfNotAlreadyThere((juce::uint16) index);
        lastProgramByteReportMs = juce::Time::getMillisecondCounterHiRes();
        startTimer(gestureEndDelayMs);
        return;
    }

    if (internalNumber == ParamTables::programNumberByte)
    {
        const int index = tables.hostIndexOfByte[internalNumber];
        beginGestureIfClosed(index);
        setParameterNotifyingHost(index, normalisedOf(value, tables.maximumValue[internalNumber]));
        endGesture(index);
        return;
    }

    if (internalNumber >= firstControllerParameter + internalOffset && internalNumber <= channelPressureParameter + internalOffset)
    {
        // Stored first, so that the setter called back by the host finds the value unchanged and
        // sends nothing back to the synthesizer.
        const int highest = highestValueOf(internalNumber);
        const int stored = juce::jlimit(0, highest, value);
        rawValues[(size_t) internalNumber] = stored;

        const int index = internalNumber - internalOffset;
        beginGestureIfClosed(index);
        setParameterNotifyingHost(index, (float) stored / (float) highest);
        endGesture(index);
    }
}

void VarnexAudioProcessor::flushParameterQueue()
{
    for (const auto& pair : engine.drainHostParameters())
        if (pair.number < 1000)
            reportParameterToHost(pair.number, pair.value);
}

void VarnexAudioProcessor::changeListenerCallback(juce::ChangeBroadcaster*)
{
    flushParameterQueue();
}

void VarnexAudioProcessor::timerCallback()
{
    // JUCE's timer may fire early after a restart; the gestures end only once the reports have
    // really paused for the whole delay.
    const double waited = juce::Time::getMillisecondCounterHiRes() - lastProgramByteReportMs;
    if (waited < gestureEndDelayMs && ! pendingGestures.isEmpty())
    {
        startTimer(juce::jmax(1, (int) std::ceil(gestureEndDelayMs - waited)));
        return;
    }

    for (const auto index : pendingGestures)
        endGesture(index);
    pendingGestures.clearQuick();
    // Nothing is left to end until the next program-byte report starts the timer again.
    stopTimer();
}

//==============================================================================
void VarnexAudioProcessor::prepareToPlay(double sampleRate, int samplesPerBlock)
{
    const int rate = wholeHertz(sampleRate);
    if (rate > 0)
    {
        engine.sampleRate = rate;
        engine.rateIndex = sampleRateIndexOf(rate);
    }
    engine.blockSize = samplesPerBlock;
    setLatencySamples(0);

    if (engine.edition == Edition::instrument)
    {
        const juce::ScopedLock sl(clockLock);
        clock.clockEnabled = engine.clockOn;
    }

    const juce::ScopedLock sl(engine.lock);
    engine.hostMidiQueue.clear();
}

void VarnexAudioProcessor::releaseResources()
{
    if (engine.edition == Edition::instrument)
    {
        const juce::ScopedLock sl(clockLock);
        clock.clockEnabled = engine.clockOn;
    }

    const juce::ScopedLock sl(engine.lock);
    engine.hostMidiQueue.clear();
}

void VarnexAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();

    if (engine.edition == Edition::control)
    {
        // The host's track has no effect and nothing goes back to it; the audio passes.
        midi.clear();
        clearOutputsWithoutInput(buffer, getTotalNumInputChannels(), getTotalNumOutputChannels());
        return;
    }

    int rate = wholeHertz(getSampleRate());
    if (rate == 0)
        rate = wholeHertz(engine.sampleRate); // the host has not told its rate yet
    if (rate != wholeHertz(engine.sampleRate))
    {
        engine.sampleRate = rate;
        engine.rateIndex = sampleRateIndexOf(rate);
    }
    engine.blockSize = numSamples;

    auto& ports = *engine.ports;
    // Every message of the block leaves with the same latency delay, each at its own sample.
    const double blockStart = juce::Time::getMillisecondCounterHiRes() + latencyDelayMilliseconds(engine);

    {
        const juce::ScopedLock sl(clockLock);
        if (ports.outputOpen)
        {
            clock.processBlock(hostPosition, numSamples, rate, clockBuffer);
            if (! clockBuffer.isEmpty())
            {
                if (engine.clockOn)
                    ports.sendBlock(clockBuffer, blockStart, rate);
                clockBuffer.clear();
            }
        }
    }

    // Each forwarded message leaves alone in its own block (with the block's start time and its
    // own sample, so the output queue keeps the host's order): a long system-exclusive message
    // never shares a juce::MidiBuffer with another event.
    auto forward = [&](const juce::uint8* bytes, int count, int position)
    {
        forwardBuffer.clear();
        forwardBuffer.addEvent(bytes, count, position);
        ports.sendBlock(forwardBuffer, blockStart, rate);
    };

    {
        const juce::ScopedLock sl(engine.lock);
        const bool thru = engine.thruHostToOut;

        for (const auto metadata : midi)
        {
            const auto* data = metadata.data;
            const int size = metadata.numBytes;
            const int position = juce::jmax(0, metadata.samplePosition);
            if (size <= 0)
                continue;

            const int status = data[0];
            const int kind = status < 0xF0 ? (status & 0xF0) : status;
            const bool isController = kind == 0xB0 && size >= 3;
            const bool isProgramChange = kind == 0xC0 && size >= 2;

            if (thru && size <= longestForwardedMessage && ! isProgramChange
                && ! (isController && ! isForwardedController(data[1])))
                forward(data, size, position);

            // The host's bank select and program change choose the program (the channel is not
            // looked at); a group beyond the ten or a slot beyond the 40 selects nothing.
            bool selected = false;
            if (isController && data[1] == 32)
            {
                const int group = data[2];
                if (MidiCntrState::isValidGroup(group) && group != engine.currentGroup)
                {
                    engine.currentGroup = group;
                    const int slot = juce::jlimit(0, programsPerGroup - 1, engine.currentSlot.load());
                    engine.selectProgram(group * programsPerGroup + slot, false, false);
                    selected = true;
                }
            }
            else if (isProgramChange)
            {
                const int slot = data[1];
                if (MidiCntrState::isValidSlot(slot) && slot != engine.currentSlot)
                {
                    engine.currentSlot = slot;
                    const int group = juce::jlimit(0, MidiCntrState::numGroups - 1, engine.currentGroup.load());
                    engine.selectProgram(group * programsPerGroup + slot, false, false);
                    selected = true;
                }
            }

            if (selected)
            {
                // Sent with the thru messages, so a selection never overtakes the notes before it.
                const int channel = juce::jlimit(1, 16, engine.midiChannel.load());
                forwardBuffer.clear();
                forwardBuffer.addEvent(juce::MidiMessage::controllerEvent(channel, 32, engine.currentGroup), position);
                forwardBuffer.addEvent(juce::MidiMessage::programChange(channel, engine.currentSlot), position);
                ports.sendBlock(forwardBuffer, blockStart, rate);
            }
            else if (isController && data[1] != 0 && data[1] != 32)
            {
                engine.postEvent(EventCode::controller(data[1], data[2]));
            }
            else if (kind == 0x90 && size >= 3 && data[2] > 0)
            {
                engine.postEvent(EventCode::noteOn(data[1], data[2]));
            }
            else if ((kind == 0x80 && size >= 2) || (kind == 0x90 && size >= 3))
            {
                engine.postEvent(EventCode::noteOff(data[1]));
            }
            else if (kind == 0xE0 && size >= 3)
            {
                engine.postEvent(EventCode::pitchBend((data[2] & 0x7F) * 128 + (data[1] & 0x7F)));
            }
        }

        // The host's track does not pass to the plug-in's output; the synthesizer's notes do.
        midi.clear();
        collectHostMidi(midi, numSamples);
    }

    clearOutputsWithoutInput(buffer, getTotalNumInputChannels(), getTotalNumOutputChannels());

    readTransport();
}

void VarnexAudioProcessor::collectHostMidi(juce::MidiBuffer& midi, int numSamples)
{
    // Spreads the messages that arrived since the last block over this block, in arrival order.
    auto& queue = engine.hostMidiQueue;
    const int count = queue.size();
    if (count == 0)
        return;

    const auto first = queue[0].stamp;
    const double span = (double) juce::jmax(0, (juce::int32) (queue[count - 1].stamp - first)) + 1.0;
    const int lastSample = juce::jmax(0, numSamples - 1);

    for (int i = 0; i < count; ++i)
    {
        const auto& entry = queue[i];
        const double elapsed = (double) juce::jmax(0, (juce::int32) (entry.stamp - first));
        const int position = juce::jlimit(0, lastSample, (int) std::nearbyint(elapsed * numSamples / span));
        midi.addEvent(entry.data, entry.size, position);
    }
    queue.clear();
}

void VarnexAudioProcessor::readTransport()
{
    // The next block's clock works from where the host's transport stood at the end of this one.
    auto* head = getPlayHead();
    if (head == nullptr || ! head->getCurrentPosition(hostPosition))
        hostPosition.resetToDefault();
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
