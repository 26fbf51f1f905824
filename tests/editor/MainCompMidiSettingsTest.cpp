/*
 * Tests of the main editor's MIDI settings window and of the on-screen wheels. Each test opens the
 * window with toggleMidiSettings, then drives it through midiSetupChanged, the window's own
 * callbacks or one of the closers. It then checks four things: the engine's port selection and
 * port names, which ports the in-memory device has open, what the settings and port files hold,
 * and how many globals requests went out. The fixture lists two inputs and two outputs on the
 * device. Its helpers reopen ports through the engine, read the port file back and click the
 * window's OK button.
 */
#include "CommandTestSupport.h"

#include "device/SettingsBlock.h"
#include "device/SettingsFiles.h"

namespace
{
// Key codes handed to keyCommand in these tests, F7 as 206 and Escape as 27, and the buttonId that
// appBarButton looks up for the MIDI button.
constexpr int f7Key = 206;
constexpr int escapeKey = 27;
constexpr int midiButtonId = 77;

// A main editor on a device listing two inputs and two outputs; "Synth Out" is open.
class MainCompMidiSettings : public EditorCommandTest
{
protected:
    // Setting up the base fixture first gives `device` and the editor. The port lists are replaced
    // afterwards, so "Synth" is at index 0 and "USB" at index 1 in each direction, which the
    // window shows as choices 1 and 2 after "NONE".
    void SetUp() override
    {
        EditorCommandTest::SetUp();
        device->setInputs({ InMemoryMidiDevice::device("Synth In", "in-1"), InMemoryMidiDevice::device("USB In", "in-2") });
        device->setOutputs({ InMemoryMidiDevice::device("Synth Out", "out-1"), InMemoryMidiDevice::device("USB Out", "out-2") });
    }

    // The key bar's sender id reads 107 while the MIDI window is shown and 0 once it is closed or
    // was never opened.
    int senderId() const { return main->keyBrd->keyBar->senderId; }

    void openInput(int index) { reopen(true, index); }

    // Closes the port open in that direction and opens entry `index` of it.
    void reopen(bool isInput, int index)
    {
        auto& ports = *engine().ports;
        // Refreshing the list first makes `index` refer to the device's current ports.
        ports.updateDeviceList(isInput);
        auto& selected = isInput ? ports.selectedInput : ports.selectedOutput;
        // A selection of -1 means no port is open in that direction, so there is nothing to close.
        if (selected >= 0)
            ports.closeDevice(isInput, selected);
        // Clearing the selection before openDevice leaves the engine with no open port in that
        // direction when it opens the new one.
        selected = -1;
        // A fatal assertion inside a helper returns only from the helper, so callers go on unless
        // they check for the failure themselves.
        ASSERT_TRUE(engine().openDevice(isInput, index));
    }

    // The port names as a fresh read of the port file gives them.
    juce::StringArray storedPortNames()
    {
        // The in-memory names are saved and cleared so that loadPortsFile fills them only from the
        // file. They are restored afterwards, so this read leaves the engine as it was.
        const auto inMemory = engine().portNames;
        engine().portNames.clear();
        engine().loadPortsFile(0);
        auto stored = engine().portNames;
        engine().portNames = inMemory;
        return stored;
    }

    // Settings byte 7 as the settings file holds it.
    static int storedClockByte()
    {
        // A missing file or one too short to reach the clockOn offset gives -1, which differs from
        // both stored values 0 and 1.
        const auto content = readFileIfExists(settingsFilePath());
        if (content.getSize() <= (size_t) SettingsBlock::clockOn)
            return -1;
        return static_cast<const juce::uint8*>(content.getData())[SettingsBlock::clockOn];
    }

    // The button is found by its id, not its position in the bar. A missing id throws, so the test
    // fails instead of using a bad reference.
    KelBut& appBarButton(int id)
    {
        for (auto* b : main->appBar->buttons)
            if (b->buttonId == id)
                return *b;
        throw std::runtime_error("no such button");
    }

    void clickOk()
    {
        // Pressing and releasing at the same point inside the button makes a full click, for a
        // button that may act on either event.
        auto& ok = *main->midiSetup->okButton;
        ok.mouseDown(MouseEvents::at(ok, 5.0f, 5.0f));
        ok.mouseUp(MouseEvents::at(ok, 5.0f, 5.0f));
    }
};

// Setting the edition in the constructor takes effect before any SetUp runs, so the inherited
// setup works with the control edition.
class ControlEditionMidiSettings : public MainCompMidiSettings
{
protected:
    ControlEditionMidiSettings() { edition = Edition::control; }
};
} // namespace

TEST_F(MainCompMidiSettings, NothingOpensWhileAReceiveRuns)
{
    // Both busy flags are raised, and the toggle must then leave no window, no sender id and no
    // globals request. Lowering both lets the same call open the window.
    engine().transferBusy = true;
    engine().groupReceive = true;
    main->toggleMidiSettings();
    EXPECT_FALSE(main->midiSetupShown);
    EXPECT_EQ(main->midiSetup, nullptr);
    EXPECT_EQ(senderId(), 0);
    EXPECT_EQ(globalsRequestsSent(), 0);

    engine().transferBusy = false;
    engine().groupReceive = false;
    main->toggleMidiSettings();
    EXPECT_TRUE(main->midiSetupShown);
    ASSERT_NE(main->midiSetup, nullptr);
    EXPECT_TRUE(main->midiSetup->isVisible());
}

TEST_F(MainCompMidiSettings, OpeningClosesTheBankPageFirstAndFillsTheWindowFromTheEngine)
{
    const auto panelBefore = main->editorPanel->getBounds();
    // Port index 1 is "USB In", which the window shows as choice 2 because "NONE" takes choice 0.
    openInput(1);
    engine().clockOn = true;
    // The bank page is shown first so the test can see the MIDI window close it without moving the
    // editor panel.
    main->toggleProgramBanks();
    ASSERT_TRUE(main->bankShown);
    // After clearing the sent bytes, globalsRequestsSent counts only the request the opening
    // makes.
    device->clearSent();

    main->toggleMidiSettings();

    EXPECT_FALSE(main->bankShown);
    EXPECT_FALSE(main->bankComp->isVisible());
    EXPECT_EQ(main->editorPanel->getBounds(), panelBefore);

    ASSERT_NE(main->midiSetup, nullptr);
    auto& window = *main->midiSetup;
    EXPECT_TRUE(main->midiSetupShown);
    EXPECT_EQ(senderId(), 107);
    EXPECT_EQ(window.getParentComponent(), main.get());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isAlwaysOnTop());
    EXPECT_EQ(window.getBounds(), juce::Rectangle<int>(0, 0, 1000, 644));
    EXPECT_EQ(window.inputNames, juce::StringArray({ "NONE", "Synth In", "USB In" }));
    EXPECT_EQ(window.outputNames, juce::StringArray({ "NONE", "Synth Out", "USB Out" }));
    // A choice is the port index plus one: input index 1 shows as 2, and the open "Synth Out" at
    // index 0 shows as 1.
    EXPECT_EQ(window.selectedInput, 2);
    EXPECT_EQ(window.selectedOutput, 1);
    EXPECT_TRUE(window.inputOpen);
    EXPECT_TRUE(window.outputOpen);
    ASSERT_NE(window.clockBox, nullptr);
    EXPECT_TRUE(window.clockBox->isChecked);
    ASSERT_NE(window.latencyBox, nullptr);
    EXPECT_EQ(window.latencyBox->mode, engine().latencyMode.load());
    EXPECT_EQ(globalsRequestsSent(), 1);

    // The main editor stores what the latency box changes.
    window.latencyBox->delays[0] = 7;
    // The latency box is passed to the main editor's own change callback as the broadcaster, and
    // the callback stores delays[0] into settings at offset 172.
    main->changeListenerCallback(window.latencyBox.get());
    EXPECT_EQ(engine().settings.getInt32(172), 7);
}

TEST_F(MainCompMidiSettings, NoPortSelectedShowsNoneWithBothLampsClosed)
{
    // Closing the output and clearing its selection leaves both directions without a port, since
    // no input was opened here, so both lists stand on "NONE".
    const int output = engine().ports->selectedOutput;
    engine().ports->closeDevice(false, output);
    engine().ports->selectedOutput = -1;

    main->toggleMidiSettings();
    ASSERT_NE(main->midiSetup, nullptr);
    EXPECT_EQ(main->midiSetup->selectedInput, 0);
    EXPECT_EQ(main->midiSetup->selectedOutput, 0);
    EXPECT_FALSE(main->midiSetup->inputOpen);
    EXPECT_FALSE(main->midiSetup->outputOpen);
}

TEST_F(MainCompMidiSettings, PortChoicesCloseTheOldPortOpenTheNewAndStoreTheName)
{
    struct Case
    {
        bool input;
        int openBefore;  // index open in that direction before the choice
        int choice;
        juce::String storedName;
        juce::String closedAfter;  // identifier of the port open before
        juce::String openAfter;    // identifier open afterwards, empty for none
    };
    // Choice n opens port n-1, and choice 0 opens nothing. For example, the second row starts with
    // "in-1" open, and choice 2 closes it and opens index 1, "USB In" ("in-2").
    const Case cases[] = {
        { true, 0, 0, "NONE", "in-1", "" },
        { true, 0, 2, "USB In", "in-1", "in-2" },
        { true, 1, 1, "Synth In", "in-2", "in-1" },
        { false, 0, 2, "USB Out", "out-1", "out-2" },
        { false, 0, 0, "NONE", "out-1", "" },
        { false, 1, 1, "Synth Out", "out-2", "out-1" },
    };

    main->toggleMidiSettings();
    ASSERT_NE(main->midiSetup, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.input ? "input " : "output ") + juce::String(c.choice));
        // Both directions are reopened in every case, so no case depends on the ports an earlier
        // one left open. The direction not under test stays on its port 0.
        reopen(true, c.input ? c.openBefore : 0);
        reopen(false, c.input ? 0 : c.openBefore);
        device->clearSent();
        // Four seeded entries show that a choice rewrites only its own direction's name and leaves
        // the other entries alone.
        engine().portNames = { "old in", "old out", "NONE", "0" };

        // 300 reports an input choice and 302 an output choice, as the setting ids are used
        // throughout these tests.
        main->midiSetupChanged(c.input ? 300 : 302, c.choice);

        const int entry = c.input ? 0 : 1;
        EXPECT_EQ(engine().portNames[entry], c.storedName);
        EXPECT_EQ(engine().portNames[1 - entry], c.input ? "old out" : "old in");
        if (c.input)
        {
            EXPECT_FALSE(device->isInputOpen(c.closedAfter));
            if (c.openAfter.isNotEmpty())
            {
                EXPECT_TRUE(device->isInputOpen(c.openAfter));
            }
            EXPECT_EQ(device->openInputCount(), c.openAfter.isEmpty() ? 0 : 1);
            EXPECT_EQ(main->midiSetup->selectedInput, c.choice);
            EXPECT_EQ(main->midiSetup->inputOpen, c.choice > 0);
            // The engine's selection is the choice minus one, so "NONE" leaves it at -1.
            EXPECT_EQ(engine().ports->selectedInput.load(), c.choice - 1);
        }
        else
        {
            EXPECT_FALSE(device->isOutputOpen(c.closedAfter));
            if (c.openAfter.isNotEmpty())
            {
                EXPECT_TRUE(device->isOutputOpen(c.openAfter));
            }
            EXPECT_EQ(device->openOutputCount(), c.openAfter.isEmpty() ? 0 : 1);
            EXPECT_EQ(main->midiSetup->selectedOutput, c.choice);
            EXPECT_EQ(main->midiSetup->outputOpen, c.choice > 0);
            EXPECT_EQ(engine().ports->selectedOutput.load(), c.choice - 1);
        }
        // Every applied choice asks for the globals (seen only while an output is open).
        EXPECT_EQ(globalsRequestsSent(), ! c.input && c.choice == 0 ? 0 : 1);
    }
}

TEST_F(MainCompMidiSettings, NoneAsInputIsStoredAndShownAgainOnReopening)
{
    // Port 0, "Synth In", shows in the window as choice 1 with its lamp on.
    openInput(0);
    main->toggleMidiSettings();
    ASSERT_NE(main->midiSetup, nullptr);
    EXPECT_EQ(main->midiSetup->selectedInput, 1);
    EXPECT_TRUE(main->midiSetup->inputOpen);

    main->midiSetupChanged(300, 0);
    EXPECT_FALSE(device->isInputOpen("in-1"));
    EXPECT_EQ(main->midiSetup->selectedInput, 0);
    EXPECT_FALSE(main->midiSetup->inputOpen);

    // This toggle closes the window, which writes the port file. The fresh read then finds "NONE"
    // as the input name.
    main->toggleMidiSettings();
    EXPECT_EQ(storedPortNames()[0], "NONE");

    // Reopening reads the stored "NONE" again and shows choice 0 with the lamp off.
    main->toggleMidiSettings();
    ASSERT_NE(main->midiSetup, nullptr);
    EXPECT_EQ(main->midiSetup->selectedInput, 0);
    EXPECT_FALSE(main->midiSetup->inputOpen);
}

TEST_F(MainCompMidiSettings, AChoiceBeyondTheListClosesThePortAndStoresNoName)
{
    openInput(0);
    main->toggleMidiSettings();
    engine().portNames = { "kept in", "kept out", "NONE", "0" };
    // The list shrank since the window opened.
    device->setInputs({ InMemoryMidiDevice::device("Synth In", "in-1") });

    // Choice 2 points at port index 1, which the shrunken one-entry list no longer has. The open
    // port is closed all the same, and entry 0 keeps its old name.
    main->midiSetupChanged(300, 2);
    EXPECT_EQ(engine().portNames[0], "kept in");
    EXPECT_EQ(device->openInputCount(), 0);
    EXPECT_FALSE(main->midiSetup->inputOpen);
}

// With a short list of port names an output's name goes to the output's place; missing entries
// before it stand for no port.
TEST_F(MainCompMidiSettings, AnOutputNameNeverTakesTheInputsPlace)
{
    struct Case
    {
        juce::StringArray before;
        int setting;
        int choice;
        juce::StringArray after;
    };
    // With an empty list, output choice 2 writes "USB Out" at entry 1 and pads entry 0 with
    // "NONE". An input choice on an empty list writes only entry 0.
    const Case cases[] = {
        { {}, 302, 2, { "NONE", "USB Out" } },
        { {}, 302, 0, { "NONE", "NONE" } },
        { { "Synth In" }, 302, 1, { "Synth In", "Synth Out" } },
        { {}, 300, 2, { "USB In" } },
        { { "Synth In" }, 300, 0, { "NONE" } },
    };

    main->toggleMidiSettings();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.before.joinIntoString("|") + " " + juce::String(c.setting) + ":" + juce::String(c.choice));
        engine().portNames = c.before;
        main->midiSetupChanged(c.setting, c.choice);
        EXPECT_EQ(engine().portNames, c.after);
    }
}

TEST_F(MainCompMidiSettings, ClockBoxReachesTheEngineAndTheSettingsFileAtOnce)
{
    main->toggleMidiSettings();
    ASSERT_NE(main->midiSetup, nullptr);
    auto& box = *main->midiSetup->clockBox;

    for (const bool on : { true, false, true })
    {
        SCOPED_TRACE(on);
        // The file is deleted each round, so its existence afterwards shows that this very change
        // wrote it.
        settingsFilePath().deleteFile();
        device->clearSent();

        box.isChecked = on;
        // The box goes to the window's own change callback as the broadcaster, as happens when the
        // box is toggled.
        main->midiSetup->changeListenerCallback(&box);

        EXPECT_EQ(engine().clockOn.load(), on);
        EXPECT_EQ(engine().settings.getByte(SettingsBlock::clockOn), on ? 1 : 0);
        EXPECT_TRUE(settingsFilePath().existsAsFile());
        EXPECT_EQ(storedClockByte(), on ? 1 : 0);
        EXPECT_EQ(globalsRequestsSent(), 1);
    }
}

TEST_F(MainCompMidiSettings, AnUnknownSettingChangesNothing)
{
    main->toggleMidiSettings();
    settingsFilePath().deleteFile();
    device->clearSent();

    // None of these ids is an input, output or clock setting (300, 302, 206 here), so none may
    // write the settings file or ask for the globals.
    for (const int id : { 0, 204, 301, 999 })
        main->midiSetupChanged(id, 1);

    EXPECT_TRUE(main->midiSetupShown);
    EXPECT_FALSE(settingsFilePath().existsAsFile());
    EXPECT_EQ(globalsRequestsSent(), 0);
}

TEST_F(MainCompMidiSettings, EveryWayOfClosingRewritesThePortFile)
{
    struct Case
    {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        { "OK", [this] { clickOk(); } },
        { "F7", [this] { main->keyCommand(107, f7Key, false, false, false, false); } },
        { "MIDI button", [this] { main->buttonClicked(&appBarButton(midiButtonId), midiButtonId); } },
        { "Escape", [this] { main->keyCommand(107, escapeKey, false, false, false, false); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        main->toggleMidiSettings();
        ASSERT_TRUE(main->midiSetupShown);
        // midiSetup is cleared at once, while the window component itself is gone only after
        // pending messages run. A SafePointer turns null at that deletion, which the check after
        // dispatchPending relies on.
        juce::Component::SafePointer<juce::Component> window(main->midiSetup.get());
        portsFilePath().deleteFile();
        // Nothing changed in the window: the file is written all the same.
        c.close();

        EXPECT_FALSE(main->midiSetupShown);
        EXPECT_EQ(main->midiSetup, nullptr);
        EXPECT_EQ(senderId(), 0);
        EXPECT_TRUE(portsFilePath().existsAsFile());
        MessagePump::dispatchPending();
        EXPECT_EQ(window.getComponent(), nullptr);

        // Once closed, Escape no longer reaches it.
        main->keyCommand(0, escapeKey, false, false, false, false);
        EXPECT_FALSE(main->midiSetupShown);
    }
}

TEST_F(MainCompMidiSettings, TheChunkFlagChosenInTheWindowIsStoredOnClosing)
{
    main->toggleMidiSettings();
    // The window's chunk choice 2 is not stored right away. The next toggle closes the window, and
    // the port file written then holds "1" as entry 3.
    main->midiSetup->chunkSizeChosen(2);
    main->toggleMidiSettings();
    EXPECT_EQ(storedPortNames()[3], "1");
}

//==============================================================================
// The control edition.

TEST_F(ControlEditionMidiSettings, WindowHasNoClockOrLatencyStepsAndPortsStillWork)
{
    // The clock starts off, so a report that switched it on would show at the check that follows.
    engine().clockOn = false;
    main->toggleMidiSettings();
    ASSERT_NE(main->midiSetup, nullptr);
    EXPECT_EQ(main->midiSetup->edition, Edition::control);
    EXPECT_EQ(main->midiSetup->clockBox, nullptr);
    EXPECT_EQ(main->midiSetup->latencyBox, nullptr);
    EXPECT_TRUE(main->midiSetup->isVisible());
    EXPECT_EQ(main->midiSetup->getBounds(), juce::Rectangle<int>(0, 0, 1000, 644));
    EXPECT_EQ(globalsRequestsSent(), 1);

    // A clock report changes nothing, writes nothing and asks for nothing.
    const int clockByteBefore = engine().settings.getByte(SettingsBlock::clockOn);
    settingsFilePath().deleteFile();
    device->clearSent();
    // 206 is the clock setting id. The control edition has no clock box, so the report must be
    // ignored entirely.
    main->midiSetupChanged(206, 1);
    EXPECT_FALSE(engine().clockOn.load());
    EXPECT_EQ(engine().settings.getByte(SettingsBlock::clockOn), clockByteBefore);
    EXPECT_FALSE(settingsFilePath().existsAsFile());
    EXPECT_EQ(globalsRequestsSent(), 0);

    // The ports are applied as in the instrument edition.
    main->midiSetupChanged(300, 2);
    EXPECT_TRUE(device->isInputOpen("in-2"));
    EXPECT_EQ(engine().portNames[0], "USB In");
    EXPECT_TRUE(settingsFilePath().existsAsFile());
    EXPECT_EQ(globalsRequestsSent(), 1);

    portsFilePath().deleteFile();
    clickOk();
    EXPECT_FALSE(main->midiSetupShown);
    EXPECT_TRUE(portsFilePath().existsAsFile());
}

//==============================================================================
// The on-screen wheels: both editions play the synthesizer; only the instrument edition reports
// them to the host.

namespace
{
// Runs once per edition. The edition is set before the base setup, and the fixture builds its own
// main editor so that edition applies to it.
class WheelReports : public MainEditorTest, public ::testing::WithParamInterface<Edition>
{
protected:
    void SetUp() override
    {
        edition = GetParam();
        MainEditorTest::SetUp();
        engine().aboutShown = true;
        main = buildMain();
        // Messages posted while building are run first, then the host log and the sent bytes are
        // cleared, so only the wheel moves are counted.
        MessagePump::dispatchPending();
        host.clear();
        device->clearSent();
    }

    void TearDown() override
    {
        // The editor is deleted and its pending messages run before the base fixture tears down
        // what the editor refers to.
        main.reset();
        MessagePump::dispatchPending();
        MainEditorTest::TearDown();
    }

    std::unique_ptr<MainComp> main;
};
} // namespace

TEST_P(WheelReports, WheelsPlayTheSynthesizerAndReportToTheHostOnlyInTheInstrumentEdition)
{
    const bool reports = GetParam() == Edition::instrument;

    main->keyBrd->pitchWheel->setWheelValue(127, true);
    main->keyBrd->modWheel->setWheelValue(100, true);
    MessagePump::dispatchPending();

    const auto sent = device->sentBytes();
    const auto wasSent = [&](std::vector<juce::uint8> bytes)
    { return std::find(sent.begin(), sent.end(), bytes) != sent.end(); };
    // A pitch wheel at 127 is sent as a pitch bend on channel 1 with data bytes 0x00 and 0x7F. The
    // mod wheel is sent as controller 1 with value 100.
    EXPECT_TRUE(wasSent({ 0xE0, 0x00, 0x7F }));
    EXPECT_TRUE(wasSent({ 0xB0, 0x01, 100 }));

    int valueReports = 0;
    for (const auto& r : host.reports())
        if (r.kind == HostReport::value)
            ++valueReports;
    // The instrument edition reports at least one value per wheel to the host; the control edition
    // reports none. Neither edition leaves host parameters queued in the engine.
    if (reports)
        EXPECT_GE(valueReports, 2);
    else
        EXPECT_EQ(valueReports, 0);
    EXPECT_EQ(engine().drainHostParameters().size(), 0);
}

// The name generator gives each instance a readable suffix, "Instrument" or "Control", in place of
// a numeric index.
INSTANTIATE_TEST_SUITE_P(Editions, WheelReports, ::testing::Values(Edition::instrument, Edition::control),
                         [](const ::testing::TestParamInfo<Edition>& p) { return p.param == Edition::instrument ? "Instrument" : "Control"; });
