/*
 * Tests what the processor tells the host about itself and how the host's forty programs map onto
 * the working group's slots. Identity and bus tests only query the processor. Program tests
 * select, rename and read programs, then check hostProgramIndex, the edit buffer against its slot
 * and the events drained from the engine. A negative index is read as 0, while an index of 40 or
 * more changes nothing.
 */
#include "ProcessorTestSupport.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
using ProcessorIdentity = ProcessorTest;
using HostPrograms = ProcessorTest;
} // namespace

TEST_F(ProcessorIdentity, AnswersTheHostsIdentityQuestions)
{
    EXPECT_EQ(processor->getName(), "Prophet 5 Varnex");
    EXPECT_EQ(processor->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE(processor->acceptsMidi());
    EXPECT_TRUE(processor->producesMidi());
    EXPECT_FALSE(processor->isMidiEffect());
    EXPECT_TRUE(processor->hasEditor());

    EXPECT_EQ(processor->getInputChannelName(0), "1");
    EXPECT_EQ(processor->getInputChannelName(1), "2");
    EXPECT_EQ(processor->getOutputChannelName(0), "1");
    EXPECT_TRUE(processor->isInputChannelStereoPair(0));
    // Even an index past the two output channels answers true.
    EXPECT_TRUE(processor->isOutputChannelStereoPair(7));
}

TEST_F(ProcessorIdentity, HasOneStereoInputAndOneStereoOutputBus)
{
    ASSERT_EQ(processor->getBusCount(true), 1);
    ASSERT_EQ(processor->getBusCount(false), 1);
    EXPECT_EQ(processor->getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(processor->getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor->getBus(true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ(processor->getBus(false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ(processor->getTotalNumInputChannels(), 2);
    EXPECT_EQ(processor->getTotalNumOutputChannels(), 2);

    using Set = juce::AudioChannelSet;
    const auto layout = [](Set in, Set out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add(in);
        l.outputBuses.add(out);
        return l;
    };
    // Input and output must match and be mono or stereo; mono into stereo and 5.1 are refused.
    EXPECT_TRUE(processor->checkBusesLayoutSupported(layout(Set::mono(), Set::mono())));
    EXPECT_TRUE(processor->checkBusesLayoutSupported(layout(Set::stereo(), Set::stereo())));
    EXPECT_FALSE(processor->checkBusesLayoutSupported(layout(Set::mono(), Set::stereo())));
    EXPECT_FALSE(processor->checkBusesLayoutSupported(layout(Set::create5point1(), Set::create5point1())));
}

TEST_F(HostPrograms, FortyProgramsNamedAfterTheWorkingGroupsSlots)
{
    ASSERT_EQ(processor->getNumPrograms(), 40);

    // A fresh working group holds factory group 0.
    Bank_Program factory("factory");
    // A fresh processor's program names equal slot names of factory group 0, and none is empty.
    factory.loadFactoryGroup(0);
    for (int i = 0; i < 40; ++i)
    {
        EXPECT_EQ(processor->getProgramName(i), factory.slotName(i)) << i;
        EXPECT_TRUE(processor->getProgramName(i).isNotEmpty()) << i;
    }
    // Index 40 is past the programs and yields an empty name.
    EXPECT_EQ(processor->getProgramName(40), "");
}

TEST_F(HostPrograms, FreshInstanceAnswersProgramZeroAndRemembersIt)
{
    // hostProgramIndex is -1 until a program is chosen; asking for the current program settles it
    // at 0.
    ASSERT_EQ(engine().hostProgramIndex, -1);
    EXPECT_EQ(processor->getCurrentProgram(), 0);
    EXPECT_EQ(engine().hostProgramIndex, 0);
}

TEST_F(HostPrograms, SelectingAProgramLoadsItsSlotIntoTheEditBuffer)
{
    struct Case
    {
        int requested, slot;
    };
    // A negative request selects slot 0, while 7 and 39 select themselves.
    for (const auto c : { Case { 7, 7 }, Case { -3, 0 }, Case { 39, 39 } })
    {
        drainedEvents(engine());
        processor->setCurrentProgram(c.requested);
        EXPECT_EQ(engine().hostProgramIndex, c.slot) << c.requested;
        EXPECT_EQ(processor->getCurrentProgram(), c.slot) << c.requested;
        EXPECT_EQ(currentProgram(), slotOf(*engine().programGroup, c.slot)) << c.requested;
        // Each selection yields exactly these two events, in this order.
        EXPECT_THAT(drainedEvents(engine()), ElementsAre(EventCode::currentProgramChanged, EventCode::hostProgramSelected));
    }
}

TEST_F(HostPrograms, AnIndexBeyondTheFortyProgramsChangesNothing)
{
    processor->setCurrentProgram(4);
    const auto before = currentProgram();
    drainedEvents(engine());

    // 40 and 1000 are past the last program, and renaming 40 also does nothing; the group data
    // keeps its size.
    processor->setCurrentProgram(40);
    processor->setCurrentProgram(1000);
    processor->changeProgramName(40, "Nowhere");

    EXPECT_EQ(engine().hostProgramIndex, 4);
    EXPECT_EQ(currentProgram(), before);
    EXPECT_THAT(drainedEvents(engine()), IsEmpty());
    EXPECT_EQ(engine().programGroup->data.size(), (size_t) groupDataSize);
}

TEST_F(HostPrograms, RenamingASlotReloadsTheEditBufferFromTheHostProgram)
{
    processor->setCurrentProgram(2);
    // The edit buffer is changed without storing it, so the reload after renaming shows.
    engine().programGroup->currentProgram[17] = (uint8_t) (currentProgram()[17] ^ 0x55); // an edit not stored
    drainedEvents(engine());

    // Renaming slot 5 reloads the edit buffer from slot 2, the host program, and drops the
    // unstored edit. Only currentProgramChanged is raised.
    processor->changeProgramName(5, "Brass Lead");

    EXPECT_EQ(processor->getProgramName(5), "Brass Lead");
    EXPECT_EQ(currentProgram(), slotOf(*engine().programGroup, 2));
    EXPECT_EQ(engine().hostProgramIndex, 2);
    EXPECT_THAT(drainedEvents(engine()), ElementsAre(EventCode::currentProgramChanged));
}

TEST_F(HostPrograms, RenamingBeforeAnyProgramWasChosenReloadsProgramZero)
{
    // Index -1 renames slot 0 and fixes the host index at 0.
    processor->changeProgramName(-1, "First");
    EXPECT_EQ(processor->getProgramName(0), "First");
    EXPECT_EQ(engine().hostProgramIndex, 0);
    EXPECT_EQ(currentProgram(), slotOf(*engine().programGroup, 0));
}
