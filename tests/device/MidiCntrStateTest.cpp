/*
 * Checks MidiCntrState, the engine built by makeEngine inside a settings folder that each case may
 * wipe: its starting state, loading and saving the bank-data file, listener calls, and the bounds
 * on its event, host-parameter and host-MIDI queues. The bank-data file is a 13-byte opening
 * marker, then ten groups of groupDataSize bytes, then a 13-byte closing marker. Helpers build
 * such files from a per-group byte pattern, so a loaded group can be told apart from the factory
 * data. Destroying an engine writes the file, so persistence is checked by dropping one engine and
 * making another.
 */
#include "DeviceTestSupport.h"
#include "FileSizeLimit.h"
#include "device/VarnexAudioProcessor.h"
#include "look/EmbeddedFontLook.h"
#include "look/PictureStore.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"

#include <gmock/gmock.h>

#include <cstring>
#include <map>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace
{
using Engine = SettingsFolderTest;

// Copies group k of the built-in factory data. Only k from 0 to 4 is used, because factory group k
// is what both group k and group k+5 start from.
ByteArray factoryGroup(int k)
{
    const auto* first = factoryGroupData.data() + factoryGroupOffset(k);
    return ByteArray(first, first + groupDataSize);
}

// Builds a group that no factory data matches. Byte i is (k·31 + i) & 0x7F, so every byte stays
// within 7 bits and groups differ by where they start. For k = 1 the bytes run 31, 32, 33 and so
// on, wrapping from 127 to 0.
ByteArray patternGroup(int k)
{
    ByteArray group((size_t) groupDataSize);
    for (int i = 0; i < groupDataSize; ++i)
        group[(size_t) i] = (juce::uint8) ((k * 31 + i) & 0x7F);
    return group;
}

// A bank-data file whose group k holds patternGroup(k), cut or padded with zeros to the given length.
Bytes banksFile(size_t size, bool withMarkers = true)
{
    // The first 13 bytes are left for the opening marker, so group k starts at 13 +
    // k·groupDataSize.
    Bytes content(13, 0);
    for (int k = 0; k < 10; ++k)
    {
        const auto group = patternGroup(k);
        content.insert(content.end(), group.begin(), group.end());
    }
    // Cutting to size gives files too short for ten groups. Sizes past the ten groups are padded
    // with zeros, so the closing marker fits only from 51226 bytes up.
    content.resize(size, 0);

    if (withMarkers)
    {
        // Without markers the first 13 bytes stay zero, which the loading test uses to show that
        // the length alone decides.
        std::memcpy(content.data(), "Didor12 Data>", 13);
        if (size >= 51226)
            std::memcpy(content.data() + 51213, "<Didor12 Data", 13);
    }
    return content;
}

// Appends its own id to a shared log on each call, so one vector records the order in which
// several listeners ran.
class RecordingListener : public stateListener
{
public:
    RecordingListener(std::vector<int>& log, int id) : calls(log), number(id) {}
    void stateChanged() override { calls.push_back(number); }

private:
    std::vector<int>& calls;
    int number;
};
} // namespace

// Groups 0–4 are user banks and 5–9 factory banks. The working program group begins as a copy of
// factory group 0, with the default program as its current edit. The NRPN trackers start with
// nothing recorded (-1 and 0xFF), so the first NRPN goes out in full.
TEST_F(Engine, StartsWithTenGroupsTheWorkingGroupAndItsInitialState)
{
    auto engine = makeEngine();

    ASSERT_EQ(engine->groups.size(), 10);
    const char* names[] = { "User Bank 0", "User Bank 1", "User Bank 2", "User Bank 3", "User Bank 4",
                            "Factory Bank 5", "Factory Bank 6", "Factory Bank 7", "Factory Bank 8", "Factory Bank 9" };
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(engine->groups[k]->name, names[k]);

    EXPECT_EQ(engine->programGroup->name, "Program Group");
    EXPECT_EQ(engine->programGroup->data, factoryGroup(0));
    EXPECT_EQ(engine->programGroup->currentProgram, ByteArray(defaultProgram.begin(), defaultProgram.end()));

    for (const auto& value : engine->globalParameters)
        EXPECT_EQ(value.load(), 0);
    EXPECT_EQ(engine->tables.nrpnOfByte.size(), 100);
    EXPECT_EQ(engine->tables.hostParameterNames.size(), 59);
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_TRUE(engine->artwork.images[slot].isNull()) << "slot " << slot << ": filled by an editor only";
    EXPECT_EQ(engine->currentGroup.load(), 0);
    EXPECT_EQ(engine->currentSlot.load(), 0);
    EXPECT_EQ(engine->hostProgramIndex.load(), -1);
    EXPECT_EQ(engine->sampleRate.load(), 44100.0);
    EXPECT_EQ(engine->lastNrpnByte, -1);
    EXPECT_EQ(engine->nrpnMsb, 0xFF);
    EXPECT_EQ(engine->nrpnLsb, 0xFF);
    EXPECT_FLOAT_EQ(engine->minimumZoom, 0.38f);
    EXPECT_THAT(engine->computerKeyHeld, ::testing::Each(0));
}

TEST_F(Engine, WithoutUsableBankDataEveryGroupStartsFromTheFactoryData)
{
    // Zero means no file at all, and 1000 and 1001 are short files. 51212 is one byte short of the
    // marker plus ten groups (51213), the smallest size the next test loads. In every case the
    // user groups and the factory groups both start from factory groups 0 to 4.
    for (size_t size : { (size_t) 0, (size_t) 1000, (size_t) 1001, (size_t) 51212 })
    {
        // Each engine writes the file when destroyed, so the folder is wiped before every size;
        // otherwise the previous engine's file would be read.
        settingsFolder().deleteRecursively();
        if (size > 0)
            writeFileBytes(banksFilePath(), banksFile(size));
        auto engine = makeEngine();

        for (int k = 0; k < 5; ++k)
        {
            EXPECT_EQ(engine->groups[k]->data, factoryGroup(k)) << size;
            EXPECT_EQ(engine->groups[k + 5]->data, factoryGroup(k)) << size;
        }
    }
}

TEST_F(Engine, BankDataLongEnoughForTenGroupsIsLoadedWhateverItsMarkers)
{
    struct Case
    {
        size_t size;
        bool markers;
    };
    // 51213 is exactly the marker plus ten groups, with no closing marker. 60000 has trailing
    // padding. The last case has zeroed markers, so only the length decides.
    for (const auto& c : { Case { 51213, true }, Case { 51226, true }, Case { 60000, true }, Case { 51226, false } })
    {
        settingsFolder().deleteRecursively();
        writeFileBytes(banksFilePath(), banksFile(c.size, c.markers));
        auto engine = makeEngine();

        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(engine->groups[k]->data, patternGroup(k)) << c.size << " group " << k;
    }
}

TEST_F(Engine, ProcessorsThatOpenNoEditorBuildNothingOfItsLook)
{
    // These tests build no main editor, so a picture asked for here would be decoded, not found.
    const int decoded = PictureStore::shared().decodedCount();
    {
        // Both the instrument and the control edition are constructed and destroyed with no
        // editor; their artwork slots stay empty and the default look and feel is not replaced.
        VarnexAudioProcessor instrument(device, 0);
        VarnexAudioProcessor control(device, 0, Edition::control);
        for (auto* processor : { &instrument, &control })
            for (int slot = 0; slot < 10; ++slot)
                EXPECT_TRUE(processor->engine.artwork.images[slot].isNull()) << "slot " << slot;
        EXPECT_EQ(dynamic_cast<EmbeddedFontLook*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr)
            << "the embedded fonts are the editor's";
    }
    // After both processors are gone, the shared store's decode count is unchanged, so neither
    // decoded a picture while it lived.
    EXPECT_EQ(PictureStore::shared().decodedCount(), decoded);
}

TEST_F(Engine, DestructionWritesTheBankDataFile)
{
    // An unedited engine still writes the file on destruction. 13 + 10 × groupDataSize + 13 =
    // 51226 bytes, which puts groupDataSize at 5120. Group k holds factory group k % 5, as loaded
    // at start.
    makeEngine().reset();

    const auto written = fileBytes(banksFilePath());
    ASSERT_EQ(written.size(), 51226u);
    EXPECT_EQ(std::string(written.begin(), written.begin() + 13), "Didor12 Data>");
    EXPECT_EQ(std::string(written.end() - 13, written.end()), "<Didor12 Data");
    for (int k = 0; k < 10; ++k)
    {
        const auto first = written.begin() + 13 + groupDataSize * k;
        EXPECT_EQ(ByteArray(first, first + groupDataSize), factoryGroup(k % 5)) << k;
    }
}

TEST_F(Engine, AnEditToAGroupSurvivesANewEngine)
{
    auto engine = makeEngine();
    // Slot 7 of group 3 is overwritten with 128 bytes of 0x2A and renamed; both must come back
    // through a freshly loaded engine.
    engine->groups[3]->setSlotFromBlock(7, ByteArray(128, 0x2A));
    engine->groups[3]->setSlotName(7, "Kept Edit");
    const auto edited = engine->groups[3]->data;
    engine.reset();

    engine = makeEngine();
    EXPECT_EQ(engine->groups[3]->data, edited);
    EXPECT_EQ(engine->groups[3]->slotName(7), "Kept Edit");
    // Group 8 is the copy of factory group 3, and editing group 3 leaves it untouched.
    EXPECT_EQ(engine->groups[8]->data, factoryGroup(3));
}

TEST_F(Engine, AFailedWriteAtDestructionKeepsTheStoredGroupsAndSettings)
{
    // The first engine writes files holding 0x11 in group 3; their bytes are kept for comparison
    // after the failed write.
    auto engine = makeEngine();
    engine->groups[3]->setSlotFromBlock(0, ByteArray(128, 0x11));
    engine.reset();
    const auto banks = fileBytes(banksFilePath());
    const auto settings = fileBytes(settingsFilePath());

    engine = makeEngine();
    engine->groups[3]->setSlotFromBlock(0, ByteArray(128, 0x22));
    engine->settings.setByte(SettingsBlock::keyVelocity, 50);
    {
        // Inside this scope a file write past 200 bytes fails, so neither file can be written in
        // full. The checks below need the earlier files left as they were, not cut short.
        const FileSizeLimit diskFullAfter(200);
        engine.reset();
    }

    EXPECT_EQ(fileBytes(banksFilePath()), banks);
    EXPECT_EQ(fileBytes(settingsFilePath()), settings);
    engine = makeEngine();
    // The reloaded engine sees the saved 0x11, not the unsaved 0x22.
    EXPECT_EQ(engine->groups[3]->data[0], 0x11);
}

TEST_F(Engine, PostEventCallsTheListenersLastRegisteredFirst)
{
    auto engine = makeEngine();
    // With no listener registered the event is still queued for a later drain.
    engine->postEvent(EventCode::globalsRequested);
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::globalsRequested));

    std::vector<int> calls;
    RecordingListener first(calls, 1), second(calls, 2);
    engine->addStateListener(&first);
    engine->addStateListener(&second);
    // Adding the same listener again is ignored, so the list holds two.
    engine->addStateListener(&first);
    EXPECT_EQ(engine->stateListeners.size(), 2);

    engine->postEvent(EventCode::currentProgramChanged);
    // The newest registration runs first: second (2), then first (1).
    EXPECT_THAT(calls, ElementsAre(2, 1));

    engine->removeStateListener(&second);
    calls.clear();
    engine->postEvent(EventCode::progress(9, 39));
    EXPECT_THAT(calls, ElementsAre(1));
    // Both events were queued in posting order. 0x44000927 is the raw code the test expects from
    // progress(9, 39). Draining empties the queue.
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::currentProgramChanged, 0x44000927));
    EXPECT_THAT(drainedEvents(*engine), IsEmpty());
}

TEST_F(Engine, AListenerMayRemoveItselfWhileItIsCalled)
{
    auto engine = makeEngine();
    struct SelfRemoving : stateListener
    {
        MidiCntrState* owner = nullptr;
        int calls = 0;
        // Each listener removes itself from inside its own call. Both still get exactly one call,
        // so removal during posting neither skips the other listener nor calls either twice.
        void stateChanged() override
        {
            ++calls;
            owner->removeStateListener(this);
        }
    } a, b;
    a.owner = b.owner = engine.get();
    engine->addStateListener(&a);
    engine->addStateListener(&b);

    engine->postEvent(EventCode::currentProgramChanged);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(engine->stateListeners.size(), 0);
}

TEST_F(Engine, HostParameterPairsAreReportedInOrderAfterOneChangeMessage)
{
    auto engine = makeEngine();
    ChangeRecorder processor(*engine);

    engine->queueHostParameter(5, 64);
    engine->queueHostParameter(415, 8208);
    // processor.calls counts the change messages delivered once pending messages are dispatched.
    // Two queued pairs give one message, the pairs come back in queuing order, and the drain
    // empties the queue.
    MessagePump::dispatchPending();

    EXPECT_EQ(processor.calls, 1);
    const auto pairs = engine->drainHostParameters();
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[0].number, 5);
    EXPECT_EQ(pairs[0].value, 64);
    EXPECT_EQ(pairs[1].number, 415);
    EXPECT_EQ(pairs[1].value, 8208);
    EXPECT_TRUE(engine->drainHostParameters().isEmpty());
}

// Hours without an editor: the queue stays bounded and still tells a new editor the current state.
TEST_F(Engine, TheEventQueueStaysBoundedAndKeepsTheCurrentState)
{
    auto engine = makeEngine();
    std::map<int, int> lastValueOfByte;
    for (int i = 0; i < 100000; ++i)
    {
        // Multiplying by 7 modulo 100 visits every byte from 0 to 99, so each byte is posted a
        // thousand times with changing values.
        const int byte = (i * 7) % 100;
        engine->postEvent(EventCode::programByte(byte, i % 1000));
        lastValueOfByte[byte] = i % 1000;
        // Progress, link-state and note events are mixed in at rates of 1 in 3, 1 in 5 and 1 in
        // 11, plus one transferEnded near the end. Compaction must keep the newest value of each
        // byte, the newest link state and the single transferEnded while it drops older entries.
        if (i % 3 == 0)
            engine->postEvent(EventCode::progress(i % 10, i % 40));
        if (i % 5 == 0)
            engine->postEvent(i % 2 == 0 ? EventCode::globalsReceived : EventCode::globalsRequested);
        if (i % 11 == 0)
            engine->postEvent(EventCode::noteOn(i % 128, 100));
        if (i == 99990)
            engine->postEvent(EventCode::transferEnded);
        // The bound must hold after every post, not only at the end.
        ASSERT_LE(engine->eventQueue.size(), EventQueue::capacity);
    }
    engine->postEvent(EventCode::programByte(120, 5)); // a byte no control shows

    const auto codes = drainedEvents(*engine);
    ASSERT_LE(codes.size(), (size_t) EventQueue::capacity);

    std::map<int, int> shownValueOfByte;
    int lastLinkState = 0;
    for (auto code : codes)
    {
        if (EventCode::kindOf(code) == EventCode::programByteChanged)
            shownValueOfByte[(code >> 10) & 0x7FF] = code & 0x3FF;
        if (code == EventCode::globalsReceived || code == EventCode::globalsRequested)
            lastLinkState = code;
    }
    // Byte 120 was posted last and must be present. Removing it leaves exactly bytes 0 to 99 with
    // their final values.
    EXPECT_EQ(shownValueOfByte.erase(120), 1u);
    EXPECT_EQ(shownValueOfByte, lastValueOfByte);
    EXPECT_EQ(lastLinkState, EventCode::globalsRequested); // 99995, the last multiple of 5, is odd
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EventCode::transferEnded), 1);
}

TEST_F(Engine, ACompactedEventQueueDropsByteEventsThatANewerRefreshCovers)
{
    auto engine = makeEngine();
    // Fills the queue to two below capacity with byte events for bytes 0 to 99, all with value 1.
    for (int i = 0; i < EventQueue::capacity - 2; ++i)
        engine->postEvent(EventCode::programByte(i % 100, 1));
    engine->postEvent(EventCode::currentProgramChanged);
    engine->postEvent(EventCode::programByte(17, 2));
    // This post would pass capacity, so the queue compacts. The byte events before
    // currentProgramChanged are covered by it and dropped; the byte 17 event after it stays.
    engine->postEvent(EventCode::programByte(200, 2)); // compacts

    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::currentProgramChanged, EventCode::programByte(17, 2), EventCode::programByte(200, 2)));
}

TEST_F(Engine, TheHostParameterQueueStaysBoundedAndKeepsTheNewestValueOfEachNumber)
{
    auto engine = makeEngine();
    std::map<int, int> newest;
    for (int i = 0; i < 100000; ++i)
    {
        // Numbers step by 13 modulo 1200, so every number from 0 to 1199 recurs. Only 0–100 and
        // 159–416 are tracked here; the others name no host parameter and may be dropped.
        const int number = (i * 13) % 1200; // includes numbers that name no host parameter
        engine->queueHostParameter(number, i);
        if (number <= 100 || (number >= 159 && number <= 416))
            newest[number] = i;
        ASSERT_LE(engine->hostParameterQueue.size(), HostParameterQueue::capacity);
    }

    std::map<int, int> reported;
    // Reported pairs outside those ranges are ignored. For the rest only the newest value counts,
    // whatever older pairs the bounded queue dropped.
    for (const auto& pair : engine->drainHostParameters())
        if (pair.number <= 100 || (pair.number >= 159 && pair.number <= 416))
            reported[pair.number] = pair.value;
    EXPECT_EQ(reported, newest);
}

TEST_F(Engine, TheHostMidiQueueHoldsOnlyTheLastHalfSecondAndIsBounded)
{
    HostMidiQueue queue;
    const juce::uint8 note[] = { 0x90, 60, 100 };
    // Stamps are in milliseconds. Appending at 1600 drops 1000 and 1005, which are more than 500
    // ms old, and leaves one entry.
    queue.append(note, 3, 1000);
    queue.append(note, 3, 1005);
    queue.append(note, 3, 1600);
    ASSERT_EQ(queue.size(), 1);
    EXPECT_EQ(queue[0].stamp, 1600u);

    // 3000 appends at one stamp overflow the queue, which keeps the newest capacity entries. The
    // first kept is number 3000 − capacity and the last is 2999, both masked to 7 bits as stored.
    for (int i = 0; i < 3000; ++i)
    {
        const juce::uint8 numbered[] = { 0x90, (juce::uint8) (i & 0x7F), 1 };
        queue.append(numbered, 3, 2000);
    }
    EXPECT_EQ(queue.size(), HostMidiQueue::capacity);
    EXPECT_EQ(queue[0].data[1], (3000 - HostMidiQueue::capacity) & 0x7F);
    EXPECT_EQ(queue[HostMidiQueue::capacity - 1].data[1], 2999 & 0x7F);

    // The millisecond counter wraps after 49 days; older entries still leave.
    queue.clear();
    // From 0xFFFFFF00 to 0x300 is 0x400 = 1024 ms across the wrap, past the half second, so the
    // older entry leaves.
    queue.append(note, 3, 0xFFFFFF00u);
    queue.append(note, 3, 0x00000300u);
    EXPECT_EQ(queue.size(), 1);
}
