/*
 * Checks SimpleLabel. It fills its whole bounds with its background colour and draws its text in
 * its own font and colour within the top 20 pixels, left-aligned or centred. A text too long for
 * the width is cut with an ellipsis, and an empty text leaves only the fill.
 */
#include "controls/widgets/SimpleLabel.h"

#include "controls/WidgetPainting.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

TEST(SimpleLabel, FillsItselfAndDrawsItsTextInTheTopTwentyPixels)
{
    struct Case
    {
        int justification;
        float firstX; // -1: right of the middle
    };
    for (const auto c : { Case { juce::Justification::left, 0.0f }, Case { juce::Justification::centred, -1.0f } })
    {
        SimpleLabel label;
        // The label is 40 pixels high, so the baseline check below shows the text staying in the
        // top 20.
        label.setBounds(400, 16, 200, 40);
        label.backgroundColour = 0xff373535;
        label.textColour = 0xffffffff;
        label.fontHeight = 16.0f;
        // Style 1 is juce::Font::bold, which the isBold check confirms.
        label.fontStyle = 1;
        label.justification = c.justification;
        label.text = "Bass";

        const auto image = paintWidget(label);
        EXPECT_EQ(image.getPixelAt(199, 39), juce::Colour(0xff373535));
        EXPECT_EQ(image.getPixelAt(0, 0), juce::Colour(0xff373535));

        RecordingGraphics recorder;
        juce::Graphics g(recorder);
        label.paint(g);
        ASSERT_FALSE(recorder.glyphs.empty());
        const auto& first = recorder.glyphs[0];
        EXPECT_EQ(recorder.textOnBaseline(first.origin.y), "Bass");
        EXPECT_LT(first.origin.y, 20.0f);
        EXPECT_TRUE(first.font.isBold());
        EXPECT_EQ(first.font.getHeight(), 16.0f);
        EXPECT_EQ(first.colour, juce::Colour(0xffffffff));
        if (c.firstX >= 0.0f)
            EXPECT_FLOAT_EQ(first.origin.x, c.firstX);
        else
            EXPECT_GT(first.origin.x, 70.0f);
    }
}

TEST(SimpleLabel, ShortensALongTextWithAnEllipsisAndDrawsNoTextWhenEmpty)
{
    SimpleLabel label;
    label.setBounds(0, 0, 100, 20);
    label.justification = juce::Justification::left;
    label.text = "A category name far too long for its label";

    RecordingGraphics recorder;
    {
        juce::Graphics g(recorder);
        label.paint(g);
    }
    ASSERT_FALSE(recorder.glyphs.empty());
    EXPECT_TRUE(recorder.textOnBaseline(recorder.glyphs[0].origin.y).endsWith("..."));
    // No glyph starts past the 100-pixel width.
    EXPECT_LE(recorder.glyphs.back().origin.x, 100.0f);

    label.text = {};
    RecordingGraphics empty;
    juce::Graphics g(empty);
    label.paint(g);
    // An empty text draws no glyph but still makes the one background fill.
    EXPECT_EQ(empty.glyphCount, 0);
    EXPECT_EQ(empty.fills.size(), 1u);
}
