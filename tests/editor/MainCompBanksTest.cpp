// The bank page's commands, menus and group transfers, with a real processor and the simulated
// synthesizer at the far end of the in-memory device.

#include "EditorTestSupport.h"

#include "device/EventCode.h"
#include "device/FileSizeLimit.h"
#include "device/SynthTestSupport.h"
#include "library/LibraryTestSupport.h"
#include "library/ScopedFileDialogRunner.h"
#include "model/ProgramConstants.h"
#include "support/AnsweringFileDialogRunner.h"
#include "support/MouseEvents.h"
#include "support/RecordingMenuRunner.h"

#include <gmock/gmock.h>

#include <functional>

using ::testing::ElementsAreArray;

namespace
{
// Builds the ten item texts of a per-group submenu, numbering them from firstId; the first five
// name user groups 1 to 5 and the last five name factory groups 1 to 5, so groupItems(1, "User
// Group ", "Factory Group ") runs from "1 User Group 1" through "6 Factory Group 1" to "10 Factory
// Group 5".
std::vector<juce::String> groupItems(int firstId, const juce::String& user, const juce::String& factory)
{
    std::vector<juce::String> items;
    for (int g = 0; g < 10; ++g)
        items.push_back(juce::String(firstId + g) + " " + (g < 5 ? user + juce::String(g + 1) : factory + juce::String(g - 4)));
    return items;
}

// Fixture with a main editor on an opened in-memory device, a simulated synthesizer answering at
// its far end, menus that are recorded instead of shown, and file dialogs answered by the test.
class MainCompBanks : public MainEditorTest
{
protected:
    void SetUp() override
    {
        MainEditorTest::SetUp();
        // The device list must be refreshed before index 0 can be opened below.
        engine().ports->updateDeviceList(true);
        ASSERT_TRUE(engine().openDevice(true, 0));
        // Clears what opening sent, so only traffic from the simulator and the editor counts from
        // here.
        device->clearSent();
        synth = std::make_unique<SynthSimulator>(*device);

        main = buildMain();
        main->setSize(1000, 644);
        // Menus go to the recording runner, so each menu shown waits for choose() instead of
        // blocking on a real popup.
        main->menuRunner = menus.runner();
        MessagePump::dispatchPending();
        // Clears again after the editor's startup messages, so tests that expect nothing sent
        // begin with an empty record.
        device->clearSent();
    }

    void TearDown() override
    {
        // The editor goes first and its pending messages are dispatched before the simulator is
        // destroyed, so nothing still queued reaches a synthesizer that no longer exists.
        main.reset();
        MessagePump::dispatchPending();
        synth.reset();
        MainEditorTest::TearDown();
    }

    // Answers the last menu shown, as the user's choice.
    void choose(int id) { menus.answerLast(id); }

    // Lets the engine's events reach the main editor; returns the progress codes among them.
    std::vector<juce::int32> applyEngineEvents()
    {
        // Every drained code is applied to the editor, but only those whose top byte is 0x44 are
        // returned, which lets tests compare the progress sequence exactly while the other events
        // still take effect.
        std::vector<juce::int32> progress;
        for (const auto code : engine().drainEvents())
        {
            if (((juce::uint32) code >> 24) == 0x44)
                progress.push_back(code);
            main->applyEvent(code);
        }
        return progress;
    }

    // Lets a running transmit go on to its end, one pacing step at a time.
    void tickTransmitToItsEnd()
    {
        // Each call advances the transmit by one program; the 250 cap stops a transmit that never
        // ends from hanging the test, since a group takes 40 steps.
        for (int tick = 0; tick < 250 && engine().transferBusy; ++tick)
            engine().transmitNextProgram();
    }

    // Checks every sign of a running transfer at once: no progress box, no busy or group-receive
    // flag, no transfer command and no pacing timer.
    void expectIdle()
    {
        EXPECT_EQ(main->progBar, nullptr);
        EXPECT_FALSE(engine().transferBusy);
        EXPECT_FALSE(engine().groupReceive);
        EXPECT_EQ(engine().transferCommand, -1);
        EXPECT_FALSE(engine().transferTimerOn);
    }

    void setSlotProgram(int group, int slot, const ByteArray& program)
    {
        // Slot contents are changed under the engine's lock, as the engine's own code does.
        const juce::ScopedLock sl(engine().lock);
        engine().groups[group]->setSlotFromBlock(slot, program);
    }

    void clickCancel()
    {
        // Presses and releases the progress box's CANCEL as a mouse would, so the button's own
        // click handling runs.
        ASSERT_NE(main->progBar, nullptr);
        auto& cancel = *main->progBar->cancelButton;
        cancel.mouseDown(MouseEvents::at(cancel, 5.0f, 5.0f));
        cancel.mouseUp(MouseEvents::at(cancel, 5.0f, 5.0f));
    }

    // Sets the grid's selection and report code by hand and then hands the grid to the editor, as
    // a click on a cell would.
    void gridEvent(int group, int slot, int code)
    {
        auto& grid = *main->bankComp->grid;
        grid.selectedGroup = group;
        grid.selectedSlot = slot;
        grid.eventCode = code;
        main->gridCellEvent(&grid);
    }

    // The editor's three saves, each started up to its file dialog, with the file it writes.
    struct Save
    {
        const char* what;
        std::function<void()> start;
        const char* extension;
        std::function<ByteArray()> content;
    };
    std::vector<Save> saves()
    {
        return {
            { "FILE menu's program save", [this] { main->applyFileMenu(2); }, ".p5_p",
              [this] {
                  const juce::ScopedLock sl(engine().lock);
                  return DSI_Program::packEditBufferDump(engine().programGroup->currentProgram);
              } },
            { "slot menu's program save", [this] { gridEvent(2, 5, KelGrid::otherPopup); choose(3); }, ".p5_p",
              [this] { return DSI_Program::packEditBufferDump(slotProgram(engine(), 2, 5)); } },
            { "FILE menu's group save", [this] { main->bankCommand(890); choose(202); }, ".p5_b",
              [this] {
                  ByteArray dumps;
                  for (int s = 0; s < 40; ++s)
                  {
                      const auto dump = DSI_Program::packProgramDump(2, s, slotProgram(engine(), 2, s));
                      dumps.insert(dumps.end(), dump.begin(), dump.end());
                  }
                  return dumps;
              } },
        };
    }

    // Null when no message box is shown.
    MsgCont* messageBox() const { return main->messageBox.box(); }

    // A press and release on a button of the message box.
    void clickBox(StBut& button)
    {
        button.mouseDown(MouseEvents::at(button, 5.0f, 5.0f));
        button.mouseUp(MouseEvents::at(button, 5.0f, 5.0f));
        MessagePump::dispatchPending();
    }

    // The dialog runner the test answers; fileScope installs it for the fixture's life, and being
    // declared first, it is built before the scope that uses it.
    AnsweringFileDialogRunner files;
    ScopedFileDialogRunner fileScope { files };
    std::unique_ptr<SynthSimulator> synth;
    std::unique_ptr<MainComp> main;
    RecordingMenuRunner menus;
    // A scratch file shared by the save and load tests; each test writes it before reading it.
    juce::TemporaryFile tempFile { ".syx" };
};
} // namespace

//==============================================================================
TEST_F(MainCompBanks, PresetsMenuOffersInitializeOnlyForUserGroups)
{
    // The factory-presets submenu lists the same five items whichever group is current.
    const std::vector<juce::String> factoryItems { "100 User Bank 1", "101 User Bank 2", "102 User Bank 3", "103 User Bank 4",
                                                   "104 User Bank 5" };
    struct Case
    {
        int group;
        std::vector<int> ids;
        std::vector<juce::String> texts;
    };
    // Groups 1 and 4 are user groups and get a separator (-1) and an initialize item (99) naming
    // the group counted from 1; group 7 is a factory group and gets only the submenu.
    const std::vector<Case> cases {
        { 1, { 0, -1, 99 }, { "Load Factory Presets from", "", "Initialize User Program Group 2" } },
        { 4, { 0, -1, 99 }, { "Load Factory Presets from", "", "Initialize User Program Group 5" } },
        { 7, { 0 }, { "Load Factory Presets from" } },
    };
    for (const auto& c : cases)
    {
        engine().currentGroup = c.group;
        const auto shown = describe(*main->presetsMenu());
        EXPECT_EQ(shown.ids, c.ids) << c.group;
        EXPECT_EQ(shown.texts, c.texts) << c.group;
        EXPECT_EQ(shown.subMenus[0], factoryItems);
    }
}

// The FILE menu numbers loads 100 + group and saves 200 + group; the texts carry a doubled space,
// as in "Load Program Group To  User 1".
TEST_F(MainCompBanks, FileAndMidiMenusListTheTenGroupsInOrder)
{
    const auto file = describe(*main->bankFileMenu());
    std::vector<int> fileIds;
    std::vector<juce::String> fileTexts;
    for (int g = 0; g < 10; ++g)
    {
        fileIds.push_back(100 + g);
        fileTexts.push_back("Load Program Group To " + juce::String(g < 5 ? " User " : " Factory ") + juce::String(g < 5 ? g + 1 : g - 4));
    }
    fileIds.push_back(-1);
    fileTexts.push_back("");
    for (int g = 0; g < 10; ++g)
    {
        fileIds.push_back(200 + g);
        fileTexts.push_back("Save Program Group " + juce::String(g < 5 ? " User " : " Factory ") + juce::String(g < 5 ? g + 1 : g - 4));
    }
    EXPECT_EQ(file.ids, fileIds);
    EXPECT_EQ(file.texts, fileTexts);
    EXPECT_EQ(file.texts.front(), "Load Program Group To  User 1");
    EXPECT_EQ(file.texts.back(), "Save Program Group  Factory 5");

    struct Case
    {
        int group;
        juce::String transmitTitle;
    };
    // The MIDI menu's ids and items stay the same for any current group; only the transmit
    // submenu's title names the current group, here group 1 as User Group 2 and group 9 as Factory
    // Group 5.
    for (const auto& c : std::vector<Case> { { 1, "Transmit User Group 2 to:" }, { 9, "Transmit Factory Group 5 to:" } })
    {
        engine().currentGroup = c.group;
        const auto midi = describe(*main->bankMidiMenu());
        EXPECT_EQ(midi.ids, (std::vector<int> { 600, 0, 200, 400, -1, 0, 300, 500 }));
        EXPECT_EQ(midi.texts, (std::vector<juce::String> { "Receive All Groups", "Receive Program Group ", "Receive User Groups",
                                                           "Receive Factory Groups", "", c.transmitTitle, "Transmit User Groups",
                                                           "Transmit Factory Groups" }));
        // Receive items are numbered 1 to 10 and transmit items 101 to 110, one per group in
        // order.
        EXPECT_EQ(midi.subMenus[1], groupItems(1, "User Group ", "Factory Group "));
        EXPECT_EQ(midi.subMenus[5], groupItems(101, "User Group ", "Factory Group "));
    }
}

TEST_F(MainCompBanks, SlotMenuNamesTheSlotAndTheClipboard)
{
    // A patterned program gives the slot a non-empty name, so the menu texts below can be told
    // apart from their bare prefixes.
    auto named = SynthSimulator::patternProgram(2, 3);
    setSlotProgram(2, 3, named);
    const auto slotName = engine().groups[2]->slotName(3);
    ASSERT_TRUE(slotName.isNotEmpty());

    auto shown = describe(*main->slotMenu(2, 3));
    EXPECT_EQ(shown.ids, (std::vector<int> { 1, 2, -1, 3, 4 }));
    EXPECT_EQ(shown.texts, (std::vector<juce::String> { "Copy Program: " + slotName, "Paste ", "", "Save " + slotName, "Load Program " }));

    // With a program on the clipboard, the paste item takes on that program's name.
    main->clipboardProgram = std::make_unique<DSI_Program>();
    main->clipboardProgram->setProgramData(named);
    main->clipboardFilled = true;
    shown = describe(*main->slotMenu(2, 3));
    EXPECT_EQ(shown.texts[1], "Paste " + main->clipboardProgram->programName());
}

//==============================================================================
TEST_F(MainCompBanks, PageCommandsOpenTheirMenusAtTheirButtonsOrToggleTheSwitch)
{
    auto& page = *main->bankComp;
    struct Case
    {
        int code;
        int gridMode;
        juce::Component* target; // nullptr: no menu
    };
    // Code 201 opens the presets menu only with the grid in mode 0; 890 and 891 open the FILE and
    // MIDI menus at their buttons; 555 is unknown and opens nothing.
    const std::vector<Case> cases {
        { 201, 0, page.presetsButton }, { 201, 1, nullptr }, { 890, 0, page.fileButton },
        { 891, 0, page.midiButton },    { 555, 0, nullptr },
    };
    for (const auto& c : cases)
    {
        menus.clear();
        page.grid->setContent(c.gridMode, c.gridMode == 0 ? 0 : 3);
        main->bankCommand(c.code);
        if (c.target == nullptr)
            EXPECT_TRUE(menus.empty()) << c.code;
        else
        {
            ASSERT_EQ(menus.size(), 1u) << c.code;
            EXPECT_EQ(menus[0].target, c.target) << c.code;
        }
    }
    // None of these commands sends anything to the device.
    EXPECT_TRUE(device->sentBytes().empty());

    ASSERT_FALSE(engine().useLoadedData);
    // Command 206 flips useLoadedData each time it is given.
    main->bankCommand(206);
    EXPECT_TRUE(engine().useLoadedData);
    main->bankCommand(206);
    EXPECT_FALSE(engine().useLoadedData);
}

TEST_F(MainCompBanks, ChoosingAGroupMovesSynthAndCurrentProgramToTheSameSlotThere)
{
    engine().currentSlot = 12;
    // Grid mode 0 with content 6 lists group 6; command 200 then selects that group without
    // changing the slot.
    main->bankComp->grid->setContent(0, 6);
    main->bankCommand(200);

    EXPECT_EQ(engine().currentGroup, 6);
    EXPECT_EQ(engine().currentSlot, 12);
    EXPECT_EQ(currentProgram(), slotOf(*engine().groups[6], 12));
    const auto sent = device->sentBytes();
    ASSERT_EQ(sent.size(), 2u);
    // The synthesizer is moved with a MIDI bank select (controller 32, value 6) and then a program
    // change to 12, the slot kept from before.
    EXPECT_EQ(sent[0], (std::vector<juce::uint8> { 0xB0, 32, 6 }));
    EXPECT_EQ(sent[1], (std::vector<juce::uint8> { 0xC0, 12 }));
    EXPECT_EQ(main->bankComp->grid->rowCount, 40);
}

TEST_F(MainCompBanks, PresetsLoadAFactoryGroupOrInitializeTheCurrentUserGroup)
{
    engine().currentGroup = 2;
    // A patterned program in slot 0 makes group 2 differ from both the factory data and the
    // defaults, so each load below visibly changes it.
    setSlotProgram(2, 0, SynthSimulator::patternProgram(9, 9));

    main->bankCommand(201);
    // Item 103 loads factory group 3 into the current group 2.
    choose(103);
    Bank_Program factory("f");
    factory.loadFactoryGroup(3);
    EXPECT_EQ(engine().groups[2]->data, factory.data);

    main->bankCommand(201);
    // Item 99 resets the current user group to its defaults; the group keeps its size of 5120
    // bytes.
    choose(99);
    Bank_Program defaults("d");
    defaults.initGroup(false);
    EXPECT_EQ(engine().groups[2]->data, defaults.data);
    EXPECT_EQ(engine().groups[2]->data.size(), 5120u);

    const auto before = engine().groups[2]->data;
    main->bankCommand(201);
    // Answering 0 means the menu was dismissed, and the group must stay as it was.
    choose(0); // dismissed
    EXPECT_EQ(engine().groups[2]->data, before);
}

//==============================================================================
TEST_F(MainCompBanks, ReceivingOneGroupShowsFortyStepsThenClosesTheBox)
{
    main->bankCommand(891);
    // Receive items count groups from 1, so item 10 is group index 9.
    choose(10); // Receive Program Group > Factory Group 5

    ASSERT_NE(main->progBar, nullptr);
    EXPECT_TRUE(main->progBar->isVisible());
    // The progress box covers the whole editor while the transfer runs.
    EXPECT_EQ(main->progBar->getBounds(), main->getLocalBounds());
    ASSERT_TRUE(synth->waitUntilIdle());

    const auto sent = sysExSent(*device);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), (Bytes { 0xF0, 0x01, 0x32, 0x05, 0x09, 0x00, 0xF7 }));

    // One group received gives the progress events for group 9 only, after which every flag is
    // cleared and all forty slots match the synthesizer's.
    EXPECT_THAT(applyEngineEvents(), ElementsAreArray(progressEvents(9, 9)));
    expectIdle();
    for (int s = 0; s < 40; ++s)
        ASSERT_EQ(slotProgram(engine(), 9, s), synth->program(9, s)) << s;
}

TEST_F(MainCompBanks, TransmittingGroupTwoToFactoryOneSendsItsFortyProgramsThere)
{
    // Current group 1 is the transmit's source; each slot gets its own pattern so a misplaced
    // program shows.
    engine().currentGroup = 1;
    for (int s = 0; s < 40; ++s)
        setSlotProgram(1, s, SynthSimulator::patternProgram(0x31, s));

    main->bankCommand(891);
    ASSERT_EQ(menus.back().texts[5], "Transmit User Group 2 to:");
    // Transmit item 106 is group index 5, Factory Group 1.
    choose(106); // Factory Group 1

    ASSERT_NE(main->progBar, nullptr);
    EXPECT_EQ(programDumpsSent(*device).size(), 1u) << "the first dump goes out at once";
    std::vector<juce::String> shownSteps;
    // Each tick applies the events so far and then asks for the next program; the first dump went
    // out at once, so 40 dumps need 40 ticks and the last tick only drains the final events.
    for (int tick = 0; tick < 41; ++tick)
    {
        for (const auto code : engine().drainEvents())
        {
            main->applyEvent(code);
            if (((juce::uint32) code >> 24) != 0x44)
                continue;
            ASSERT_NE(main->progBar, nullptr);
            // Progress codes must arrive in slot order for group 5, one for each program sent.
            ASSERT_EQ(code, EventCode::progress(5, (int) shownSteps.size()));
            shownSteps.push_back(main->progBar->statusText);
        }
        if (engine().transferBusy)
            engine().transmitNextProgram();
    }

    ASSERT_EQ(shownSteps.size(), 40u);
    // The status text counts eight programs per Bn: slot 0 is "Bn 1 Prg 1", and slot 39 is Bn 39 /
    // 8 + 1 = 5, Prg 39 % 8 + 1 = 8.
    EXPECT_EQ(shownSteps.front(), "Factory: Gr 1 Bn 1 Prg 1");
    EXPECT_EQ(shownSteps.back(), "Factory: Gr 1 Bn 5 Prg 8");
    std::vector<std::pair<int, int>> places;
    for (int s = 0; s < 40; ++s)
        places.emplace_back(5, s);
    // The forty dumps go to group 5, slots 0 to 39, in order and without repeats.
    EXPECT_EQ(programDumpsSent(*device), places);
    ASSERT_TRUE(synth->waitUntilIdle());
    for (int s = 0; s < 40; ++s)
        ASSERT_EQ(synth->program(5, s), SynthSimulator::patternProgram(0x31, s)) << s;
    expectIdle();
}

TEST_F(MainCompBanks, EveryTransferCommandReachesItsEndAgainstTheSynthesizer)
{
    struct Case
    {
        int menuId;
        int firstGroup, lastGroup;
        bool transmit;
    };
    // Current group 6: a single-group transmit sends group 6's programs.
    const std::vector<Case> cases {
        { 4, 3, 3, false },   { 200, 0, 4, false }, { 400, 5, 9, false }, { 600, 0, 9, false },
        { 103, 2, 2, true },  { 300, 0, 4, true },  { 500, 5, 9, true },
    };
    engine().currentGroup = 6;
    for (const auto& c : cases)
    {
        SCOPED_TRACE("menu id " + std::to_string(c.menuId));
        // Both sides hold different data before each case, so each transfer shows.
        for (int g = 0; g < 10; ++g)
            for (int s = 0; s < 40; ++s)
            {
                auto program = SynthSimulator::patternProgram(g, s);
                // Byte 3 takes menuId on the synthesizer and menuId + 1 in the editor, so the two
                // sides differ from each other and from every earlier case.
                program[3] = (juce::uint8) c.menuId;
                synth->setProgram(g, s, program);
                program[3] = (juce::uint8) (c.menuId + 1);
                setSlotProgram(g, s, program);
            }

        // The synthesizer holds its answers until the transfer has been seen running; a receive
        // could otherwise end before the check.
        synth->setHoldAnswers(true);
        main->bankCommand(891);
        choose(c.menuId);
        ASSERT_NE(main->progBar, nullptr);
        EXPECT_TRUE(engine().transferBusy);
        synth->setHoldAnswers(false);
        synth->releaseHeldAnswers();

        // A transmit advances only through its pacing steps, so the test drives it; a receive goes
        // on by itself as the synthesizer answers.
        if (c.transmit)
            tickTransmitToItsEnd();
        ASSERT_TRUE(synth->waitUntilIdle());

        EXPECT_THAT(applyEngineEvents(), ElementsAreArray(progressEvents(c.firstGroup, c.lastGroup)));
        expectIdle();
        for (int g = c.firstGroup; g <= c.lastGroup; ++g)
            for (int s = 0; s < 40; ++s)
            {
                // For item 103 the source is the current group 6 whatever the target group; for
                // the multi-group transmits each group sends to itself.
                const int source = c.menuId == 103 ? 6 : g;
                if (c.transmit)
                    ASSERT_EQ(synth->program(g, s), slotProgram(engine(), source, s)) << g << " " << s;
                else
                    ASSERT_EQ(slotProgram(engine(), g, s), synth->program(g, s)) << g << " " << s;
            }
        // Dispatches what the transfer left queued before the next case starts.
        MessagePump::dispatchPending();
    }
}

TEST_F(MainCompBanks, CancelStopsEachKindAtOnceWithOrWithoutTheBankPage)
{
    struct Case
    {
        int menuId;
        bool transmit;
        bool pageShown;
    };
    // The cases alternate between the bank page shown and hidden, so cancelling is checked in both
    // states for each kind of transfer.
    const std::vector<Case> cases { { 4, false, false }, { 200, false, true }, { 400, false, false }, { 600, false, true },
                                    { 103, true, true }, { 300, true, false }, { 500, true, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("menu id " + std::to_string(c.menuId) + (c.pageShown ? " page shown" : " page hidden"));
        // The page is toggled only when its state differs from the case's, and the assert checks
        // that one toggle was enough.
        if (main->bankShown != c.pageShown)
            main->toggleProgramBanks();
        ASSERT_EQ(main->bankShown, c.pageShown);
        MessagePump::dispatchPending();

        // Receives hold the synthesizer's answers so each program can be let through one at a
        // time; transmits are paced by the test and need no holding.
        synth->setHoldAnswers(! c.transmit);
        const auto requestsAtStart = synth->programRequests().size();
        const auto dumpsAtStart = programDumpsSent(*device).size();
        main->bankCommand(891);
        choose(c.menuId);
        ASSERT_NE(main->progBar, nullptr);

        // A few programs go through, then CANCEL.
        for (int step = 0; step < 5; ++step)
        {
            if (c.transmit)
            {
                engine().transmitNextProgram();
                continue;
            }
            // Waits up to about two seconds for the next request's answer to be held, then
            // releases it and waits for the synthesizer to settle.
            for (int wait = 0; wait < 2000 && synth->heldAnswerCount() == 0; ++wait)
                juce::Thread::sleep(1);
            ASSERT_EQ(synth->heldAnswerCount(), 1);
            synth->releaseHeldAnswers();
            ASSERT_TRUE(synth->waitUntilIdle());
        }
        // For a receive, waits until the sixth answer is held, so an answer is still pending when
        // CANCEL is pressed.
        for (int wait = 0; wait < 2000 && ! c.transmit && synth->heldAnswerCount() == 0; ++wait)
            juce::Thread::sleep(1);

        const auto requestsBefore = synth->programRequests().size();
        const auto dumpsBefore = programDumpsSent(*device).size();
        // Six is the program started at once plus the five steps: six dumps out for a transmit,
        // six requests for a receive.
        if (c.transmit)
            EXPECT_EQ(dumpsBefore - dumpsAtStart, 6u);
        else
            EXPECT_EQ(requestsBefore - requestsAtStart, 6u);

        clickCancel();
        EXPECT_EQ(main->progBar, nullptr) << "the box closes at once";
        EXPECT_FALSE(engine().transferBusy);
        EXPECT_EQ(engine().transferCommand, -1);
        MessagePump::dispatchPending();
        applyEngineEvents();
        // The snapshot taken right after the cancel is what every later step must leave unchanged.
        const EngineSnapshot afterCancel(engine());

        // What was still under way changes nothing: a pacing step, or the late answer.
        engine().transmitNextProgram();
        synth->setHoldAnswers(false);
        synth->releaseHeldAnswers();
        ASSERT_TRUE(synth->waitUntilIdle());
        MessagePump::dispatchPending();

        EXPECT_TRUE(EngineSnapshot(engine()) == afterCancel);
        EXPECT_EQ(synth->programRequests().size(), requestsBefore);
        EXPECT_EQ(programDumpsSent(*device).size(), dumpsBefore);
        expectIdle();
    }
}

TEST_F(MainCompBanks, ASilentSynthesizerKeepsTheBoxUntilCancelAndChangesNothing)
{
    // A silent synthesizer never answers, so the receive of all groups stays at its first request.
    synth->setSilent(true);
    main->bankCommand(891);
    choose(600);
    ASSERT_TRUE(synth->waitUntilIdle());
    // Runs the message loop for 250 ms, giving any timeout or retry the chance to show.
    MessagePump::runFor(250);
    const EngineSnapshot before(engine());

    ASSERT_NE(main->progBar, nullptr);
    EXPECT_TRUE(engine().transferBusy);
    // Only one request ever goes out, because the next depends on an answer that never comes.
    EXPECT_EQ(synth->programRequests(), std::vector<SynthSimulator::Request>({ { 5, 0, 0 } }));

    // Nothing else starts meanwhile.
    EXPECT_FALSE(main->startTransfer(0, 2));
    EXPECT_EQ(synth->programRequests().size(), 1u);

    clickCancel();
    MessagePump::dispatchPending();
    expectIdle();
    EXPECT_TRUE(EngineSnapshot(engine()) == before);
    // The single SysEx sent is the first request; cancelling adds none.
    EXPECT_EQ(sysExSent(*device).size(), 1u) << "a cancel sends nothing";
}

TEST_F(MainCompBanks, TheTransferTimerWithNoTransmitRunningChangesNothing)
{
    // With no transmit running, the timer callback leaves the tick count as it was and stops
    // itself.
    engine().transmitTicks = 7;
    main->timerCallback();
    EXPECT_EQ(engine().transmitTicks, 7);
    EXPECT_FALSE(main->isTimerRunning());
    EXPECT_TRUE(device->sentBytes().empty());
}

//==============================================================================
TEST_F(MainCompBanks, ASlotClickSelectsOnTheSynthOrLoadsTheStoredCopy)
{
    struct Case
    {
        bool useLoadedData;
        std::vector<std::vector<juce::uint8>> sent;
    };
    // With useLoadedData the stored slot is loaded and nothing is sent; without it the synthesizer
    // is moved to group 3, slot 7 by bank select and program change.
    const std::vector<Case> cases { { true, {} }, { false, { { 0xB0, 32, 3 }, { 0xC0, 7 } } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.useLoadedData ? "use loaded data" : "select on the synthesizer");
        auto stored = SynthSimulator::patternProgram(3, 7);
        // Byte 4 differs between the two cases, so the current program can only match by being
        // loaded anew in each one.
        stored[4] = (juce::uint8) (c.useLoadedData ? 11 : 12);
        setSlotProgram(3, 7, stored);
        {
            const juce::ScopedLock sl(engine().lock);
            // The current program is set to another pattern first, so a match after the click
            // shows the slot was loaded.
            engine().programGroup->setCurrentFromBlock(SynthSimulator::patternProgram(0, 0));
        }
        engine().drainEvents();
        device->clearSent();
        engine().useLoadedData = c.useLoadedData;

        gridEvent(3, 7, KelGrid::rowSelected);

        EXPECT_EQ(engine().currentGroup, 3);
        EXPECT_EQ(engine().currentSlot, 7);
        EXPECT_EQ(currentProgram(), stored);
        EXPECT_EQ(device->sentBytes(), c.sent);
        const auto events = engine().drainEvents();
        EXPECT_NE(std::find(events.begin(), events.end(), EventCode::currentProgramChanged), events.end());
    }

    // Any other report only selects.
    device->clearSent();
    // Report code 77 is neither a selection nor a popup, so no menu opens and nothing is sent.
    gridEvent(4, 1, 77);
    EXPECT_TRUE(menus.empty());
    EXPECT_TRUE(device->sentBytes().empty());
}

TEST_F(MainCompBanks, SlotMenuSavesAndLoadsASingleProgramFile)
{
    auto original = SynthSimulator::patternProgram(2, 5);
    setSlotProgram(2, 5, original);

    gridEvent(2, 5, KelGrid::otherPopup);
    ASSERT_EQ(menus.size(), 1u);
    // The slot menu opens at the mouse, so it has no target component.
    EXPECT_EQ(menus[0].target, nullptr) << "at the mouse";
    choose(3);
    ASSERT_TRUE(files.hasPending());
    EXPECT_TRUE(files.lastRequest().save);
    ASSERT_TRUE(files.choose(tempFile.getFile()));
    juce::MemoryBlock written;
    ASSERT_TRUE(tempFile.getFile().loadFileAsData(written));
    const auto expected = DSI_Program::packEditBufferDump(original);
    // A single-program file is one edit-buffer dump of 157 bytes, written byte for byte as packed.
    ASSERT_EQ(expected.size(), 157u);
    EXPECT_EQ(ByteArray((const juce::uint8*) written.getData(), (const juce::uint8*) written.getData() + written.getSize()), expected);

    // Loaded into another slot, the program arrives whole and the slot is stored.
    struct Case
    {
        const char* name;
        std::vector<juce::uint8> file; // empty: the dialog is cancelled
        bool loads;
    };
    // A cancelled dialog and a file that is not a program dump leave slot 6, 9 as it was; only the
    // edit-buffer dump replaces it.
    const std::vector<Case> cases { { "cancelled", {}, false },
                                    { "garbage", { 0xF0, 0x01, 0x32, 0x03, 0x00, 0xF7 }, false },
                                    { "edit buffer dump", expected, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        setSlotProgram(6, 9, SynthSimulator::patternProgram(6, 9));
        engine().drainEvents();
        gridEvent(6, 9, KelGrid::otherPopup);
        choose(4);
        ASSERT_TRUE(files.hasPending());
        if (c.file.empty())
            files.cancel();
        else
        {
            ASSERT_TRUE(tempFile.getFile().replaceWithData(c.file.data(), c.file.size()));
            files.choose(tempFile.getFile());
        }
        EXPECT_EQ(slotProgram(engine(), 6, 9), c.loads ? original : SynthSimulator::patternProgram(6, 9));
        const auto events = engine().drainEvents();
        // groupContentsChanged is raised exactly when the slot was replaced.
        EXPECT_EQ(std::find(events.begin(), events.end(), EventCode::groupContentsChanged) != events.end(), c.loads);
        // The group's data stays 5120 bytes whatever the file held.
        EXPECT_EQ(engine().groups[6]->data.size(), 5120u);
    }
}

TEST_F(MainCompBanks, GroupFilesHoldFortyDumpsAndFillAtMostFortySlots)
{
    for (int s = 0; s < 40; ++s)
        setSlotProgram(2, s, SynthSimulator::patternProgram(0x22, s));

    main->bankCommand(890);
    choose(202);
    ASSERT_TRUE(files.choose(tempFile.getFile()));
    juce::MemoryBlock written;
    ASSERT_TRUE(tempFile.getFile().loadFileAsData(written));
    // A group file is forty program dumps of 159 bytes each: 40 × 159 = 6360.
    ASSERT_EQ(written.getSize(), 6360u);
    const auto* bytes = (const juce::uint8*) written.getData();
    for (int s = 0; s < 40; ++s)
    {
        // Dump s starts at byte s × 159; slot 39 ends exactly at 6360.
        const ByteArray dump(bytes + s * 159, bytes + s * 159 + 159);
        ASSERT_EQ(dump, DSI_Program::packProgramDump(2, s, SynthSimulator::patternProgram(0x22, s))) << s;
    }

    // The same file with five more dumps behind, and a file with none.
    ByteArray longer(bytes, bytes + written.getSize());
    for (int s = 0; s < 5; ++s)
    {
        const auto extra = DSI_Program::packProgramDump(2, s, SynthSimulator::patternProgram(0x55, s));
        longer.insert(longer.end(), extra.begin(), extra.end());
    }
    struct Case
    {
        const char* name;
        ByteArray file;
        bool loads;
    };
    // 300 bytes of 0x11 hold no dump and leave group 4 unchanged; forty or forty-five dumps both
    // make group 4 equal to group 2, so the five extra dumps are ignored.
    const std::vector<Case> cases { { "no dump", ByteArray(300, 0x11), false },
                                    { "forty dumps", ByteArray(bytes, bytes + written.getSize()), true },
                                    { "forty-five dumps", longer, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            const juce::ScopedLock sl(engine().lock);
            // Group 4 is reset before each case, so "before" is the same default state every time.
            engine().groups[4]->initGroup(false);
        }
        const auto before = engine().groups[4]->data;
        ASSERT_TRUE(tempFile.getFile().replaceWithData(c.file.data(), c.file.size()));

        main->bankCommand(890);
        // Item 104 loads the chosen file into group 4.
        choose(104);
        ASSERT_TRUE(files.choose(tempFile.getFile()));

        EXPECT_EQ(engine().groups[4]->data.size(), 5120u);
        EXPECT_EQ(engine().groups[4]->data, c.loads ? engine().groups[2]->data : before);
    }
}

TEST_F(MainCompBanks, EverySaveAsksBeforeReplacingAFileTheDialogDidNotAskAbout)
{
    const auto folder = juce::File::createTempFile("saves");
    ASSERT_TRUE(folder.createDirectory());
    const ByteArray old(700, 0x42);

    for (const auto& save : saves())
    {
        // Each save is answered NO and then YES against the same existing file.
        for (const bool yes : { false, true })
        {
            SCOPED_TRACE(juce::String(save.what) + (yes ? ", YES" : ", NO"));
            save.start();
            ASSERT_TRUE(files.hasPending());
            ASSERT_TRUE(files.lastRequest().save);
            // "<proposed name>.<extension>" exists; the dialog answers with the proposed name.
            const auto proposed = files.lastRequest().initialFile.getFileName();
            // The dialog's answer lacks the extension, so the editor adds it and reaches a file
            // the dialog never asked about; that is why the editor asks itself.
            const auto existing = folder.getChildFile(proposed + save.extension);
            ASSERT_TRUE(existing.replaceWithData(old.data(), old.size()));
            ASSERT_TRUE(files.choose(folder.getChildFile(proposed)));

            ASSERT_NE(messageBox(), nullptr);
            EXPECT_EQ(messageBox()->textLabel->getText(), "\"" + existing.getFileName() + "\" already exists. Replace it?");
            EXPECT_EQ(messageBox()->okButton->label, "YES");
            EXPECT_EQ(messageBox()->cancelButton->label, "NO");
            EXPECT_TRUE(messageBox()->cancelButton->isVisible());
            // Nothing is written until the box is answered.
            EXPECT_EQ(libtest::fileContent(existing), old) << "nothing written before the answer";

            clickBox(yes ? *messageBox()->okButton : *messageBox()->cancelButton);
            EXPECT_EQ(messageBox(), nullptr);
            // YES writes the save's content over the old file; NO leaves the 700 bytes of 0x42.
            EXPECT_EQ(libtest::fileContent(existing), yes ? save.content() : old);
        }
    }

    // A file the dialog itself asked about is replaced without a second question.
    const auto asked = folder.getChildFile("asked.syx");
    asked.replaceWithData(old.data(), old.size());
    main->applyFileMenu(2);
    ASSERT_TRUE(files.choose(asked));
    // The dialog asked its one question, and the editor added none of its own.
    EXPECT_EQ(files.questionsAsked, 1);
    EXPECT_EQ(messageBox(), nullptr);
    EXPECT_EQ(libtest::fileContent(asked), saves()[0].content());

    // A dialog not trusted to ask (Linux) is told not to warn: the editor asks, once.
    files.asksBeforeReplacing = false;
    asked.replaceWithData(old.data(), old.size());
    main->applyFileMenu(2);
    ASSERT_TRUE(files.choose(asked));
    EXPECT_EQ(files.questionsAsked, 1) << "the dialog asked nothing more";
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_EQ(messageBox()->textLabel->getText(), "\"asked.syx\" already exists. Replace it?");
    clickBox(*messageBox()->okButton);
    EXPECT_EQ(libtest::fileContent(asked), saves()[0].content());

    folder.deleteRecursively();
}

TEST_F(MainCompBanks, EveryProgramAndGroupFileLoadOrSaveRemovesStaleLeftoversBesideItsFile)
{
    // The three saves get empty contents below, so their target files are absent at the start
    // while each load's file is written first.
    const libtest::TemporaryFolder folder;
    const auto program = DSI_Program::packEditBufferDump(SynthSimulator::patternProgram(1, 1));
    ByteArray group;
    for (int s = 0; s < 40; ++s)
    {
        const auto dump = DSI_Program::packProgramDump(0, s, SynthSimulator::patternProgram(0x30, s));
        group.insert(group.end(), dump.begin(), dump.end());
    }

    // The editor's two loads and three saves; a save's target does not exist yet.
    struct Path
    {
        const char* what;
        std::function<void()> start;
        const char* extension;
        ByteArray content;
    };
    std::vector<Path> paths {
        { "FILE menu's program load", [this] { main->applyFileMenu(1); }, ".syx", program },
        { "slot menu's program load", [this] { gridEvent(6, 9, KelGrid::otherPopup); choose(4); }, ".p5_p", program },
        { "FILE menu's group load", [this] { main->bankCommand(890); choose(104); }, ".p5_b", group },
    };
    for (const auto& save : saves())
        paths.push_back({ save.what, save.start, save.extension, {} });

    for (const auto& path : paths)
    {
        SCOPED_TRACE(path.what);
        // One file name per extension; deleting it first keeps one path's file from reaching the
        // next.
        const auto file = folder.file(juce::String("file") + path.extension);
        file.deleteFile();
        if (! path.content.empty())
            libtest::writeFile(file, path.content);
        // Records the leftovers next to the file before the load or save, so what each path
        // removed can be checked after.
        const libtest::LeftoversBeside leftovers(file);

        path.start();
        ASSERT_TRUE(files.choose(file));

        leftovers.expectOnlyTheStaleOneRemoved();
        EXPECT_TRUE(file.existsAsFile());
        // Loads and saves that go through show no message box.
        EXPECT_EQ(messageBox(), nullptr) << "read or written without a word";
    }
}

TEST_F(MainCompBanks, ASaveThatCannotBeWrittenIsShownAndKeepsWhatWasThere)
{
    const auto folder = juce::File::createTempFile("saves");
    ASSERT_TRUE(folder.createDirectory());
    const ByteArray old(700, 0x42);

    for (const auto& save : saves())
    {
        SCOPED_TRACE(save.what);

        // A folder in the way.
        const auto blocked = folder.getChildFile(juce::String("blocked") + save.extension);
        // A folder with a file inside stands where the save would go, so the write fails and the
        // folder's content must survive.
        ASSERT_TRUE(blocked.getChildFile("inside").create());
        save.start();
        ASSERT_TRUE(files.choose(blocked));
        ASSERT_NE(messageBox(), nullptr);
        // Group saves, the .p5_b ones, are named "The program group" in the message; both program
        // saves are named "The program".
        const juce::String what = juce::String(save.extension) == ".p5_b" ? "The program group" : "The program";
        EXPECT_EQ(messageBox()->textLabel->getText(),
                  what + " could not be written to \"" + blocked.getFileName() + "\"; nothing was changed.");
        EXPECT_EQ(messageBox()->okButton->label, "OK");
        // A failure box offers OK only.
        EXPECT_FALSE(messageBox()->cancelButton->isVisible());
        clickBox(*messageBox()->okButton);
        EXPECT_EQ(messageBox(), nullptr);
        EXPECT_TRUE(blocked.getChildFile("inside").existsAsFile());

        // A full disk: the old file stays byte for byte.
        const auto existing = folder.getChildFile(juce::String("full") + save.extension);
        ASSERT_TRUE(existing.replaceWithData(old.data(), old.size()));
        save.start();
        {
            // The write limit holds only while the dialog is answered, so the save fails after 100
            // bytes while the 700-byte old file must stay whole.
            const FileSizeLimit diskFullAfter(100);
            ASSERT_TRUE(files.choose(existing));
        }
        ASSERT_NE(messageBox(), nullptr);
        EXPECT_TRUE(messageBox()->textLabel->getText().contains("could not be written to \"" + existing.getFileName() + "\""));
        EXPECT_EQ(libtest::fileContent(existing), old);
        clickBox(*messageBox()->okButton);
    }
    // Only full.p5_p and full.p5_b remain as files; the blocked names are folders, which are not
    // counted, so any other file would be left over from a write.
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false).size(), 2) << "no temporary file left";

    folder.deleteRecursively();
}
