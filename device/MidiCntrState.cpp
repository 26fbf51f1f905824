#include "device/MidiCntrState.h"

#include "device/JuceMidiDeviceAccess.h"
#include "device/SettingsFiles.h"
#include "device/WellFormedUtf8.h"
#include "model/ProgramConstants.h"
#include "model/ProgramDumpLayout.h"

#include <cstring>
#include <string>
#include <utility>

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

// Commands of the synthesizer's system-exclusive messages (byte 3).
constexpr juce::uint8 programRequest = 0x05;
constexpr juce::uint8 editBufferRequest = 0x06;
constexpr juce::uint8 globalsRequest = 0x0E;
constexpr juce::uint8 globalsDump = 0x0F;
constexpr juce::uint8 universalNonRealtime = 0x7E;
constexpr juce::uint8 deviceInquiryReply = 0x06;

// Internal parameter numbers of the host reports.
constexpr int controllerParameterBase = 159;
constexpr int aftertouchParameterBase = 287;
constexpr int pitchBendParameter = 415;
constexpr int channelPressureParameter = 416;
constexpr int volumeByte = 89; // the program parameter "VOLUME"

// An unfinished system-exclusive message grows by the messages that join it (see accumulateSysEx)
// up to this size.
constexpr size_t sysexBufferLimit = 4096;

constexpr int firstFactoryGroup = 5;
constexpr int lastUserGroup = 4;
constexpr int lastGroup = MidiCntrState::numGroups - 1;

bool isCompleteSysEx(const juce::uint8* bytes, size_t size)
{
    return bytes != nullptr && size >= 2 && bytes[0] == SysexBytes::start && bytes[size - 1] == SysexBytes::end;
}

// The last group a receive fills.
int lastGroupOfReceive(int command, int firstGroup)
{
    if (command == TransferCommand::receiveUserGroups)
        return lastUserGroup;
    if (command == TransferCommand::receiveFactoryGroups || command == TransferCommand::receiveAllGroups)
        return lastGroup;
    return firstGroup;
}

// Port names are written as UTF-8; a file from an older writer may hold one byte per character
// (Latin-1). Such a name is turned into UTF-8 in one pass, so that even a damaged file's long name
// costs linear time; zero bytes are no characters of a name and are dropped. Only strict UTF-8 is
// taken as it is: JUCE's own check lets overlong forms through, which its strings cannot hold.
juce::String decodePortName(const juce::uint8* bytes, int size)
{
    if (size <= 0)
        return {};
    if (isWellFormedUtf8(reinterpret_cast<const char*>(bytes), (size_t) size))
        return juce::String::fromUTF8(reinterpret_cast<const char*>(bytes), size);

    std::string utf8;
    utf8.reserve((size_t) size * 2);
    for (int i = 0; i < size; ++i)
    {
        const auto byte = bytes[i];
        if (byte == 0)
            continue;
        if (byte < 0x80)
        {
            utf8.push_back((char) byte);
        }
        else
        {
            utf8.push_back((char) (0xC0 | (byte >> 6)));
            utf8.push_back((char) (0x80 | (byte & 0x3F)));
        }
    }
    return juce::String::fromUTF8(utf8.data(), (int) utf8.size());
}

int lastIndexOf(const juce::MemoryBlock& block, juce::uint8 value)
{
    const auto* bytes = static_cast<const juce::uint8*>(block.getData());
    for (int i = (int) block.getSize(); --i >= 0;)
        if (bytes[i] == value)
            return i;
    return -1;
}

void addController(juce::MidiBuffer& buffer, int channel, int controller, int value)
{
    const juce::uint8 bytes[3] = { (juce::uint8) (0xB0 + channel - 1), (juce::uint8) (controller & 0x7F), (juce::uint8) (value & 0x7F) };
    buffer.addEvent(bytes, 3, 0);
}
} // namespace

MidiCntrState::MidiCntrState(Edition edition_)
    : MidiCntrState(std::make_shared<JuceMidiDeviceAccess>(), detectHost(), edition_)
{
}

MidiCntrState::MidiCntrState(std::shared_ptr<MidiDeviceAccess> devices, int hostCode, Edition edition_)
    : edition(edition_), leftoverRemoval([] { removeSettingsLeftovers(); })
{
    tables.buildProgramParameterTable();
    tables.buildHostParameterList();
    tables.buildNrpnMaps();
    slotBuffer.reserve((size_t) programSize);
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
    // The files were read without looking for leftovers of killed writes beside them: one pass over
    // the settings folder removes those once the engine is built.
    leftoverRemoval.schedule();

    programChangeAutomation = settings.getByte(SettingsBlock::programChangeAutomation) == 1;
    hostNeedsLatency = hostCode == hostCodeLogic ? 1 : 0;

    if (edition == Edition::control)
    {
        // No clock, thru or latency compensation: the bytes of those settings (4, 7, 10 and the
        // latency part) stay as the file holds them, for the instrument edition that shares it.
        clockOn = false;
        thruInToHost = false;
        thruHostToOut = false;
        latencyMode = 0;
        return;
    }

    clockOn = settings.getByte(SettingsBlock::clockOn) == 1;
    thruInToHost = settings.getByte(SettingsBlock::thruInToHost) == 1;
    // The forwarding of the host's track is switched on at every start, whatever the record holds.
    thruHostToOut = true;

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
    transmitPacer.stop();
    // The input closes first, while the ports still stand: closing waits for a callback in
    // progress, and a receive answered on the input thread sends its next request through them.
    if (ports->selectedInput >= 0)
        ports->closeDevice(true, ports->selectedInput);
    loadSettings(1);
    writeBanksFile();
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
        return;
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
    if (note >= 0 && note <= 127)
        ports->sendChannelMessage(0x90, channel, note, juce::jmin(127, velocity & 0xFF));
}

void MidiCntrState::sendNoteOff(int channel, int note)
{
    if (note >= 0 && note <= 127)
        ports->sendChannelMessage(0x80, channel, note, 0);
}

void MidiCntrState::sendNrpn(int number, int value)
{
    if (! ports->outputOpen)
        return;

    const int channel = engineChannel();
    auto& buffer = MIDI_PORTS_Control::scratchBuffer();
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

    // The control edition has no latency compensation: its NRPN always leaves at once.
    const bool delayed = delayMs > 0 && edition == Edition::instrument;
    const double start = delayed ? juce::Time::getMillisecondCounterHiRes() + delayMs : MIDI_PORTS_Control::now();
    const double blockRate = delayed ? rate : 1000.0;

    // The running state describes what the synthesizer holds once everything sent so far has gone
    // out. A message may rely on it only if it goes out after all of that, and after every other
    // NRPN select (global parameters, controllers 6, 38, 98, 99) sent to this output.
    const bool stateHolds = lastNrpnByte == byte && lastNrpnChannel == channel && lastNrpnEpoch == ports->nrpnEpoch;
    const bool goesOutLast = start >= lastNrpnDue && start >= ports->foreignNrpnDue;

    if (stateHolds && high == lastNrpnValueMsb && low == lastNrpnValueLsb)
        return;

    auto& buffer = MIDI_PORTS_Control::scratchBuffer();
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
    int group = -1, slot = -1;
    {
        // Selections come from the message, audio and MIDI input threads: the group and slot that
        // are stored, loaded, reported and sent must all come from the same one.
        const juce::ScopedLock sl(lock);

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

        group = currentGroup;
        slot = currentSlot;

        // Group and slot may come from the wire or the host: only an existing slot is loaded.
        if (isValidGroup(group) && isValidSlot(slot))
        {
            loadSlotIntoCurrent(*groups[group], slot);
            postEvent(EventCode::currentProgramChanged);

            if (notify && programChangeAutomation)
                queueHostParameter(ParamTables::programNumberByte, group * programsPerGroup + slot);
        }
    }

    if (! send || group < 0)
        return;

    const int channel = engineChannel();
    ports->sendControlChange(channel, 32, group);

    if (slot >= 0 && slot <= 127)
        ports->sendChannelMessage(0xC0, channel, slot);
}

void MidiCntrState::loadSlotIntoCurrent(const Bank_Program& group, int slot)
{
    const auto& data = group.data;
    const size_t first = juce::jmin(data.size(), (size_t) juce::jmax(0, slot) * (size_t) programSize);
    const size_t last = juce::jmin(data.size(), first + (size_t) programSize);
    slotBuffer.assign(data.begin() + (std::ptrdiff_t) first, data.begin() + (std::ptrdiff_t) last);
    programGroup->setCurrentFromBlock(slotBuffer);
}

//==============================================================================
bool MidiCntrState::computerKeyPressed(int code)
{
    return keyPlayer.keyPressed(code);
}

void MidiCntrState::playComputerKeyNote(int offset)
{
    keyPlayer.playNote(offset);
}

bool MidiCntrState::computerKeysReleased()
{
    return keyPlayer.keysReleased();
}

//==============================================================================
void MidiCntrState::requestGlobalParameters()
{
    globalsReceived = false;
    postEvent(EventCode::globalsRequested);

    const juce::uint8 request[] = { SysexBytes::start, SysexBytes::manufacturer, SysexBytes::device, globalsRequest, SysexBytes::end };
    ports->sendSysEx(request, (int) sizeof(request));
}

bool MidiCntrState::sendSysExRequest(int type, int group, int slot)
{
    if (! ports->outputOpen)
        return false;

    if (type == programRequest)
    {
        // The synthesizer has no program outside these; a byte above 127 would break the message.
        if (! isValidGroup(group) || ! isValidSlot(slot))
            return false;

        const juce::uint8 request[] = { SysexBytes::start, SysexBytes::manufacturer, SysexBytes::device, programRequest,
                                        (juce::uint8) group, (juce::uint8) slot, SysexBytes::end };
        ports->sendSysEx(request, (int) sizeof(request));
        return true;
    }
    else if (type == editBufferRequest)
    {
        const juce::uint8 request[] = { SysexBytes::start, SysexBytes::manufacturer, SysexBytes::device, editBufferRequest, SysexBytes::end };
        ports->sendSysEx(request, (int) sizeof(request));
        return true;
    }

    return false;
}

void MidiCntrState::parseSysEx(const juce::uint8* bytes, int count)
{
    if (bytes == nullptr || count <= 3 || ! isCompleteSysEx(bytes, (size_t) count))
        return;

    if (bytes[1] == universalNonRealtime && bytes[3] == deviceInquiryReply)
        return; // the synthesizer identifying itself: nothing to take from it

    // Only this synthesizer's messages: another maker's dump must not touch programs or settings.
    if (bytes[1] != SysexBytes::manufacturer || bytes[2] != SysexBytes::device)
        return;

    switch (bytes[3])
    {
        case globalsDump: parseGlobalsDump(bytes, count); break;
        case ProgramDump::command:
        case EditBufferDump::command: parseProgramDump(bytes, count); break;
        default: break;
    }
}

void MidiCntrState::parseGlobalsDump(const juce::uint8* bytes, int count)
{
    // The data bytes lie between the command byte and the final F7.
    const int dataCount = juce::jmin(numGlobalParameters, count - 5);
    for (int i = 0; i < dataCount; ++i)
        globalParameters[(size_t) i] = bytes[4 + i];

    globalsReceived = true;

    // Byte 2 is the synthesizer's channel; a dump too short to carry it leaves the channel alone.
    constexpr int channelByte = 2;
    if (dataCount > channelByte)
    {
        const int value = (juce::int8) globalParameters[(size_t) channelByte].load();
        if (value < 17)
        {
            const int channel = juce::jmax(1, value);
            if (channel != midiChannel)
            {
                midiChannel = channel;
                settings.setByte(SettingsBlock::midiChannel, channel);
                postEvent(EventCode::midiChannelChanged);
            }
        }
    }

    postEvent(EventCode::globalsReceived);
}

void MidiCntrState::parseProgramDump(const juce::uint8* bytes, int count)
{
    if (bytes == nullptr || count <= EditBufferDump::commandOffset)
        return;

    const bool isProgramDump = bytes[ProgramDump::commandOffset] == ProgramDump::command;
    if (! isProgramDump && bytes[EditBufferDump::commandOffset] != EditBufferDump::command)
        return;
    if (count < (isProgramDump ? ProgramDump::size : EditBufferDump::size))
        return;

    const int group = isProgramDump ? bytes[ProgramDump::groupOffset] : -1;
    const int slot = isProgramDump ? bytes[ProgramDump::slotOffset] : -1;
    const auto* packed = bytes + (isProgramDump ? ProgramDump::packedOffset : EditBufferDump::packedOffset);

    // A program dump for a place the engine does not have stores nothing at all.
    if (isProgramDump && (! isValidGroup(group) || ! isValidSlot(slot)))
        return;

    const juce::ScopedLock sl(lock);

    if (! isProgramDump)
    {
        dumpDecoder.unpackProgramData(packed, PackedProgramData::size);
        programGroup->setCurrentFromBlock(dumpDecoder.data);
        postEvent(EventCode::currentProgramChanged);
        return;
    }

    if (groupReceive && transferBusy)
    {
        // Only the answer to the last request continues the receive; any other dump (another
        // program, another group) would store where it was not asked for and lose the sequence.
        if (group != expectedGroup || slot != expectedSlot)
            return;

        dumpDecoder.unpackProgramData(packed, PackedProgramData::size);
        groups[group]->setSlotFromBlock(slot, dumpDecoder.data);
        postEvent(EventCode::progress(group, slot));

        if (slot < programsPerGroup - 1)
        {
            expectedSlot = slot + 1;
        }
        else if (group < lastGroupOfReceive(transferCommand, group))
        {
            expectedGroup = group + 1;
            expectedSlot = 0;
            transferGroup = expectedGroup;
        }
        else
        {
            postTransferEnd();
            return;
        }

        // Still under the lock, so that a cancel on the message thread either comes first (and
        // this dump is not taken) or finds the request out and awaits its answer.
        expectedRequestSent = sendSysExRequest(programRequest, expectedGroup, expectedSlot);
        return;
    }

    if (lateAnswerAwaited)
    {
        lateAnswerAwaited = false;
        if ((juce::int32) (millisecondCounter() - lateAnswerSince) < (juce::int32) lateAnswerWindowMs)
            return; // the answer to a cancelled receive must not replace the selection or the edit buffer
    }

    dumpDecoder.unpackProgramData(packed, PackedProgramData::size);
    currentGroup = group;
    currentSlot = slot;
    groups[group]->setSlotFromBlock(slot, dumpDecoder.data);
    postEvent(EventCode::groupContentsChanged);
    programGroup->setCurrentFromBlock(dumpDecoder.data);
    postEvent(EventCode::currentProgramChanged);
}

void MidiCntrState::storeProgram(bool toGroup, int group, int slot, const juce::uint8* bytes, int count)
{
    if (bytes == nullptr || count <= 0)
        return;
    if (toGroup && (! isValidGroup(group) || ! isValidSlot(slot)))
        return;

    // Exactly one program: a longer block must not run into the following slots.
    ByteArray program((size_t) programSize, 0);
    std::memcpy(program.data(), bytes, (size_t) juce::jmin(count, programSize));

    const juce::ScopedLock sl(lock);
    if (toGroup)
    {
        groups[group]->setSlotFromBlock(slot, program);
        postEvent(EventCode::groupContentsChanged);
    }
    else
    {
        programGroup->setCurrentFromBlock(program);
    }
    postEvent(EventCode::currentProgramChanged);
}

void MidiCntrState::sendCurrentProgram()
{
    ByteArray program;
    {
        const juce::ScopedLock sl(lock);
        program = programGroup->currentProgram;
    }

    const auto dump = DSI_Program::packEditBufferDump(program);
    ports->sendSysEx(dump.data(), (int) dump.size());
}

void MidiCntrState::sendProgramDump(int group, int slot, const ByteArray& program)
{
    if (! isValidGroup(group) || ! isValidSlot(slot))
        return;

    const auto dump = DSI_Program::packProgramDump(group, slot, program);
    ports->sendSysEx(dump.data(), (int) dump.size());
}

//==============================================================================
bool MidiCntrState::startTransfer(int command, int group, int sourceGroup)
{
    if (TransferCommand::isReceive(command))
    {
        int firstGroup = 0;
        if (command == TransferCommand::receiveGroup)
            firstGroup = group;
        else if (command == TransferCommand::receiveFactoryGroups)
            firstGroup = firstFactoryGroup;

        if (! isValidGroup(firstGroup))
            return false;

        const juce::ScopedLock sl(lock);
        if (transferBusy)
            return false;

        // Everything is in place before the request goes out: the answer may arrive at once.
        expectedGroup = firstGroup;
        expectedSlot = 0;
        lateAnswerAwaited = false;
        transferCommand = command;
        transferGroup = firstGroup;
        groupReceive = true;
        transferBusy = true;

        expectedRequestSent = sendSysExRequest(programRequest, firstGroup, 0);
        return true;
    }

    if (! TransferCommand::isTransmit(command))
        return false;

    int firstGroup = command == TransferCommand::transmitUserGroups ? 0 : firstFactoryGroup;
    int source = firstGroup;
    if (command == TransferCommand::transmitGroup)
    {
        firstGroup = group;
        source = sourceGroup < 0 ? group : sourceGroup;
    }

    if (! isValidGroup(firstGroup) || ! isValidGroup(source))
        return false;

    {
        const juce::ScopedLock sl(lock);
        if (transferBusy)
            return false;

        transferCommand = command;
        transferGroup = firstGroup;
        transmitState = TransferCommand::transmitGroup;
        transmitTicks = 0;
        groupReceive = false;
        transferBusy = true;
    }

    transmitFirstGroup = firstGroup;
    transmitSourceGroup = source;
    transmitCount = (command == TransferCommand::transmitGroup ? 1 : factoryGroupCount) * programsPerGroup;
    transmitPosition = 0;

    transferTimerOn = true;
    transmitPacer.start(transmitPaceMs);
    transmitNextProgram(); // the first dump goes out at once
    return true;
}

void MidiCntrState::cancelTransfer()
{
    transmitPacer.stop();

    const juce::ScopedLock sl(lock);
    if (! transferBusy)
        return;

    // The synthesizer may still answer the last request; that answer belongs to no transfer.
    // With no request out (the output was closed), the next dump is the user's own and is taken.
    if (groupReceive && expectedGroup >= 0 && expectedRequestSent)
    {
        lateAnswerAwaited = true;
        lateAnswerSince = millisecondCounter();
    }

    postTransferEnd();
}

void MidiCntrState::transmitNextProgram()
{
    const int command = transferCommand;
    if (! transferBusy || ! TransferCommand::isTransmit(command) || transmitPosition >= transmitCount)
    {
        // The transfer ended (or its fields were cleared) since the last tick.
        transmitPacer.stop();
        return;
    }

    const int position = transmitPosition++;
    const bool oneGroup = command == TransferCommand::transmitGroup;
    const int group = transmitFirstGroup + (oneGroup ? 0 : position / programsPerGroup);
    const int slot = position % programsPerGroup;
    const int source = oneGroup ? transmitSourceGroup : group;

    ByteArray program((size_t) programSize, 0);
    {
        const juce::ScopedLock sl(lock);
        const auto& data = groups[source]->data;
        const size_t first = (size_t) (slot * programSize);
        if (first < data.size())
            std::copy(data.begin() + (std::ptrdiff_t) first,
                      data.begin() + (std::ptrdiff_t) juce::jmin(data.size(), first + (size_t) programSize),
                      program.begin());
    }

    transferGroup = group;
    sendProgramDump(group, slot, program);
    postEvent(EventCode::progress(group, slot));

    if (transmitPosition == transmitCount)
    {
        transmitPacer.stop();
        postTransferEnd();
    }
}

void MidiCntrState::postTransferEnd()
{
    const juce::ScopedLock sl(lock);
    expectedGroup = -1;
    expectedRequestSent = false;
    transferBusy = false;
    groupReceive = false;
    transferCommand = TransferCommand::none;
    transmitState = 0;
    transferTimerOn = false;
    postEvent(EventCode::groupContentsChanged);
    postEvent(EventCode::transferEnded);
}

//==============================================================================
void MidiCntrState::handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();
    if (data == nullptr || size < 1)
        return;

    if (edition == Edition::control)
    {
        receiveControlEditionMessage(data, size);
        return;
    }

    const int status = data[0];
    if (status == 0xF0 || status == 0xF8)
    {
        accumulateSysEx(data, size);
        return;
    }

    const int kind = status & 0xF0;
    if (kind == 0xB0 && size >= 3)
    {
        const int controller = data[1];
        if (controller == 6 || controller == 38 || controller == 98 || controller == 99)
        {
            receiveNrpn(controller, data[2]);
            return;
        }
        if (controller == 32)
            receiveBankSelect(data[2]);
    }
    else if (kind == 0xC0 && size >= 2)
    {
        receiveProgramChange(data[1]);
    }

    queueMidiForHost(message);
}

void MidiCntrState::handlePartialSysexMessage(juce::MidiInput*, const juce::uint8*, int, double)
{
    // A new message is arriving, so one still held will never be finished. It is not parsed: a
    // cut-off dump would store a damaged program. (A complete one never waits here.)
    sysexBuffer.clear();
}

void MidiCntrState::accumulateSysEx(const juce::uint8* data, int size)
{
    // Other messages (timing clocks, and in the control edition every message it has no use for)
    // may arrive inside an unfinished one; they are kept with it only up to the limit, so a
    // message that never ends cannot grow the buffer without bound.
    if (data[0] == SysexBytes::start)
        sysexBuffer.assign(data, data + size);
    else if (! sysexBuffer.empty() && sysexBuffer.size() + (size_t) size <= sysexBufferLimit)
        sysexBuffer.insert(sysexBuffer.end(), data, data + size);

    if (isCompleteSysEx(sysexBuffer.data(), sysexBuffer.size()))
    {
        ByteArray message;
        message.swap(sysexBuffer);
        parseSysEx(message.data(), (int) message.size());
    }
}

void MidiCntrState::receiveControlEditionMessage(const juce::uint8* data, int size)
{
    const int status = data[0];
    if (status >= 0xF0 || size < 2)
    {
        accumulateSysEx(data, size); // a new system-exclusive message, or a byte inside one
        return;
    }

    const int d1 = data[1] & 0x7F;
    const int d2 = size >= 3 ? data[2] & 0x7F : 0;

    switch (status & 0xF0)
    {
        case 0x80:
        case 0x90: return; // the synthesizer's notes are its own business
        case 0xE0:
            if (size >= 3)
                postEvent(EventCode::channelMessage(status, d2 * 128 + d1));
            return;
        case 0xC0: receiveProgramChange(d1); return;
        case 0xB0:
            if (size < 3)
                return;
            switch (d1)
            {
                case 1: postEvent(EventCode::channelMessage(status, 1 * 128 + d2)); return;
                case 6:
                case 38:
                case 98:
                case 99: receiveNrpn(d1, d2); return;
                case 7: receiveVolumeController(d2); return;
                case 32: receiveBankSelect(d2); return;
                default: return;
            }
        default: break;
    }

    // Aftertouch and channel pressure have no use here; they only join an unfinished message.
    accumulateSysEx(data, size);
}

void MidiCntrState::receiveNrpn(int controller, int value)
{
    switch (controller)
    {
        case 99: nrpnMsb = (juce::uint8) value; return;
        case 98: nrpnLsb = (juce::uint8) value; return;
        case 6: dataMsb = (juce::uint8) value; return;
        default: break;
    }

    dataLsb = (juce::uint8) value;
    const int number = nrpnMsb * 128 + nrpnLsb;
    if (number >= ParamTables::numNrpnEntries)
        return; // global parameters, and no number selected yet

    const int byte = tables.byteOfNrpn[number];
    const int received = dataMsb * 128 + dataLsb;
    {
        // The edit buffer keeps what the synthesizer now holds, even beyond the table's range (a
        // knob turned to its end on the synthesizer); the host's report below only shows it, and
        // its setter sends nothing back, so the synthesizer's sound is never overwritten.
        const juce::ScopedLock sl(lock);
        auto& current = programGroup->currentProgram;
        const int kept = juce::jmin(received, 255);
        const int stored = (size_t) byte < current.size() ? current[(size_t) byte] : -1;
        if (stored != kept)
        {
            writeByte(current, byte, (uint8_t) kept);
            postEvent(EventCode::programByte(byte, kept));
        }
    }

    // The host gets a value the byte can hold: a 14-bit value may lie far above its range.
    const int lowest = tables.minimumValue[byte];
    const int highest = juce::jmax(lowest, (int) tables.maximumValue[byte]);
    queueHostParameter(byte, juce::jlimit(lowest, highest, received));
}

void MidiCntrState::receiveVolumeController(int value)
{
    // The synthesizer's volume controller becomes the program's "VOLUME": stored, shown, reported
    // to the host, and sent to the synthesizer as that parameter's NRPN, so that the program there
    // takes the volume too. This is a translation, not an echo: what the synthesizer sends as NRPN
    // it already holds, and that is never sent back.
    bool changed = false;
    {
        const juce::ScopedLock sl(lock);
        auto& current = programGroup->currentProgram;
        const int stored = (size_t) volumeByte < current.size() ? current[(size_t) volumeByte] : -1;
        if (stored != value)
        {
            writeByte(current, volumeByte, (uint8_t) value);
            postEvent(EventCode::programByte(volumeByte, value));
            changed = true;
        }
    }

    if (changed)
        sendParameterNrpn(volumeByte, value, 0, sampleRate);
    // The processor's setter, called back by the host's report, finds the value stored and sends
    // nothing more.
    queueHostParameter(volumeByte, value);
}

void MidiCntrState::receiveBankSelect(int value)
{
    if (edition == Edition::control)
    {
        // A group the engine does not have is ignored: the group stays.
        if (isValidGroup(value) && value != currentGroup)
        {
            currentGroup = value;
            bankSelectChangedGroup = true;
        }
        return;
    }

    if (value != currentGroup)
        bankSelectChangedGroup = true;

    // A group the engine does not have leaves no group selected (-1), so that neither a program
    // change nor a caller indexing the groups takes it for one.
    currentGroup = isValidGroup(value) ? value : -1;
}

void MidiCntrState::receiveProgramChange(int program)
{
    const int group = currentGroup;
    // After a bank select to another group the same slot number names another program, which the
    // synthesizer now plays: it is loaded so that the editor shows it.
    const bool groupChanged = std::exchange(bankSelectChangedGroup, false);
    if (program == currentSlot && isValidGroup(group) && ! groupChanged)
        return; // already selected: not loaded again

    if (edition == Edition::control)
    {
        // Numbers beyond a group's 40 count on into the following groups; none beyond the last.
        const int number = group * programsPerGroup + program;
        if (isValidGroup(group) && number < programSelectionCount)
            selectProgram(number, false, programChangeAutomation);
        return;
    }

    // Program numbers beyond a group's 40 would name a slot of another group.
    currentSlot = isValidSlot(program) ? program : -1;
    if (isValidGroup(group) && isValidSlot(program))
        selectProgram(group * programsPerGroup + program, false, programChangeAutomation);
}

void MidiCntrState::queueMidiForHost(const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();
    if (data == nullptr || size < 2 || data[0] >= 0xF0)
        return; // system messages are not passed on

    const int d1 = data[1];
    const int d2 = size >= 3 ? data[2] : 0;

    switch (data[0] & 0xF0)
    {
        case 0x80:
        case 0x90:
        {
            const juce::ScopedLock sl(lock);
            hostMidiQueue.append(data, size, millisecondCounter());
            break;
        }
        case 0xA0: queueHostParameter(aftertouchParameterBase + d1, d2); break;
        case 0xB0:
            if (d1 == 32)
                receiveBankSelect(d2); // the group only; a bank select is not reported
            else
                queueHostParameter(controllerParameterBase + d1, d2);
            break;
        case 0xC0:
        {
            currentSlot = isValidSlot(d1) ? d1 : -1;
            const int group = currentGroup;
            // Only a program the engine has is reported: never a number above 399.
            if (isValidGroup(group) && isValidSlot(d1))
                queueHostParameter(ParamTables::programNumberByte, group * programsPerGroup + d1);
            break;
        }
        case 0xD0: queueHostParameter(channelPressureParameter, d1); break;
        case 0xE0: queueHostParameter(pitchBendParameter, d2 * 128 + d1); break;
        default: break;
    }
}
