/*
 * Checks SwitchLED, an LED in the left 20 pixels followed by a label from x 20. A press at x below
 * 20 flips isOn and sends a change message, while setting isOn directly sends nothing. paint draws
 * a 14 by 9 cell of the 28 by 9 ledImage at y 5: the dark cell from column 0, or the lit cell from
 * column 15. The two cells cover the same pixels.
 */
#include "controls/widgets/SwitchLED.h"

#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

TEST(SwitchLED, APressOnTheLedColumnTogglesAndReports)
{
    struct Case
    {
        float x;
        bool toggles;
    };
    // x 19 is the last column that toggles; x 20, where the label starts, does not.
    const Case cases[] = { { 0.0f, true }, { 7.0f, true }, { 19.0f, true }, { 20.0f, false }, { 90.0f, false } };

    for (const auto& c : cases)
    {
        SwitchLED led;
        led.setBounds(54, 21, 100, 15);
        bool seen = false;
        // The callback reads isOn on delivery, so the flipped state is already set when the
        // message is read.
        ChangeRecorder owner(led, [&] { seen = led.isOn; });

        led.mouseDown(MouseEvents::at(led, c.x, 7.0f, MouseEvents::rightButton));
        MessagePump::dispatchPending();

        EXPECT_EQ(led.isOn, c.toggles) << "x " << c.x;
        EXPECT_EQ(owner.calls, c.toggles ? 1 : 0) << "x " << c.x;
        EXPECT_EQ(seen, c.toggles) << "x " << c.x;
    }
}

TEST(SwitchLED, AStateWrittenByTheOwnerSendsNothing)
{
    SwitchLED led;
    ChangeRecorder owner(led);

    led.isOn = true;
    led.repaint();
    MessagePump::dispatchPending();

    EXPECT_EQ(owner.calls, 0);
}

TEST(SwitchLED, DrawsTheDarkHalfOrTheLitHalfFromColumn15AtFiveRowsDown)
{
    SwitchLED led;
    led.setBounds(0, 0, 100, 15);
    led.label = "Use Loaded Data";
    led.labelColour = 0xfffefefe;
    led.fontHeight = 10.0f;
    ASSERT_EQ(led.ledImage.getBounds(), juce::Rectangle<int>(0, 0, 28, 9));

    for (const bool on : { false, true })
    {
        led.isOn = on;
        RecordingGraphics recorder;
        juce::Graphics g(recorder);
        led.paint(g);

        ASSERT_EQ(recorder.images.size(), 1u);
        const auto& draw = recorder.images[0];
        // The lit source (15, 0, 14, 9) is cut at the strip's end: 13 columns land at x 0 to 12.
        EXPECT_EQ(draw.destination(), juce::Rectangle<float>(0.0f, 5.0f, on ? 13.0f : 14.0f, 9.0f)) << on;
        // Row 4 of the drawn image must match the same row of that source cell.
        const auto expected = led.ledImage.getClippedImage({ on ? 15 : 0, 0, on ? 13 : 14, 9 });
        for (int x = 0; x < draw.image.getWidth(); ++x)
            EXPECT_EQ(draw.image.getPixelAt(x, 4), expected.getPixelAt(x, 4)) << on << " x " << x;
        EXPECT_EQ(draw.colour.getAlpha(), 255);

        ASSERT_FALSE(recorder.glyphs.empty());
        EXPECT_EQ(recorder.textOnBaseline(recorder.glyphs[0].origin.y), "Use Loaded Data");
        EXPECT_FLOAT_EQ(recorder.glyphs[0].origin.x, 20.0f);
        EXPECT_EQ(recorder.glyphs[0].colour, juce::Colour(0xfffefefe));
    }
}

TEST(SwitchLED, TheLitAndTheDarkLedLandOnTheSamePixels)
{
    SwitchLED led;
    // Draws the 14-column cell starting at sourceX into a clear image. Returns the box of pixels
    // that are more than half opaque.
    const auto coverage = [&](int sourceX) {
        juce::Image image(juce::Image::ARGB, 14, 9, true);
        {
            juce::Graphics g(image);
            g.drawImage(led.ledImage, 0, 0, 14, 9, sourceX, 0, 14, 9);
        }
        juce::Rectangle<int> box;
        for (int x = 0; x < 14; ++x)
            for (int y = 0; y < 9; ++y)
                if (image.getPixelAt(x, y).getAlpha() > 0x80)
                    box = box.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : box.getUnion({ x, y, 1, 1 });
        return box;
    };

    EXPECT_FALSE(coverage(0).isEmpty());
    // The lit cell from 15 and the dark cell from 0 give the same box, so the LED does not shift
    // when it switches.
    EXPECT_EQ(coverage(15), coverage(0));
}
