#include "ProcessorTestSupport.h"

#include "device/PluginStateLayout.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
using PluginState = ProcessorTest;
namespace Layout = PluginStateLayout;

Bytes range(const Bytes& all, int offset, int size)
{
    return Bytes(all.begin() + offset, all.begin() + offset + size);
}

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
    current[17] = (uint8_t) (current[17] ^ 0x3C);
}
} // namespace

TEST_F(PluginState, HeadersAndStringBytes)
{
    EXPECT_EQ(bankStateHeader(), "Ph_5VarnexBankVersion100");
    EXPECT_EQ(bankStateHeader().length(), 24);
    EXPECT_EQ(programStateHeader(), "Ph_5VarnexSettingsVersion100");
    EXPECT_EQ(programStateHeader().length(), 28);

    juce::MemoryBlock block;
    appendStringBytes("", block);
    EXPECT_EQ(block.getSize(), 0u);
    appendStringBytes("Ab", block);
    appendStringBytes(juce::String::charToString((juce::juce_wchar) 0x141), block); // low 8 bits only
    EXPECT_THAT(bytesOf(block), ElementsAre('A', 'b', 0x41));
}

TEST_F(PluginState, FreshInstanceSavesTheEditBufferAsProgramZero)
{
    const auto current = currentProgram();
    const auto slots = engine().programGroup->data;
    ASSERT_NE(current, slotOf(*engine().programGroup, 0));

    const auto state = bankStateOf(*processor);

    ASSERT_EQ(state.size(), 5273u);
    EXPECT_EQ(range(state, 0, 24), ascii("Ph_5VarnexBankVersion100"));
    EXPECT_EQ(range(state, 24, 5120), slots);
    EXPECT_EQ(range(state, 5144, 128), current);
    EXPECT_EQ(state[5272], 0);
    EXPECT_EQ(slotOf(*engine().programGroup, 0), current);
    EXPECT_EQ(engine().hostProgramIndex, 0);
}

TEST_F(PluginState, BankStateAtIndexSevenCarriesTheSlotsAndTheEditedProgram)
{
    processor->setCurrentProgram(7);
    editCurrentProgram(engine());
    const auto slots = engine().programGroup->data;

    const auto state = bankStateOf(*processor);

    ASSERT_EQ(state.size(), 5273u);
    EXPECT_EQ(range(state, 24, 5120), slots);
    EXPECT_EQ(range(state, 920, 128), slotOf(*engine().programGroup, 7)); // the slot as stored
    EXPECT_EQ(range(state, 5144, 128), currentProgram());                // the edit buffer with its edit
    EXPECT_NE(range(state, 5144, 128), range(state, 920, 128));
    EXPECT_EQ(state[5272], 7);
    EXPECT_EQ(engine().programGroup->data, slots); // saving stores nothing into the slots
}

TEST_F(PluginState, ProgramStateAtIndexThreeStoresTheEditBufferIntoItsSlot)
{
    processor->setCurrentProgram(3);
    editCurrentProgram(engine());

    juce::MemoryBlock block;
    processor->getCurrentProgramStateInformation(block);
    const auto state = bytesOf(block);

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
    processor.reset();

    processor = std::make_unique<VarnexAudioProcessor>(device, 0);
    drainedEvents(engine());
    processor->setStateInformation(saved.data(), (int) saved.size());

    EXPECT_EQ(engine().programGroup->data, savedSlots);
    EXPECT_EQ(currentProgram(), savedCurrent);
    EXPECT_EQ(engine().hostProgramIndex, 7);
    EXPECT_EQ(processor->getProgramName(12), "Saved Sound");
    EXPECT_THAT(drainedEvents(engine()), ElementsAre(EventCode::currentProgramChanged, EventCode::hostProgramSelected));
    EXPECT_EQ(bankStateOf(*processor), saved);
}

TEST_F(PluginState, StateWithoutTheEditBufferRestoresOnlyTheSlots)
{
    auto state = bankStateOf(*processor);
    for (int i = 24; i < 5144; ++i)
        state[(size_t) i] = (juce::uint8) (i * 7);

    for (const int size : { 5144, 5200, 5272 })
    {
        processor->setCurrentProgram(2);
        const auto current = currentProgram();
        drainedEvents(engine());

        processor->setStateInformation(state.data(), size);

        EXPECT_EQ(engine().programGroup->data, range(state, 24, 5120)) << size;
        EXPECT_EQ(currentProgram(), current) << size;
        EXPECT_EQ(engine().hostProgramIndex, 2) << size;
        EXPECT_THAT(drainedEvents(engine()), IsEmpty()) << size;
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
    wrongHeader[3] = 'X';
    auto wrongVersion = good;
    wrongVersion[23] = '1';
    juce::Random random(7);
    Bytes garbage(5273);
    for (auto& b : garbage)
        b = (juce::uint8) random.nextInt(256);
    auto oversized = good;
    oversized.resize(5274, 0);
    Bytes huge(100000, 0);
    std::copy(good.begin(), good.end(), huge.begin());

    struct Case
    {
        const char* what;
        const void* data;
        int size;
    };
    const Case cases[] = {
        { "null", nullptr, 5273 },
        { "empty", good.data(), 0 },
        { "negative size", good.data(), -5 },
        { "header only", good.data(), 24 },
        { "one slot byte short", good.data(), 5143 },
        { "one byte too long", oversized.data(), 5274 },
        { "far too long", huge.data(), (int) huge.size() },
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
    for (int i = 0; i < 128; ++i)
        program[(size_t) i] = (juce::uint8) (i + 1);
    juce::MemoryBlock block;
    appendStringBytes(programStateHeader(), block);
    block.append(program.data(), program.size());
    ASSERT_EQ(block.getSize(), 156u);

    processor->setCurrentProgramStateInformation(block.getData(), (int) block.getSize());

    EXPECT_EQ(currentProgram(), program);
    EXPECT_EQ(slotOf(*engine().programGroup, 6), program);
    EXPECT_THAT(drainedEvents(engine()), ElementsAre(EventCode::currentProgramChanged));
}

TEST_F(PluginState, ProgramStatesThatAreNotOursChangeNothing)
{
    processor->setCurrentProgram(1);
    juce::MemoryBlock good;
    processor->getCurrentProgramStateInformation(good);
    static_cast<juce::uint8*>(good.getData())[40] ^= 0x11; // so that applying any of them would show
    auto longer = bytesOf(good);
    longer.push_back(0);
    auto wrongHeader = bytesOf(good);
    wrongHeader[0] = 'p';

    const auto slots = engine().programGroup->data;
    const auto current = currentProgram();
    drainedEvents(engine());

    processor->setCurrentProgramStateInformation(nullptr, 156);
    processor->setCurrentProgramStateInformation(good.getData(), 155);
    processor->setCurrentProgramStateInformation(good.getData(), 0);
    processor->setCurrentProgramStateInformation(longer.data(), 157);
    processor->setCurrentProgramStateInformation(wrongHeader.data(), 156);

    EXPECT_EQ(engine().programGroup->data, slots);
    EXPECT_EQ(currentProgram(), current);
    EXPECT_THAT(drainedEvents(engine()), IsEmpty());
}

TEST_F(PluginState, ProgramStateBeforeAnyProgramWasChosenGoesToProgramZero)
{
    juce::MemoryBlock block;
    processor->getCurrentProgramStateInformation(block);
    EXPECT_EQ(engine().hostProgramIndex, 0);
    EXPECT_EQ(slotOf(*engine().programGroup, 0), currentProgram());
}
