/*
 * Checks RateSlider, a 200 by 18 slider for 0 to 1000 ms. Its 164-pixel track runs from x 18 to
 * 182 between end buttons. A press on the track starts a drag, and each drag sets the whole value
 * under the pointer and sends a change message. A press on an end starts a 100 ms timer whose
 * ticks step the value by one and notify, and the release stops it. setValue clamps without
 * notifying, and paint blacks out the track right of the value. The local Slider helper pairs a
 * placed slider with a ChangeRecorder.
 */
#include "controls/widgets/RateSlider.h"

#include "controls/WidgetPainting.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

namespace
{
struct Slider
{
    Slider() { slider.setBounds(76, 50, 200, 18); }

    // y 9 is the vertical middle of the 18-pixel slider.
    void press(float x) { slider.mouseDown(MouseEvents::at(slider, x, 9.0f)); }
    void drag(float x) { slider.mouseDrag(MouseEvents::at(slider, x, 9.0f)); }
    void release(float x) { slider.mouseUp(MouseEvents::at(slider, x, 9.0f)); }

    int messages()
    {
        MessagePump::dispatchPending();
        return owner.calls;
    }

    // The value text as painted.
    juce::String shownText()
    {
        RecordingGraphics recorder;
        juce::Graphics g(recorder);
        slider.paint(g);
        // Empty when nothing is drawn, so a missing text fails the comparison instead of indexing
        // an empty list.
        return recorder.glyphs.empty() ? juce::String() : recorder.textOnBaseline(recorder.glyphs[0].origin.y);
    }

    RateSlider slider;
    ChangeRecorder owner { slider };
};
} // namespace

TEST(RateSlider, StartsAt0Of1000With164PixelsOfTravel)
{
    RateSlider slider;

    EXPECT_EQ(slider.getWidth(), 200);
    EXPECT_EQ(slider.getHeight(), 18);
    EXPECT_EQ(slider.value, 0.0f);
    EXPECT_EQ(slider.maximum, 1000.0f);
    // 164 pixels over 1000 ms gives 0.164 pixels per millisecond.
    EXPECT_EQ(slider.pixelsPerUnit, 164.0f / 1000.0f);
    EXPECT_EQ(slider.backgroundImage.getBounds(), juce::Rectangle<int>(0, 0, 200, 18));
    EXPECT_EQ(slider.endImage.getBounds(), juce::Rectangle<int>(0, 0, 200, 18));
}

TEST(RateSlider, DraggingSetsTheWholeMillisecondsUnderThePointer)
{
    struct Case
    {
        float x;
        int value;
        const char* text;
    };
    // x 50 gives (50 - 18) / 0.164 = 195.1, shown as 195 ms. x 101 gives 83 / 0.164 = 506.1, shown
    // as 506 ms. Points left of 18 clamp to 0 and points past 182 clamp to 1000.
    const Case cases[] = {
        { 18.0f, 0, "0 ms" },      { 182.0f, 1000, "1000 ms" }, { 50.0f, 195, "195 ms" }, { 101.0f, 506, "506 ms" },
        { 17.5f, 0, "0 ms" },      { 0.0f, 0, "0 ms" },         { 400.0f, 1000, "1000 ms" },
    };

    for (const auto& c : cases)
    {
        Slider s;
        // x 100 is on the track, so the press starts a drag rather than the end timer.
        s.press(100.0f);
        EXPECT_TRUE(s.slider.isDragging);
        s.drag(c.x);

        EXPECT_EQ(s.slider.value, (float) c.value) << "x " << c.x;
        EXPECT_EQ(s.shownText(), c.text) << "x " << c.x;
        EXPECT_EQ(s.messages(), 1) << "x " << c.x;
    }
}

TEST(RateSlider, EveryDragEventSendsAChangeMessageEvenWithoutAChange)
{
    Slider s;
    std::vector<float> seen;
    ChangeRecorder reader(s.slider, [&] { seen.push_back(s.slider.value); });

    s.press(100.0f);
    s.drag(18.0f);
    MessagePump::dispatchPending();
    // Dragging to the same x again still delivers a message, which gives the second 0.
    s.drag(18.0f);
    MessagePump::dispatchPending();
    s.drag(50.0f);
    // Two drags before one dispatch arrive as a single message that reads the later value, 1000.
    s.drag(182.0f);
    MessagePump::dispatchPending();

    EXPECT_EQ(seen, (std::vector<float> { 0.0f, 0.0f, 1000.0f }));
}

TEST(RateSlider, EndsStepOnlyFromTheFirstTickAndReportEachTickEvenAtALimit)
{
    struct Case
    {
        float x;
        int start;
        int afterTwoTicks;
        bool minus;
    };
    // x 0 and 17 hit the minus end; x 183 and 199 hit the plus end. Two ticks move 500 to 498 or
    // 502. 999 stops at 1000, and 0 stays at 0, yet every tick still sends a message.
    const Case cases[] = {
        { 0.0f, 500, 498, true },    { 17.0f, 500, 498, true },  { 183.0f, 500, 502, false },
        { 199.0f, 999, 1000, false }, { 5.0f, 0, 0, true },
    };

    for (const auto& c : cases)
    {
        Slider s;
        s.slider.setValue(c.start);
        // The press only arms the timer: the value is unchanged and nothing is sent until the
        // first tick.
        s.press(c.x);

        EXPECT_FALSE(s.slider.isDragging);
        EXPECT_EQ(s.slider.isMinusPressed, c.minus);
        EXPECT_EQ(s.slider.isPlusPressed, !c.minus);
        EXPECT_EQ(s.slider.getTimerInterval(), 100);
        EXPECT_EQ(s.slider.value, (float) c.start) << "x " << c.x;
        EXPECT_EQ(s.messages(), 0);

        // The ticks are called directly so they do not depend on real time.
        s.slider.timerCallback();
        EXPECT_EQ(s.messages(), 1);
        s.slider.timerCallback();
        EXPECT_EQ(s.messages(), 2);
        EXPECT_EQ(s.slider.value, (float) c.afterTwoTicks) << "x " << c.x;

        s.release(c.x);
        EXPECT_FALSE(s.slider.isTimerRunning());
        EXPECT_FALSE(s.slider.isMinusPressed);
        EXPECT_FALSE(s.slider.isPlusPressed);
    }
}

TEST(RateSlider, AShortPressOnAnEndChangesNothingAndAHeldOneStepsAboutTenTimesASecond)
{
    Slider s;
    s.slider.setValue(500);
    s.press(190.0f);
    s.release(190.0f);
    // A release within the first 150 ms leaves no tick behind.
    MessagePump::runFor(150);
    EXPECT_EQ(s.slider.value, 500.0f);
    EXPECT_EQ(s.messages(), 0);

    s.press(190.0f);
    MessagePump::runFor(1000);
    s.release(190.0f);
    // Held for a second at one step per 100 ms gives about ten steps. The range from 3 to 10
    // allows for timer delay.
    EXPECT_GE(s.slider.value, 503.0f);
    EXPECT_LE(s.slider.value, 510.0f);
}

TEST(RateSlider, SetValueLimitsTheValueAndSendsNothing)
{
    struct Case
    {
        int v;
        float value;
        const char* text;
    };
    // 5000 clamps to 1000 and -3 clamps to 0, and the painted text follows the clamped value.
    for (const auto c : { Case { 5000, 1000.0f, "1000 ms" }, Case { -3, 0.0f, "0 ms" }, Case { 250, 250.0f, "250 ms" } })
    {
        Slider s;
        s.slider.setValue(c.v);
        EXPECT_EQ(s.slider.value, c.value);
        EXPECT_EQ(s.shownText(), c.text);
        EXPECT_EQ(s.messages(), 0);
    }
}

TEST(RateSlider, BlacksOutTheTrackRightOfTheValueAndShowsPressedEnds)
{
    struct Case
    {
        int value;
        int firstBlackX; // on row 1 of the track
    };
    // Value 500 gives 18 + 500 * 0.164 = 100, so row 1 is black from x 100. Value 0 blacks out
    // from 18; value 1000 from 182, so no pixel in x 19 to 180 is black.
    for (const auto c : { Case { 0, 18 }, Case { 500, 100 }, Case { 1000, 182 } })
    {
        Slider s;
        s.slider.setValue(c.value);
        const auto image = paintWidget(s.slider);

        for (int x = 19; x < 181; ++x)
            EXPECT_EQ(image.getPixelAt(x, 1) == juce::Colour(0xff000000), x >= c.firstBlackX)
                << "value " << c.value << " x " << x;
    }

    Slider s;
    // A press at x 5 on the minus end and one tick leave that end pressed. The second image drawn
    // covers the end at (0, 0, 18, 18).
    s.press(5.0f);
    s.slider.timerCallback();
    RecordingGraphics recorder;
    juce::Graphics g(recorder);
    s.slider.paint(g);
    ASSERT_EQ(recorder.images.size(), 2u);
    EXPECT_EQ(recorder.images[1].destination(), juce::Rectangle<float>(0.0f, 0.0f, 18.0f, 18.0f));
    // The middle pixel matches endImage, so the pressed end is drawn from that image.
    EXPECT_TRUE(recorder.images[1].image.getPixelAt(9, 9) == s.slider.endImage.getPixelAt(9, 9));
}
