// Requests, the dump parser, program stores and the dump senders, against the simulated
// synthesizer.

#include "SynthTestSupport.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace
{
using SysExExchange = SimulatedSynthTest;

// Builds F0, the manufacturer, 0x32, 0x0F, the given data bytes, then F7; data byte 2 is where the
// channel is read from.
Bytes globalsDumpWith(std::initializer_list<int> data, int manufacturer = 0x01)
{
    Bytes dump { 0xF0, (juce::uint8) manufacturer, 0x32, 0x0F };
    for (int v : data)
        dump.push_back((juce::uint8) v);
    dump.push_back(0xF7);
    return dump;
}
} // namespace

TEST_F(SysExExchange, RequestsAreExactlyTheSynthesizersMessages)
{
    // A silent simulator answers nothing, so only the engine's own requests are seen.
    synth->setSilent(true);

    engine->requestGlobalParameters();
    engine->sendSysExRequest(6, 0, 0);
    // Type 5 carries group and slot, so slot 39 goes out as 0x27; type 6 carries neither.
    engine->sendSysExRequest(5, 7, 39);
    engine->sendSysExRequest(5, 0, 0);

    EXPECT_THAT(sysExSent(*device), ElementsAre(bytes({ 0xF0, 0x01, 0x32, 0x0E, 0xF7 }),
                                                bytes({ 0xF0, 0x01, 0x32, 0x06, 0xF7 }),
                                                bytes({ 0xF0, 0x01, 0x32, 0x05, 0x07, 0x27, 0xF7 }),
                                                bytes({ 0xF0, 0x01, 0x32, 0x05, 0x00, 0x00, 0xF7 })));
    // Only the globals request raises an event, and with no answer globalsReceived stays false.
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::globalsRequested));
    EXPECT_FALSE(engine->globalsReceived);
}

TEST_F(SysExExchange, RequestsForProgramsTheSynthesizerDoesNotHaveAreNotSent)
{
    // Valid requests need group 0..9 and slot 0..39; types 4 and 14 are not sent at all.
    for (const auto& [type, group, slot] : std::vector<std::tuple<int, int, int>> {
             { 5, 10, 0 }, { 5, 0, 40 }, { 5, -1, 0 }, { 5, 0, -1 }, { 5, 200, 3 }, { 4, 0, 0 }, { 14, 0, 0 } })
        engine->sendSysExRequest(type, group, slot);

    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(SysExExchange, NothingIsSentWhileTheOutputIsClosed)
{
    engine->ports->closeDevice(false, engine->ports->selectedOutput);
    const EngineSnapshot before(*engine);

    engine->requestGlobalParameters();
    engine->sendSysExRequest(6, 0, 0);
    engine->sendSysExRequest(5, 1, 1);
    engine->sendCurrentProgram();
    engine->sendProgramDump(3, 7, ByteArray(128, 9));

    EXPECT_THAT(sent(), IsEmpty());
    // Even with the output closed the globals request still queues its event.
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::globalsRequested)) << "the key bar still goes off-line";
    EXPECT_TRUE(EngineSnapshot(*engine) == before);
}

TEST_F(SysExExchange, GlobalsDumpsSetTheChannel)
{
    struct Step
    {
        const char* name;
        Bytes dump;
        int channel;
        std::vector<juce::int32> events;
    };
    const auto changed = std::vector<juce::int32> { EventCode::midiChannelChanged, EventCode::globalsReceived };
    const auto unchanged = std::vector<juce::int32> { EventCode::globalsReceived };
    // Steps run in order and each starts from the channel the previous one left: 20 and 127 keep
    // it, the two-byte dump does not reach data byte 2, and another manufacturer's dump raises no
    // event.
    const std::vector<Step> steps {
        { "channel 5", globalsDumpWith({ 0, 0, 5, 9 }), 5, changed },
        { "channel 5 again", globalsDumpWith({ 0, 0, 5, 9 }), 5, unchanged },
        { "0 gives channel 1", globalsDumpWith({ 0, 0, 0 }), 1, changed },
        { "20 leaves the channel", globalsDumpWith({ 0, 0, 20 }), 1, unchanged },
        { "channel 16", globalsDumpWith({ 0, 0, 16 }), 16, changed },
        { "127 leaves the channel", globalsDumpWith({ 0, 0, 127 }), 16, unchanged },
        { "too short to carry the channel", globalsDumpWith({ 4, 4 }), 16, unchanged },
        { "another maker's dump", globalsDumpWith({ 0, 0, 3 }, 0x02), 16, {} },
    };

    for (const auto& step : steps)
    {
        // Cleared before each step, so the check shows whether this dump set it.
        engine->globalsReceived = false;
        synth->sendNow(step.dump);
        EXPECT_EQ(engine->midiChannel, step.channel) << step.name;
        EXPECT_EQ(engine->settings.getByte(SettingsBlock::midiChannel), step.channel) << step.name;
        EXPECT_EQ(drainedEvents(*engine), step.events) << step.name;
        EXPECT_EQ(engine->globalsReceived, ! step.events.empty()) << step.name;
    }

    // The data bytes, at most 100 of them, land in the global parameters in order.
    Bytes longDump { 0xF0, 0x01, 0x32, 0x0F };
    // 120 data bytes with value i + 1, except index 2 set to 16 so the channel stays as the last
    // step left it; only the first 100 are stored.
    for (int i = 0; i < 120; ++i)
        longDump.push_back((juce::uint8) (i == 2 ? 16 : i + 1));
    longDump.push_back(0xF7);
    synth->sendNow(longDump);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(engine->globalParameters[(size_t) i].load(), longDump[(size_t) (4 + i)]) << i;
}

TEST_F(SysExExchange, AnsweredGlobalsRequestBringsTheSynthesizerOnLine)
{
    // The third value, 7, becomes the channel, and index 4 holds 5.
    synth->setGlobals({ 1, 2, 7, 4, 5 });

    engine->requestGlobalParameters();
    ASSERT_TRUE(synth->waitUntilIdle());

    EXPECT_TRUE(engine->globalsReceived);
    EXPECT_EQ(engine->midiChannel, 7);
    EXPECT_EQ(engine->globalParameters[4].load(), 5);
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::globalsRequested, EventCode::midiChannelChanged, EventCode::globalsReceived));
}

TEST_F(SysExExchange, ProgramDumpOutsideAReceiveSelectsAndStoresItsSlot)
{
    synth->sendProgramDump(3, 7);

    EXPECT_EQ(engine->currentGroup, 3);
    EXPECT_EQ(engine->currentSlot, 7);
    EXPECT_EQ(slotProgram(*engine, 3, 7), synth->program(3, 7));
    EXPECT_EQ(currentProgram(*engine), synth->program(3, 7));
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::groupContentsChanged, EventCode::currentProgramChanged));
}

TEST_F(SysExExchange, EditBufferAnswerBecomesOnlyTheCurrentProgram)
{
    // A non-zero selection shows the edit-buffer answer leaves it alone.
    engine->currentGroup = 2;
    engine->currentSlot = 5;
    const EngineSnapshot before(*engine);

    engine->sendSysExRequest(6, 0, 0);
    ASSERT_TRUE(synth->waitUntilIdle());

    EXPECT_EQ(currentProgram(*engine), synth->editBuffer());
    EXPECT_EQ(EngineSnapshot(*engine).groups, before.groups);
    EXPECT_EQ(engine->currentGroup, 2);
    EXPECT_EQ(engine->currentSlot, 5);
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::currentProgramChanged));
}

TEST_F(SysExExchange, MessagesThatAreNotTheSynthesizersDumpsChangeNothing)
{
    auto programDump = synth->programDump(3, 7);
    auto editDump = synth->editBufferDump();

    // `shortened` drops the byte before F7 so the terminator stays; `unterminated` replaces F7
    // with 0x00.
    auto shortened = [](Bytes m) { m.erase(m.end() - 2); return m; };
    auto withByte = [](Bytes m, size_t at, int value) { m[at] = (juce::uint8) value; return m; };
    auto unterminated = [](Bytes m) { m.back() = 0x00; return m; };

    // Each case must leave the snapshot unchanged and raise no events; 158 and 156 are one short
    // of the 159- and 157-byte dumps.
    const std::vector<std::pair<const char*, Bytes>> cases {
        { "158-byte program dump", shortened(programDump) },
        { "156-byte edit-buffer dump", shortened(editDump) },
        { "device byte 33", withByte(programDump, 2, 0x33) },
        { "device byte 33, edit buffer", withByte(editDump, 2, 0x33) },
        { "manufacturer 02", withByte(programDump, 1, 0x02) },
        { "manufacturer 00, edit buffer", withByte(editDump, 1, 0x00) },
        { "universal device inquiry reply",
          bytes({ 0xF0, 0x7E, 0x32, 0x06, 0x02, 0x01, 0x32, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0xF7 }) },
        { "group 10", withByte(programDump, 4, 10) },
        { "slot 40", withByte(programDump, 5, 40) },
        { "group and slot 127", withByte(withByte(programDump, 4, 0x7F), 5, 0x7F) },
        { "three bytes", bytes({ 0xF0, 0x01, 0xF7 }) },
        { "unknown command", withByte(programDump, 3, 0x10) },
        { "program dump without its F7", unterminated(programDump) },
    };

    for (const auto& [name, message] : cases)
    {
        const EngineSnapshot before(*engine);
        synth->sendNow(message);
        EXPECT_TRUE(EngineSnapshot(*engine) == before) << name;
        EXPECT_THAT(drainedEvents(*engine), IsEmpty()) << name;
    }
}

TEST_F(SysExExchange, StoreProgramReplacesOneProgram)
{
    ByteArray program(200);
    for (size_t i = 0; i < program.size(); ++i)
        program[i] = (juce::uint8) (i * 3 + 1);
    const ByteArray first128(program.begin(), program.begin() + 128);

    {
        const EngineSnapshot before(*engine);
        engine->storeProgram(true, 3, 7, program.data(), 200);
        EXPECT_EQ(slotProgram(*engine, 3, 7), first128);
        // Slot 8's old bytes are the 128 at offsets 1024..1151 of group 3's data.
        EXPECT_EQ(slotProgram(*engine, 3, 8), ByteArray(before.groups[3].begin() + 8 * 128, before.groups[3].begin() + 9 * 128))
            << "a longer block does not run into the next slot";
        // 40 slots of 128 bytes make 5120; a 200-byte store must not grow the group.
        EXPECT_EQ(engine->groups[3]->data.size(), 5120u);
        EXPECT_EQ(currentProgram(*engine), before.current);
        EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::groupContentsChanged, EventCode::currentProgramChanged));
    }

    // Group 9, slot 39 is the last valid slot.
    engine->storeProgram(true, 9, 39, program.data(), 200);
    EXPECT_EQ(slotProgram(*engine, 9, 39), first128);
    EXPECT_EQ(engine->groups[9]->data.size(), 5120u);
    drainedEvents(*engine);

    // Storing to the current program pads 100 bytes to 128 with zeros.
    engine->storeProgram(false, 0, 0, program.data(), 100);
    ByteArray padded(program.begin(), program.begin() + 100);
    padded.resize(128, 0);
    EXPECT_EQ(currentProgram(*engine), padded);
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::currentProgramChanged));

    const EngineSnapshot before(*engine);
    // Group 10, group -1, slot 40, a null pointer and a zero length are all ignored.
    engine->storeProgram(true, 10, 0, program.data(), 128);
    engine->storeProgram(true, -1, 0, program.data(), 128);
    engine->storeProgram(true, 0, 40, program.data(), 128);
    engine->storeProgram(true, 0, 0, nullptr, 128);
    engine->storeProgram(false, 0, 0, program.data(), 0);
    EXPECT_TRUE(EngineSnapshot(*engine) == before);
    EXPECT_THAT(drainedEvents(*engine), IsEmpty());
}

TEST_F(SysExExchange, SendersPackWhatTheSynthesizerUnpacks)
{
    auto program = SynthSimulator::patternProgram(8, 8);
    // A byte with its top bit set cannot go out as a plain SysEx data byte, so the round trip
    // proves the packing carries it.
    program[5] = 0xFF;
    engine->storeProgram(false, 0, 0, program.data(), 128);
    const EngineSnapshot before(*engine);

    engine->sendCurrentProgram();
    engine->sendProgramDump(3, 7, program);
    // Group 10 and slot 40 are out of range, so only the first two calls send.
    engine->sendProgramDump(10, 0, program);
    engine->sendProgramDump(0, 40, program);

    const auto messages = sysExSent(*device);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].size(), 157u);
    EXPECT_EQ(messages[0], DSI_Program::packEditBufferDump(program));
    EXPECT_EQ(messages[1].size(), 159u);
    EXPECT_EQ(messages[1], DSI_Program::packProgramDump(3, 7, program));
    // The simulator unpacks the same bytes the engine packed.
    EXPECT_EQ(synth->editBuffer(), program);
    EXPECT_EQ(synth->program(3, 7), program);
    EXPECT_TRUE(EngineSnapshot(*engine) == before) << "sending changes no program data";
}
