// Group receives and transmits against the simulated synthesizer: a receive is driven by the
// synthesizer's answers on its own thread, a transmit by the engine's pacer.

#include "SynthTestSupport.h"
#include "support/MessagePump.h"

#include <chrono>
#include <thread>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace
{
using GroupReceive = SimulatedSynthTest;
using GroupTransmit = SimulatedSynthTest;

// The requests one receive should make, in order: every group from first to last, each of its 40
// slots, all with the same first field.
std::vector<SynthSimulator::Request> programRequestsFor(int firstGroup, int lastGroup)
{
    std::vector<SynthSimulator::Request> requests;
    for (int g = firstGroup; g <= lastGroup; ++g)
        for (int s = 0; s < 40; ++s)
            requests.push_back({ 0x05, g, s });
    return requests;
}

// Every group-and-slot place from first to last group, 40 slots each, in sending order, as
// programDumpsSent reports them.
std::vector<std::pair<int, int>> placesFor(int firstGroup, int lastGroup)
{
    std::vector<std::pair<int, int>> places;
    for (int g = firstGroup; g <= lastGroup; ++g)
        for (int s = 0; s < 40; ++s)
            places.emplace_back(g, s);
    return places;
}

// The state each finished or cancelled transfer must return to: not busy, not receiving, no
// command and the pacing timer off.
void expectTransferCleared(const MidiCntrState& engine)
{
    EXPECT_FALSE(engine.transferBusy);
    EXPECT_FALSE(engine.groupReceive);
    EXPECT_EQ(engine.transferCommand, -1);
    EXPECT_FALSE(engine.transferTimerOn);
}
} // namespace

TEST_F(GroupReceive, EachCommandRequestsItsGroupsInOrderAndStoresThem)
{
    struct Case
    {
        int command, group, firstGroup, lastGroup;
    };
    // Command 0 fills only the group given, 7 fills groups 0 to 4, 8 fills 5 to 9 and 9 fills all
    // ten, whatever group is passed.
    const std::vector<Case> cases { { 0, 3, 3, 3 }, { 7, 0, 0, 4 }, { 8, 0, 5, 9 }, { 9, 0, 0, 9 }, { 0, 9, 9, 9 } };

    for (size_t c = 0; c < cases.size(); ++c)
    {
        const auto& k = cases[c];
        SCOPED_TRACE("command " + std::to_string(k.command) + " group " + std::to_string(k.group));

        // New contents in the synthesizer for every case, so each store shows.
        for (int g = 0; g < 10; ++g)
            for (int s = 0; s < 40; ++s)
            {
                auto program = SynthSimulator::patternProgram(g, s);
                // Byte 2 of each program holds the case number plus one, so a store from this case
                // differs from every earlier one.
                program[2] = (juce::uint8) (c + 1);
                synth->setProgram(g, s, program);
            }

        const EngineSnapshot before(*engine);
        // Requests from earlier cases stay in the synthesizer's record, so only those made after
        // this count are compared.
        const int requestsBefore = (int) synth->programRequests().size();

        ASSERT_TRUE(engine->startTransfer(k.command, k.group));
        // The receive runs on the synthesizer's answering thread, so its results are read only
        // once the synthesizer is idle.
        ASSERT_TRUE(synth->waitUntilIdle());

        const auto all = synth->programRequests();
        const std::vector<SynthSimulator::Request> made(all.begin() + requestsBefore, all.end());
        EXPECT_EQ(made, programRequestsFor(k.firstGroup, k.lastGroup));
        EXPECT_THAT(drainedEvents(*engine), ElementsAreArray(withTransferEnd(progressEvents(k.firstGroup, k.lastGroup))));

        for (int g = 0; g < 10; ++g)
        {
            // Groups in the range must hold the synthesizer's programs; the rest keep their
            // earlier bytes, slot s at s x 128 in the group's data, e.g. slot 3 at bytes 384 to
            // 511.
            const bool received = g >= k.firstGroup && g <= k.lastGroup;
            for (int s = 0; s < 40; ++s)
            {
                const auto expected = received ? synth->program(g, s) : ByteArray(before.groups[(size_t) g].begin() + s * 128,
                                                                                  before.groups[(size_t) g].begin() + s * 128 + 128);
                ASSERT_EQ(slotProgram(*engine, g, s), expected) << "group " << g << " slot " << s;
            }
            // Each group stays 40 x 128 = 5120 bytes after a receive.
            EXPECT_EQ(engine->groups[g]->data.size(), 5120u);
        }

        // A receive fills groups only: the selection and the edit buffer stay.
        EXPECT_EQ(currentProgram(*engine), before.current);
        EXPECT_EQ(engine->currentGroup, before.group);
        EXPECT_EQ(engine->currentSlot, before.slot);
        expectTransferCleared(*engine);
    }
}

TEST_F(GroupReceive, ASilentSynthesizerLeavesTheReceiveWaitingUntilCancel)
{
    // A silent synthesizer answers nothing, so only the first request, group 0 slot 0, is sent and
    // the receive waits for its answer.
    synth->setSilent(true);
    const EngineSnapshot before(*engine);

    ASSERT_TRUE(engine->startTransfer(9, 0));
    ASSERT_TRUE(synth->waitUntilIdle());
    // Pumping messages for 150 ms shows that no timer ends the receive.
    MessagePump::runFor(150); // no time-out gives up on its own

    EXPECT_EQ(synth->programRequests(), std::vector<SynthSimulator::Request>({ { 5, 0, 0 } }));
    EXPECT_TRUE(engine->transferBusy);
    EXPECT_TRUE(engine->groupReceive);
    EXPECT_EQ(engine->transferCommand, 9);
    EXPECT_THAT(drainedEvents(*engine), IsEmpty());
    EXPECT_FALSE(engine->startTransfer(7, 0)) << "a second transfer must wait for the first";

    // Cancel announces the groups as changed and the transfer as ended, clears the state and, as
    // nothing arrived, leaves the engine's data as before.
    engine->cancelTransfer();
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::groupContentsChanged, EventCode::transferEnded));
    expectTransferCleared(*engine);
    EXPECT_TRUE(EngineSnapshot(*engine) == before);

    // A second cancel finds nothing running and posts no events.
    engine->cancelTransfer(); // nothing left to cancel
    EXPECT_THAT(drainedEvents(*engine), IsEmpty());

    // A new receive can start at once and runs to its end.
    synth->setSilent(false);
    ASSERT_TRUE(engine->startTransfer(0, 2));
    ASSERT_TRUE(synth->waitUntilIdle());
    EXPECT_THAT(drainedEvents(*engine), ElementsAreArray(withTransferEnd(progressEvents(2, 2))));
}

TEST_F(GroupReceive, WithTheOutputClosedNothingIsRequestedAndCancelStillEndsIt)
{
    // With the output closed the request cannot go out, yet the receive still starts and stays
    // busy until cancelled.
    engine->ports->closeDevice(false, engine->ports->selectedOutput);

    ASSERT_TRUE(engine->startTransfer(0, 1));
    ASSERT_TRUE(synth->waitUntilIdle());
    EXPECT_THAT(synth->requests(), IsEmpty());
    EXPECT_TRUE(engine->transferBusy);

    engine->cancelTransfer();
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::groupContentsChanged, EventCode::transferEnded));

    // No request went out, so no late answer is awaited: a dump the user sends right away is taken.
    synth->sendProgramDump(3, 7);
    EXPECT_EQ(engine->currentGroup, 3);
    EXPECT_EQ(engine->currentSlot, 7);
    EXPECT_EQ(currentProgram(*engine), synth->program(3, 7));
}

TEST_F(GroupReceive, AnAnswerArrivingAfterCancelChangesNothing)
{
    engine->currentGroup = 6;
    engine->currentSlot = 12;
    // Answers are held until released, so the single request is still unanswered when cancel
    // comes.
    synth->setHoldAnswers(true);

    ASSERT_TRUE(engine->startTransfer(0, 2));
    ASSERT_EQ(synth->heldAnswerCount(), 1);
    engine->cancelTransfer();
    drainedEvents(*engine);
    // The state after cancel, with its events drained, is the baseline the late answer must not
    // change.
    const EngineSnapshot afterCancel(*engine);

    synth->releaseHeldAnswers();
    ASSERT_TRUE(synth->waitUntilIdle());

    EXPECT_TRUE(EngineSnapshot(*engine) == afterCancel);
    EXPECT_THAT(drainedEvents(*engine), IsEmpty());
    // The late answer must not carry the cancelled receive on to its next request.
    EXPECT_EQ(synth->programRequests().size(), 1u) << "no further request after cancel";

    // A dump the user starts on the instrument afterwards is taken as usual.
    synth->sendProgramDump(3, 7);
    EXPECT_EQ(engine->currentGroup, 3);
    EXPECT_EQ(engine->currentSlot, 7);
    EXPECT_EQ(currentProgram(*engine), synth->program(3, 7));
}

TEST_F(GroupReceive, AnAnswerLongAfterCancelIsAnOrdinaryDump)
{
    juce::uint32 now = 50000;
    // The engine reads time through millisecondCounter, which the test replaces with a value it
    // advances by hand.
    engine->millisecondCounter = [&now] { return now; };
    synth->setHoldAnswers(true);

    ASSERT_TRUE(engine->startTransfer(0, 2));
    engine->cancelTransfer();
    // Advancing by exactly lateAnswerWindowMs puts the answer outside the window, so it is no
    // longer taken as the reply to the cancelled receive.
    now += MidiCntrState::lateAnswerWindowMs;
    synth->releaseHeldAnswers();
    ASSERT_TRUE(synth->waitUntilIdle());

    // The held answer, for group 2 slot 0, is then handled as any dump and becomes the current
    // selection and program.
    EXPECT_EQ(engine->currentGroup, 2);
    EXPECT_EQ(engine->currentSlot, 0);
    EXPECT_EQ(currentProgram(*engine), synth->program(2, 0));
}

TEST_F(GroupReceive, AnAnswerForAnotherGroupIsNotStoredAndTheReceiveWaits)
{
    // Every answer comes for the group after the one asked for, so the receive neither stores it
    // nor sends its next request.
    synth->setGroupOffset(1); // asked for group 2, answers with group 3
    const EngineSnapshot before(*engine);

    ASSERT_TRUE(engine->startTransfer(0, 2));
    ASSERT_TRUE(synth->waitUntilIdle());

    EXPECT_TRUE(EngineSnapshot(*engine) == before);
    EXPECT_THAT(drainedEvents(*engine), IsEmpty());
    EXPECT_EQ(synth->programRequests(), std::vector<SynthSimulator::Request>({ { 5, 2, 0 } }));
    EXPECT_TRUE(engine->transferBusy);

    // The right answer, when it comes, carries the receive on to its end.
    synth->setGroupOffset(0);
    // The right dump for group 2 slot 0 resumes the receive, which then requests and stores the
    // rest of group 2.
    synth->sendProgramDump(2, 0);
    ASSERT_TRUE(synth->waitUntilIdle());
    EXPECT_THAT(drainedEvents(*engine), ElementsAreArray(withTransferEnd(progressEvents(2, 2))));
    EXPECT_EQ(slotProgram(*engine, 2, 39), synth->program(2, 39));
    // Group 3's first slot keeps its earlier program: the wrong answers were not stored.
    EXPECT_EQ(slotProgram(*engine, 3, 0), ByteArray(before.groups[3].begin(), before.groups[3].begin() + 128));
}

TEST_F(GroupReceive, DumpsDuringAReceive)
{
    engine->currentGroup = 1;
    engine->currentSlot = 1;
    // With answers held, the receive of group 4 keeps waiting while the user's dumps arrive.
    synth->setHoldAnswers(true);
    ASSERT_TRUE(engine->startTransfer(0, 4));

    // A program the user sends from the instrument meanwhile is not taken into the receive...
    const EngineSnapshot before(*engine);
    // A program dump from the instrument during the receive changes nothing and posts no event.
    synth->sendProgramDump(1, 9);
    EXPECT_TRUE(EngineSnapshot(*engine) == before);
    EXPECT_THAT(drainedEvents(*engine), IsEmpty());

    // ...while an edit-buffer dump still becomes the current program.
    synth->sendEditBufferDump();
    EXPECT_EQ(currentProgram(*engine), synth->editBuffer());
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::currentProgramChanged));

    // Holding is switched off before release, so the rest of group 4 is answered at once.
    synth->setHoldAnswers(false);
    synth->releaseHeldAnswers();
    ASSERT_TRUE(synth->waitUntilIdle());
    EXPECT_THAT(drainedEvents(*engine), ElementsAreArray(withTransferEnd(progressEvents(4, 4))));
    // The finished receive leaves the edit-buffer program and the selection 1, 1 as they were.
    EXPECT_EQ(currentProgram(*engine), synth->editBuffer());
    EXPECT_EQ(engine->currentGroup, 1);
    EXPECT_EQ(engine->currentSlot, 1);
}

TEST_F(GroupReceive, UnknownCommandsAndGroupsStartNothing)
{
    // Groups -1 and 10 and commands 1, 50 and -1 are each refused, and no request goes out.
    for (const auto& [command, group] : std::vector<std::pair<int, int>> { { 0, -1 }, { 0, 10 }, { 1, 0 }, { 50, 0 }, { -1, 0 } })
        EXPECT_FALSE(engine->startTransfer(command, group)) << command << " " << group;

    EXPECT_THAT(synth->requests(), IsEmpty());
    EXPECT_FALSE(engine->transferBusy);
}

// The message thread starts and cancels receives while the synthesizer's answers arrive on the
// input thread; run under ThreadSanitizer this checks the handover between the two.
TEST_F(GroupReceive, CancelRacesWithArrivingAnswers)
{
    int ended = 0;
    for (int round = 0; round < 40; ++round)
    {
        // Alternates between receiving all groups and one group, cancelling after 0 to 600
        // microseconds, so cancel falls before, between and during the answers.
        ASSERT_TRUE(engine->startTransfer(round % 2 == 0 ? 9 : 0, round % 10));
        std::this_thread::sleep_for(std::chrono::microseconds(100 * (round % 7)));
        engine->cancelTransfer();
        // Cancel leaves the engine not busy at once, whatever the input thread is doing.
        EXPECT_FALSE(engine->transferBusy);

        for (auto code : drainedEvents(*engine))
            ended += code == EventCode::transferEnded ? 1 : 0;
    }
    // Answers still in flight are let finish before the final count.
    ASSERT_TRUE(synth->waitUntilIdle());
    for (auto code : drainedEvents(*engine))
        ended += code == EventCode::transferEnded ? 1 : 0;

    // Counting transferEnded from every drain, before and after the answers settle, must give one
    // per round.
    EXPECT_EQ(ended, 40) << "every transfer ends exactly once";
    // No late or raced store may change a group's size from 5120 bytes.
    for (auto* group : engine->groups)
        EXPECT_EQ(group->data.size(), 5120u);
}

// The host may release the plug-in while a receive runs: the answer being handled on the input
// thread sends its next request through the engine's ports, so they must outlive every callback.
// Under ThreadSanitizer this also checks that nothing reads the ports while they go.
TEST_F(GroupReceive, ReleasingTheEngineDuringAReceiveIsSafe)
{
    for (int round = 0; round < 20; ++round)
    {
        // The engine is rebuilt for each round after the previous one was released, with the
        // synthesizer's output opened again.
        if (engine == nullptr)
        {
            engine = makeEngine();
            engine->ports->updateDeviceList(true);
            ASSERT_TRUE(engine->openDevice(true, 0));
            openSynthOutput(*engine);
        }

        ASSERT_TRUE(engine->startTransfer(9, 0));
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (round % 5)));
        // The engine is released while answers are on their way; waiting for the synthesizer to go
        // idle lets any callback in flight finish before the next round.
        engine.reset();
        ASSERT_TRUE(synth->waitUntilIdle());
    }
}

//==============================================================================
TEST_F(GroupTransmit, UserGroupsGoOutOneDumpPerTickInOrder)
{
    // Command 107 sends groups 0 to 4, 200 dumps; startTransfer sends the first itself and the
    // timer takes the rest.
    ASSERT_TRUE(engine->startTransfer(107, 0));
    EXPECT_EQ(programDumpsSent(*device).size(), 1u) << "the first dump goes out at once";
    EXPECT_TRUE(engine->transferTimerOn);

    // Each transmitNextProgram stands in for one timer tick and sends exactly one more dump.
    for (int tick = 1; tick < 200; ++tick)
    {
        engine->transmitNextProgram();
        ASSERT_EQ(programDumpsSent(*device).size(), (size_t) tick + 1) << "one dump per tick";
    }

    // The dumps went out from group 0 slot 0 to group 4 slot 39 in order, and the transfer cleared
    // itself after the last.
    EXPECT_EQ(programDumpsSent(*device), placesFor(0, 4));
    EXPECT_THAT(drainedEvents(*engine), ElementsAreArray(withTransferEnd(progressEvents(0, 4))));
    expectTransferCleared(*engine);

    // Every dump carried its slot's program: the synthesizer now holds the user groups.
    for (int g = 0; g < 5; ++g)
        for (int s = 0; s < 40; ++s)
            ASSERT_EQ(synth->program(g, s), slotProgram(*engine, g, s)) << g << " " << s;

    // A tick after the end sends nothing more.
    engine->transmitNextProgram();
    EXPECT_EQ(programDumpsSent(*device).size(), 200u);
}

TEST_F(GroupTransmit, EachCommandSendsItsGroups)
{
    struct Case
    {
        int command, group, source, firstGroup, lastGroup, sourceOfFirst;
    };
    // Each case gives command, group, source group or -1, the groups expected and the group whose
    // programs the first of them should receive; 108 sends groups 5 to 9, 100 one group, from
    // itself or from the source.
    const std::vector<Case> cases {
        { 108, 0, -1, 5, 9, 5 },
        { 100, 2, -1, 2, 2, 2 },
        { 100, 2, 7, 2, 2, 7 }, // the programs of group 7 into the synthesizer's group 2
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE("command " + std::to_string(k.command) + " source " + std::to_string(k.source));
        device->clearSent();
        ASSERT_TRUE(engine->startTransfer(k.command, k.group, k.source));
        // Ticks are called by hand until the transfer clears itself, without waiting for the
        // timer.
        while (engine->transferBusy)
            engine->transmitNextProgram();

        EXPECT_EQ(programDumpsSent(*device), placesFor(k.firstGroup, k.lastGroup));
        EXPECT_THAT(drainedEvents(*engine), ElementsAreArray(withTransferEnd(progressEvents(k.firstGroup, k.lastGroup))));
        // The last slot of the first group shows whose programs were sent.
        EXPECT_EQ(synth->program(k.firstGroup, 39), slotProgram(*engine, k.sourceOfFirst, 39));
    }

    // Group 10, source 10 and command 101 are each refused.
    EXPECT_FALSE(engine->startTransfer(100, 10));
    EXPECT_FALSE(engine->startTransfer(100, 2, 10));
    EXPECT_FALSE(engine->startTransfer(101, 0));
}

TEST_F(GroupTransmit, CancelAfterTheTenthDumpStopsTheRest)
{
    ASSERT_TRUE(engine->startTransfer(107, 0));
    for (int tick = 1; tick < 10; ++tick)
        engine->transmitNextProgram();
    ASSERT_EQ(programDumpsSent(*device).size(), 10u);

    engine->cancelTransfer();
    auto expected = progressEvents(0, 0);
    // Ten dumps were sent, so the expected progress is the first ten of group 0's events, then the
    // end.
    expected.resize(10);
    EXPECT_THAT(drainedEvents(*engine), ElementsAreArray(withTransferEnd(expected)));
    expectTransferCleared(*engine);

    // A tick arriving after cancel must send and post nothing.
    engine->transmitNextProgram(); // a tick already under way
    // Two more pacing intervals show that no timer keeps sending.
    MessagePump::runFor(2 * MidiCntrState::transmitPaceMs + 50);
    EXPECT_EQ(programDumpsSent(*device).size(), 10u);
    EXPECT_THAT(drainedEvents(*engine), IsEmpty());
}

TEST_F(GroupTransmit, ThePacerSpacesTheDumps)
{
    // The real timer runs for four pacing intervals plus a margin before cancel.
    ASSERT_TRUE(engine->startTransfer(100, 1));
    MessagePump::runFor(4 * MidiCntrState::transmitPaceMs + 50);
    engine->cancelTransfer();

    std::vector<double> times;
    // Only sent messages of 159 bytes are timed.
    for (const auto& message : device->sent())
        if (message.bytes.size() == 159)
            times.push_back(message.startMilliseconds);

    // At least three and at most six of them fit in that time.
    ASSERT_GE(times.size(), 3u);
    EXPECT_LE(times.size(), 6u);
    // Consecutive ones lie at least one pacing interval apart, less a 10 ms allowance.
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], MidiCntrState::transmitPaceMs - 10) << "dump " << i;
}
