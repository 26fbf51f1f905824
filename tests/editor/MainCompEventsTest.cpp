/*
 * Feeds event codes to MainComp the way the engine's threads do: it posts them to the engine's
 * queue and lets handleAsyncUpdate drain them. It then checks what each kind of code changes on
 * screen and in the engine. Each case gets a fresh 1000 by 644 MainComp, and what its construction
 * posted is flushed first. Helpers write program bytes under the engine lock and read a control's
 * shown text by its byte index. Cases cover wheel moves, program bytes reaching the main and bank
 * surfaces, link status, transfer progress, keyboard settings, the program display, bank grid
 * rebuilds, a cross-thread burst, and closing an editor while another thread keeps posting.
 */
#include "EditorTestSupport.h"

#include "model/ParameterValueText.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
class MainCompEvents : public MainEditorTest
{
protected:
    void SetUp() override
    {
        MainEditorTest::SetUp();
        main = buildMain();
        main->setSize(1000, 644);
        MessagePump::dispatchPending(); // what the opening posted
    }

    void TearDown() override
    {
        // The editor is destroyed before the base fixture tears down the rest.
        main.reset();
        MainEditorTest::TearDown();
    }

    // Posts the codes as the engine's threads do and lets the drain run.
    void post(std::initializer_list<juce::int32> codes)
    {
        // All codes are queued before a single dispatch, so a list of codes is drained together in
        // its original order.
        for (const auto code : codes)
            engine().postEvent(code);
        MessagePump::dispatchPending();
    }

    void setCurrentByte(int byte, int value)
    {
        const juce::ScopedLock sl(engine().lock);
        // Writes into the engine's current program under its lock, as other threads would, without
        // posting any code.
        writeByte(engine().programGroup->currentProgram, byte, (juce::uint8) value);
    }

    KelCont* controlOf(EditSurface& surface, int byte)
    {
        // Linear search by byte index. It returns null when no control on that surface shows the
        // byte.
        for (auto* control : surface.controls)
            if (control->index == byte)
                return control;
        return nullptr;
    }

    juce::String shownText(EditSurface& surface, int byte)
    {
        auto* control = controlOf(surface, byte);
        // A missing control yields text that no value can match, so the comparison fails instead
        // of dereferencing null.
        return control != nullptr ? control->valueText : juce::String("<no control>");
    }

    std::unique_ptr<MainComp> main;
};
} // namespace

TEST_F(MainCompEvents, ChannelMessagesMoveTheWheelsWithoutSendingOrReporting)
{
    struct Case
    {
        juce::int32 code;
        int modWheel, pitchWheel;
    };
    // A 14-bit bend maps onto the wheel's 0 to 127 range: 0, 8192 and 16383 give 0, 64 and 127,
    // which is value / 128 rounded down. Only controller 1 moves the mod wheel.
    const Case cases[] = {
        { EventCode::pitchBend(8192), 0, 64 },
        { EventCode::pitchBend(16383), 0, 127 },
        { EventCode::pitchBend(0), 0, 0 },
        { EventCode::controller(1, 100), 100, 64 },
        { EventCode::controller(1, 0), 0, 64 },
        { EventCode::controller(7, 50), 0, 64 },  // other controllers are no wheel's
        { EventCode::noteOn(60, 100), 0, 64 },
        { EventCode::noteOff(60), 0, 64 },
        { 0x0FEFFFFF, 0, 64 },                    // the highest channel-message code
        { 0x0FF00000 + 1 * 128 + 90, 0, 64 },     // above it: not a channel message
    };

    for (const auto& c : cases)
    {
        // Both wheels are reset before each case, so only the posted code can move them.
        main->keyBrd->modWheel->setWheelValue(0, false);
        main->keyBrd->pitchWheel->setWheelValue(64, false);
        device->clearSent();
        host.clear();

        post({ c.code });

        EXPECT_EQ((int) main->keyBrd->modWheel->value, c.modWheel) << std::hex << c.code;
        EXPECT_EQ((int) main->keyBrd->pitchWheel->value, c.pitchWheel) << std::hex << c.code;
        // Wheel moves driven from the queue must send nothing to the device and report nothing to
        // the host.
        EXPECT_TRUE(device->sentBytes().empty()) << std::hex << c.code;
        EXPECT_TRUE(host.reports().empty()) << std::hex << c.code;
    }
}

TEST_F(MainCompEvents, AProgramByteFromOutsideShowsOnBothPanelsOnlyForPanelBytes)
{
    // A bank panel is built and marked shown, so bytes with a control should reach it as well.
    main->bankPanel = std::make_unique<EditSurface>(*processor, 0.4f);
    main->bankShown = true;

    struct Case
    {
        int byte, value;
        bool shown;
    };
    // Bytes 17, 3 and 89 have controls, so their new text appears on both surfaces. Bytes 60, 86
    // and 100 have none, so the main surface keeps its earlier text.
    const Case cases[] = {
        { 17, 90, true },   // filter cutoff
        { 3, 1, true },     // a switch
        { 89, 50, true },   // volume, in section 13
        { 60, 5, false },   // section 18: no control
        { 86, 5, false },   // section 17
        { 100, 5, false },  // beyond the program bytes the panel knows
    };

    for (const auto& c : cases)
    {
        const auto before = shownText(main->mainSurface(), c.byte);
        device->clearSent();
        post({ EventCode::programByte(c.byte, c.value) });

        // The expected text is formatted from the byte's display type with parameterValueText.
        const auto expected = parameterValueText(engine().tables.displayType[c.byte], c.value);
        if (c.shown)
        {
            EXPECT_EQ(shownText(main->mainSurface(), c.byte), expected) << c.byte;
            EXPECT_EQ(shownText(*main->bankPanel, c.byte), expected) << c.byte;
        }
        else
            EXPECT_EQ(shownText(main->mainSurface(), c.byte), before) << c.byte;
        // Bytes arriving from outside are only shown; none are sent back to the device.
        EXPECT_TRUE(device->sentBytes().empty()) << c.byte;
    }
}

TEST_F(MainCompEvents, AProgramByteReachesTheBankPanelOnlyWhileThePageIsShown)
{
    main->bankPanel = std::make_unique<EditSurface>(*processor, 0.4f);
    main->bankShown = false;
    // Taken while the page is hidden, to show that the code leaves the bank panel's text as it
    // was.
    const auto before = shownText(*main->bankPanel, 17);

    post({ EventCode::programByte(17, 33) });
    EXPECT_EQ(shownText(main->mainSurface(), 17), "33");
    EXPECT_EQ(shownText(*main->bankPanel, 17), before);
}

TEST_F(MainCompEvents, TheBankPanelShowsTheCurrentProgramWheneverItIsRefreshed)
{
    // Built while the page was hidden and the program changed meanwhile: showing the page must
    // show the program as it is now, not zeros or what it was.
    main->bankPanel = std::make_unique<EditSurface>(*processor, 0.4f);
    setCurrentByte(17, 77);
    setCurrentByte(43, 12);
    post({ EventCode::currentProgramChanged });
    // A program-change code alone does not refresh the panel of a hidden page.
    EXPECT_NE(shownText(*main->bankPanel, 17), "77");

    // An explicit refresh reads the current program, so both bytes written earlier now show.
    main->refreshBankPanel();
    EXPECT_EQ(shownText(*main->bankPanel, 17), "77");
    EXPECT_EQ(shownText(*main->bankPanel, 43), "12");

    // Once the page is shown, a program-change code is enough to update the bank panel.
    main->bankShown = true;
    setCurrentByte(17, 55);
    post({ EventCode::currentProgramChanged });
    EXPECT_EQ(shownText(*main->bankPanel, 17), "55");
}

TEST_F(MainCompEvents, TheLinkStatusFollowsTheGlobalsCodesInOrder)
{
    struct Case
    {
        std::initializer_list<juce::int32> codes;
        const char* status;
    };
    // Nothing resets the status between cases, so the last code in each list decides it: received
    // gives the on-line text and requested gives off-line.
    const Case cases[] = {
        { { EventCode::globalsReceived }, "SEQUENTIAL:  PROPHET~5/10 ON-LINE" },
        { { EventCode::globalsRequested }, "OFF-LINE" },
        { { EventCode::globalsReceived, EventCode::globalsRequested }, "OFF-LINE" },
        { { EventCode::globalsRequested, EventCode::globalsReceived }, "SEQUENTIAL:  PROPHET~5/10 ON-LINE" },
    };
    for (const auto& c : cases)
    {
        post(c.codes);
        EXPECT_EQ(main->keyBrd->statusText, c.status);
    }
}

TEST_F(MainCompEvents, TransferStepsFillTheProgressBoxAndTheEndClearsTheTransfer)
{
    struct Case
    {
        int group, slot;
        const char* text;
        int fillWidth;
    };
    // Groups 0 to 4 read as User and 5 to 9 as Factory, each numbered from 1. Slot s gives bank s
    // / 8 + 1 and program s % 8 + 1, so slot 39 is Bn 5 Prg 8. The fill grows 9 pixels per slot (8
    // gives 72, 17 gives 153, 39 gives 351) and slot 45 stops at 360.
    const Case cases[] = {
        { 0, 0, "User: Gr 1 Bn 1 Prg 1", 0 },
        { 5, 8, "Factory: Gr 1 Bn 2 Prg 1", 72 },
        { 7, 39, "Factory: Gr 3 Bn 5 Prg 8", 351 },
        { 4, 17, "User: Gr 5 Bn 3 Prg 2", 153 },
        { 9, 45, "Factory: Gr 5 Bn 6 Prg 6", 360 }, // a slot beyond the box's maximum fills it
    };

    // The progress box is built by hand, because progress codes act only while one exists, as the
    // next case shows.
    main->progBar = std::make_unique<ProgBar>(main->getWidth(), main->getHeight());
    main->addAndMakeVisible(*main->progBar);
    for (const auto& c : cases)
    {
        post({ EventCode::progress(c.group, c.slot) });
        EXPECT_EQ(main->progBar->statusText, c.text);
        EXPECT_EQ(main->progBar->statusLabel->getText(), c.text);
        EXPECT_EQ(main->progBar->fill->getWidth(), c.fillWidth) << c.text;
        EXPECT_EQ(main->progBar->fill->getHeight(), 24);
    }

    // Every transfer flag is set and the editor's timer started, so the end code can be seen
    // clearing each of them.
    engine().transferBusy = true;
    engine().groupReceive = true;
    engine().transferCommand = 7;
    engine().transferTimerOn = true;
    main->startTimer(200);
    post({ EventCode::transferEnded });

    EXPECT_EQ(main->progBar, nullptr);
    EXPECT_FALSE(engine().transferBusy);
    EXPECT_FALSE(engine().groupReceive);
    EXPECT_EQ(engine().transferCommand, -1);
    EXPECT_FALSE(engine().transferTimerOn);
    EXPECT_FALSE(main->isTimerRunning());
}

TEST_F(MainCompEvents, TransferCodesWithoutAProgressBoxChangeNothing)
{
    engine().transferBusy = true;
    engine().transferCommand = 7;
    // With no progress box, even the end code leaves the transfer state untouched.
    post({ EventCode::progress(2, 3), EventCode::transferEnded });
    EXPECT_TRUE(engine().transferBusy);
    EXPECT_EQ(engine().transferCommand, 7);
    engine().transferBusy = false;
}

TEST_F(MainCompEvents, ComputerKeyVelocityAndOctaveComeFromTheSettings)
{
    struct VelocityCase
    {
        int stored, shown;
    };
    // Stored velocities from 0 to 127 pass through. 200 comes back as 0 and is written back into
    // the settings as 0.
    for (const auto& c : { VelocityCase { 200, 0 }, VelocityCase { 100, 100 }, VelocityCase { 127, 127 }, VelocityCase { 0, 0 } })
    {
        engine().settings.setByte(SettingsBlock::keyVelocity, c.stored);
        post({ EventCode::keyVelocityChanged });
        EXPECT_EQ(main->keyBrd->velocitySetter->value, c.shown) << c.stored;
        EXPECT_EQ(engine().settings.getByte(SettingsBlock::keyVelocity), c.shown) << c.stored;
    }

    struct OctaveCase
    {
        int stored, start;
    };
    // The base note drops to a multiple of 12: 35 gives 24, 11 gives 0 and 83 gives 72. 84 and 90
    // also give 72, while 250 gives 0.
    const OctaveCase octaves[] = { { 90, 72 }, { 35, 24 }, { 0, 0 }, { 11, 0 }, { 12, 12 }, { 83, 72 }, { 84, 72 }, { 250, 0 } };
    for (const auto& c : octaves)
    {
        engine().settings.setByte(SettingsBlock::keyBaseNote, c.stored);
        post({ EventCode::keyOctaveChanged });
        EXPECT_EQ(main->keyBrd->octaveStrip->baseNote, c.start) << c.stored;
    }
}

TEST_F(MainCompEvents, TheCurrentProgramShowsOnPanelEnvelopesAndDisplay)
{
    struct Case
    {
        int category;
        const char* categoryShown;
    };
    for (const auto& c : { Case { 5, "Strings" }, Case { 0, "- Not Assigned -" }, Case { 19, "User 4" }, Case { 25, "*/*" } })
    {
        {
            const juce::ScopedLock sl(engine().lock);
            auto& program = engine().programGroup->currentProgram;
            // The program is 128 zero bytes. Bytes 43 to 50 get 13 to 20, byte 17 gets 64, byte 93
            // gets the category, and bytes 65 to 80 get the 16-character padded name.
            program.assign(128, 0);
            for (int byte = 43; byte <= 50; ++byte)
                program[(size_t) byte] = (juce::uint8) (byte - 30);
            program[17] = 64;
            program[93] = (juce::uint8) c.category;
            const char* name = "Bright Pad 7    ";
            for (int i = 0; i < 16; ++i)
                program[(size_t) (65 + i)] = (juce::uint8) name[i];
        }
        engine().currentGroup = 7;
        engine().currentSlot = 21;
        post({ EventCode::currentProgramChanged });

        const auto& display = *main->editBar->programDisplay;
        EXPECT_EQ(display.group, 7);
        EXPECT_EQ(display.slot, 21);
        EXPECT_EQ(display.value, c.category);
        EXPECT_EQ(display.topRightText, c.categoryShown);
        EXPECT_EQ(display.programName, "Bright Pad 7    ");
        EXPECT_EQ(shownText(main->mainSurface(), 17), "64");

        const auto& filter = main->envPanel->filterEnvel;
        const auto& amp = main->envPanel->ampEnvel;
        // The envelopes interleave. The filter reads bytes 43, 45, 47 and 49 (13, 15, 17, 19) and
        // the amp reads 44, 46, 48 and 50 (14, 16, 18, 20).
        EXPECT_EQ(std::vector<float>({ filter.attack, filter.decay, filter.sustain, filter.release }),
                  std::vector<float>({ 13.0f, 15.0f, 17.0f, 19.0f }));
        EXPECT_EQ(std::vector<float>({ amp.attack, amp.decay, amp.sustain, amp.release }),
                  std::vector<float>({ 14.0f, 16.0f, 18.0f, 20.0f }));
    }
}

TEST_F(MainCompEvents, AShortProgramShowsZerosAndNoCategory)
{
    {
        const juce::ScopedLock sl(engine().lock);
        // Only 40 bytes, each 9. Byte 17 shows 9, while bytes at 40 or beyond (45, 93 and the
        // envelope) read as 0.
        engine().programGroup->currentProgram.assign(40, 9);
    }
    post({ EventCode::currentProgramChanged });

    EXPECT_EQ(main->editBar->programDisplay->topRightText, "- Not Assigned -");
    EXPECT_EQ(main->editBar->programDisplay->value, 0);
    EXPECT_EQ(shownText(main->mainSurface(), 17), "9");
    EXPECT_EQ(shownText(main->mainSurface(), 45), "0");
    EXPECT_EQ(main->envPanel->filterEnvel.decay, 0.0f);
}

TEST_F(MainCompEvents, GroupDataChangesRebuildTheBankGridAndOtherKindsAreIgnored)
{
    auto& grid = *main->bankComp->grid;
    grid.setContent(0, 3);
    grid.selectedRow = 5;
    // A group-contents code clears the selection to -1 but keeps the grid's mode and group.
    post({ EventCode::groupContentsChanged });
    EXPECT_EQ(grid.selectedRow, -1);
    EXPECT_EQ(grid.contentMode, 0);
    EXPECT_EQ(grid.contentValue, 3);

    // Kinds the drain has nothing to show for, and a host program change with no library window.
    const auto label = main->appBar->channelLabel->text;
    grid.selectedRow = 4;
    // The drain must skip these codes, leaving the selection and the channel label as they were.
    post({ EventCode::midiChannelChanged, 0x45000000, 0x47000000, 0x4F000000, 0x51000000, 0x52400000, 0x53000000,
           0x7F000000, EventCode::hostProgramSelected, 0x20000000, 0x3FFFFFFF });
    EXPECT_EQ(grid.selectedRow, 4);
    EXPECT_EQ(main->appBar->channelLabel->text, label);
}

TEST_F(MainCompEvents, AThousandCodesFromAnotherThreadAreAppliedInOrderInOneDrain)
{
    // 2000 codes are queued from another thread before any drain, and the queue must hold them
    // all.
    std::thread poster([this]
    {
        for (int i = 0; i < 1000; ++i)
        {
            engine().postEvent(EventCode::controller(1, i % 128));
            engine().postEvent(EventCode::programByte(17, i % 121));
        }
    });
    poster.join();
    ASSERT_EQ(engine().eventQueue.size(), 2000);

    // One direct drain empties the queue. The results 999 % 128 = 103 and 999 % 121 = 31 show that
    // the last code of each kind was applied last.
    main->handleAsyncUpdate();
    EXPECT_EQ(engine().eventQueue.size(), 0);
    EXPECT_EQ((int) main->keyBrd->modWheel->value, 999 % 128);
    EXPECT_EQ(shownText(main->mainSurface(), 17), juce::String(999 % 121));
    MessagePump::dispatchPending();
}

TEST(MainCompClosing, AnEditorClosedWhileAnotherThreadPostsEventsIsNeverCalledAfterwards)
{
    // Clears stored settings so the processor starts without files from earlier runs.
    settingsFolder().deleteRecursively();
    VarnexAudioProcessor processor(std::make_shared<InMemoryMidiDevice>(), 0);
    processor.engine.editorBuilt = true;
    processor.engine.aboutShown = true;

    for (int round = 0; round < 20; ++round)
    {
        auto main = std::make_unique<MainComp>(processor);
        std::atomic<bool> stop { false };
        std::atomic<int> posted { 0 };
        std::thread poster([&]
        {
            while (! stop)
            {
                // Even rounds post controller codes and odd rounds post program-change codes, so
                // both kinds race the editor's destruction.
                processor.engine.postEvent(round % 2 == 0 ? EventCode::controller(1, posted % 128) : EventCode::currentProgramChanged);
                // Every 16 posts the poster pauses briefly, giving the main thread room to drain
                // and destroy.
                if (++posted % 16 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });

        // Waits for 50 codes, so the drain and the destruction happen while posting continues.
        while (posted < 50)
            std::this_thread::yield();
        main->handleAsyncUpdate();
        main.reset();
        const int afterClose = posted;
        // Another 50 codes are posted after the editor is gone. An editor that was still
        // registered would be reached by these.
        while (posted < afterClose + 50)
            std::this_thread::yield();
        stop = true;
        poster.join();

        // Destroying the editor must have removed it from the engine's state listeners.
        EXPECT_TRUE(processor.engine.stateListeners.isEmpty());
        // Flushes whatever the posts queued for the message thread before the next round.
        MessagePump::dispatchPending();
    }
    settingsFolder().deleteRecursively();
}
