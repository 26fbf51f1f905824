/*
 * Drives a vertical scroll bar through presses, drags and paints, and checks its value, the change
 * notifications it posts and what it draws. Each case builds a fresh Bar and sends mouse events at
 * x 7 and a chosen y, then reads the value. Notifications arrive asynchronously, so messages()
 * pumps the pending messages before it reads the recorder's count.
 */
#include "controls/widgets/VerScrollClass.h"

#include "controls/WidgetPainting.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

namespace
{
// 14 x 200, thumb 60, maximum 80: 1.4 pixels per unit; at value 40 the thumb spans y 70 to 130.
struct Bar
{
    // Sets the page step to 10 because the default is 1 (see StartsWithTheDefaults), so a track
    // click moves the value by 10 and an arrow click by 1.
    Bar(int height = 200, float maximum = 80.0f, int value = 40)
    {
        bar.setBounds(0, 0, 14, height);
        bar.maximum = maximum;
        bar.value = value;
        bar.pageStep = 10;
    }

    int messages()
    {
        MessagePump::dispatchPending();
        return owner.calls;
    }

    VerScrollClass bar;
    // Declared after bar, so bar is already constructed when the recorder is handed it; the
    // recorder counts the bar's change messages.
    ChangeRecorder owner { bar };
};
} // namespace

TEST(VerScrollClass, StartsWithTheDefaults)
{
    VerScrollClass bar;

    EXPECT_EQ(bar.getWidth(), 14);
    EXPECT_EQ(bar.getHeight(), 50);
    EXPECT_EQ(bar.pageStep, 1);
    EXPECT_EQ(bar.maximum, 80.0f);
    EXPECT_EQ(bar.value, 80);
    EXPECT_EQ(bar.thumbLength, 60);
    EXPECT_EQ(bar.barImage.getBounds(), juce::Rectangle<int>(0, 0, 16, 153));
}

TEST(VerScrollClass, ArrowsStepByOneAndTheTrackByThePageStep)
{
    struct Case
    {
        int value;
        float y;
        int expected;
    };
    // The rows map the regions: y 13 is the upper arrow and 14 the track, 186 is still track and
    // 187 the lower arrow, and y 70 to 130 is the thumb at value 40, which changes nothing. Steps
    // clamp to 0 and 80, so 3 paged up gives 0.
    const Case cases[] = {
        { 40, 5.0f, 39 },   { 40, 13.0f, 39 },  { 40, 14.0f, 30 },  { 40, 187.0f, 41 }, { 40, 186.0f, 50 },
        { 40, 69.0f, 30 },  { 40, 70.0f, 40 },  { 40, 130.0f, 40 }, { 40, 131.0f, 50 }, { 0, 5.0f, 0 },
        { 80, 195.0f, 80 }, { 75, 195.0f, 76 }, { 75, 20.0f, 65 },  { 3, 14.0f, 0 },
    };

    for (const auto& c : cases)
    {
        Bar b(200, 80.0f, c.value);
        b.bar.mouseDown(MouseEvents::at(b.bar, 7.0f, c.y));

        EXPECT_EQ(b.bar.value, c.expected) << "value " << c.value << " y " << c.y;
        // Exactly one notification when the value moved, and none when the press left it where it
        // was, as at 0 on the upper arrow or 80 on the lower one.
        EXPECT_EQ(b.messages(), c.expected != c.value ? 1 : 0) << "value " << c.value << " y " << c.y;
    }
}

TEST(VerScrollClass, ADragAfterAnyPressPutsTheThumbsMiddleUnderThePointer)
{
    struct Case
    {
        float pressY, dragY;
        int expected;
    };
    const Case cases[] = {
        { 5.0f, 120.0f, 54 },  // from the arrow: trunc((120 - 30 - 14) / 1.4)
        { 100.0f, 44.0f, 0 },  // from the thumb
        { 195.0f, 10.0f, 0 },  // above the track: clamped
        { 100.0f, 400.0f, 80 }, // below the track: clamped to trunc(maximum)
    };

    for (const auto& c : cases)
    {
        Bar b;
        b.bar.mouseDown(MouseEvents::at(b.bar, 7.0f, c.pressY));
        b.bar.mouseDrag(MouseEvents::at(b.bar, 7.0f, c.dragY));
        EXPECT_EQ(b.bar.value, c.expected) << "press " << c.pressY << " drag " << c.dragY;
    }
}

TEST(VerScrollClass, AFractionalMaximumLimitsToItsWholePart)
{
    Bar b(200, 80.9f, 80);
    b.bar.mouseDown(MouseEvents::at(b.bar, 7.0f, 195.0f));
    b.bar.mouseDrag(MouseEvents::at(b.bar, 7.0f, 400.0f));

    EXPECT_EQ(b.bar.value, 80);
    // Starting at 80, neither the lower arrow nor the drag can pass the whole part 80, so the
    // value stays and no message goes out.
    EXPECT_EQ(b.messages(), 0);
}

TEST(VerScrollClass, ATrackNoLongerThanTheThumbOrNoRangeIgnoresDragsAndPaintsSafely)
{
    struct Case
    {
        int height;
        float maximum;
    };
    // Once the two 14-pixel arrows are taken, these heights leave a track of 60 (the thumb's own
    // length), 32, 0 and -18; maximums of 0 and -5 give no range at all.
    const Case cases[] = { { 88, 80.0f }, { 60, 80.0f }, { 28, 80.0f }, { 10, 80.0f }, { 200, 0.0f }, { 200, -5.0f } };

    for (const auto& c : cases)
    {
        Bar b(c.height, c.maximum, 0);
        // The press lands at mid-height, on an arrow or the track; whatever value it leaves, the
        // drags that follow must not change it.
        b.bar.mouseDown(MouseEvents::at(b.bar, 7.0f, (float) c.height / 2.0f));
        const int afterPress = b.bar.value;
        for (const float y : { 0.0f, 30.0f, 44.0f, 500.0f })
            b.bar.mouseDrag(MouseEvents::at(b.bar, 7.0f, y));
        paintWidget(b.bar);

        EXPECT_EQ(b.bar.value, afterPress) << "height " << c.height << " maximum " << c.maximum;
        EXPECT_GE(b.bar.value, 0);
    }
}

TEST(VerScrollClass, PaintsTheTrackAtFullOpacityWithTheThumbAtTheValue)
{
    struct Case
    {
        float maximum;
        int value;
        bool thumb;
        int thumbY;
    };
    // thumbY is the value times 1.4: 40 gives 56, and 80 gives 112, the lowest start that leaves
    // room for the 60-row thumb in the 172-row track.
    const Case cases[] = { { 80.0f, 0, true, 0 }, { 80.0f, 40, true, 56 }, { 80.0f, 80, true, 112 }, { 0.0f, 0, false, 0 } };

    for (const auto& c : cases)
    {
        Bar b(200, c.maximum, c.value);
        RecordingGraphics recorder;
        juce::Graphics g(recorder);
        b.bar.paint(g);

        ASSERT_EQ(recorder.images.size(), 2u);
        EXPECT_EQ(recorder.images[0].destination(), juce::Rectangle<float>(0.0f, 0.0f, 14.0f, 200.0f));
        const auto& track = recorder.images[1];
        EXPECT_EQ(track.colour.getAlpha(), 255);
        EXPECT_EQ(track.destination(), juce::Rectangle<float>(0.0f, 14.0f, 14.0f, 172.0f));

        std::vector<int> thumbRows;
        // Rows 0 and 171 of the track image are left out of the scan, so the expected thumb edges
        // are clamped into 1 to 170 and allowed one row either way.
        for (int y = 1; y < 171; ++y)
            if (track.image.getPixelAt(7, y) != juce::Colour(0xff808080))
                thumbRows.push_back(y);
        if (!c.thumb)
        {
            EXPECT_TRUE(thumbRows.empty());
            continue;
        }
        ASSERT_FALSE(thumbRows.empty());
        EXPECT_NEAR(thumbRows.front(), std::max(1, c.thumbY), 1) << c.value;
        EXPECT_NEAR(thumbRows.back(), std::min(170, c.thumbY + 59), 1) << c.value;
    }
}
