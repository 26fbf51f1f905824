#include "panel/SevenSeg.h"

#include "PanelTestSupport.h"
#include "support/RecordingGraphics.h"

namespace
{
// A digit strip whose digit d is a solid block of a colour that names it.
juce::Colour colourOfDigit(int d)
{
    // The red channel runs 10, 30, ... 190, so no two digits share a colour.
    return juce::Colour((juce::uint8) (20 * d + 10), 0x80, 0x40);
}

juce::Image standInDigitStrip()
{
    // Cells are 35 rows apart, each a 33-row block one row in, so rows 35d and 35d + 34 stay
    // empty. The last block ends on row 348, the strip's last row.
    juce::Image strip(juce::Image::ARGB, 24, 349, true);
    for (int d = 0; d <= 9; ++d)
        strip.clear({ 0, 35 * d + 1, 24, 33 }, colourOfDigit(d));
    return strip;
}

int digitOfColour(juce::Colour c)
{
    for (int d = 0; d <= 9; ++d)
        if (c == colourOfDigit(d))
            return d;
    // A pixel from a gap, or from the wrong place, gives -1 and fails the comparison.
    return -1;
}
} // namespace

class SevenSegTest : public PanelTest
{
};

TEST_F(SevenSegTest, ShowsGroupBankAndProgramOfTheLocation)
{
    struct Case
    {
        int group, slot;
        int digits[3];
    };
    // User and factory groups look alike: group 7 is the second factory group and shows 3.
    const Case cases[] = { { 0, 0, { 1, 1, 1 } },   { 7, 21, { 3, 3, 6 } }, { 4, 39, { 5, 5, 8 } },
                           { 5, 0, { 1, 1, 1 } },   { 9, 8, { 5, 2, 1 } },  { 2, 15, { 3, 2, 8 } } };

    SevenSeg display(*processor);
    display.digitStrip = standInDigitStrip();
    for (const float zoom : { 1.0f, 0.5f })
        for (const auto& c : cases)
        {
            SCOPED_TRACE(juce::String(c.group) + ", " + juce::String(c.slot) + " at zoom " + juce::String(zoom));
            engine().currentGroup = c.group;
            engine().currentSlot = c.slot;
            display.zoom = zoom;
            display.setBounds(0, 0, ZoomScale::scaledBy(80.0f, zoom), ZoomScale::scaledBy(40.0f, zoom));

            const auto recorder = recordPaint(display);
            // The images come in order: the background first, then the three digits left to right.
            ASSERT_EQ(recorder->images.size(), 4u);

            const auto& background = recorder->images[0];
            EXPECT_EQ(background.image.getBounds(), juce::Rectangle<int>(0, 0, 144, 70)) << "the bezel region";
            EXPECT_EQ(background.destination(), display.getLocalBounds().toFloat()) << "stretched over the display";

            const float x[3] = { 2.0f, 25.0f, 48.0f };
            for (int k = 0; k < 3; ++k)
            {
                const auto& digit = recorder->images[(size_t) k + 1];
                // Sampling (12, 16), near the middle of the 24 x 33 cell, tells which digit's cell
                // was cut from the strip.
                EXPECT_EQ(digitOfColour(digit.image.getPixelAt(12, 16)), c.digits[k]) << "digit " << k;
                EXPECT_EQ(digit.image.getBounds(), juce::Rectangle<int>(0, 0, 24, 33));
                // Each destination truncates the scaled position and size, so at zoom 0.5 the
                // second digit sits at x 12 with size 12 x 16.
                EXPECT_EQ(digit.destination(),
                          juce::Rectangle<float>((float) (int) (x[k] * zoom), (float) (int) (4.0f * zoom),
                                                 (float) (int) (24.0f * zoom), (float) (int) (33.0f * zoom)));
            }
        }
}

TEST_F(SevenSegTest, DigitsComeFromTheirCellsOfTheStrip)
{
    // Each digit's cell of the real strip differs from the cells next to it, and the gaps
    // between cells stay empty, so no digit shows part of another.
    SevenSeg display(*processor);
    const auto& strip = display.digitStrip;
    ASSERT_EQ(strip.getBounds(), juce::Rectangle<int>(0, 0, 24, 349));
    for (int d = 0; d <= 9; ++d)
    {
        for (const int y : { 35 * d, 35 * d + 34 })
            for (int x = 0; x < 24 && y < 349; ++x)
                EXPECT_EQ(strip.getPixelAt(x, y).getAlpha(), 0) << "gap row " << y;
        if (d > 0)
        {
            bool differs = false;
            for (int x = 0; x < 24 && !differs; ++x)
                for (int y = 0; y < 33 && !differs; ++y)
                    differs = strip.getPixelAt(x, 35 * d + 1 + y) != strip.getPixelAt(x, 35 * (d - 1) + 1 + y);
            EXPECT_TRUE(differs) << "digit " << d << " repeats " << d - 1;
        }
    }
    // Painting uses only the 144 x 70 region of this larger picture, as the first test checks.
    EXPECT_EQ(display.displayBackground.getBounds(), juce::Rectangle<int>(0, 0, 160, 79));
}

TEST_F(SevenSegTest, AClickSendsOneChangeMessage)
{
    SevenSeg display(*processor);
    display.setBounds(0, 0, 80, 40);
    ChangeRecorder owner(display);
    display.mouseDown(MouseEvents::at(display, 40, 20));
    display.mouseUp(MouseEvents::at(display, 40, 20));
    MessagePump::dispatchPending();
    EXPECT_EQ(owner.calls, 1);
}
