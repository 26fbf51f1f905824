/*
 * Checks LCD_Comp, a 200 by 48 display built from a processor and a flag for the edit bar.
 * setDisplay stores a group, a slot, a value and four texts, builds a location string from them,
 * and sends nothing. A press tries the click zones in a fixed order; the first zone that holds the
 * point stores its code in clickCode, and a change message follows. With the flag set, each press
 * instead posts one processor event. The DialogTest fixture supplies the processor and the engine
 * whose events are drained.
 */
#include "controls/widgets/LCD_Comp.h"

#include "controls/DialogTestSupport.h"
#include "controls/WidgetPainting.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"

#include <ArtworkData.h>

namespace
{
using LCD_CompTest = DialogTest;

// The text drawn in the given font height between the x bounds.
juce::String textOfHeight(const RecordingGraphics& recorder, float height, float fromX = -1.0e6f, float toX = 1.0e6f)
{
    // Returns the whole baseline of the first glyph of that height whose x lies in [fromX, toX).
    // The 0.01 tolerance absorbs float error in scaled heights such as 14 * 0.5.
    for (const auto& glyph : recorder.glyphs)
        if (std::abs(glyph.font.getHeight() - height) < 0.01f && glyph.origin.x >= fromX && glyph.origin.x < toX)
            return recorder.textOnBaseline(glyph.origin.y, fromX, toX);
    // Empty when no glyph matches.
    return {};
}
} // namespace

TEST_F(LCD_CompTest, StartsEmptyAt200By48WithItsArtwork)
{
    LCD_Comp display(processor.get(), false);

    EXPECT_EQ(display.getBounds(), juce::Rectangle<int>(0, 0, 200, 48));
    EXPECT_EQ(display.processor, processor.get());
    EXPECT_FALSE(display.findOnClick);
    EXPECT_EQ(display.zoom, 1.0f);
    EXPECT_EQ(display.clickCode, 0);
    EXPECT_EQ(display.slot, 0);
    EXPECT_EQ(display.group, 0);
    EXPECT_EQ(display.value, 0);
    EXPECT_TRUE(display.programName.isEmpty());
    EXPECT_TRUE(display.locationText.isEmpty());
    EXPECT_TRUE(display.topRightText.isEmpty());
    ASSERT_TRUE(display.backgroundImage.isValid());
    // The stored artwork is 238 by 64, larger than the 200 by 48 bounds.
    EXPECT_EQ(display.backgroundImage.getBounds(), juce::Rectangle<int>(0, 0, 238, 64));
}

TEST_F(LCD_CompTest, SetDisplayStoresEveryFieldWithTheLocationTextAndSendsNothing)
{
    LCD_Comp display(processor.get(), false);
    ChangeRecorder owner(display);

    display.setDisplay(2, 17, 3, "Brass Section   ", "Brass", "extra", "mark");
    MessagePump::dispatchPending();

    EXPECT_EQ(display.group, 2);
    EXPECT_EQ(display.slot, 17);
    EXPECT_EQ(display.value, 3);
    // In "U: 3  3  2", group 2 shows as 3. Slot 17 shows as 17 / 8 + 1 = 3 and 17 % 8 + 1 = 2, and
    // value 3 does not appear. Group 4 still shows as U: 5, while group 5 switches to F:1.
    EXPECT_EQ(display.locationText, "U: 3  3  2");
    EXPECT_EQ(display.programName, "Brass Section   ");
    EXPECT_EQ(display.topRightText, "Brass");
    EXPECT_EQ(display.extraText, "extra");
    EXPECT_EQ(display.markText, "mark");
    // Not even after dispatching: setDisplay never notifies the owner.
    EXPECT_EQ(owner.calls, 0);

    display.setDisplay(4, 0, 0, {}, {}, {}, {});
    EXPECT_EQ(display.locationText, "U: 5  1  1");
    display.setDisplay(5, 0, 0, {}, {}, {}, {});
    EXPECT_EQ(display.locationText, "F:1  1  1");
}

TEST_F(LCD_CompTest, AClickReportsTheFirstZoneThatHoldsIt)
{
    struct Case
    {
        float zoom;
        int x, y, code; // 0: nothing reported
    };
    // At zoom 0.5 the name line begins past x 6 and y 14, so (7, 15) hits and (6, 15) misses. The
    // top right begins past x 10 and y 3.5, so (11, 4) gives 3. (8, 4) falls in the location's x
    // range from 6 to 10 and gives 1.
    const Case cases[] = {
        // The name line: 28 < y <= 39 and 12 < x <= 181.
        { 1.0f, 13, 29, 2 }, { 1.0f, 181, 39, 2 }, { 1.0f, 12, 30, 0 }, { 1.0f, 100, 28, 0 }, { 1.0f, 182, 35, 0 },
        { 1.0f, 100, 40, 0 },
        // The top right (7 < y <= 19, 20 < x <= 127) is tested before the location and covers most of it.
        { 1.0f, 21, 8, 3 }, { 1.0f, 127, 19, 3 }, { 1.0f, 60, 12, 3 }, { 1.0f, 128, 12, 0 }, { 1.0f, 60, 7, 0 },
        // The location (7 < y <= 20, 12 < x <= 115) shows only left of the top right and on y 20.
        { 1.0f, 13, 8, 1 }, { 1.0f, 20, 19, 1 }, { 1.0f, 60, 20, 1 }, { 1.0f, 115, 20, 1 }, { 1.0f, 116, 20, 0 },
        { 1.0f, 12, 20, 0 }, { 1.0f, 60, 21, 0 },
        // At half size the left and top bounds halve, the right and bottom ones stay.
        { 0.5f, 7, 15, 2 }, { 0.5f, 181, 39, 2 }, { 0.5f, 6, 15, 0 }, { 0.5f, 11, 4, 3 }, { 0.5f, 8, 4, 1 },
        { 0.5f, 11, 3, 0 },
    };

    for (const auto& c : cases)
    {
        LCD_Comp display(processor.get(), false);
        display.zoom = c.zoom;
        // Preset to 9, so a press that hits no zone can be seen leaving clickCode untouched.
        display.clickCode = 9;
        int calls = 0, codeSeen = 0;
        // The callback copies clickCode when the message arrives, which shows the code was stored
        // before the message was sent.
        ChangeRecorder owner(display, [&] { ++calls; codeSeen = display.clickCode; });

        display.mouseDown(MouseEvents::at(display, (float) c.x, (float) c.y));
        MessagePump::dispatchPending();

        const auto where = "zoom " + std::to_string(c.zoom) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y);
        if (c.code == 0)
        {
            EXPECT_EQ(calls, 0) << where;
            EXPECT_EQ(display.clickCode, 9) << where;
        }
        else
        {
            EXPECT_EQ(calls, 1) << where;
            EXPECT_EQ(codeSeen, c.code) << where;
        }
    }
    // No press on the ordinary display posts a processor event.
    EXPECT_TRUE(engine().drainEvents().isEmpty());
}

TEST_F(LCD_CompTest, TwoClicksBeforeTheOwnersCallbackGiveOneCallbackWithTheLatestZone)
{
    LCD_Comp display(processor.get(), false);
    std::vector<int> seen;
    ChangeRecorder owner(display, [&] { seen.push_back(display.clickCode); });

    display.mouseDown(MouseEvents::at(display, 50.0f, 30.0f));
    // Both presses come before dispatch. (50, 30) lies in the name line and stores 2; (50, 10)
    // lies in the top right and stores 3. The single delivered message reads the later 3.
    display.mouseDown(MouseEvents::at(display, 50.0f, 10.0f, MouseEvents::rightButton));
    MessagePump::dispatchPending();

    EXPECT_EQ(seen, std::vector<int>({ 3 }));
}

TEST_F(LCD_CompTest, TheEditBarsDisplayAsksForTheFinderOnEveryClickAndReportsNothingElse)
{
    // With the edit-bar flag, every press posts the same event, whatever the point or button, even
    // at (0, 0) outside all zones. No press stores a code or notifies.
    LCD_Comp display(processor.get(), true);
    ChangeRecorder owner(display);

    display.mouseDown(MouseEvents::at(display, 50.0f, 30.0f));
    display.mouseDown(MouseEvents::at(display, 0.0f, 0.0f, MouseEvents::rightButton));
    display.mouseDown(MouseEvents::at(display, 150.0f, 10.0f));
    MessagePump::dispatchPending();

    const auto events = engine().drainEvents();
    EXPECT_EQ(events, juce::Array<juce::int32>({ 0x52300000, 0x52300000, 0x52300000 }));
    EXPECT_EQ(display.clickCode, 0);
    EXPECT_EQ(owner.calls, 0);

    // A null processor is accepted, and the press still leaves clickCode at 0.
    LCD_Comp withoutProcessor(nullptr, true);
    withoutProcessor.mouseDown(MouseEvents::at(withoutProcessor, 50.0f, 30.0f));
    EXPECT_EQ(withoutProcessor.clickCode, 0);
}

TEST_F(LCD_CompTest, PaintsTheSqueezedArtworkAndTheThreeTextsAtTheirZoom)
{
    for (const float zoom : { 1.0f, 0.5f })
    {
        LCD_Comp display(processor.get(), false);
        display.zoom = zoom;
        // Group 9 and slot 39 give "F:5  5  8". The extra and mark texts are stored but never
        // painted.
        display.setDisplay(9, 39, 3, "Soft Pad", "Brass", "not drawn", "not drawn");

        const auto recorder = recordPaint(display);

        ASSERT_FALSE(recorder->fills.empty());
        EXPECT_EQ(recorder->fills[0].bounds, juce::Rectangle<float>(0.0f, 0.0f, 200.0f, 48.0f));
        EXPECT_EQ(recorder->fills[0].colour, juce::Colour(0xff000000));
        ASSERT_EQ(recorder->images.size(), 1u);
        EXPECT_EQ(recorder->images[0].image.getBounds(), juce::Rectangle<int>(0, 0, 200, 64));
        // The black fill always covers the full bounds, while the artwork covers 200 by 48 at zoom
        // 1 and 100 by 24 at zoom 0.5.
        EXPECT_EQ(recorder->images[0].destination(), juce::Rectangle<float>(0.0f, 0.0f, 200.0f * zoom, 48.0f * zoom));
        EXPECT_EQ(recorder->images[0].colour.getAlpha(), 255);

        // The location and the top right share one row, so x 120 * zoom separates them. The
        // location is 14 * zoom high on the left, the top right 12 * zoom on the right, and the
        // name 16 * zoom.
        const float split = 120.0f * zoom;
        EXPECT_EQ(textOfHeight(*recorder, 14.0f * zoom, 0.0f, split), "F:5  5  8") << zoom;
        EXPECT_EQ(textOfHeight(*recorder, 16.0f * zoom), "Soft Pad") << zoom;
        EXPECT_EQ(textOfHeight(*recorder, 12.0f * zoom, split), "Brass") << zoom;
        for (const auto& glyph : recorder->glyphs)
        {
            EXPECT_EQ(glyph.colour, juce::Colour(0xffdddddd));
            EXPECT_FALSE(glyph.font.isBold());
            // All text lies between x 12 and 190, scaled by the zoom.
            EXPECT_GE(glyph.origin.x, 12.0f * zoom);
            EXPECT_LE(glyph.origin.x, 190.0f * zoom);
        }
    }
}

TEST_F(LCD_CompTest, ALongNameEndsInAnEllipsisInsideItsBoxAndEmptyTextsDrawNothing)
{
    LCD_Comp display(processor.get(), false);
    // The name box ends before x 182, so this name must be cut short.
    display.setDisplay(0, 0, 0, "A name far too long for the display line", {}, {}, {});

    auto recorder = recordPaint(display);
    const auto name = textOfHeight(*recorder, 16.0f);
    EXPECT_TRUE(name.startsWith("A name"));
    EXPECT_FALSE(name.contains("display line"));
    for (const auto& glyph : recorder->glyphs)
        EXPECT_TRUE(glyph.font.getHeight() != 16.0f || glyph.origin.x < 182.0f) << glyph.origin.x;

    // With empty texts only the background and the location are drawn.
    display.setDisplay(0, 0, 0, {}, {}, {}, {});
    // Empty name and top-right texts draw nothing, but the location is still drawn for group and
    // slot 0.
    recorder = recordPaint(display);
    EXPECT_EQ(recorder->images.size(), 1u);
    EXPECT_EQ(textOfHeight(*recorder, 14.0f), "U: 1  1  1");
    for (const auto& glyph : recorder->glyphs)
        EXPECT_EQ(glyph.font.getHeight(), 14.0f);
}
