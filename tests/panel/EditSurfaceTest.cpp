/*
 * Tests EditSurface, the panel component that holds one control per panel byte on top of a cached
 * picture of the front panel, drawn for the current zoom by paintFrontPanel. It checks the
 * controls' bytes, kinds and bounds at two zooms; the picture's size and sampled pixels, the
 * caption gaps in its frames and every text it draws, read back through RecordingGraphics; the
 * paint pass that adds an edge and gradient shading; and the wiring that keeps the two envelope
 * graphs in step with bytes 43..50 and turns a graph drag into four byte edits.
 */
#include "panel/EditSurface.h"

#include "PanelTestSupport.h"
#include "look/PictureStore.h"
#include "panel/EnvPanel.h"
#include "panel/Envel.h"
#include "panel/paintFrontPanel.h"
#include "support/RecordingGraphics.h"

#include <ArtworkData.h>

#include <map>
#include <set>

namespace
{
bool isSwitch(int kind)
{
    // These five kinds are the layout's switches, the only controls given cap and LED pictures.
    return kind == 102 || kind == 103 || kind == 104 || kind == 110 || kind == 111;
}

// Brightness of a colour 0..1, for sampling pictures that are resampled when drawn.
float brightness(juce::Colour c)
{
    // Perceived brightness makes a threshold test stable where resampling blends a pixel with its
    // neighbours.
    return c.getPerceivedBrightness();
}

// Channels within the tolerance of each other (for blended and resampled pixels).
::testing::AssertionResult near(juce::Colour actual, juce::Colour expected, int tolerance)
{
    // Alpha is not compared; only the three colour channels must each be within the tolerance.
    const bool close = std::abs(actual.getRed() - expected.getRed()) <= tolerance
                    && std::abs(actual.getGreen() - expected.getGreen()) <= tolerance
                    && std::abs(actual.getBlue() - expected.getBlue()) <= tolerance;
    if (close)
        return ::testing::AssertionSuccess();
    // The failure message shows both colours so a miss can be read from the log.
    return ::testing::AssertionFailure() << actual.toDisplayString(true) << " is not near "
                                         << expected.toDisplayString(true);
}

// The panel's background colour, expected wherever nothing else is drawn.
const juce::Colour ground { 0xff202124 };
// The colour of the section frames, also used to find frame edges and caption gaps.
const juce::Colour frameGrey { 0xffbbbbbb };
// The colour of the printed separator lines.
const juce::Colour lineColour { 0xffe6e2e2 };
} // namespace

// Adds nothing to PanelTest; surfaces are built per test with laidOutSurface.
class EditSurfaceTest : public PanelTest
{
};

TEST_F(EditSurfaceTest, HoldsTheFiftySevenControlsInByteOrderAtTheirPlacesForEachZoom)
{
    // One expected control: its byte, its kind and its bounds at zoom 1 and at zoom 0.5.
    struct Row
    {
        int byte, kind;
        // Half-size bounds are the zoom-1 values halved and truncated: 461 gives 230, and a
        // 35-pixel switch height gives 17.
        juce::Rectangle<int> atOne, atHalf;
    };
    // Bytes 53, 54 and 87 have no control kind: their layout rows read as unsigned put them far
    // below the panel, where they never draw or take a click.
    const Row rows[] = {
        { 0, 3, { 376, 42, 66, 60 }, { 188, 21, 33, 30 } },
        { 1, 3, { 376, 138, 66, 60 }, { 188, 69, 33, 30 } },
        { 2, 3, { 461, 138, 66, 60 }, { 230, 69, 33, 30 } },
        { 3, 103, { 467, 55, 26, 35 }, { 233, 27, 13, 17 } },
        { 4, 103, { 515, 55, 26, 35 }, { 257, 27, 13, 17 } },
        { 5, 103, { 550, 151, 26, 35 }, { 275, 75, 13, 17 } },
        { 6, 103, { 598, 151, 26, 35 }, { 299, 75, 13, 17 } },
        { 7, 103, { 646, 151, 26, 35 }, { 323, 75, 13, 17 } },
        { 8, 3, { 569, 42, 66, 60 }, { 284, 21, 33, 30 } },
        { 9, 3, { 700, 138, 66, 60 }, { 350, 69, 33, 30 } },
        { 10, 103, { 659, 55, 26, 35 }, { 329, 27, 13, 17 } },
        { 11, 103, { 791, 151, 26, 35 }, { 395, 75, 13, 17 } },
        { 12, 103, { 839, 151, 26, 35 }, { 419, 75, 13, 17 } },
        { 13, 3, { 376, 234, 66, 60 }, { 188, 117, 33, 30 } },
        { 14, 3, { 736, 42, 66, 60 }, { 368, 21, 33, 30 } },
        { 15, 3, { 821, 42, 66, 60 }, { 410, 21, 33, 30 } },
        { 16, 3, { 906, 42, 66, 60 }, { 453, 21, 33, 30 } },
        { 17, 3, { 1072, 42, 66, 60 }, { 536, 21, 33, 30 } },
        { 18, 3, { 1157, 42, 66, 60 }, { 578, 21, 33, 30 } },
        { 19, 111, { 1331, 55, 26, 35 }, { 665, 27, 13, 17 } },
        { 20, 110, { 1019, 55, 26, 35 }, { 509, 27, 13, 17 } },
        { 21, 3, { 113, 138, 66, 60 }, { 56, 69, 33, 30 } },
        { 22, 3, { 30, 138, 66, 60 }, { 15, 69, 33, 30 } },
        { 23, 103, { 203, 151, 26, 35 }, { 101, 75, 13, 17 } },
        { 24, 103, { 251, 151, 26, 35 }, { 125, 75, 13, 17 } },
        { 25, 103, { 299, 151, 26, 35 }, { 149, 75, 13, 17 } },
        { 26, 3, { 30, 234, 66, 60 }, { 15, 117, 33, 30 } },
        { 27, 103, { 107, 247, 26, 35 }, { 53, 123, 13, 17 } },
        { 28, 103, { 155, 247, 26, 35 }, { 77, 123, 13, 17 } },
        { 29, 103, { 203, 247, 26, 35 }, { 101, 123, 13, 17 } },
        { 30, 103, { 251, 247, 26, 35 }, { 125, 123, 13, 17 } },
        { 31, 103, { 299, 247, 26, 35 }, { 149, 123, 13, 17 } },
        { 32, 3, { 30, 42, 66, 60 }, { 15, 21, 33, 30 } },
        { 33, 3, { 113, 42, 66, 60 }, { 56, 21, 33, 30 } },
        { 34, 103, { 203, 55, 26, 35 }, { 101, 27, 13, 17 } },
        { 35, 103, { 251, 55, 26, 35 }, { 125, 27, 13, 17 } },
        { 36, 103, { 299, 55, 26, 35 }, { 149, 27, 13, 17 } },
        { 37, 3, { 911, 138, 66, 60 }, { 455, 69, 33, 30 } },
        { 38, 102, { 1679, 55, 13, 35 }, { 839, 27, 6, 17 } },
        { 39, 104, { 1693, 55, 13, 35 }, { 846, 27, 6, 17 } },
        { 40, 3, { 1241, 42, 66, 60 }, { 620, 21, 33, 30 } },
        { 41, 102, { 1597, 55, 13, 35 }, { 798, 27, 6, 17 } },
        { 42, 104, { 1611, 55, 13, 35 }, { 805, 27, 6, 17 } },
        { 43, 3, { 1031, 138, 66, 60 }, { 515, 69, 33, 30 } },
        { 44, 3, { 1409, 138, 66, 60 }, { 704, 69, 33, 30 } },
        { 45, 3, { 1115, 138, 66, 60 }, { 557, 69, 33, 30 } },
        { 46, 3, { 1493, 138, 66, 60 }, { 746, 69, 33, 30 } },
        { 47, 3, { 1199, 138, 66, 60 }, { 599, 69, 33, 30 } },
        { 48, 3, { 1577, 138, 66, 60 }, { 788, 69, 33, 30 } },
        { 49, 3, { 1283, 138, 66, 60 }, { 641, 69, 33, 30 } },
        { 50, 3, { 1661, 138, 66, 60 }, { 830, 69, 33, 30 } },
        { 51, 103, { 1427, 247, 26, 35 }, { 713, 123, 13, 17 } },
        { 52, 103, { 474, 247, 26, 35 }, { 237, 123, 13, 17 } },
        { 53, 65535, { 457, 65722, 36, 36 }, { 228, 32861, 18, 18 } },
        { 54, 65535, { 457, 65722, 36, 36 }, { 228, 32861, 18, 18 } },
        { 87, 65535, { 457, 65722, 36, 36 }, { 228, 32861, 18, 18 } },
        { 89, 3, { 1535, 234, 66, 60 }, { 767, 117, 33, 30 } },
    };

    for (const float zoom : { 1.0f, 0.5f })
    {
        SCOPED_TRACE(zoom);
        auto surface = laidOutSurface(*processor, zoom);
        // Row k must match control k, so the 57 controls must be held in byte order.
        ASSERT_EQ(surface->controls.size(), 57);
        for (int k = 0; k < 57; ++k)
        {
            const auto& row = rows[k];
            auto* control = surface->controls[k];
            SCOPED_TRACE(row.byte);
            EXPECT_EQ(control->index, row.byte);
            EXPECT_EQ(control->kind, row.kind);
            EXPECT_EQ(control->getParentComponent(), surface.get());
            EXPECT_TRUE(control->isVisible());
            EXPECT_EQ(control->zoom, zoom);
            EXPECT_EQ(control->getBounds(), zoom == 1.0f ? row.atOne : row.atHalf);
            // The unscaled rectangle stays at its zoom-1 value at every zoom; the real bounds are
            // derived from it.
            EXPECT_EQ(juce::Rectangle<float>(control->unscaledX, control->unscaledY, control->unscaledWidth,
                                             control->unscaledHeight),
                      row.atOne.toFloat());
            // Each control takes its display type from the engine's table for its byte.
            EXPECT_EQ(control->displayType, (int) engine().tables.displayType[row.byte]);
            EXPECT_EQ(control->capImage.isValid(), isSwitch(row.kind)) << "only switches carry a cap";
            EXPECT_EQ(control->ledImage.isValid(), isSwitch(row.kind));
            if (isSwitch(row.kind))
            {
                // Cap and LED pictures keep their pixel sizes at every zoom; only the drawing is
                // scaled.
                EXPECT_EQ(control->capImage.getBounds(), juce::Rectangle<int>(0, 0, 52, 70));
                EXPECT_EQ(control->ledImage.getBounds(), juce::Rectangle<int>(0, 0, 30, 30));
            }
        }
    }
}

TEST_F(EditSurfaceTest, SwitchesShareOnePictureOfTheCapAndOfTheLeds)
{
    auto first = laidOutSurface(*processor, 1.0f);
    auto second = laidOutSurface(*processor, 0.4f);
    // Compares pixel data pointers, so one count of one means a single shared image, not equal
    // copies.
    std::set<juce::ImagePixelData*> caps, leds;
    for (auto* surface : { first.get(), second.get() })
        for (auto* control : surface->controls)
            if (isSwitch(control->kind))
            {
                caps.insert(control->capImage.getPixelData());
                leds.insert(control->ledImage.getPixelData());
            }
    EXPECT_EQ(caps.size(), 1u);
    EXPECT_EQ(leds.size(), 1u);
    // The shared cap is the first surface's darkCap, shared also by the surface built at 0.4.
    EXPECT_EQ(*caps.begin(), first->darkCap.getPixelData()) << "the switches wear the dark cap";
}

TEST_F(EditSurfaceTest, DrawsItsPictureAndPlacesTheLocationDisplayForTheZoom)
{
    struct Case
    {
        float zoom;
        int width, height;
        juce::Rectangle<int> display;
    };
    // Sizes are 1764 × 330 times the zoom, truncated: 0.38 gives 670.32 and 125.4, so 670 × 125,
    // and the display 80 × 40 becomes 30 × 15.
    const Case cases[] = {
        { 1.0f, 1764, 330, { 838, 242, 80, 40 } },
        { 0.5f, 882, 165, { 419, 121, 40, 20 } },
        { 0.4f, 705, 132, { 335, 96, 32, 16 } },
        { 0.38f, 670, 125, { 318, 91, 30, 15 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.zoom);
        EditSurface surface(*processor, c.zoom);
        // Until its owner sets its bounds, a new surface sits at 400 × 400.
        EXPECT_EQ(surface.getBounds(), juce::Rectangle<int>(0, 0, 400, 400)) << "the owner places it";

        surface.setBounds(0, 0, c.width, c.height);
        // Setting the bounds lays out the picture at the zoom's full size.
        EXPECT_EQ(surface.artwork.getWidth(), c.width);
        EXPECT_EQ(surface.artwork.getHeight(), c.height);
        EXPECT_EQ(surface.locationDisplay.getBounds(), c.display);
        EXPECT_EQ(surface.locationDisplay.zoom, c.zoom);
        EXPECT_EQ(surface.locationDisplay.getParentComponent(), &surface);
        EXPECT_TRUE(surface.locationDisplay.isVisible());
    }
}

TEST_F(EditSurfaceTest, ANewZoomRedrawsThePictureAtItsNewSize)
{
    auto surface = laidOutSurface(*processor, 1.0f);
    // The zoom is changed directly; the setBounds that follows is what lays the picture out again.
    surface->zoom = 0.5f;
    surface->setBounds(0, 0, 882, 120); // the panel host may cut the height
    // Even with its bounds cut to 120 high, the picture keeps 882 × 165, so its size follows the
    // zoom, not the bounds.
    EXPECT_EQ(surface->artwork.getBounds(), juce::Rectangle<int>(0, 0, 882, 165));
    EXPECT_EQ(surface->controls[0]->getBounds(), juce::Rectangle<int>(188, 21, 33, 30));
    EXPECT_EQ(surface->artwork.getPixelAt(50, 15), frameGrey) << "the frames are drawn at the new zoom";
}

// Sampled pixels of the cached picture: the ground, the section frames and the gaps cut into them
// for the captions, the printed lines, the programmer caps and the switch frames with their
// shadows. (Text is left to the glyph recorder below.)
TEST_F(EditSurfaceTest, ThePictureHasItsGroundFramesLinesCapsAndSwitchFrames)
{
    struct Sample
    {
        const char* what;
        float zoom;
        int x, y;
        juce::Colour colour;
    };
    const juce::Colour black { 0xff000000 };
    // Most half-size points are the zoom-1 points halved, so each feature is found at both scales.
    const Sample samples[] = {
        { "ground, top left", 1.0f, 5, 5, ground },
        { "ground, under the programmer", 1.0f, 1000, 322, ground },
        { "ground, top left", 0.5f, 2, 2, ground },
        { "ground, under the programmer", 0.5f, 500, 161, ground },
        { "top edge of the POLY MODE frame", 1.0f, 100, 31, frameGrey },
        { "top edge of the POLY MODE frame", 0.5f, 50, 15, frameGrey },
        { "bottom edge of the FILTER frame", 1.0f, 1100, 215, frameGrey },
        { "bottom edge of the FILTER frame", 0.5f, 550, 107, frameGrey },
        { "top edge of the PROGRAMMER frame", 1.0f, 700, 223, frameGrey },
        { "left edge of the AMPLIFIER frame", 1.0f, 1400, 170, frameGrey },
        { "the line under the legends", 1.0f, 1000, 235, lineColour },
        { "the line between the wheel sections and the oscillators", 1.0f, 351, 200, lineColour },
        { "right shadow of the first OSCILLATOR A switch", 1.0f, 493, 70, black },
        { "right shadow of the first OSCILLATOR A switch", 0.5f, 246, 35, black },
        { "lower shadow of the first OSCILLATOR A switch", 1.0f, 480, 90, black },
        { "lower shadow of the first OSCILLATOR A switch", 0.5f, 240, 44, black },
        { "top of the first OSCILLATOR A switch's outline", 1.0f, 470, 54, black },
        { "right shadow of the PRESET cap", 1.0f, 582, 265, black },
        { "right shadow of the GLOBALS cap", 0.5f, 677, 132, black },
        { "the narrow pair's right member has no frame of its own", 1.0f, 1692, 70, ground },
        { "the narrow pair's right member has no frame of its own", 0.5f, 846, 35, ground },
    };

    // One surface per zoom, laid out once and shared by every sample at that zoom.
    std::map<float, std::unique_ptr<EditSurface>> surfaces;
    for (const float zoom : { 1.0f, 0.5f })
        surfaces[zoom] = laidOutSurface(*processor, zoom);

    for (const auto& s : samples)
        EXPECT_EQ(surfaces[s.zoom]->artwork.getPixelAt(s.x, s.y), s.colour)
            << s.what << " at zoom " << s.zoom << " (" << s.x << ", " << s.y << ")";
}

TEST_F(EditSurfaceTest, CaptionGapsCutTheFramesWhereTheCaptionsSit)
{
    struct Gap
    {
        // x, y and w locate the gap at zoom 1; frameTop is the y of the frame's top edge it cuts.
        int x, y, w, frameTop;
    };
    // The gap over the top edge of each captioned frame.
    const Gap gaps[] = { { 149, 24, 58, 31 },  { 160, 122, 35, 127 }, { 148, 216, 61, 223 },
                         { 494, 24, 74, 31 },  { 586, 122, 71, 127 }, { 832, 24, 42, 31 },
                         { 1168, 24, 41, 31 }, { 1539, 122, 54, 127 }, { 918, 216, 75, 223 } };
    for (const float zoom : { 1.0f, 0.5f })
    {
        auto surface = laidOutSurface(*processor, zoom);
        for (const auto& gap : gaps)
        {
            SCOPED_TRACE(juce::String(gap.x) + " at zoom " + juce::String(zoom));
            // The row on the frame's top line: at zoom 0.5, frameTop 31 gives 15.5 - 0.25 = 15.25,
            // so row 15.
            const int row = (int) ((float) gap.frameTop * zoom - 0.5f * zoom);
            // One pixel is kept in from each end of the gap to allow for blended edges: gap 149
            // wide 58 at zoom 1 is scanned over x 150..205.
            const int from = (int) ((float) gap.x * zoom) + 1, to = (int) ((float) (gap.x + gap.w) * zoom) - 1;
            int frameColoured = 0;
            for (int x = from; x < to; ++x)
                frameColoured += surface->artwork.getPixelAt(x, row) == frameGrey ? 1 : 0;
            EXPECT_EQ(frameColoured, 0);
            // Just outside the gap the frame line runs on.
            EXPECT_EQ(surface->artwork.getPixelAt((int) ((float) (gap.x - 12) * zoom), row), frameGrey);
        }
    }
}

TEST_F(EditSurfaceTest, NoFrameLineRunsIntoACaption)
{
    struct Caption
    {
        const char* text;
        // The caption's horizontal centre at zoom 1, scaled with everything else.
        float centre;
        int frameTop;
    };
    // The bundled face is wider than the gaps were cut for; the longest captions showed it.
    const Caption captions[] = { { "POLY MODE", 177.5f, 31 },     { "WHEEL MOD", 177.5f, 223 },
                                 { "OSCILLATOR A", 531.0f, 31 },  { "OSCILLATOR B", 621.0f, 127 },
                                 { "PROGRAMMER", 956.0f, 223 },   { "AMPLIFIER", 1565.5f, 127 } };
    for (const float zoom : { 1.0f, 0.5f })
    {
        auto surface = laidOutSurface(*processor, zoom);
        // The same face, size and style are used to measure each caption's width at this zoom.
        const juce::Font font("Arial Black", 11.0f * zoom, juce::Font::bold);
        for (const auto& c : captions)
        {
            SCOPED_TRACE(juce::String(c.text) + " at zoom " + juce::String(zoom));
            const int row = (int) ((float) c.frameTop * zoom - 0.5f * zoom);
            // Half the caption's width plus a 2-pixel margin at zoom 1, scaled, gives the span
            // that must be free of frame grey.
            const float half = font.getStringWidthFloat(c.text) / 2.0f + 2.0f * zoom;
            int frameColoured = 0;
            // Scans both ends inclusively from the centre, so a frame ending one pixel too far in
            // still counts.
            for (int x = (int) (c.centre * zoom - half); x <= (int) (c.centre * zoom + half); ++x)
                frameColoured += surface->artwork.getPixelAt(x, row) == frameGrey ? 1 : 0;
            EXPECT_EQ(frameColoured, 0);
        }
    }
}

TEST_F(EditSurfaceTest, ProgrammerCapsAreDarkRedAndLight)
{
    auto surface = laidOutSurface(*processor, 1.0f);
    const auto& art = surface->artwork;
    struct Cap
    {
        const char* name;
        int x, y;
    };
    // The middle of each cap's face.
    const Cap light[] = { { "FACTORY", 713, 268 },  { "GROUP", 759, 268 }, { "BANK", 805, 268 },
                          { "1", 950, 268 },        { "4", 1088, 268 },    { "8", 1272, 268 },
                          { "GLOBALS", 1342, 270 } };
    for (const auto& c : light)
        EXPECT_GT(brightness(art.getPixelAt(c.x, c.y)), 0.55f) << c.name;

    const auto preset = art.getPixelAt(569, 268);
    EXPECT_LT(brightness(preset), 0.3f) << "PRESET";
    // Dark, but brighter than the ground, so a cap is drawn there rather than leaving the
    // background showing.
    EXPECT_GT(brightness(preset), brightness(ground)) << "PRESET is a cap, not a hole";

    const auto record = art.getPixelAt(641, 268);
    // Red more than twice green and blue marks the red cap.
    EXPECT_GT(record.getRed(), 2 * record.getGreen()) << "RECORD";
    EXPECT_GT(record.getRed(), 2 * record.getBlue()) << "RECORD";
}

// Every text of the panel is drawn, whole and in its box; the recorder reads the glyphs back.
TEST_F(EditSurfaceTest, EveryCaptionLabelLegendAndNumeralIsDrawnWholeInItsBox)
{
    struct Text
    {
        juce::String text;
        int x, y, w;
        float height;
        // Each text is placed in a box of x, y and w at zoom 1 and a fixed height of 16; height is
        // the font size at zoom 1.
        juce::Justification justification = juce::Justification::centred;
    };
    std::vector<Text> texts = {
        { "POLY MODE", 21, 22, 313, 11 },      { "L F O", 21, 118, 313, 11 },     { "WHEEL MOD", 21, 214, 313, 11 },
        { "OSCILLATOR A", 368, 22, 326, 11 },  { "OSCILLATOR B", 368, 118, 506, 11 },
        { "MIXER", 727, 22, 249, 11 },         { "PROGRAMMER", 548, 214, 816, 11 },
        { "FILTER", 1010, 22, 356, 11 },       { "AMPLIFIER", 1400, 118, 331, 11 },
        { "FREQ A", 199, 38, 34, 9 },          { "PW A", 248, 38, 34, 9 },        { "FILTER", 297, 38, 34, 9 },
        { "FLT", 1654, 41, 34, 9, juce::Justification::centredRight },            { "LFO", 1696, 41, 34, 9, juce::Justification::centredLeft },        { "FLT", 1571, 41, 34, 9, juce::Justification::centredRight },
        { "LFO", 1611, 41, 34, 9, juce::Justification::centredLeft },            { "FILT ENV", 83, 91, 41, 9, juce::Justification::centredLeft },     { "OSC A", 167, 91, 41, 9, juce::Justification::centredLeft },
        { "SOURCE AMOUNT", 70, 101, 67, 9 },   { "FREQUENCY", 379, 101, 59, 9 },  { "FREQUENCY", 378, 197, 59, 9 },
        { "SHAPE", 483, 91, 41, 9 },           { "PULSE WIDTH", 571, 101, 59, 9 }, { "SYNC", 653, 91, 41, 9 },
        { "OSC A", 739, 101, 59, 9 },          { "OSC B", 823, 101, 59, 9 },      { "NOISE", 907, 101, 59, 9 },
        { "REV", 1012, 91, 41, 9 },            { "HALF", 1307, 41, 34, 9, juce::Justification::centredRight },       { "FULL", 1347, 41, 34, 9, juce::Justification::centredLeft },
        { "1/2", 995, 41, 34, 9, juce::Justification::centredRight },             { "3", 1039, 41, 34, 9, juce::Justification::centredLeft },          { "KEYBOARD", 1324, 91, 41, 9 },
        { "FREQUENCY", 115, 197, 59, 9 },      { "INITIAL AMOUNT", 26, 197, 69, 9 },
        { "SHAPE", 244, 187, 41, 9 },          { "FINE", 463, 197, 59, 9 },       { "SHAPE", 592, 187, 41, 9 },
        { "PULSE WIDTH", 703, 197, 59, 9 },    { "LO FREQ", 784, 187, 41, 9 },    { "KEYBOARD", 830, 187, 41, 9 },
        { "VINTAGE", 913, 197, 59, 9 },        { "CUTOFF", 1074, 101, 59, 9 },    { "ATTACH", 1033, 197, 59, 9 },
        { "DECAY", 1117, 197, 59, 9 },         { "RESONANCE", 1159, 101, 59, 9 }, { "SUSTAIN", 1201, 197, 59, 9 },
        { "RELEASE", 1285, 197, 59, 9 },       { "ENVELOPE AMOUNT", 1234, 101, 79, 9 },
        { "ATTACH", 1411, 197, 59, 9 },        { "DECAY", 1495, 197, 59, 9 },     { "SUSTAIN", 1579, 197, 59, 9 },
        { "RELEASE", 1663, 197, 59, 9 },       { "VELOCITY", 1587, 91, 41, 9 },   { "AFTERTOUCH", 1661, 91, 63, 9 },
        { "SOURCE MIX", 25, 293, 69, 9 },      { "LFO", 24, 283, 41, 9, juce::Justification::centredLeft },         { "NOISE", 83, 283, 41, 9, juce::Justification::centredLeft },
        { "DESTINATION", 189, 283, 55, 9 },    { "FREQ A", 103, 230, 34, 9 },     { "FREQ B", 151, 230, 34, 9 },
        { "PW B", 248, 230, 34, 9 },           { "FILTER", 295, 230, 34, 9 },     { "PW A", 200, 230, 34, 9 },
        { "GLIDE RATE", 380, 293, 57, 9 },     { "UNISON", 460, 283, 57, 9 },     { "PRESET", 540, 283, 57, 9 },
        { "RECORD", 613, 283, 57, 9 },         { "FACTORY", 684, 283, 57, 9 },    { "GROUP", 730, 283, 57, 9 },
        { "BANK", 776, 283, 57, 9 },           { "SELECT", 730, 293, 57, 9 },     { "SELECT", 776, 293, 57, 9 },
        { "PROGRAM SELECT", 1070, 293, 79, 9 }, { "GLOBALS", 1323, 283, 43, 9 },  { "RELEASE", 1419, 283, 43, 9 },
        { "VOLUME", 1545, 293, 43, 9 },        { "GROUP|BANK|PRGM", 829, 283, 95, 9 },
        { "MIDI Out", 1205, 222, 43, 8 },      { "Local Cntr", 1250, 222, 43, 8 }, { "MIDI SysEx", 1159, 222, 43, 8 },
        { "MIDI Control", 1112, 222, 43, 8 },  { "Param Rec", 1066, 222, 43, 8 }, { "Param Xmit", 1020, 222, 43, 8 },
        { "MIDI Channel", 973, 222, 43, 8 },   { "Transpose", 928, 222, 43, 8 },  { "Prg Dump", 1206, 232, 43, 8 },
        { "AT Responce", 1158, 232, 43, 8 },   { "Vel Responce", 1111, 232, 43, 8 },
        { "Alt Tuning", 1065, 232, 43, 8 },    { "Pedal Mode", 1019, 232, 43, 8 },
        { "Sustain/Release", 967, 232, 54, 8 }, { "Pot Mode", 927, 232, 43, 8 },  { "Dec/ -", 738, 232, 43, 8 },
        { "Inc/ +", 782, 232, 43, 8 },
        { "1", 952, 186, 11, 10 },             { "2", 960, 141, 11, 10 },         { "3", 914, 141, 11, 10 },
        { "4", 922, 186, 11, 10 },
    };
    // The eight program numerals sit at y 283 in boxes 20 wide.
    const int programButtonX[] = { 939, 985, 1032, 1077, 1124, 1170, 1217, 1263 };
    for (int i = 0; i < 8; ++i)
        texts.push_back({ juce::String(i + 1), programButtonX[i], 283, 20, 9 });

    // Where dial numerals 0..10 sit relative to the top left of a knob's cell.
    const juce::Point<int> numeralOffsets[] = { { 40, 90 }, { 29, 79 }, { 25, 64 }, { 29, 49 }, { 40, 37 }, { 55, 34 },
                                                { 71, 38 }, { 81, 49 }, { 85, 64 }, { 81, 79 }, { 70, 90 } };
    // 25 knob cells, each with 11 numerals, give 275 numeral texts; cell (348, 0) puts its 0 at
    // (388, 90).
    const juce::Point<int> cells[] = { { 0, 0 },     { 84, 0 },    { 348, 0 },   { 540, 0 },   { 708, 0 },
                                       { 792, 0 },   { 876, 0 },   { 1044, 0 },  { 1128, 0 },  { 1212, 0 },
                                       { 0, 96 },    { 84, 96 },   { 348, 96 },  { 432, 96 },  { 672, 96 },
                                       { 1002, 96 }, { 1086, 96 }, { 1170, 96 }, { 1254, 96 }, { 1380, 96 },
                                       { 1464, 96 }, { 1548, 96 }, { 1632, 96 }, { 0, 192 },   { 348, 192 } };
    for (const auto cell : cells)
        for (int n = 0; n <= 10; ++n)
            texts.push_back({ juce::String(n), cell.x + numeralOffsets[n].x, cell.y + numeralOffsets[n].y, 11, 11 });

    for (const float zoom : { 1.0f, 0.5f })
    {
        SCOPED_TRACE(zoom);
        auto surface = laidOutSurface(*processor, zoom);
        RecordingGraphics recorder;
        {
            juce::Graphics g(recorder);
            // The front panel is painted straight into the recorder with the surface's three cap
            // pictures, so the glyphs are read from that paint alone.
            paintFrontPanel(g, zoom, surface->darkCap, surface->redCap, surface->lightCap, {});
        }

        int expectedGlyphs = 0;
        for (const auto& t : texts)
        {
            // Spaces add no recorded glyph, so only the other characters count toward the total
            // checked at the end.
            expectedGlyphs += t.text.removeCharacters(" ").length();
            const float height = t.height * zoom;
            // The box scales by the zoom and is truncated like the layout; its height is 16 at
            // zoom 1.
            const auto box = juce::Rectangle<float>((float) (int) ((float) t.x * zoom), (float) (int) ((float) t.y * zoom),
                                                    (float) (int) ((float) t.w * zoom), (float) (int) (16.0f * zoom));

            // The glyphs of this text's size alone (neighbouring texts of other sizes may share a
            // baseline), read on the baseline of a line centred in the box.
            RecordingGraphics ofThisSize;
            // Keeps only glyphs within 0.01 of this text's scaled size.
            for (const auto& glyph : recorder.glyphs)
                if (std::abs(glyph.font.getHeight() - height) < 0.01f)
                    ofThisSize.glyphs.push_back(glyph);
            const juce::Font font("Arial Black", height, juce::Font::bold);
            // The baseline of one line centred in the box: the box centre plus half of ascent
            // minus descent.
            const float expectedBaseline = box.getCentreY() + (font.getAscent() - font.getDescent()) * 0.5f;
            // -1 means no baseline found yet; any real baseline is at or above zero.
            float baseline = -1.0f;
            // Among glyphs that start inside the box and lie within 1.5 pixels of the expected
            // baseline, the one closest to it sets the line to read.
            for (const auto& glyph : ofThisSize.glyphs)
                if (glyph.origin.x >= box.getX() - 0.5f && glyph.origin.x < box.getRight()
                    && std::abs(glyph.origin.y - expectedBaseline) < 1.5f
                    && (baseline < 0.0f || std::abs(glyph.origin.y - expectedBaseline) < std::abs(baseline - expectedBaseline)))
                    baseline = glyph.origin.y;

            ASSERT_GE(baseline, 0.0f) << "\"" << t.text << "\" at " << t.x << ", " << t.y << " is missing";

            // Some boxes overlap their neighbours', so read only where this text lies: its width,
            // narrowed to the box when it is too wide, placed by its justification.
            const float width = juce::jmin(font.getStringWidthFloat(t.text), box.getWidth());
            // Left-justified texts start at the box's left edge and right-justified ones end at
            // its right edge; the rest are centred.
            const float left = t.justification == juce::Justification::centredLeft    ? box.getX()
                             : t.justification == juce::Justification::centredRight ? box.getRight() - width
                                                                                      : box.getCentreX() - width * 0.5f;
            EXPECT_EQ(ofThisSize.textOnBaseline(baseline, left - 1.0f, left + width - 0.5f), t.text)
                << "at " << t.x << ", " << t.y;
        }
        // The total must match: a stray extra text or a glyph dropped by truncation would change
        // the count.
        EXPECT_EQ(recorder.glyphCount, expectedGlyphs) << "no other text, and none cut short";
    }
}

namespace
{
// The colour of a linear gradient at a point, as the framework computes it: the point's
// projection onto the gradient's line, limited to its ends.
juce::Colour gradientAt(juce::Point<float> p, juce::Point<float> a, juce::Colour ca, juce::Point<float> b,
                        juce::Colour cb)
{
    const auto ab = b - a;
    // t is the projection of p - a onto the gradient line divided by its squared length, limited
    // to 0..1; p = a gives ca, and a point past b gives cb.
    const float t = juce::jlimit(0.0f, 1.0f, ((p - a).x * ab.x + (p - a).y * ab.y) / (ab.x * ab.x + ab.y * ab.y));
    return ca.interpolatedWith(cb, t);
}
} // namespace

TEST_F(EditSurfaceTest, PaintCopiesThePictureThenDrawsItsEdgeAndTheShading)
{
    // Set on the surface before painting so the expected blend can be computed from it.
    const juce::Colour shade { 0xaa030403 };
    const juce::Colour edge { 0xff444444 };
    // The shading's end points and start colour, which stay the same at every zoom.
    const juce::Point<float> from { 40.0f, 232.0f }, to { 1168.0f, 616.0f };
    const juce::Colour start { 0x1ac3c3c3 };

    struct Sample
    {
        float zoom;
        int x, y;
        // The colour under the shading: ground inside, the edge colour on the border.
        juce::Colour under; // what the shading falls on
    };
    const Sample samples[] = {
        { 1.0f, 5, 5, ground },     { 1.0f, 1000, 322, ground }, { 1.0f, 1700, 10, ground },
        { 1.0f, 0, 0, edge },       { 1.0f, 1762, 100, edge },   { 1.0f, 900, 328, edge },
        { 0.5f, 2, 2, ground },     { 0.5f, 500, 161, ground },  { 0.5f, 850, 5, ground },
        { 0.5f, 0, 60, edge },      { 0.5f, 880, 100, edge },
    };

    for (const float zoom : { 1.0f, 0.5f })
    {
        auto surface = laidOutSurface(*processor, zoom);
        surface->shadeColour = shade;
        const auto painted = paintWidget(*surface);
        for (const auto& s : samples)
        {
            // Each sample is checked only at its own zoom.
            if (s.zoom != zoom)
                continue;
            // The shading's end points do not follow the zoom.
            const auto shading = gradientAt({ (float) s.x + 0.5f, (float) s.y + 0.5f }, from, start, to, shade);
            // A tolerance of 2 allows for rounding when the translucent shading is blended.
            EXPECT_TRUE(near(painted.getPixelAt(s.x, s.y), s.under.overlaidWith(shading), 2))
                << "at zoom " << zoom << " (" << s.x << ", " << s.y << ")";
        }
    }
}

TEST_F(EditSurfaceTest, ThePanelPaintsWithItsControlsAndLocationDisplayOnTop)
{
    setStored(3, 1);   // the first OSCILLATOR A switch lit
    setStored(0, 60);
    // A group and slot give the location display digits to light.
    engine().currentGroup = 7;
    engine().currentSlot = 21;
    // Artwork slots 1 and 2 get the indicator strip and knob body pictures so the knob has
    // something to draw.
    engine().artwork.images[1] = PictureStore::get(ArtworkData::knob_indicator_strip_png,
                                                   ArtworkData::knob_indicator_strip_pngSize);
    engine().artwork.images[2] = PictureStore::get(ArtworkData::knob_body_0_png, ArtworkData::knob_body_0_pngSize);

    struct Case
    {
        float zoom;
        juce::Rectangle<int> led;
        juce::Point<int> knobAxis;
        juce::Rectangle<int> display;
    };
    const Case cases[] = { { 1.0f, { 477, 58, 7, 7 }, { 411, 73 }, { 838, 242, 80, 40 } },
                           { 0.5f, { 238, 28, 3, 3 }, { 205, 36 }, { 419, 121, 40, 20 } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.zoom);
        auto surface = laidOutSurface(*processor, c.zoom);
        for (int byte : { 0, 3 })
            surface->setParameterValue(byte, stored(byte));

        juce::Image whole(juce::Image::ARGB, surface->getWidth(), surface->getHeight(), true);
        {
            juce::Graphics g(whole);
            // Paints the surface together with its child controls and display, unlike
            // paintWidget's image below.
            surface->paintEntireComponent(g, true);
        }
        const auto alone = paintWidget(*surface);

        // At half size the LED is 3 pixels wide and mixes with its dark bezel.
        const int litRed = c.zoom == 1.0f ? 180 : 100;
        const auto isLitRed = [litRed](juce::Colour p) { return p.getRed() > litRed && p.getRed() > 2 * p.getGreen(); };
        EXPECT_GT(countPixels(whole.getClippedImage(c.led), isLitRed), 0) << "the lit red LED of byte 3";
        // The knob's axis pixel must differ from paintWidget's image, so the knob is drawn over
        // the panel.
        EXPECT_NE(whole.getPixelAt(c.knobAxis.x, c.knobAxis.y), alone.getPixelAt(c.knobAxis.x, c.knobAxis.y))
            << "the FREQUENCY knob is drawn over the panel";

        int redInDisplay = 0, darkInDisplay = 0;
        for (int x = c.display.getX(); x < c.display.getRight(); ++x)
            for (int y = c.display.getY(); y < c.display.getBottom(); ++y)
            {
                const auto p = whole.getPixelAt(x, y);
                redInDisplay += (p.getRed() > 150 && p.getGreen() < 90) ? 1 : 0;
                darkInDisplay += p.getPerceivedBrightness() < 0.05f ? 1 : 0;
            }
        // At zoom 1 the display is 80 × 40 = 3200 pixels, so more than 80 must be lit red and more
        // than 800 dark.
        EXPECT_GT(redInDisplay, c.display.getWidth() * c.display.getHeight() / 40) << "lit digits";
        EXPECT_GT(darkInDisplay, c.display.getWidth() * c.display.getHeight() / 4) << "on a black field";
    }
}

// A surface and the editor's two envelope graphs, wired as the main editor wires them.
class EditSurfaceEnvelopeTest : public SurfaceWithEnvelopesTest
{
protected:
    // attack, decay, sustain, release of the filter graph, then of the amplifier graph.
    std::vector<float> graphValues() const
    {
        const auto& f = envelopes->filterEnvel;
        const auto& a = envelopes->ampEnvel;
        return { f.attack, f.decay, f.sustain, f.release, a.attack, a.decay, a.sustain, a.release };
    }

    // Where byte 43..50 shows in graphValues: odd bytes the filter, even the amplifier.
    static size_t graphSlot(int byte)
    {
        // Odd bytes go to the filter slots 0..3 and even ones to the amplifier slots 4..7: 43
        // gives 0, 44 gives 4, 49 gives 3, 50 gives 7.
        return (size_t) ((byte % 2 == 0 ? 4 : 0) + (byte - 43) / 2);
    }
};

TEST_F(EditSurfaceEnvelopeTest, AnEnvelopeKnobEditMovesTheMatchingGraphValueAlone)
{
    // Every graph value starts at 30 in this fixture.
    std::vector<float> expected(8, 30.0f);
    for (int byte = 43; byte <= 50; ++byte)
    {
        SCOPED_TRACE(byte);
        // Byte + 20 gives each byte its own value (43 gets 63), so a value landing in the wrong
        // slot shows.
        const int value = byte + 20;
        control(byte).setValue(value, true);
        MessagePump::dispatchPending();
        expected[graphSlot(byte)] = (float) value;
        EXPECT_EQ(graphValues(), expected);
    }

    // A popup click's message is ignored, whatever value the control holds.
    auto& decay = control(45);
    // Set directly so the popup's message would carry a value different from what the graph shows.
    decay.value = 99;
    decay.mouseDown(MouseEvents::at(decay, 30, 30, MouseEvents::rightButton));
    decay.mouseUp(MouseEvents::at(decay, 30, 30, MouseEvents::rightButton));
    MessagePump::dispatchPending();
    EXPECT_EQ(graphValues(), expected);
}

TEST_F(EditSurfaceEnvelopeTest, AValueFromOutsideShowsClampedOnTheKnobAndAsItCameOnTheGraph)
{
    struct Case
    {
        int byte, value, frame;
        const char* text;
    };
    // Frames fit value / 2 with halves rounded up, capped at 60: 7 gives 4, 3 gives 2, 119 gives
    // 60.
    const Case cases[] = { { 43, 200, 60, "120" }, { 44, 0, 0, "0" },  { 45, 7, 4, "7" },    { 46, 121, 60, "120" },
                           { 47, 64, 32, "64" },   { 48, 3, 2, "3" },  { 49, 119, 60, "119" }, { 50, 255, 60, "120" } };
    std::vector<float> expected(8, 30.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.byte);
        setStored(c.byte, c.value);
        surface->setParameterValue(c.byte, c.value);
        MessagePump::dispatchPending();
        expected[graphSlot(c.byte)] = (float) c.value;
        EXPECT_EQ(graphValues(), expected);
        EXPECT_EQ(control(c.byte).frame, c.frame);
        EXPECT_EQ(control(c.byte).valueText, c.text);
        EXPECT_EQ(stored(c.byte), c.value) << "showing a program leaves it as it came";
    }

    // A byte off the envelopes leaves the graphs alone.
    surface->setParameterValue(9, 77);
    EXPECT_EQ(graphValues(), expected);
    EXPECT_TRUE(sentMidi().empty());
    EXPECT_TRUE(host.reports().empty());
}

TEST_F(EditSurfaceEnvelopeTest, OnlyADragStepOfAKnownGraphBecomesItsFourBytes)
{
    struct Case
    {
        int id, eventCode;
        float values[4];
        std::vector<int> sent;
        std::map<int, int> stored;
    };
    // Values are truncated and clamped to 120: 30.7 gives 30, 127.9 gives 120, 0.5 gives 0. Only
    // id 12 or 3 with event code 1 sends anything.
    const Case cases[] = {
        { 12, 1, { 30.7f, 10.2f, 127.9f, 0.5f }, { 43, 45, 47, 49 }, { { 43, 30 }, { 45, 10 }, { 47, 120 }, { 49, 0 } } },
        { 3, 1, { 200.9f, 60.0f, 61.0f, 62.0f }, { 44, 46, 48, 50 }, { { 44, 120 }, { 46, 60 }, { 48, 61 }, { 50, 62 } } },
        { 3, 67, { 1.0f, 2.0f, 3.0f, 4.0f }, {}, {} },
        { 12, 66, { 1.0f, 2.0f, 3.0f, 4.0f }, {}, {} },
        { 12, 100, { 1.0f, 2.0f, 3.0f, 4.0f }, {}, {} },
        { 7, 1, { 1.0f, 2.0f, 3.0f, 4.0f }, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.id) + " / " + juce::String(c.eventCode));
        for (int byte = 43; byte <= 50; ++byte)
            setStored(byte, 30);
        device->clearSent();

        // A standalone graph, not the editor's own, with its fields set directly for each case.
        Envel display(engine().artwork);
        display.id = c.id;
        display.eventCode = c.eventCode;
        display.attack = c.values[0];
        display.decay = c.values[1];
        display.sustain = c.values[2];
        display.release = c.values[3];
        surface->applyEnvelope(display);
        MessagePump::dispatchPending();

        // An empty list means no byte was selected for sending.
        EXPECT_EQ(selectedNrpnNumbers(sentMidi()), c.sent);
        for (int byte = 43; byte <= 50; ++byte)
        {
            const auto it = c.stored.find(byte);
            // Bytes not listed must keep the 30 set at the start of the case.
            EXPECT_EQ(stored(byte), it == c.stored.end() ? 30 : it->second) << "byte " << byte;
        }
    }
}
