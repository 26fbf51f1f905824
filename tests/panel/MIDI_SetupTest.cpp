/*
 * Tests the MIDI settings window in both editions by driving it with mouse events, a recording
 * menu runner and a recording listener. The tests check the reports sent to the owner, the
 * engine's port flag and settings bytes, and what is painted. Each test opens the window over an
 * 800 × 720 editor with the owner listening; menus are answered through menus.answerLast. The
 * globals tests follow the global settings panel that the window opens below itself. The globals
 * button closes it at once, its close icon closes it after a timer, and its deletion waits for the
 * message loop. Paint checks read recorded draw calls, on-screen repaint areas or rendered pixels
 * at fixed window coordinates.
 */
#include "SettingsWindowTestSupport.h"

#include "controls/OnScreenWindow.h"
#include "controls/pages/deleteAfterClick.h"
#include "panel/MIDI_Setup.h"
#include "support/MessagePump.h"

#include <algorithm>

namespace
{
// A Report is one (setting id, value) pair as the window reports it. Its == lets whole report
// vectors be compared with EXPECT_EQ.
struct Report
{
    int id, value;
    bool operator==(const Report& other) const { return id == other.id && value == other.value; }
};

// Prints a Report, so failed comparisons show readable pairs.
std::ostream& operator<<(std::ostream& out, const Report& r)
{
    return out << "(" << r.id << ", " << r.value << ")";
}

// Records every report in arrival order. onReport runs after the report is recorded, so a test can
// act from inside the notification the way a real owner would.
struct RecordingSetupListener : MIDI_SetupListener
{
    void midiSetupChanged(int settingId, int value) override
    {
        reports.push_back({ settingId, value });
        if (onReport)
            onReport(settingId);
    }

    std::vector<Report> reports;
    std::function<void(int)> onReport;
};

// The window as its owner opens it: in the editor's full size, the owner listening.
class MIDI_SetupTest : public SettingsEngineTest, public ::testing::WithParamInterface<Edition>
{
protected:
    void SetUp() override
    {
        SettingsEngineTest::SetUp();
        // The editor is sized first, because open() gives the window the editor's full local
        // bounds.
        editor.setBounds(0, 0, 800, 720);
        open(GetParam());
    }

    void TearDown() override
    {
        // The window is destroyed and pending messages are pumped before the base teardown.
        // Anything queued for deferred deletion is therefore gone before the engine goes.
        window.reset();
        MessagePump::dispatchPending();
        SettingsEngineTest::TearDown();
    }

    // Tests call this again after changing engine state, because the window reads that state when
    // it is built. Assigning the new window destroys the previous one.
    void open(Edition edition)
    {
        window = std::make_unique<MIDI_Setup>(engine.get(), edition);
        // The recording runner is installed before the window can be clicked, so no real menu is
        // ever shown.
        window->menuRunner = menus.runner();
        window->addListener(&owner);
        editor.addChildComponent(*window);
        window->setBounds(editor.getLocalBounds());
        window->setVisible(true);
    }

    void click(juce::Component& component, float x = -1.0f, float y = -1.0f)
    {
        // A negative coordinate means the component's centre. The click is followed by a pump, so
        // any asynchronous follow-up is done before checks.
        clickAt(component, x < 0.0f ? (float) component.getWidth() * 0.5f : x,
                y < 0.0f ? (float) component.getHeight() * 0.5f : y);
        MessagePump::dispatchPending();
    }

    juce::Image picture()
    {
        // Renders the whole window, children included, into a transparent image of its size.
        juce::Image image(juce::Image::ARGB, window->getWidth(), window->getHeight(), true);
        juce::Graphics g(image);
        window->paintEntireComponent(g, false);
        return image;
    }

    juce::Component editor;
    std::unique_ptr<MIDI_Setup> window;
    RecordingSetupListener owner;
    RecordingMenuRunner menus;
};

const auto bothEditions = ::testing::Values(Edition::instrument, Edition::control);

// Gives the parameterised tests readable suffixes instead of indices.
std::string editionName(const ::testing::TestParamInfo<Edition>& info)
{
    return info.param == Edition::instrument ? "instrument" : "control";
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Editions, MIDI_SetupTest, bothEditions, editionName);

TEST_P(MIDI_SetupTest, PortMenusListNoneAndTheDevicesAndReportTheChosenIndex)
{
    struct Case
    {
        int code;
        float y;
        juce::StringArray names;
        int chosenId;
        std::vector<Report> reports;
    };
    // Code 300 is the input zone at y 80 and 302 the output zone at y 130. A list of fewer than
    // two names opens no menu. Item ids are index + 1. Answer 0 is a dismissal, which reports
    // nothing and leaves the selection at 0. Answer 2 reports index 1.
    const Case cases[] = {
        { 300, 80.0f, { "NONE" }, 0, {} },                        // no device: no menu
        { 300, 80.0f, { "NONE", "Synth In" }, 2, { { 300, 1 } } },
        { 300, 80.0f, { "NONE", "Synth In" }, 1, { { 300, 0 } } }, // "NONE"
        { 300, 80.0f, { "NONE", "Synth In" }, 0, {} },            // dismissed
        { 302, 130.0f, { "NONE" }, 0, {} },
        { 302, 130.0f, { "NONE", "A", "B" }, 3, { { 302, 2 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.code) + ": " + c.names.joinIntoString(", "));
        owner.reports.clear();
        menus.clear();
        // The port under test gets the case names, and the other port gets only "NONE" so its zone
        // stays inert.
        window->inputNames = c.code == 300 ? c.names : juce::StringArray { "NONE" };
        window->outputNames = c.code == 302 ? c.names : juce::StringArray { "NONE" };
        window->selectedInput = window->selectedOutput = 0;

        window->mouseDown(MouseEvents::at(*window, 100.0f, c.y));
        if (c.names.size() < 2)
        {
            EXPECT_TRUE(menus.empty());
            continue;
        }
        ASSERT_EQ(menus.size(), 1u);
        // A null target means the menu opens at the mouse position.
        EXPECT_EQ(menus.back().target, nullptr) << "port menus open at the mouse";
        std::vector<MenuItem> expectedItems;
        for (int i = 0; i < c.names.size(); ++i)
            expectedItems.push_back({ i + 1, c.names[i] });
        EXPECT_EQ(menus.back().items(), expectedItems);

        menus.answerLast(c.chosenId);
        EXPECT_EQ(owner.reports, c.reports);
        const int selected = c.code == 300 ? window->selectedInput : window->selectedOutput;
        // A chosen id n selects index n − 1; a dismissal leaves 0.
        EXPECT_EQ(selected, c.chosenId > 0 ? c.chosenId - 1 : 0);
    }
}

TEST_P(MIDI_SetupTest, PortZonesExcludeTheirBorders)
{
    window->inputNames = { "NONE", "Synth In" };
    window->outputNames = { "NONE", "Synth Out" };
    struct Press
    {
        float x, y;
        int opens; // the code of the menu, 0 none
    };
    // Zones exclude their edges. The input zone spans x 41..329 and y 71..93, and the output zone
    // y 121..143. Presses at x 40 or 330, at y 70, 94, 120 or 144, or at y 100 between the zones
    // open nothing.
    const Press presses[] = {
        { 40.0f, 80.0f, 0 },    { 41.0f, 80.0f, 300 },  { 329.0f, 80.0f, 300 }, { 330.0f, 80.0f, 0 },
        { 100.0f, 70.0f, 0 },   { 100.0f, 71.0f, 300 }, { 100.0f, 93.0f, 300 }, { 100.0f, 94.0f, 0 },
        { 100.0f, 120.0f, 0 },  { 100.0f, 121.0f, 302 }, { 100.0f, 143.0f, 302 }, { 100.0f, 144.0f, 0 },
        { 100.0f, 100.0f, 0 },
    };

    for (const auto& p : presses)
    {
        SCOPED_TRACE(juce::String(p.x) + ", " + juce::String(p.y));
        menus.clear();
        owner.reports.clear();
        window->mouseDown(MouseEvents::at(*window, p.x, p.y));
        ASSERT_EQ(menus.size(), p.opens != 0 ? 1u : 0u);
        if (p.opens != 0)
        {
            // Answer 2 is the second entry, so the report carries index 1 with the zone's code.
            menus.answerLast(2);
            EXPECT_EQ(owner.reports, (std::vector<Report> { { p.opens, 1 } }));
        }
    }
}

TEST_P(MIDI_SetupTest, ChunkSizeMenuSetsThePortControlsFlagAndTheFieldShowsIt)
{
    EXPECT_EQ(window->sysexLabel->text, "SySex Size");

    struct Step
    {
        int chosenId, flag;
        const char* text;
    };
    // Answer 2 sets the flag to 1 and the text "256". Answer 0 is a dismissal that keeps both.
    // Answer 1 returns to flag 0 and the caption text, spelled as the code spells it.
    const Step steps[] = { { 0, 0, "SySex Size" }, { 2, 1, "256" }, { 0, 1, "256" }, { 1, 0, "SySex Size" } };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.chosenId);
        menus.clear();
        click(*window->sysexLabel);
        ASSERT_EQ(menus.size(), 1u);
        // Unlike the port menus, this one is anchored to the label.
        EXPECT_EQ(menus.back().target, window->sysexLabel.get());
        EXPECT_EQ(menus.back().items(), (std::vector<MenuItem> { { 1, "SySex Size" }, { 2, "256" } }));
        menus.answerLast(s.chosenId);

        EXPECT_EQ(engine->ports->sysExChunkFlag.load(), s.flag);
        EXPECT_EQ(window->sysexLabel->text, s.text);
    }
    // The chunk size goes straight to engine->ports; the owner hears nothing about it.
    EXPECT_TRUE(owner.reports.empty());
}

TEST_P(MIDI_SetupTest, ChunkFieldShowsTheFlagTheWindowOpensWith)
{
    // The field is read when the window is built, so the flag is set first and the window
    // reopened.
    engine->ports->sysExChunkFlag = 1;
    open(GetParam());
    EXPECT_EQ(window->sysexLabel->text, "256");
}

TEST_P(MIDI_SetupTest, ComputerKeysBoxWritesTheSettingsByteAndTellsNobody)
{
    // The settings byte is set before reopening, so the box must start checked.
    engine->settings.setByte(SettingsBlock::computerKeysOn, 1);
    open(GetParam());
    ASSERT_TRUE(window->keysBox->isChecked);
    EXPECT_EQ(window->keysBox->getBounds(), juce::Rectangle<int>(374, 74, 300, 18));

    // Clicks at x 250 and at x 5 both toggle, so the whole 300 px width of the box is live.
    click(*window->keysBox, 250.0f, 9.0f);
    EXPECT_EQ(engine->settings.getByte(SettingsBlock::computerKeysOn), 0);
    click(*window->keysBox, 5.0f, 9.0f);
    EXPECT_EQ(engine->settings.getByte(SettingsBlock::computerKeysOn), 1);
    EXPECT_TRUE(owner.reports.empty());
}

TEST_P(MIDI_SetupTest, ClockBoxReportsItsStateInTheInstrumentEditionOnly)
{
    // The control edition builds neither box. A press where the clock box would stand, at y 229,
    // reports nothing.
    if (GetParam() == Edition::control)
    {
        EXPECT_EQ(window->clockBox, nullptr);
        EXPECT_EQ(window->latencyBox, nullptr);
        window->mouseDown(MouseEvents::at(*window, 100.0f, 229.0f));
        MessagePump::dispatchPending();
        EXPECT_TRUE(owner.reports.empty());
        return;
    }

    ASSERT_NE(window->clockBox, nullptr);
    EXPECT_EQ(window->clockBox->getBounds(), juce::Rectangle<int>(40, 220, 300, 18));
    EXPECT_EQ(window->latencyBox->getBounds(), juce::Rectangle<int>(340, 180, 310, 80));
    click(*window->clockBox);
    click(*window->clockBox);
    // In the instrument edition each click flips the box and reports code 206 with the new state,
    // 1 then 0.
    EXPECT_EQ(owner.reports, (std::vector<Report> { { 206, 1 }, { 206, 0 } }));
}

TEST_P(MIDI_SetupTest, OkReportsAndTheOwnerClosesTheWindowAfterTheClick)
{
    // The owner closes as the main editor does: through the one close-and-delete path.
    owner.onReport = [this](int id) {
        if (id == midiSetupClosed)
            deleteAfterClick(std::move(window));
    };
    // A SafePointer turns null once the window is really deleted, which lets the deferral be
    // observed.
    const juce::Component::SafePointer<MIDI_Setup> alive(window.get());
    auto* ok = window->okButton.get();
    EXPECT_EQ(ok->getBounds(), juce::Rectangle<int>(666, 240, 70, 18));

    ok->mouseDown(MouseEvents::at(*ok, 30.0f, 9.0f));
    ok->mouseUp(MouseEvents::at(*ok, 30.0f, 9.0f));

    EXPECT_EQ(owner.reports, (std::vector<Report> { { 203, 0 } }));
    ASSERT_NE(alive, nullptr) << "still alive while the click is being delivered";
    // Detaching from the editor and hiding happen at once; the delete waits for the message loop.
    EXPECT_EQ(alive->getParentComponent(), nullptr);
    EXPECT_FALSE(alive->isVisible());

    MessagePump::dispatchPending();
    EXPECT_EQ(alive, nullptr);
}

TEST_P(MIDI_SetupTest, GlobalsTwiceOpensThePanelBelowAndClosesItAtOnce)
{
    auto* globals = window->globalsButton.get();
    EXPECT_EQ(globals->getBounds(), juce::Rectangle<int>(666, 210, 70, 18));

    // The first click builds the panel at (20, 285, 740, 400) as an always-on-top child, with the
    // window as its only listener, and hides the note label.
    click(*globals);
    ASSERT_TRUE(window->globalsShown);
    ASSERT_NE(window->globalsPanel, nullptr);
    const juce::Component::SafePointer<Global_Container> panel(window->globalsPanel.get());
    EXPECT_EQ(panel->getParentComponent(), window.get());
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(20, 285, 740, 400));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->isAlwaysOnTop());
    EXPECT_EQ(panel->listeners.size(), 1);
    EXPECT_EQ(panel->listeners[0], window.get());
    EXPECT_FALSE(window->noteLabel->isVisible());

    // The second click drops the window's pointer and restores the note at once, but the panel
    // object survives until messages are pumped.
    click(*globals);
    EXPECT_FALSE(window->globalsShown);
    EXPECT_EQ(window->globalsPanel, nullptr);
    EXPECT_TRUE(window->noteLabel->isVisible());
    MessagePump::dispatchPending();
    EXPECT_EQ(panel, nullptr);

    // A third click builds a new panel, so the toggle holds over repeated use.
    click(*globals);
    EXPECT_TRUE(window->globalsShown);
    EXPECT_FALSE(window->noteLabel->isVisible());
}

TEST_P(MIDI_SetupTest, TheKeyPictureHidesWhileTheGlobalSettingsPanelIsOpen)
{
    // On screen, so the areas asked to be repainted can be seen.
    OnScreenWindow screen(800, 720);
    screen.addAndMakeVisible(*window);
    const juce::Rectangle<float> title { 422.0f, 290.0f, 300.0f, 22.0f };
    // The "Oct+" key, past the right edge (760) of the global settings panel.
    const juce::Rectangle<int> octaveUpKey { 765, 332, 30, 32 };
    // The key picture is counted as fills of 0xff7d7d7d; the closed window draws 16 of them.
    const auto keysPainted = [this] {
        const auto recorder = recordPaintOf(*window);
        return (int) std::count_if(recorder->fills.begin(), recorder->fills.end(),
                                   [](const auto& fill) { return fill.colour == juce::Colour(0xff7d7d7d); });
    };
    // A repaint counts if any requested area wholly contains the given rectangle.
    const auto repainted = [&screen](juce::Rectangle<int> area) {
        return std::any_of(screen.repaints.begin(), screen.repaints.end(), [area](auto r) { return r.contains(area); });
    };
    ASSERT_EQ(keysPainted(), 16);

    // Two rounds of open and close check that hiding and showing the picture repeat without drift.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        screen.repaints.clear();
        click(*window->globalsButton);
        ASSERT_TRUE(window->globalsShown);
        EXPECT_EQ(keysPainted(), 0);
        EXPECT_EQ(textIn(*recordPaintOf(*window), title), "");
        // While the panel is open, both the key fills and the title are left unpainted. The Oct+
        // key lies past the panel's right edge at 20 + 740 = 760, so its area must be asked to
        // repaint at each toggle.
        EXPECT_TRUE(repainted(octaveUpKey)) << "the part outside the panel goes at once";

        screen.repaints.clear();
        click(*window->globalsButton);
        ASSERT_FALSE(window->globalsShown);
        EXPECT_EQ(keysPainted(), 16);
        EXPECT_EQ(textIn(*recordPaintOf(*window), title), "Computer Key Assignment (Shift+):");
        EXPECT_TRUE(repainted(octaveUpKey));
    }
    screen.removeChildComponent(window.get());
}

TEST_P(MIDI_SetupTest, CloseIconClosesThePanelAHundredMillisecondsLater)
{
    click(*window->globalsButton);
    const juce::Component::SafePointer<Global_Container> panel(window->globalsPanel.get());
    ASSERT_NE(panel, nullptr);

    // A press and release on the close icon at (15, 15) only start the window's timer at
    // globalsCloseDelayMs. The panel stays shown through its own click and the pump after it.
    panel->mouseDown(MouseEvents::at(*panel, 15.0f, 15.0f));
    panel->mouseUp(MouseEvents::at(*panel, 15.0f, 15.0f));
    EXPECT_TRUE(window->isTimerRunning());
    EXPECT_EQ(window->getTimerInterval(), MIDI_Setup::globalsCloseDelayMs);
    EXPECT_TRUE(window->globalsShown) << "not closed from inside its own click";
    MessagePump::dispatchPending();
    EXPECT_NE(panel, nullptr);

    // Polls in 20 ms steps for at most 2 s until the timer has closed the panel.
    for (int waited = 0; waited < 2000 && window->globalsShown; waited += 20)
        MessagePump::runFor(20);
    EXPECT_FALSE(window->globalsShown);
    EXPECT_FALSE(window->isTimerRunning());
    EXPECT_TRUE(window->noteLabel->isVisible());
    MessagePump::dispatchPending();
    EXPECT_EQ(panel, nullptr);
}

TEST_P(MIDI_SetupTest, ARequestOfAClosedPanelDoesNotCloseTheNextOne)
{
    click(*window->globalsButton);
    // Only a press on the close icon, which leaves a close request pending.
    window->globalsPanel->mouseDown(MouseEvents::at(*window->globalsPanel, 15.0f, 15.0f));
    click(*window->globalsButton); // closed at once
    click(*window->globalsButton); // and opened again
    // 250 ms outlasts the close delay, so a stale request still acting would have closed the newly
    // opened panel.
    MessagePump::runFor(250);
    EXPECT_TRUE(window->globalsShown);
    EXPECT_NE(window->globalsPanel, nullptr);
}

TEST_P(MIDI_SetupTest, DeletingTheWindowDeletesAnOpenGlobalsPanel)
{
    click(*window->globalsButton);
    const juce::Component::SafePointer<Global_Container> panel(window->globalsPanel.get());
    panel->mouseDown(MouseEvents::at(*panel, 15.0f, 15.0f)); // its close request still waiting

    // Destroying the window deletes the panel at once, even with its close request pending. The
    // 150 ms that follow let that request's time pass with both objects gone.
    window.reset();
    EXPECT_EQ(panel, nullptr);
    MessagePump::runFor(150);
}

TEST_P(MIDI_SetupTest, PortBoxesShowTheSelectedNameAndTheLamp)
{
    struct Case
    {
        int selected;
        bool open;
        const char* name;
        juce::uint32 lamp;
    };
    // The selected index picks the name shown, and an index outside the list (5 or -1) shows
    // nothing. The lamp colour follows inputOpen alone: 0xffff0000 when open, 0xff432d24 when
    // closed.
    const Case cases[] = { { 1, true, "Synth In", 0xffff0000 }, { 0, false, "NONE", 0xff432d24 },
                           { 5, false, "", 0xff432d24 }, { -1, true, "", 0xffff0000 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.selected);
        window->inputNames = { "NONE", "Synth In" };
        window->selectedInput = c.selected;
        window->inputOpen = c.open;
        window->outputNames = { "NONE", "Synth Out" };
        window->selectedOutput = 1;
        window->outputOpen = false;
        const auto recorder = recordPaintOf(*window);

        EXPECT_EQ(recorder->textOnBaseline(86.0f, 40.0f, 330.0f), c.name);
        EXPECT_EQ(recorder->textOnBaseline(136.0f, 40.0f, 330.0f), "Synth Out");
        int lamps = 0;
        // The lamp is the path fill at (310, 78, 10, 8); exactly one must be drawn per paint.
        for (const auto& fill : recorder->fills)
            if (fill.bounds == juce::Rectangle<float>(310.0f, 78.0f, 10.0f, 8.0f) && fill.isPath)
            {
                EXPECT_EQ(fill.colour, juce::Colour(c.lamp));
                ++lamps;
            }
        EXPECT_EQ(lamps, 1);
    }
}

TEST_P(MIDI_SetupTest, PaintsItsCaptionsTheNoteAndTheKeyPicture)
{
    const auto recorder = recordPaintOf(*window);
    EXPECT_EQ(recorder->textOnBaseline(64.0f, 0.0f, 330.0f), "MIDI In Port");
    EXPECT_EQ(recorder->textOnBaseline(114.0f, 0.0f, 330.0f), "MIDI Out Port");
    EXPECT_EQ(recorder->textOnBaseline(174.0f, 0.0f, 330.0f), "SysEx Buffer Size:");
    EXPECT_EQ(recorder->textOnBaseline(194.0f), "Change only if receiving causes an error (Receiving SysEx).");
    EXPECT_EQ(textIn(*recorder, { 404.0f, 74.0f, 300.0f, 15.0f }), "Play Notes Using Computer Keys");
    EXPECT_EQ(textIn(*recorder, { 70.0f, 220.0f, 300.0f, 15.0f }),
              GetParam() == Edition::instrument ? "Clock ON/OFF" : "");
    EXPECT_EQ(textIn(*recorder, { 422.0f, 290.0f, 300.0f, 22.0f }), "Computer Key Assignment (Shift+):");

    struct Key
    {
        int x;
        bool upper;
        const char* letter;
        const char* caption;
    };
    // The x values are offsets in the key picture, which starts at (420, 290). The upper row sits
    // at +42 and the lower at +75. Each key shows its letter 2 px below the row top and its
    // caption 16 px below.
    const Key keys[] = { { 2, false, "Z", "C" },     { 17, true, "S", "C#" },    { 188, false, "M", "B" },
                         { 252, true, "U", "Vel-" }, { 283, true, "I", "Vel+" }, { 314, true, "O", "Oct-" },
                         { 345, true, "P", "Oct+" } };
    for (const auto& k : keys)
    {
        SCOPED_TRACE(k.letter);
        const float x = 420.0f + (float) k.x, y = 290.0f + (k.upper ? 42.0f : 75.0f);
        EXPECT_EQ(textIn(*recorder, { x, y + 2.0f, 30.0f, 12.0f }), k.letter);
        EXPECT_EQ(textIn(*recorder, { x, y + 16.0f, 30.0f, 12.0f }), k.caption);
    }

    // The note label's text is checked only at its start and end.
    EXPECT_TRUE(window->noteLabel->getText().startsWith("Prophet~5/10 Global Settings should be set manually as follows:\n\n"
                                                        "MIDI Channel = ALL\n"));
    EXPECT_TRUE(window->noteLabel->getText().endsWith("MIDI Out = USB or MIDI depending on connection"));
    EXPECT_EQ(window->noteLabel->getName(), "glbLabel");
    EXPECT_EQ(window->linkLabel->text, "------");
}

TEST_P(MIDI_SetupTest, NothingButThePanelWhereTheClockAndLatencyBoxesStandInTheControlEdition)
{
    const auto image = picture();
    // The pixel at (700, 150) is taken as the reference colour of bare panel.
    const auto empty = image.getPixelAt(700, 150); // a bare spot of the panel
    auto differing = [&](juce::Rectangle<int> area) {
        int n = 0;
        for (int x = area.getX(); x < area.getRight(); ++x)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                n += image.getPixelAt(x, y) != empty ? 1 : 0;
        return n;
    };

    // The two areas are where the clock box and latency box stand in the instrument edition. The
    // control edition must leave them identical to the reference, while the instrument edition
    // must paint more than 100 differing pixels in each.
    for (const auto area : { juce::Rectangle<int>(40, 220, 300, 18), juce::Rectangle<int>(340, 180, 310, 80) })
    {
        SCOPED_TRACE(area.toString());
        if (GetParam() == Edition::control)
            EXPECT_EQ(differing(area), 0);
        else
            EXPECT_GT(differing(area), 100);
    }
}
