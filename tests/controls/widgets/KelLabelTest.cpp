/*
 * Checks KelLabel's click area, frame modes and text drawing. Only a press strictly inside the
 * label sends a change message. Frame mode 0 paints nothing, mode 1 fills the background, and mode
 * 2 fills it and draws the frame colour at the edges. The text uses the label's own font, colour
 * and justification, and falls back to Arial. Each case builds a fresh label, and a ChangeRecorder
 * counts the messages once MessagePump::dispatchPending delivers them.
 */
#include "controls/widgets/KelLabel.h"

#include "controls/WidgetPainting.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

TEST(KelLabel, OnlyAPressStrictlyInsideSendsAChangeMessage)
{
    struct Case
    {
        float x, y;
        bool sends;
    };
    // On a 70 by 16 label, x 0, y 0, x 70 and y 16 all send nothing. So a press counts only when 0
    // < x < 70 and 0 < y < 16; x 69 and y 15 are the last points inside.
    const Case cases[] = {
        { 1.0f, 1.0f, true },   { 69.0f, 15.0f, true }, { 35.0f, 8.0f, true },  { 0.0f, 8.0f, false },
        { 35.0f, 0.0f, false }, { 70.0f, 8.0f, false }, { 35.0f, 16.0f, false }, { -3.0f, 8.0f, false },
    };

    for (const auto& c : cases)
    {
        // A new label and recorder for each case keep one case's message out of the next case's
        // count.
        KelLabel label;
        // The label sits away from the origin, and the case points are local to it.
        label.setBounds(544, 2, 70, 16);
        ChangeRecorder owner(label);

        label.mouseDown(MouseEvents::at(label, c.x, c.y, MouseEvents::rightButton));
        // Messages are counted only after the pending ones are dispatched.
        MessagePump::dispatchPending();

        EXPECT_EQ(owner.calls, c.sends ? 1 : 0) << "press at " << c.x << ", " << c.y;
    }
}

TEST(KelLabel, FrameModesDrawNothingAFillOrAFillAndAFrame)
{
    struct Case
    {
        int mode;
        juce::uint32 corner, middle;
    };
    // Mode 0 leaves the colour the image held before painting (opaque blue) at the corner and the
    // middle. Mode 1 paints both black, and mode 2 puts the frame grey on the corners with black
    // inside.
    const Case cases[] = { { 0, 0xff0000ff, 0xff0000ff }, { 1, 0xff000000, 0xff000000 }, { 2, 0xff9f9f9f, 0xff000000 } };

    for (const auto& c : cases)
    {
        KelLabel label;
        label.setBounds(0, 0, 70, 16);
        label.frameMode = c.mode;
        label.backgroundColour = 0xff000000;
        label.frameColour = 0xff9f9f9f;

        const auto image = paintWidget(label);

        EXPECT_EQ(image.getPixelAt(0, 0), juce::Colour(c.corner)) << "mode " << c.mode;
        // (69, 15) is the last pixel of the 70 by 16 label, so the far corner is checked as well.
        EXPECT_EQ(image.getPixelAt(69, 15), juce::Colour(c.corner)) << "mode " << c.mode;
        EXPECT_EQ(image.getPixelAt(35, 8), juce::Colour(c.middle)) << "mode " << c.mode;
    }
}

TEST(KelLabel, DrawsItsTextInItsOwnFontColourAndJustification)
{
    KelLabel label;
    label.setBounds(0, 0, 200, 16);
    label.text = "Channel: 1";
    label.fontName = "Arial";
    label.fontHeight = 12.0f;
    label.fontStyle = juce::Font::bold;
    label.textColour = 0xffffffff;

    label.justification = juce::Justification::centredLeft;
    // Each justification paints into its own recorder so the two can be compared.
    RecordingGraphics left;
    {
        juce::Graphics g(left);
        label.paint(g);
    }
    label.justification = juce::Justification::centred;
    RecordingGraphics centred;
    {
        juce::Graphics g(centred);
        label.paint(g);
    }

    ASSERT_FALSE(left.glyphs.empty());
    EXPECT_EQ(left.textOnBaseline(left.glyphs[0].origin.y), "Channel: 1");
    EXPECT_FLOAT_EQ(left.glyphs[0].origin.x, 0.0f);
    EXPECT_TRUE(left.glyphs[0].font.isBold());
    EXPECT_EQ(left.glyphs[0].font.getHeight(), 12.0f);
    EXPECT_EQ(left.glyphs[0].colour, juce::Colour(0xffffffff));
    ASSERT_FALSE(centred.glyphs.empty());
    // Centred on a 200-pixel width, the ten characters start well right of x 50.
    EXPECT_GT(centred.glyphs[0].origin.x, 50.0f);
}

TEST(KelLabel, DrawsInArialUntilItsOwnerNamesAFont)
{
    KelLabel label;
    label.setBounds(0, 0, 70, 16);
    label.text = "------";

    RecordingGraphics recorder;
    juce::Graphics g(recorder);
    label.paint(g);

    // Six dashes give six glyphs; no font name was set, so the typeface must be Arial.
    ASSERT_EQ(recorder.glyphs.size(), 6u);
    EXPECT_EQ(recorder.glyphs[0].font.getTypefaceName(), "Arial");
}
