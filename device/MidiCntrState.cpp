#include "device/MidiCntrState.h"

#include "device/JuceMidiDeviceAccess.h"
#include "device/SettingsFiles.h"
#include "model/ProgramConstants.h"

#include <cstring>

namespace
{
constexpr char banksStartMarker[] = "Didor12 Data>";
constexpr char banksEndMarker[] = "<Didor12 Data";
constexpr size_t banksFileSize = dataMarkerSize + MidiCntrState::numGroups * groupDataSize + dataMarkerSize; // 51,226
constexpr int programSelectionCount = MidiCntrState::numGroups * programsPerGroup;                           // 400

constexpr int hostCodeLogic = 6;
constexpr int latencyModeMedium = 402;

const char* const portNameDefaults[] = { "NONE", "NONE", "NONE", "0" };
constexpr juce::uint8 portSeparators[] = { 0x0F, 0x10, 0x11, 0x12 };

// Port names are written as UTF-8; a file from an older writer may hold one byte per character.
juce::String decodePortName(const juce::uint8* bytes, int size)
{
    if (size <= 0)
        return {};
    if (juce::CharPointer_UTF8::isValidString(reinterpret_cast<const char*>(bytes), size))
        return juce::String::fromUTF8(reinterpret_cast<const char*>(bytes), size);

    juce::String text;
    for (int i = 0; i < size; ++i)
        text += juce::String::charToString((juce::juce_wchar) bytes[i]);
    return text;
}

int lastIndexOf(const juce::MemoryBlock& block, juce::uint8 value)
{
    const auto* bytes = static_cast<const juce::uint8*>(block.getData());
    for (int i = (int) block.getSize(); --i >= 0;)
        if (bytes[i] == value)
            return i;
    return -1;
}

void addShortMessage(juce::MidiBuffer& buffer, int status, int data1, int data2)
{
    const juce::uint8 bytes[3] = { (juce::uint8) status, (juce::uint8) (data1 & 0x7F), (juce::uint8) (data2 & 0x7F) };
    buffer.addEvent(bytes, juce::MidiMessage::getMessageLengthFromFirstByte(bytes[0]), 0);
}

void addController(juce::MidiBuffer& buffer, int channel, int controller, int value)
{
    addShortMessage(buffer, 0xB0 + channel - 1, controller, value);
}
} // namespace

MidiCntrState::MidiCntrState() : MidiCntrState(std::make_shared<JuceMidiDeviceAccess>(), detectHost()) {}

MidiCntrState::MidiCntrState(std::shared_ptr<MidiDeviceAccess> devices, int hostCode)
{
    tables.buildProgramParameterTable();
    tables.buildHostParameterList();
    tables.buildNrpnMaps();
    selectionBuffer.reserve((size_t) programSize);
    for (auto& delay : rateDelays)
        delay = 0;

    for (auto& value : globalParameters)
        value = 0;

    loadSettings(0);

    const int storedChannel = settings.getByte(SettingsBlock::midiChannel);
    if (storedChannel >= 1 && storedChannel <= 16)
    {
        midiChannel = storedChannel;
    }
    else
    {
        midiChannel = 1;
        settings.setByte(SettingsBlock::midiChannel, 1);
    }

    for (int k = 0; k < numGroups; ++k)
        groups.add(new Bank_Program(juce::String(k < 5 ? "User Bank " : "Factory Bank ") + juce::String(k)));
    readBanksFile();

    programGroup = std::make_unique<Bank_Program>("Program Group");
    programGroup->initGroup(true);

    ports = std::make_unique<MIDI_PORTS_Control>(std::move(devices));
    loadPortsFile(0);
    openStoredPorts();

    clockOn = settings.getByte(SettingsBlock::clockOn) == 1;
    thruInToHost = settings.getByte(SettingsBlock::thruInToHost) == 1;
    programChangeAutomation = settings.getByte(SettingsBlock::programChangeAutomation) == 1;
    // The forwarding of the host's track is switched on at every start, whatever the record holds.
    thruHostToOut = true;

    hostNeedsLatency = hostCode == hostCodeLogic ? 1 : 0;

    if (settings.getInt32(SettingsBlock::latencyMarker) != SettingsBlock::latencyMarkerValue)
    {
        settings.setInt32(SettingsBlock::latencyMarker, SettingsBlock::latencyMarkerValue);
        for (int i = 0; i < SettingsBlock::numRateDelays; ++i)
            settings.setInt32(SettingsBlock::rateDelays + 4 * i, 0);
        settings.setInt32(SettingsBlock::latencyMode, latencyModeMedium);
        settings.setInt32(SettingsBlock::userDelay, 0);
    }

    latencyMode = hostNeedsLatency == 1 ? settings.getInt32(SettingsBlock::latencyMode) : 0;

    for (int i = 0; i < SettingsBlock::numRateDelays; ++i)
        rateDelays[(size_t) i] = settings.getInt32(SettingsBlock::rateDelays + 4 * i);
    rateDelays[(size_t) SettingsBlock::numRateDelays] = settings.getInt32(SettingsBlock::userDelay);
}

MidiCntrState::~MidiCntrState()
{
    loadSettings(1);
    writeBanksFile();
    // Closing the ports first ends every input callback before the program data goes.
    ports.reset();
}

//==============================================================================
void MidiCntrState::postEvent(juce::int32 code)
{
    const juce::ScopedLock sl(lock);
    eventQueue.push(code);

    const int count = stateListeners.size();
    for (int i = count; --i >= 0;)
        if (i < stateListeners.size()) // a listener may have removed itself meanwhile
            stateListeners.getUnchecked(i)->stateChanged();
}

void MidiCntrState::addStateListener(stateListener* listener)
{
    const juce::ScopedLock sl(lock);
    if (listener != nullptr)
        stateListeners.addIfNotAlreadyThere(listener);
}

void MidiCntrState::removeStateListener(stateListener* listener)
{
    const juce::ScopedLock sl(lock);
    stateListeners.removeFirstMatchingValue(listener);
}

juce::Array<juce::int32> MidiCntrState::drainEvents()
{
    juce::Array<juce::int32> codes;
    const juce::ScopedLock sl(lock);
    eventQueue.takeAll(codes);
    return codes;
}

void MidiCntrState::queueHostParameter(int number, int value)
{
    {
        const juce::ScopedLock sl(lock);
        hostParameterQueue.append(number, value);
    }
    sendChangeMessage();
}

juce::Array<HostParameterQueue::Pair> MidiCntrState::drainHostParameters()
{
    juce::Array<HostParameterQueue::Pair> pairs;
    const juce::ScopedLock sl(lock);
    hostParameterQueue.takeAll(pairs);
    return pairs;
}

//==============================================================================
void MidiCntrState::defaultSettings()
{
    settings.setFresh();
}

void MidiCntrState::loadSettings(int mode)
{
    const auto file = settingsFilePath();

    if (mode != 0)
    {
        writeBlockToFile(settings.toMemoryBlock(), file);
        return;
    }

    if (! file.existsAsFile())
    {
        defaultSettings();
        writeBlockToFile(settings.toMemoryBlock(), file);
    }

    settings.replaceWith(readFileIfExists(file));

    if (settings.getSize() < SettingsBlock::standardSize)
        defaultSettings(); // the short file keeps its content until the next write
    else if (settings.getSignedByte(SettingsBlock::keyVelocity) < 20)
        settings.setByte(SettingsBlock::keyVelocity, 100);
}

//==============================================================================
void MidiCntrState::readBanksFile()
{
    const auto contents = toByteArray(readFileIfExists(banksFilePath()));

    const juce::ScopedLock sl(lock);
    if (contents.size() < banksFileSize - dataMarkerSize)
    {
        for (int k = 0; k < factoryGroupCount; ++k)
        {
            groups[k]->loadFactoryGroup(k);
            groups[k + factoryGroupCount]->loadFactoryGroup(k);
        }
        return;
    }

    // The markers are not checked and bytes after the last group are not used.
    for (int k = 0; k < numGroups; ++k)
        groups[k]->loadGroupFromDataBuffer(k, contents);
}

void MidiCntrState::writeBanksFile()
{
    juce::MemoryBlock image(banksFileSize, true);
    auto* bytes = static_cast<juce::uint8*>(image.getData());

    {
        const juce::ScopedLock sl(lock);
        std::memcpy(bytes, banksStartMarker, (size_t) dataMarkerSize);
        for (int k = 0; k < numGroups; ++k)
        {
            // Every group holds 40 programs; should one not, the file keeps its layout all the same.
            const auto& data = groups[k]->data;
            std::memcpy(bytes + dataMarkerSize + (size_t) groupDataSize * (size_t) k,
                        data.data(),
                        juce::jmin(data.size(), (size_t) groupDataSize));
        }
        std::memcpy(bytes + banksFileSize - dataMarkerSize, banksEndMarker, (size_t) dataMarkerSize);
    }

    writeBlockToFile(image, banksFilePath());
}

//==============================================================================
void MidiCntrState::loadPortsFile(int mode)
{
    for (int i = portNames.size(); i < 4; ++i)
        portNames.add(portNameDefaults[i]);

    const auto file = portsFilePath();
    if (! file.existsAsFile() || mode != 0)
    {
        savePortsFile();
        return;
    }

    const auto content = readFileIfExists(file);
    if (content.getSize() <= 2)
    {
        savePortsFile();
        return;
    }

    const auto* bytes = static_cast<const juce::uint8*>(content.getData());
    const int inputEnd = lastIndexOf(content, portSeparators[0]);
    const int outputEnd = lastIndexOf(content, portSeparators[1]);
    const int thirdEnd = lastIndexOf(content, portSeparators[2]);
    const int flagEnd = lastIndexOf(content, portSeparators[3]);

    if (inputEnd > 0)
        portNames.set(0, decodePortName(bytes, inputEnd));

    // A field is read only when both of its separators stand in their order; otherwise the
    // current value stays.
    if (inputEnd >= 0 && inputEnd < outputEnd && outputEnd < thirdEnd)
    {
        portNames.set(1, decodePortName(bytes + inputEnd + 1, outputEnd - inputEnd - 1));
        portNames.set(2, decodePortName(bytes + outputEnd + 1, thirdEnd - outputEnd - 1));
    }

    portNames.set(3, "0");
    if (thirdEnd >= 0 && thirdEnd < flagEnd)
    {
        const int flag = decodePortName(bytes + thirdEnd + 1, flagEnd - thirdEnd - 1).getIntValue();
        portNames.set(3, juce::String(flag));
        if (flag != 0)
            ports->sysExChunkFlag = flag;
    }
}

void MidiCntrState::savePortsFile()
{
    for (int i = portNames.size(); i < 4; ++i)
        portNames.add(portNameDefaults[i]);
    portNames.set(3, juce::String(ports->sysExChunkFlag.load()));

    juce::MemoryOutputStream text;
    for (int i = 0; i < 4; ++i)
    {
        const auto& name = portNames[i];
        text.write(name.toRawUTF8(), name.getNumBytesAsUTF8());
        text.writeByte((char) portSeparators[i]);
    }

    writeBlockToFile(text.getMemoryBlock(), portsFilePath());
}

void MidiCntrState::openStoredPorts()
{
    // A stored name opens a device only when it has at least three characters and equals the
    // device's name exactly; "NONE" is compared like any other name.
    const auto inputName = portNames[0];
    if (ports->selectedInput >= 0)
        ports->closeDevice(true, ports->selectedInput);
    if (inputName.length() >= 3)
    {
        ports->updateDeviceList(true);
        const int index = ports->indexOfDevice(true, inputName);
        if (index >= 0)
            openDevice(true, index);
    }

    const auto outputName = portNames[1];
    if (outputName.length() >= 3)
    {
        ports->updateDeviceList(false);
        const int index = ports->indexOfDevice(false, outputName);
        if (index >= 0)
            openDevice(false, index);
    }
}

bool MidiCntrState::openDevice(bool isInput, int index)
{
    return ports->openDevice(isInput, index, *this);
}

//==============================================================================
int MidiCntrState::engineChannel() const
{
    return juce::jlimit(1, 16, midiChannel.load());
}

void MidiCntrState::sendNoteOn(int channel, int note, int velocity)
{
    if (note < 0 || note > 127 || channel < 0 || channel > 16 || ! ports->outputOpen)
        return;

    juce::MidiBuffer buffer;
    addShortMessage(buffer, 0x90 + juce::jmax(1, channel) - 1, note, juce::jmin(127, velocity & 0xFF));
    ports->sendNow(buffer);
}

void MidiCntrState::sendNoteOff(int channel, int note)
{
    if (note < 0 || note > 127 || channel < 0 || channel > 16 || ! ports->outputOpen)
        return;

    juce::MidiBuffer buffer;
    addShortMessage(buffer, 0x80 + juce::jmax(1, channel) - 1, note, 0);
    ports->sendNow(buffer);
}

void MidiCntrState::sendNrpn(int number, int value)
{
    if (! ports->outputOpen)
        return;

    const int channel = engineChannel();
    juce::MidiBuffer buffer;
    addController(buffer, channel, 99, number / 128);
    addController(buffer, channel, 98, number);
    addController(buffer, channel, 6, value / 128);
    addController(buffer, channel, 38, value);
    ports->sendNow(buffer); // as an NRPN select, this ends the running state of sendParameterNrpn
}

void MidiCntrState::sendParameterNrpn(int byte, int value, int delayMs, double rate)
{
    // Only bytes 0..99 have an NRPN number; any other would reach the wrong parameter.
    if (byte < 0 || byte >= ParamTables::numNrpnEntries)
        return;

    const juce::ScopedLock sl(ports->nrpnLock);
    if (! ports->outputOpen)
        return;

    const int number = tables.nrpnOfByte[byte];
    const int high = value / 128;
    const int low = value % 128;
    const int channel = engineChannel();

    const bool delayed = delayMs > 0;
    const double start = delayed ? juce::Time::getMillisecondCounterHiRes() + delayMs : MIDI_PORTS_Control::now();
    const double blockRate = delayed ? rate : 1000.0;

    // The running state describes what the synthesizer holds once everything sent so far has gone
    // out. A message may rely on it only if it goes out after all of that, and after every other
    // NRPN select (global parameters, controllers 6, 38, 98, 99) sent to this output.
    const bool stateHolds = lastNrpnByte == byte && lastNrpnChannel == channel && lastNrpnEpoch == ports->nrpnEpoch;
    const bool goesOutLast = start >= lastNrpnDue && start >= ports->foreignNrpnDue;

    if (stateHolds && high == lastNrpnValueMsb && low == lastNrpnValueLsb)
        return;

    juce::MidiBuffer buffer;
    if (! (stateHolds && goesOutLast))
    {
        addController(buffer, channel, 99, (number >> 7) & 0x7F);
        addController(buffer, channel, 98, number & 0x7F);
        addController(buffer, channel, 6, high);
        addController(buffer, channel, 38, low);
    }
    else if (high != lastNrpnValueMsb)
    {
        addController(buffer, channel, 6, high);
        addController(buffer, channel, 38, low);
    }
    else
    {
        addController(buffer, channel, 38, low);
    }

    if (! ports->sendRunningNrpnBlock(buffer, start, blockRate))
        return;

    if (goesOutLast)
    {
        lastNrpnByte = byte;
        lastNrpnValueMsb = high;
        lastNrpnValueLsb = low;
        lastNrpnChannel = channel;
        lastNrpnEpoch = ports->nrpnEpoch;
        lastNrpnDue = start;
    }
    // Otherwise a later NRPN already sent still decides what the synthesizer ends up with.
}

void MidiCntrState::selectProgram(int index, bool send, bool notify)
{
    if (index < 0)
    {
        // No program is selected: nothing to load, report or send.
        currentGroup = -1;
        currentSlot = -1;
        return;
    }

    if (index < programSelectionCount)
    {
        currentGroup = index / programsPerGroup;
        currentSlot = index % programsPerGroup;
    }

    const int group = currentGroup;
    const int slot = currentSlot;

    // Group and slot may come from the wire or the host: only an existing slot is loaded.
    if (isValidGroup(group) && isValidSlot(slot))
    {
        const juce::ScopedLock sl(lock);
        const auto& data = groups[group]->data;
        const size_t first = juce::jmin(data.size(), (size_t) (slot * programSize));
        const size_t last = juce::jmin(data.size(), first + (size_t) programSize);
        selectionBuffer.assign(data.begin() + (std::ptrdiff_t) first, data.begin() + (std::ptrdiff_t) last);
        programGroup->setCurrentFromBlock(selectionBuffer);
        postEvent(EventCode::currentProgramChanged);

        if (notify && programChangeAutomation)
            queueHostParameter(ParamTables::programNumberByte, group * programsPerGroup + slot);
    }

    if (! send || group < 0)
        return;

    const int channel = engineChannel();
    ports->sendControlChange(channel, 32, group);

    if (slot >= 0 && slot <= 127 && ports->outputOpen)
    {
        juce::MidiBuffer buffer;
        addShortMessage(buffer, 0xC0 + channel - 1, slot, 0);
        ports->sendNow(buffer);
    }
}

//==============================================================================
void MidiCntrState::handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage&)
{
}
