/*
 * Tests the MIDI_Sync latency box against a processor prepared with a chosen host code and sample
 * rate. The fixture builds the processor, seeds the engine's rate delay table with 10 plus each
 * index, and then fills a fresh box from that engine. Each test drives the box through its
 * slider's press, repeat and release, or through the mode label's menu answered by the recording
 * menu runner. It pumps pending messages so change notifications arrive, then checks the box's
 * delays, mode, visible controls and change count. makeProcessor must come before fill, and a
 * ChangeRecorder attached after fill counts only the later edits.
 */
#include "SettingsWindowTestSupport.h"

#include "device/VarnexAudioProcessor.h"
#include "panel/LatencyMode.h"
#include "panel/MIDI_Sync.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"

namespace
{
// A processor as the host prepares it, so that the engine's rate index comes from a real rate.
class MIDI_SyncTest : public ::testing::Test
{
protected:
    // Wiping the settings folder first means no settings stored by an earlier test reach this one.
    void SetUp() override { settingsFolder().deleteRecursively(); }

    void TearDown() override
    {
        // The box goes before the processor it was filled from, and the folder is wiped again so
        // settings written during the test don't leak into the next.
        box.reset();
        processor.reset();
        settingsFolder().deleteRecursively();
    }

    // Seeding entry i with 10 + i makes each delay name its own index, so index 5 holds 15 and a
    // slider at 15 shows that index 5 was picked.
    void makeProcessor(int hostCode, double sampleRate)
    {
        processor = std::make_unique<VarnexAudioProcessor>(std::make_shared<InMemoryMidiDevice>(), hostCode);
        // The engine's rate index, which fill reads, comes from this rate.
        processor->prepareToPlay(sampleRate, 512);
        for (int i = 0; i < MIDI_Sync::numDelays; ++i)
            engine().rateDelays[(size_t) i] = 10 + i;
    }

    void fill()
    {
        box = std::make_unique<MIDI_Sync>();
        // The box's menus go to the recorder, which lets the test answer them instead of showing a
        // real menu.
        box->menuRunner = menus.runner();
        box->fillFrom(engine());
    }

    // One press on the slider's plus end and one step of its repeat.
    void stepSliderUp()
    {
        // The press and one timer tick together raise the value by exactly one, which is why 34
        // becomes 35 in the first test.
        box->slider->mouseDown(MouseEvents::at(*box->slider, 190.0f, 9.0f));
        box->slider->timerCallback();
        box->slider->mouseUp(MouseEvents::at(*box->slider, 190.0f, 9.0f));
    }

    void openModeMenuAndChoose(int mode)
    {
        // Pumping after the press lets the box open its menu, so the recorder holds a menu that
        // answerLast can answer with the chosen id.
        box->modeLabel->mouseDown(MouseEvents::at(*box->modeLabel, 30.0f, 7.0f));
        MessagePump::dispatchPending();
        menus.answerLast(mode);
    }

    std::array<int, 7> delaysWith(int index, int value) const
    {
        // Mirrors the table seeded in makeProcessor, with the one entry the test expects to
        // change.
        std::array<int, 7> d { 10, 11, 12, 13, 14, 15, 16 };
        d[(size_t) index] = value;
        return d;
    }

    MidiCntrState& engine() { return processor->engine; }

    std::unique_ptr<VarnexAudioProcessor> processor;
    std::unique_ptr<MIDI_Sync> box;
    RecordingMenuRunner menus;
};
} // namespace

TEST_F(MIDI_SyncTest, WithoutLatencyModesTheSliderEditsTheDelayOfTheHostsRate)
{
    struct Rate
    {
        double hz;
        const char* text;
        int index;
    };
    // Rates outside the list fall to index 0, so 22050 Hz reads as "44100 Hz". At 48000 Hz the
    // index is 1 and the slider starts at 11.
    const Rate rates[] = { { 48000.0, "48000 Hz", 1 }, { 22050.0, "44100 Hz", 0 }, { 44100.0, "44100 Hz", 0 },
                           { 192000.0, "192000 Hz", 5 } };

    for (const auto& r : rates)
    {
        SCOPED_TRACE(r.hz);
        makeProcessor(0, r.hz);
        fill();

        EXPECT_EQ(box->rateLabel->text, r.text);
        EXPECT_EQ(box->rateIndex, r.index);
        EXPECT_FALSE(box->modeLabel->isVisible());
        EXPECT_TRUE(box->slider->isVisible());
        EXPECT_TRUE(box->delayLabel->isVisible());
        EXPECT_EQ(box->slider->value, 10.0f + (float) r.index);

        ChangeRecorder changes(*box);
        // From 34, one step leaves 35 at the rate's own entry, and every other entry keeps 10 + i.
        box->slider->setValue(34);
        stepSliderUp();
        MessagePump::dispatchPending();

        EXPECT_EQ(changes.calls, 1);
        EXPECT_EQ(box->delays, delaysWith(r.index, 35));
        // Without latency modes the slider never changes the mode from 0.
        EXPECT_EQ(box->mode, 0);
    }
}

TEST_F(MIDI_SyncTest, ModesShowTheSliderOnlyForUserAndKeepTheUsersDelay)
{
    // Host code 6 turns on the latency modes, and the box then edits entry 6 (the user delay)
    // whatever the rate.
    makeProcessor(6, 48000.0);
    engine().latencyMode = latencyLarge;
    engine().rateDelays[6] = 120;
    fill();

    EXPECT_EQ(box->rateLabel->text, "48000 Hz");
    EXPECT_EQ(box->rateIndex, MIDI_Sync::userDelayIndex);
    EXPECT_TRUE(box->modeLabel->isVisible());
    EXPECT_EQ(box->modeLabel->text, "LARGE");
    EXPECT_FALSE(box->slider->isVisible());
    EXPECT_FALSE(box->delayLabel->isVisible());

    ChangeRecorder changes(*box);
    struct Step
    {
        int choice;
        const char* text;
        bool sliderShown;
    };
    const Step steps[] = { { latencyUser, "USER", true }, { latencySmall, "SMALL", false },
                           { latencyMedium, "MEDIUM", false }, { latencyUser, "USER", true } };
    // Every choice counts one change, including choosing USER a second time.
    int expectedCalls = 0;
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.text);
        openModeMenuAndChoose(s.choice);
        MessagePump::dispatchPending();

        EXPECT_EQ(changes.calls, ++expectedCalls);
        EXPECT_EQ(box->mode, s.choice);
        EXPECT_EQ(box->modeLabel->text, s.text);
        EXPECT_EQ(box->slider->isVisible(), s.sliderShown);
        EXPECT_EQ(box->delayLabel->isVisible(), s.sliderShown);
        // Choosing USER again brings back the user's delay; the table is never cut or wiped.
        EXPECT_EQ(box->delays, delaysWith(6, 120));
        if (s.sliderShown)
        {
            EXPECT_EQ(box->slider->value, 120.0f);
        }
    }
    ASSERT_FALSE(menus.empty());
    // The ids 400 to 403 are the values the menu answers, and they are what the box stores as its
    // mode.
    EXPECT_EQ(menus.back().items(), (std::vector<MenuItem> { { 400, "USER" }, { 401, "SMALL" }, { 402, "MEDIUM" },
                                                             { 403, "LARGE" } }));
    EXPECT_EQ(menus.back().target, nullptr) << "the mode menu opens at the mouse";
}

TEST_F(MIDI_SyncTest, SliderStepsEditTheUserDelayAndMakeTheModeUser)
{
    makeProcessor(6, 96000.0);
    engine().latencyMode = latencyUser;
    engine().rateDelays[6] = 40;
    fill();
    ASSERT_TRUE(box->slider->isVisible());

    ChangeRecorder changes(*box);
    for (int step = 1; step <= 3; ++step)
    {
        stepSliderUp();
        MessagePump::dispatchPending();
        EXPECT_EQ(changes.calls, step);
        EXPECT_EQ(box->delays, delaysWith(6, 40 + step));
        EXPECT_EQ(box->mode, latencyUser);
    }
}

TEST_F(MIDI_SyncTest, DismissedOrUnknownModeChoicesChangeNothing)
{
    makeProcessor(6, 48000.0);
    engine().latencyMode = latencySmall;
    fill();
    ChangeRecorder changes(*box);

    // 0 is a dismissed menu, and 399 and 404 lie just outside the ids 400 to 403.
    for (int choice : { 0, 399, 404 })
    {
        SCOPED_TRACE(choice);
        openModeMenuAndChoose(choice);
        MessagePump::dispatchPending();
        EXPECT_EQ(box->mode, latencySmall);
        EXPECT_EQ(box->modeLabel->text, "SMALL");
        EXPECT_EQ(changes.calls, 0);
    }
}

TEST_F(MIDI_SyncTest, FillingClampsTheSliderAndMapsUnknownValuesToEmptyTexts)
{
    makeProcessor(6, 48000.0);
    // 77 is no known mode, so the label is empty and the slider hidden. The delay 5000 clamps to
    // 1000 and the later -3 clamps to 0.
    engine().latencyMode = 77; // a record from elsewhere
    engine().rateDelays[6] = 5000;
    fill();
    EXPECT_EQ(box->modeLabel->text, "");
    EXPECT_FALSE(box->slider->isVisible());
    EXPECT_EQ(box->slider->value, 1000.0f);

    engine().latencyMode = latencyUser;
    engine().rateDelays[6] = -3;
    box->fillFrom(engine());
    EXPECT_EQ(box->slider->value, 0.0f);

    // Indexes outside the known rates give no text.
    EXPECT_EQ(MIDI_Sync::sampleRateText(6), "");
    EXPECT_EQ(MIDI_Sync::sampleRateText(-1), "");
}

TEST_F(MIDI_SyncTest, PaintsItsCaptionsAndOnlyOffersBufferRangeWithModes)
{
    for (int host : { 0, 6 })
    {
        SCOPED_TRACE(host);
        makeProcessor(host, 48000.0);
        fill();
        const auto recorder = recordPaintOf(*box);
        EXPECT_EQ(recorder->textOnBaseline(14.0f), "Latency settings:");
        EXPECT_EQ(recorder->textOnBaseline(41.0f, 0.0f, 140.0f), "S.Rate:");
        // The "Buffer Range:" caption appears only for host code 6, where latency modes exist.
        EXPECT_EQ(recorder->textOnBaseline(41.0f, 140.0f, 400.0f), host == 6 ? "Buffer Range:" : "");
        EXPECT_TRUE(recorder->fills.empty()) << "no background: the window's panel shows through";
        // The box is reset before the next makeProcessor replaces the processor it was filled
        // from.
        box.reset();
    }
}
