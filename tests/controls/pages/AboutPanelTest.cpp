/*
 * Checks the panel that shows a model's picture over a dark veil with a version line. The tests
 * cover where the constructor places the picture box for a given editor size, which picture each
 * model number loads, and what paint draws and in what order. They also cover the two ways the
 * panel asks its owner to close: a timer, started only for a nonzero time, and any mouse press.
 * Close requests arrive as change messages, so each test dispatches pending messages before it
 * counts them.
 */
#include "controls/pages/AboutPanel.h"

#include "controls/OnScreenWindow.h"
#include "look/PictureStore.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphics.h"

#include <ArtworkData.h>
#include <gtest/gtest.h>

TEST(AboutPanel, PlacesThePictureForTheEditorAndCoversIt)
{
    AboutPanel panel(0, 0, 1000, 644);

    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(0, 0, 1000, 644));
    // The expected origin agrees with half the spare width and a third of the spare height: (1000
    // - 600) / 2 = 200 and (644 - 460) / 3 = 61.
    EXPECT_EQ(panel.pictureX, 200);
    EXPECT_EQ(panel.pictureY, 61);
    EXPECT_EQ(panel.boxWidth, 600);
    EXPECT_EQ(panel.boxHeight, 460);
    EXPECT_EQ(panel.versionText, "1.4.1");

    // Divisions round toward zero, also for an editor smaller than the box.
    AboutPanel small(0, 0, 590, 450);
    // Here the spare space is negative: -10 / 2 = -5, and -10 / 3 gives -3, not -4, because
    // integer division truncates.
    EXPECT_EQ(small.pictureX, -5);
    EXPECT_EQ(small.pictureY, -3);
}

TEST(AboutPanel, ShowsThePictureOfTheModel)
{
    const auto five = PictureStore::get(ArtworkData::about_prophet_5_png, ArtworkData::about_prophet_5_pngSize);
    const auto ten = PictureStore::get(ArtworkData::about_prophet_10_png, ArtworkData::about_prophet_10_pngSize);

    // Model 0 takes one picture and each other number tested, 1 or 7, the other; either image is
    // 512 by 400 whatever the box size.
    for (const auto& [model, expected] : { std::pair { 0, five }, std::pair { 1, ten }, std::pair { 7, ten } })
    {
        AboutPanel panel(model, 0, 1000, 644);
        EXPECT_EQ(panel.picture.getPixelData(), expected.getPixelData()) << model;
        EXPECT_EQ(panel.picture.getBounds(), juce::Rectangle<int>(0, 0, 512, 400));
    }
}

TEST(AboutPanel, PaintsTheVeilThePictureAndTheVersionLine)
{
    AboutPanel panel(1, 0, 1000, 644);
    RecordingGraphics recorder;
    juce::Graphics g(recorder);
    panel.paint(g);

    // The veil must be the first fill so the picture and text land on it; the picture keeps its
    // own 512 by 400 size at the box origin and is drawn fully opaque.
    ASSERT_FALSE(recorder.fills.empty());
    EXPECT_EQ(recorder.fills[0].colour, juce::Colour(0xaa000000));
    ASSERT_EQ(recorder.images.size(), 1u);
    EXPECT_EQ(recorder.images[0].destination(), juce::Rectangle<float>(200.0f, 61.0f, 512.0f, 400.0f));
    EXPECT_EQ(recorder.images[0].colour.getAlpha(), 255);

    ASSERT_FALSE(recorder.glyphs.empty());
    const auto& first = recorder.glyphs.front();
    EXPECT_EQ(recorder.textOnBaseline(first.origin.y), "Version 1.4.1 - October 16, 2023");
    EXPECT_NEAR(first.origin.x, 444.0f, 1.0f);
    // Every glyph of the version line is white, 15 pixels high and on a baseline between y 145 and
    // 175.
    for (const auto& glyph : recorder.glyphs)
    {
        EXPECT_EQ(glyph.colour, juce::Colour(0xffffffff));
        EXPECT_EQ(glyph.font.getHeight(), 15.0f);
        EXPECT_GT(glyph.origin.y, 145.0f);
        EXPECT_LT(glyph.origin.y, 175.0f);
    }
}

TEST(AboutPanel, TheTimerStartsOnlyWithATimeAndAsksOnceToBeClosed)
{
    AboutPanel untimed(0, 0, 1000, 644);
    EXPECT_FALSE(untimed.timerRunning);
    EXPECT_FALSE(untimed.isTimerRunning());

    // The main editor's first open passes 2000 ms.
    AboutPanel firstOpen(0, 2000, 1000, 644);
    EXPECT_TRUE(firstOpen.timerRunning);
    EXPECT_EQ(firstOpen.getTimerInterval(), 2000);

    // A 40 ms timer could fire several times within 300 ms, yet the owner hears one request and
    // the timer is stopped afterwards.
    AboutPanel panel(0, 40, 1000, 644);
    ChangeRecorder owner(panel);
    MessagePump::runFor(300);

    EXPECT_EQ(owner.calls, 1);
    EXPECT_FALSE(panel.timerRunning);
    EXPECT_FALSE(panel.isTimerRunning());
}

TEST(AboutPanel, AClickAnywhereAsksToBeClosed)
{
    AboutPanel panel(0, 0, 1000, 644);
    ChangeRecorder owner(panel);

    // The right button counts like any other, and the point lies outside the picture box.
    panel.mouseDown(MouseEvents::at(panel, 5.0f, 5.0f, MouseEvents::rightButton));
    MessagePump::dispatchPending();

    EXPECT_EQ(owner.calls, 1);
}

TEST(AboutPanel, TakesTheModalStateAndTheFocusOnceOnScreen)
{
    auto panel = std::make_unique<AboutPanel>(0, 0, 1000, 644);
    EXPECT_FALSE(panel->isCurrentlyModal(false));

    OnScreenWindow window(1000, 644);
    window.addAndMakeVisible(*panel);
    EXPECT_TRUE(panel->isCurrentlyModal(false));
    EXPECT_TRUE(panel->hasKeyboardFocus(false));

    // The panel leaves its modal state before it is destroyed, and the pending messages run while
    // the window still exists.
    panel->exitModalState(0);
    panel.reset();
    MessagePump::dispatchPending();
}
