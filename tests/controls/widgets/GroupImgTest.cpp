/*
 * Checks GroupImg, an overlay parked off-screen until it is shown. While shown, it draws a fill of
 * its colour when that colour is non-zero, or else its picture if one is set. A click sends a
 * change message to its owner, and its timer callback hides it, parks it again and stops the
 * timer.
 */
#include "controls/widgets/GroupImg.h"

#include "controls/WidgetPainting.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

TEST(GroupImg, StartsParkedHiddenAndWithoutAPicture)
{
    GroupImg overlay(0x66102030);

    // Parked at -100, -100 with a 2 by 2 size, outside any parent's visible area.
    EXPECT_EQ(overlay.getBounds(), juce::Rectangle<int>(-100, -100, 2, 2));
    EXPECT_FALSE(overlay.isShown);
    EXPECT_EQ(overlay.fillColour, 0x66102030u);
    EXPECT_FALSE(overlay.picture.isValid());
}

TEST(GroupImg, DrawsItsVeilOrItsPictureOnlyWhileShown)
{
    juce::Image picture(juce::Image::ARGB, 30, 20, true);

    struct Case
    {
        juce::uint32 colour;
        bool withPicture, shown;
        size_t fills, images;
    };
    // Each case gives the colour, whether a picture is set, isShown, and the expected fill and
    // image counts. A non-zero colour wins over the picture, and nothing is drawn while the
    // overlay is hidden.
    const Case cases[] = {
        { 0x66102030, true, false, 0, 0 }, { 0x66102030, true, true, 1, 0 }, { 0, true, true, 0, 1 },
        { 0, false, true, 0, 0 },          { 0, true, false, 0, 0 },
    };
    for (const auto& c : cases)
    {
        GroupImg overlay(c.colour);
        overlay.setBounds(0, 0, 300, 200);
        overlay.isShown = c.shown;
        if (c.withPicture)
            overlay.picture = picture;

        const auto recorder = recordPaint(overlay);

        EXPECT_EQ(recorder->fills.size(), c.fills);
        ASSERT_EQ(recorder->images.size(), c.images);
        if (c.fills > 0)
        {
            EXPECT_EQ(recorder->fills[0].colour, juce::Colour(c.colour));
        }
        if (c.images > 0)
        {
            // The picture is drawn at its own 30 by 20 size from the top-left, not stretched to
            // the 300 by 200 overlay.
            EXPECT_EQ(recorder->images[0].destination(), juce::Rectangle<float>(0.0f, 0.0f, 30.0f, 20.0f));
            EXPECT_EQ(recorder->images[0].colour.getAlpha(), 255);
        }
    }
}

TEST(GroupImg, AClickSendsAMessageAndTheTimerHidesAndParksIt)
{
    GroupImg overlay(0x66102030);
    ChangeRecorder owner(overlay);
    overlay.setBounds(10, 10, 300, 200);
    overlay.isShown = true;
    overlay.setVisible(true);

    overlay.mouseDown(MouseEvents::at(overlay, 5.0f, 5.0f));
    MessagePump::dispatchPending();
    EXPECT_EQ(owner.calls, 1);

    // The test starts the timer and then calls timerCallback directly, so it need not wait and can
    // check that the callback stops the timer.
    overlay.startTimer(1000);
    overlay.timerCallback();
    EXPECT_FALSE(overlay.isShown);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(overlay.getBounds(), juce::Rectangle<int>(-100, -100, 2, 2));
    EXPECT_FALSE(overlay.isTimerRunning());
}
