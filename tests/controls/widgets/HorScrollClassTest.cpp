/*
 * Checks the horizontal scroll bar: a track between two 14-pixel arrows holding a 60-pixel thumb,
 * whose position maps to a value in 0..maximum. A press on the track moves the thumb under the
 * pointer and starts a drag. A press on an arrow steps by one at once and then repeats every 500
 * ms on a timer until the release. Every change of value sends a change message and an unchanged
 * step sends none, so queued changes reach the owner as one callback reading the latest value. The
 * Bar helper builds a 14-pixel-high bar with a given width, maximum and value and counts delivered
 * callbacks.
 */
#include "controls/widgets/HorScrollClass.h"

#include "controls/WidgetPainting.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

namespace
{
struct Bar
{
    explicit Bar(int width, int maximum, int value = 0)
    {
        bar.setBounds(0, 0, width, 14);
        bar.maximum = maximum;
        bar.value = value;
    }

    // All pointer events use y 7, the middle row of the 14-pixel bar.
    void press(float x) { bar.mouseDown(MouseEvents::at(bar, x, 7.0f)); }
    void drag(float x) { bar.mouseDrag(MouseEvents::at(bar, x, 7.0f)); }
    void release(float x) { bar.mouseUp(MouseEvents::at(bar, x, 7.0f)); }

    // The change callbacks that have arrived by now.
    int messages()
    {
        MessagePump::dispatchPending();
        return owner.calls;
    }

    HorScrollClass bar;
    ChangeRecorder owner { bar };
};
} // namespace

TEST(HorScrollClass, StartsWithTheDefaults)
{
    HorScrollClass bar;

    // Defaults: 40 by 14, maximum 1764, thumb length 60, and a 153 by 18 picture.
    EXPECT_EQ(bar.getBounds().getWidth(), 40);
    EXPECT_EQ(bar.getBounds().getHeight(), 14);
    EXPECT_EQ(bar.maximum, 1764);
    EXPECT_EQ(bar.value, 0);
    EXPECT_EQ(bar.thumbLength, 60);
    EXPECT_EQ(bar.barImage.getBounds(), juce::Rectangle<int>(0, 0, 153, 18));
}

TEST(HorScrollClass, APressOnTheTrackCentresTheThumbUnderThePointerAndStartsADrag)
{
    // 500 wide, thumb 60, maximum 1000: s = 0.412, the thumb at value v starts at trunc(0.412 v + 14).
    struct Case
    {
        int value;
        float x;
        int expected;
    };
    const Case cases[] = {
        { 0, 300.0f, 621 },  // trunc((300 - 30 - 14) / 0.412)
        { 0, 44.0f, 0 },     // on the thumb (14..74)
        { 0, 74.0f, 0 },     // its right edge still counts as the thumb
        { 0, 75.0f, 75 },    // trunc(31 / 0.412)
        { 621, 300.0f, 621 }, // on the thumb (269..329)
        { 621, 100.0f, 135 }, // left of the thumb: trunc(56 / 0.412)
        { 1000, 20.0f, 0 },  // left of the thumb, beyond the start: clamped
    };

    for (const auto& c : cases)
    {
        Bar b(500, 1000, c.value);
        b.press(c.x);

        EXPECT_EQ(b.bar.value, c.expected) << "value " << c.value << " x " << c.x;
        // Even a press on the thumb itself starts a drag.
        EXPECT_TRUE(b.bar.isDragging);
        // A message is sent only when the press changed the value; for example, 300 from 0 gives
        // 621 and one message, while a press on the thumb gives none.
        EXPECT_EQ(b.messages(), c.expected != c.value ? 1 : 0) << "value " << c.value << " x " << c.x;
    }
}

TEST(HorScrollClass, DraggingFollowsThePointerWithinTheRange)
{
    Bar b(500, 1000);
    b.press(300.0f);
    b.drag(600.0f); // trunc(556 / 0.412) = 1349, clamped
    EXPECT_EQ(b.bar.value, 1000);
    // trunc((-50 - 44) / 0.412) is negative, so the value clamps to 0.
    b.drag(-50.0f);
    EXPECT_EQ(b.bar.value, 0);
    b.drag(-60.0f); // still 0: no change, no message
    // The changes to 621, 1000 and 0, all made before delivery, merge into one callback.
    EXPECT_EQ(b.messages(), 1);

    b.release(-60.0f);
    EXPECT_FALSE(b.bar.isDragging);
    // After the release a drag changes nothing, because isDragging is false.
    b.drag(300.0f);
    EXPECT_EQ(b.bar.value, 0);
}

TEST(HorScrollClass, TwoChangesBeforeTheCallbackGiveOneCallbackWithTheLatestValue)
{
    Bar b(500, 1000);
    std::vector<int> seen;
    ChangeRecorder reader(b.bar, [&] { seen.push_back(b.bar.value); });

    // The press at 300 gives 621 and the drag to 400 gives 864; both messages arrive as one
    // callback.
    b.press(300.0f);
    b.drag(400.0f);
    MessagePump::dispatchPending();

    EXPECT_EQ(seen, std::vector<int> { 864 }); // trunc(356 / 0.412)
}

TEST(HorScrollClass, ArrowsStepAtOnceAndRepeatEvery500MsUntilTheRelease)
{
    struct Case
    {
        float x;
        int value, maximum;
        int afterPress, afterTwoTicks, direction;
    };
    // Each case gives the press x, the start value and maximum, the value after the press and
    // after two timer ticks, and the repeat direction: 2 for left, 1 for right. x 486 = 500 - 14
    // is the right arrow's inner edge.
    const Case cases[] = {
        { 3.0f, 100, 100, 99, 97, 2 },   // left arrow
        { 14.0f, 100, 100, 99, 97, 2 },  // its inner edge
        { 497.0f, 10, 100, 11, 13, 1 },  // right arrow
        { 486.0f, 99, 100, 100, 100, 1 }, // right arrow at the end
        { 3.0f, 0, 100, 0, 0, 2 },       // left arrow at 0: no change, yet the repeat runs
    };

    for (const auto& c : cases)
    {
        Bar b(500, c.maximum, c.value);
        b.press(c.x);
        EXPECT_EQ(b.bar.value, c.afterPress) << "x " << c.x;
        EXPECT_FALSE(b.bar.isDragging);
        EXPECT_TRUE(b.bar.isRepeating);
        EXPECT_TRUE(b.bar.isTimerRunning());
        EXPECT_EQ(b.bar.getTimerInterval(), 500);
        EXPECT_EQ(b.bar.repeatDirection, c.direction);

        // Each tick steps once more in the held direction; for the left arrow from 100 that is 99,
        // then 98, then 97.
        b.bar.timerCallback();
        b.bar.timerCallback();
        EXPECT_EQ(b.bar.value, c.afterTwoTicks) << "x " << c.x;

        b.release(c.x);
        EXPECT_FALSE(b.bar.isRepeating);
        EXPECT_FALSE(b.bar.isTimerRunning());
        b.bar.timerCallback(); // a tick already on its way changes nothing
        EXPECT_EQ(b.bar.value, c.afterTwoTicks);
        // At most one message: the press and the ticks merge before delivery, and none is sent
        // when the value never moved.
        EXPECT_EQ(b.messages(), c.afterTwoTicks != c.value ? 1 : 0) << "x " << c.x;
    }
}

TEST(HorScrollClass, HeldArrowStepsOnTheMessageThreadTimer)
{
    Bar b(500, 100, 100);
    b.press(3.0f);
    // Over 1150 ms, real timer ticks at about 500 and 1000 ms take the value from the press's 99
    // to 97; the range allows 98 in case only one tick fired.
    MessagePump::runFor(1150);
    b.release(3.0f);

    EXPECT_GE(b.bar.value, 97);
    EXPECT_LE(b.bar.value, 98);
}

TEST(HorScrollClass, StepByClampsAndReportsOnlyAChange)
{
    Bar b(500, 1000, 998);
    // 998 + 5 clamps to 1000; the following +1 at the maximum changes nothing, so only one message
    // has been delivered so far.
    b.bar.stepBy(5);
    EXPECT_EQ(b.bar.value, 1000);
    b.bar.stepBy(1);
    EXPECT_EQ(b.messages(), 1);
    b.bar.stepBy(-2000);
    EXPECT_EQ(b.bar.value, 0);
    EXPECT_EQ(b.messages(), 2);
}

TEST(HorScrollClass, AMaximumOfZeroOrLessKeepsTheValueAtZeroWithoutMessages)
{
    for (const int maximum : { 0, -40 })
    {
        // With a maximum of 0 or below, the value stays 0 under every press, drag, tick and step,
        // and no message is ever sent.
        Bar b(500, maximum);
        for (const float x : { 3.0f, 100.0f, 300.0f, 497.0f })
        {
            b.press(x);
            b.drag(x + 50.0f);
            b.drag(0.0f);
            b.bar.timerCallback();
            b.release(x);
        }
        b.bar.stepBy(3);

        EXPECT_EQ(b.bar.value, 0) << maximum;
        EXPECT_EQ(b.messages(), 0) << maximum;
    }
}

TEST(HorScrollClass, ABarTooShortForItsThumbOrItsArrowsIgnoresThePointerAndPaintsSafely)
{
    for (const int width : { 100, 88, 30, 28, 10, 0 })
    {
        Bar b(width, 1000, 5);
        // Thumb travel is width - 28 - 60. At 28 wide or less, the press at half the width falls
        // on the left arrow (x ≤ 14) and steps 5 to 4. At 30 and 88 it lands between the arrows
        // with no travel, so nothing moves.
        b.press((float) width / 2.0f);
        b.drag(1.0f);
        b.drag((float) width);
        b.release(0.0f);
        // Painting runs for every width, including those where the arrows and thumb together
        // exceed it.
        paintWidget(b.bar);

        // The arrows still step, the pointer sets nothing when there is no thumb travel.
        if (width - 60 - 28 > 0)
            EXPECT_NE(b.bar.value, 5) << width;
        else
            EXPECT_EQ(b.bar.value, width <= 28 ? 4 : 5) << width;
    }
}

TEST(HorScrollClass, PaintsATranslucentTrackWithTheThumbAtTheValue)
{
    struct Case
    {
        int maximum, value;
        int thumbX; // in the track; -1 for none
    };
    // thumbX is 0.412 × value inside the track picture: 500 gives 206 and 1000 gives 412, while a
    // maximum of 0 draws no thumb.
    const Case cases[] = { { 1000, 0, 0 }, { 1000, 500, 206 }, { 1000, 1000, 412 }, { 0, 0, -1 } };

    for (const auto& c : cases)
    {
        Bar b(500, c.maximum, c.value);
        RecordingGraphics recorder;
        juce::Graphics g(recorder);
        b.bar.paint(g);

        ASSERT_EQ(recorder.images.size(), 2u);
        // The background picture is drawn at alpha 0x05 over the whole bar, and the track at 0x55
        // between the arrows, from x 14 to 14 + 472 = 486.
        EXPECT_EQ(recorder.images[0].colour.getAlpha(), 0x05);
        EXPECT_EQ(recorder.images[0].destination(), juce::Rectangle<float>(0.0f, 0.0f, 500.0f, 14.0f));

        const auto& track = recorder.images[1];
        EXPECT_EQ(track.colour.getAlpha(), 0x55);
        EXPECT_EQ(track.destination(), juce::Rectangle<float>(14.0f, 0.0f, 472.0f, 14.0f));

        // The thumb replaces the track's grey in the middle row from its start on.
        std::vector<int> thumbColumns;
        // Columns 1 to 470 of row 7 are scanned; the bounds below allow one pixel of rounding at
        // each end of the 60-column thumb.
        for (int x = 1; x < 471; ++x)
            if (track.image.getPixelAt(x, 7) != juce::Colour(0xff808080))
                thumbColumns.push_back(x);
        if (c.thumbX < 0)
        {
            EXPECT_TRUE(thumbColumns.empty());
        }
        else
        {
            ASSERT_FALSE(thumbColumns.empty());
            EXPECT_LE(thumbColumns.front(), std::max(1, c.thumbX + 1)) << c.value;
            EXPECT_GE(thumbColumns.front(), std::max(1, c.thumbX)) << c.value;
            EXPECT_LE(thumbColumns.back(), c.thumbX + 59) << c.value;
            EXPECT_GE(thumbColumns.back(), std::min(470, c.thumbX + 58)) << c.value;
        }
    }
}
