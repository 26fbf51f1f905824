/*
 * Tests how the processor saves and restores its state for the host. The bank state is 5,273
 * bytes: a header, forty 128-byte slots, the edit buffer and one host program index byte. A
 * trailer follows it with the synthesizer's location and 258 two-byte controller values. The
 * program state is 156 bytes: a header and one program. The tests drive the ProcessorTest
 * fixture's processor and engine. They then check byte offsets in the saved block, the slots, the
 * edit buffer, hostProgramIndex and the events drained from the engine. Short, damaged or foreign
 * states are fed in to show they change nothing, or only what they hold whole.
 */
#include "ProcessorTestSupport.h"

#include "device/PluginStateLayout.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
using PluginState = ProcessorTest;
namespace Layout = PluginStateLayout;

// Copies size bytes starting at offset; the caller keeps offset + size within all.
Bytes range(const Bytes& all, int offset, int size)
{
    return Bytes(all.begin() + offset, all.begin() + offset + size);
}

// Saves the whole bank state as a host would and returns its bytes.
Bytes bankStateOf(VarnexAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation(block);
    return bytesOf(block);
}

// The current program changed in byte 17, without storing it into its slot.
void editCurrentProgram(MidiCntrState& engine)
{
    auto& current = engine.programGroup->currentProgram;
    // XOR with a nonzero mask always changes the byte, so afterwards the edit buffer is sure to
    // differ from its slot.
    current[17] = (uint8_t) (current[17] ^ 0x3C);
}
} // namespace

TEST_F(PluginState, HeadersAndStringBytes)
{
    // Both headers are plain ASCII; their lengths, 24 and 28, are the offsets where the slots and
    // the single program begin.
    EXPECT_EQ(bankStateHeader(), "Ph_5VarnexBankVersion100");
    EXPECT_EQ(bankStateHeader().length(), 24);
    EXPECT_EQ(programStateHeader(), "Ph_5VarnexSettingsVersion100");
    EXPECT_EQ(programStateHeader().length(), 28);

    juce::MemoryBlock block;
    // An empty string appends nothing.
    appendStringBytes("", block);
    EXPECT_EQ(block.getSize(), 0u);
    appendStringBytes("Ab", block);
    appendStringBytes(juce::String::charToString((juce::juce_wchar) 0x141), block); // low 8 bits only
    // 0x141 keeps only its low byte 0x41, which is 'A', so the block ends up three bytes long.
    EXPECT_THAT(bytesOf(block), ElementsAre('A', 'b', 0x41));
}

TEST_F(PluginState, FreshInstanceSavesTheEditBufferAsProgramZero)
{
    const auto current = currentProgram();
    const auto slots = engine().programGroup->data;
    // The edit buffer must differ from slot 0 here, or the later check that slot 0 received it
    // would prove nothing.
    ASSERT_NE(current, slotOf(*engine().programGroup, 0));

    const auto state = bankStateOf(*processor);

    // 5,799 = 24 header + 5,120 slots (40 × 128) + 128 edit buffer + 1 index byte + 526 trailer
    // bytes.
    ASSERT_EQ(state.size(), 5799u);
    EXPECT_EQ(range(state, 0, 24), ascii("Ph_5VarnexBankVersion100"));
    // The state carries the slots as they were before saving; only after the save does slot 0 hold
    // the edit buffer.
    EXPECT_EQ(range(state, 24, 5120), slots);
    EXPECT_EQ(range(state, 5144, 128), current);
    EXPECT_EQ(state[5272], 0);
    // Saving with no host program chosen settles on program 0 and stores the edit buffer into its
    // slot.
    EXPECT_EQ(slotOf(*engine().programGroup, 0), current);
    EXPECT_EQ(engine().hostProgramIndex, 0);
}

TEST_F(PluginState, BankStateAtIndexSevenCarriesTheSlotsAndTheEditedProgram)
{
    processor->setCurrentProgram(7);
    editCurrentProgram(engine());
    const auto slots = engine().programGroup->data;

    const auto state = bankStateOf(*processor);

    ASSERT_EQ(state.size(), 5799u);
    EXPECT_EQ(range(state, 24, 5120), slots);
    // Slot 7 begins at 24 + 7 × 128 = 920.
    EXPECT_EQ(range(state, 920, 128), slotOf(*engine().programGroup, 7)); // the slot as stored
    EXPECT_EQ(range(state, 5144, 128), currentProgram());                // the edit buffer with its edit
    // The unstored edit shows as a difference between the saved edit buffer and the saved slot.
    EXPECT_NE(range(state, 5144, 128), range(state, 920, 128));
    // The index byte follows the edit buffer at 5,144 + 128 = 5,272.
    EXPECT_EQ(state[5272], 7);
    EXPECT_EQ(engine().programGroup->data, slots); // saving stores nothing into the slots
}

TEST_F(PluginState, ProgramStateAtIndexThreeStoresTheEditBufferIntoItsSlot)
{
    processor->setCurrentProgram(3);
    editCurrentProgram(engine());

    juce::MemoryBlock block;
    // Unlike the bank state, saving the program state stores the edit buffer into slot 3.
    processor->getCurrentProgramStateInformation(block);
    const auto state = bytesOf(block);

    // 156 = 28 header bytes + one 128-byte program.
    ASSERT_EQ(state.size(), 156u);
    EXPECT_EQ(range(state, 0, 28), ascii("Ph_5VarnexSettingsVersion100"));
    EXPECT_EQ(range(state, 28, 128), currentProgram());
    EXPECT_EQ(slotOf(*engine().programGroup, 3), currentProgram());
}

TEST_F(PluginState, WholeBankStateRestoresTheSlotsTheEditBufferAndTheIndex)
{
    processor->setCurrentProgram(7);
    editCurrentProgram(engine());
    engine().programGroup->setSlotName(12, "Saved Sound");
    const auto saved = bankStateOf(*processor);
    const auto savedCurrent = currentProgram();
    const auto savedSlots = engine().programGroup->data;
    // The old processor is destroyed so the restore starts from a new instance.
    processor.reset();

    processor = std::make_unique<VarnexAudioProcessor>(device, 0);
    // Events raised during construction are drained so that only those of the restore are checked.
    drainedEvents(engine());
    processor->setStateInformation(saved.data(), (int) saved.size());

    EXPECT_EQ(engine().programGroup->data, savedSlots);
    EXPECT_EQ(currentProgram(), savedCurrent);
    EXPECT_EQ(engine().hostProgramIndex, 7);
    EXPECT_EQ(processor->getProgramName(12), "Saved Sound");
    // The restore yields exactly these two events, in this order.
    EXPECT_THAT(drainedEvents(engine()), ElementsAre(EventCode::currentProgramChanged, EventCode::hostProgramSelected));
    // Saving again gives the same bytes, trailer included, so the round trip loses nothing.
    EXPECT_EQ(bankStateOf(*processor), saved);
}

TEST_F(PluginState, StateWithoutTheEditBufferRestoresOnlyTheSlots)
{
    auto state = bankStateOf(*processor);
    // Slot bytes become the low 8 bits of i × 7, so restored slots are told apart from the ones
    // already in the engine.
    for (int i = 24; i < 5144; ++i)
        state[(size_t) i] = (juce::uint8) (i * 7);

    // 5,144 ends right after the slots, 5,200 cuts into the edit buffer and 5,272 lacks only the
    // index byte. Each is long enough for the slots but not for the rest.
    for (const int size : { 5144, 5200, 5272 })
    {
        processor->setCurrentProgram(2);
        const auto current = currentProgram();
        drainedEvents(engine());

        // The slots are taken, yet the edit buffer, the host index and the events stay untouched.
        processor->setStateInformation(state.data(), size);

        EXPECT_EQ(engine().programGroup->data, range(state, 24, 5120)) << size;
        EXPECT_EQ(currentProgram(), current) << size;
        EXPECT_EQ(engine().hostProgramIndex, 2) << size;
        EXPECT_THAT(drainedEvents(engine()), IsEmpty()) << size;
        // Resetting the group keeps the next size from passing on slots left by this one.
        engine().programGroup->initGroup(true);
    }
}

TEST_F(PluginState, StatesThatAreNotOursChangeNothing)
{
    processor->setCurrentProgram(4);
    const auto good = bankStateOf(*processor);
    const auto slots = engine().programGroup->data;
    const auto current = currentProgram();
    drainedEvents(engine());

    auto wrongHeader = good;
    // One changed header byte, or a changed last version digit, must be enough to reject a state.
    wrongHeader[3] = 'X';
    auto wrongVersion = good;
    wrongVersion[23] = '1';
    juce::Random random(7);
    // Random bytes from a fixed seed, as long as a full bank state, so every run feeds the same
    // garbage.
    Bytes garbage(5273);
    for (auto& b : garbage)
        b = (juce::uint8) random.nextInt(256);

    struct Case
    {
        const char* what;
        const void* data;
        int size;
    };
    // Each case is refused whole: null data, a size of zero, a negative size or one below 5,144,
    // or a header that differs.
    const Case cases[] = {
        { "null", nullptr, 5273 },
        { "empty", good.data(), 0 },
        { "negative size", good.data(), -5 },
        { "header only", good.data(), 24 },
        { "one slot byte short", good.data(), 5143 },
        { "wrong header", wrongHeader.data(), 5273 },
        { "wrong version", wrongVersion.data(), 5273 },
        { "garbage", garbage.data(), 5273 },
    };

    for (const auto& c : cases)
    {
        processor->setStateInformation(c.data, c.size);
        EXPECT_EQ(engine().programGroup->data, slots) << c.what;
        EXPECT_EQ(currentProgram(), current) << c.what;
        EXPECT_EQ(engine().hostProgramIndex, 4) << c.what;
        EXPECT_THAT(drainedEvents(engine()), IsEmpty()) << c.what;
    }
}

TEST_F(PluginState, IndexBeyondTheFortyProgramsInAStateStandsForTheLast)
{
    auto state = bankStateOf(*processor);
    // 200 is past the last program; any such index is read as 39.
    state[5272] = 200;
    processor->setStateInformation(state.data(), (int) state.size());
    EXPECT_EQ(engine().hostProgramIndex, 39);
    EXPECT_EQ(processor->getCurrentProgram(), 39);
}

TEST_F(PluginState, ProgramStateReplacesTheSlotOfTheIndexAndTheEditBuffer)
{
    processor->setCurrentProgram(6);
    drainedEvents(engine());

    // As the library applies an entry: the header's bytes, then the program.
    Bytes program(128);
    // Bytes 1 through 128 give each position of the program its own value.
    for (int i = 0; i < 128; ++i)
        program[(size_t) i] = (juce::uint8) (i + 1);
    juce::MemoryBlock block;
    appendStringBytes(programStateHeader(), block);
    block.append(program.data(), program.size());
    // 28 header bytes + 128 program bytes = 156, the size the processor itself saves.
    ASSERT_EQ(block.getSize(), 156u);

    processor->setCurrentProgramStateInformation(block.getData(), (int) block.getSize());

    EXPECT_EQ(currentProgram(), program);
    EXPECT_EQ(slotOf(*engine().programGroup, 6), program);
    // Only currentProgramChanged is raised; applying a program state raises no
    // hostProgramSelected.
    EXPECT_THAT(drainedEvents(engine()), ElementsAre(EventCode::currentProgramChanged));

    // A longer program state is taken the same way; what follows the program is ignored.
    processor->setCurrentProgram(2);
    drainedEvents(engine());
    // 14 extra bytes follow the program, making 170 in all.
    block.append("trailing bytes", 14);
    processor->setCurrentProgramStateInformation(block.getData(), (int) block.getSize());
    EXPECT_EQ(currentProgram(), program);
    EXPECT_EQ(slotOf(*engine().programGroup, 2), program);
    EXPECT_THAT(drainedEvents(engine()), ElementsAre(EventCode::currentProgramChanged));
}

TEST_F(PluginState, ProgramStatesThatAreNotOursChangeNothing)
{
    processor->setCurrentProgram(1);
    juce::MemoryBlock good;
    processor->getCurrentProgramStateInformation(good);
    // Flipping byte 40 (program byte 12) makes the saved program differ from the edit buffer, so
    // any state wrongly applied would change it.
    static_cast<juce::uint8*>(good.getData())[40] ^= 0x11; // so that applying any of them would show
    auto wrongHeader = bytesOf(good);
    // 'p' in place of 'P' is enough to reject the header.
    wrongHeader[0] = 'p';

    const auto slots = engine().programGroup->data;
    const auto current = currentProgram();
    drainedEvents(engine());

    // Null data, one byte short of 156, no bytes and a wrong header are each refused.
    processor->setCurrentProgramStateInformation(nullptr, 156);
    processor->setCurrentProgramStateInformation(good.getData(), 155);
    processor->setCurrentProgramStateInformation(good.getData(), 0);
    processor->setCurrentProgramStateInformation(wrongHeader.data(), 156);

    EXPECT_EQ(engine().programGroup->data, slots);
    EXPECT_EQ(currentProgram(), current);
    EXPECT_THAT(drainedEvents(engine()), IsEmpty());
}

TEST_F(PluginState, ProgramStateBeforeAnyProgramWasChosenGoesToProgramZero)
{
    juce::MemoryBlock block;
    processor->getCurrentProgramStateInformation(block);
    // Asking for the program state with no host program chosen sets the index to 0 and stores the
    // edit buffer into slot 0.
    EXPECT_EQ(engine().hostProgramIndex, 0);
    EXPECT_EQ(slotOf(*engine().programGroup, 0), currentProgram());
}

//==============================================================================
// The trailer after the 5,273 bytes: the synthesizer's location and the last value of every
// controller, aftertouch, bend and pressure parameter, which live nowhere else.
TEST_F(PluginState, TrailerCarriesTheLocationAndEveryControllerValue)
{
    // Group 6 and slot 23 land in the two bytes right after the 8-byte marker, 5,281 and 5,282.
    engine().currentGroup = 6;
    engine().currentSlot = 23;
    // Parameter index = 59 + channel index. So 59 + 64 is controller 64, 187 + 60 = 59 + 188 is
    // aftertouch 60, 315 is the bend and 316 the pressure.
    processor->setParameter(59 + 64, 1.0f);          // sustain pedal down
    processor->setParameter(187 + 60, 50.0f / 127.0f);
    processor->setParameter(315, 1.0f);
    processor->setParameter(316, 3.0f / 127.0f);

    const auto state = bankStateOf(*processor);
    ASSERT_EQ(state.size(), (size_t) Layout::bankStateWithTrailerSize);
    // The trailer begins at 5,273 with the 8-byte marker.
    EXPECT_EQ(range(state, 5273, 8), ascii("HostVals"));
    EXPECT_EQ(state[5281], 6);
    EXPECT_EQ(state[5282], 23);

    struct Value
    {
        int channelIndex; // 0..257: controllers, aftertouch, bend, pressure
        int high;
        int low;
    };
    // Each value takes two bytes, high first, at 5,283 + 2 × channel index. 1.0 becomes 127 for a
    // controller and 0x3FFF (16,383) for the bend, 3/127 becomes 3, and a value never set reads
    // 0xFFFF.
    const Value values[] = {
        { 64, 0x00, 0x7F }, { 128 + 60, 0x00, 50 }, { 256, 0x3F, 0xFF }, { 257, 0x00, 3 },
        { 0, 0xFF, 0xFF }, { 127, 0xFF, 0xFF }, // never set
    };
    for (const auto& v : values)
    {
        EXPECT_EQ(state[(size_t) (5283 + 2 * v.channelIndex)], v.high) << v.channelIndex;
        EXPECT_EQ(state[(size_t) (5283 + 2 * v.channelIndex + 1)], v.low) << v.channelIndex;
    }
}

TEST_F(PluginState, RestoringBringsBackAllThreeHundredSeventeenParametersAndSendsNothing)
{
    // Connected so that any message the restore sent would show in sentBytes.
    connect();
    processor->setCurrentProgram(5);
    processor->setParameter(19, 33.0f / 120.0f);
    engine().currentGroup = 7;
    engine().currentSlot = 31;
    // Parameters 59 to 316 are the 258 channel values. Each one whose index is not a multiple of 3
    // is set to (index × 37) mod 128 / 127, so the rest keep the never-set mark.
    for (int index = 59; index < 317; ++index)
        if (index % 3 != 0)
            processor->setParameter(index, (float) ((index * 37) % 128) / 127.0f);
    std::vector<float> saved;
    for (int index = 0; index < 317; ++index)
        saved.push_back(processor->getParameter(index));
    const auto state = bankStateOf(*processor);
    processor.reset();

    processor = std::make_unique<VarnexAudioProcessor>(device, 0);
    connect();
    // The new instance gets values of its own, so a restore that left any of them in place fails
    // the comparison.
    processor->setParameter(59 + 7, 1.0f); // values of their own before the restore
    processor->setParameter(315, 0.0f);
    engine().currentGroup = 1;
    engine().currentSlot = 2;
    // Messages and events from setup are cleared so that only the restore's are checked.
    device->clearSent();
    drainedEvents(engine());

    processor->setStateInformation(state.data(), (int) state.size());

    for (int index = 0; index < 317; ++index)
        EXPECT_EQ(processor->getParameter(index), saved[(size_t) index]) << index;
    EXPECT_EQ(engine().currentGroup, 7);
    EXPECT_EQ(engine().currentSlot, 31);
    // rawValues[163] belongs to parameter 63 (controller 4). 63 is a multiple of 3 and was never
    // set, so it stays unsent after the restore.
    EXPECT_EQ(processor->rawValues[100 + 63], VarnexAudioProcessor::rawValueNeverSent); // never set before the save
    // Restoring updates the stored values without transmitting anything to the device.
    EXPECT_THAT(device->sentBytes(), IsEmpty());
    EXPECT_THAT(drainedEvents(engine()), ElementsAre(EventCode::currentProgramChanged, EventCode::hostProgramSelected));
    EXPECT_EQ(bankStateOf(*processor), state);

    // The host's next value is compared with the restored one: the same sends nothing.
    processor->setParameter(59 + 8, saved[59 + 8]);
    EXPECT_THAT(device->sentBytes(), IsEmpty());
}

TEST_F(PluginState, StatesWithoutATrailerReadAsBeforeAndLongerStatesIgnoreWhatTheyDoNotKnow)
{
    processor->setCurrentProgram(9);
    editCurrentProgram(engine());
    engine().currentGroup = 3;
    engine().currentSlot = 4;
    processor->setParameter(59 + 1, 1.0f);
    const auto full = bankStateOf(*processor);
    const auto savedSlots = engine().programGroup->data;
    const auto savedCurrent = currentProgram();

    auto otherMarker = full;
    // A different first marker byte makes the trailer unknown, so it is skipped.
    otherMarker[5273] = 'X';
    auto longer = full;
    // Padding after a complete trailer is ignored and the trailer is still read.
    longer.resize(9000, 0x55);
    auto plainLonger = range(full, 0, 5273);
    // Bytes after the plain bank carry no marker and are skipped.
    plainLonger.resize(6000, 0x33); // what a later version might append

    struct Case
    {
        const char* what;
        Bytes state;
        bool trailerRead;
    };
    const Case cases[] = {
        { "the plain 5,273 bytes", range(full, 0, 5273), false },
        { "a trailer cut short", range(full, 0, 5798), false },
        { "another marker", otherMarker, false },
        { "other bytes after the bank", plainLonger, false },
        { "the whole trailer", full, true },
        { "more after the trailer", longer, true },
    };

    for (const auto& c : cases)
    {
        // Each case starts from a reset group, another location and controller 1 at 12, so both a
        // read and a skipped trailer show.
        processor->setCurrentProgram(0);
        engine().programGroup->initGroup(true);
        engine().currentGroup = 8;
        engine().currentSlot = 1;
        processor->rawValues[160] = 12;

        processor->setStateInformation(c.state.data(), (int) c.state.size());

        EXPECT_EQ(engine().programGroup->data, savedSlots) << c.what;
        EXPECT_EQ(currentProgram(), savedCurrent) << c.what;
        EXPECT_EQ(engine().hostProgramIndex, 9) << c.what;
        EXPECT_EQ(engine().currentGroup, c.trailerRead ? 3 : 8) << c.what;
        EXPECT_EQ(engine().currentSlot, c.trailerRead ? 4 : 1) << c.what;
        // Controller 1 was saved at 1.0, which the trailer holds as 127.
        EXPECT_EQ(processor->rawValues[160], c.trailerRead ? 127 : 12) << c.what;
    }
}

TEST_F(PluginState, DamagedTrailerValuesAreKeptWithinTheirRanges)
{
    auto state = bankStateOf(*processor);
    // No group 10 exists, so the group falls back to -1 while slot 3 is kept.
    state[5281] = 10;  // no group 10
    state[5282] = 3;
    state[5283] = 0x12; // controller 0: 0x1234, beyond 127
    state[5284] = 0x34;
    state[5283 + 2 * 256] = 0x7F; // pitch bend 0x7F00, beyond 16383
    state[5283 + 2 * 256 + 1] = 0x00;

    processor->setStateInformation(state.data(), (int) state.size());

    EXPECT_EQ(engine().currentGroup, -1);
    EXPECT_EQ(engine().currentSlot, 3);
    // Controller 0 in rawValues[159] is held to 127 instead of 0x1234. The bend in rawValues[415]
    // is held to 16,383 instead of 0x7F00.
    EXPECT_EQ(processor->rawValues[159], 127);
    EXPECT_EQ(processor->rawValues[415], 16383);
    EXPECT_FLOAT_EQ(processor->getParameter(0), 0.0f);
}
