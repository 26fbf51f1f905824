/*
 * Checks the artwork holder's ten image slots and its knob drawing. The first two tests load the
 * real pictures through the shared PictureStore and compare sizes, alpha and pixel-data sharing.
 * The others put coordinate-coded pictures into slots 1 to 4 and draw a knob into a
 * RecordingGraphics. They then read back which part of each picture was drawn, where, and in which
 * colour. For images the recording order is body then indicator, and the shadow disc is the one
 * fill.
 */
#include "look/KelResor.h"
#include "look/PictureStore.h"

#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

TEST(KelResor, StartsEmptyAndLoadPicturesFillsTheSlotsThatAreDrawn)
{
    // A freshly built KelResor holds ten null images; the loop covers every index from 0 to 9.
    KelResor artwork;
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_TRUE(artwork.images[slot].isNull()) << "slot " << slot;

    artwork.loadPictures();

    // Nothing draws the wide strip of slot 0.
    EXPECT_TRUE(artwork.images[0].isNull());
    struct Slot
    {
        int width, height;
        bool hasAlpha;
    };
    // Indexed by slot, so entry 0 stays empty to match the null slot. Slots 6 and 7 are the only
    // pictures without alpha. Slot 1 has the 3655 x 55 size and slots 2 to 4 the 80 x 80 size that
    // KnobDrawing imitates below.
    const Slot slots[10] = {
        {},                { 3655, 55, true }, { 80, 80, true },   { 80, 80, true },  { 80, 80, true },
        { 202, 76, true }, { 25, 152, false }, { 25, 152, false }, { 16, 100, true }, { 16, 100, true },
    };
    for (int slot = 1; slot < 10; ++slot)
    {
        const auto& image = artwork.images[slot];
        // ASSERT rather than EXPECT: a null image would make the size and alpha checks
        // meaningless, so the test stops at the first empty slot.
        ASSERT_TRUE(image.isValid()) << "slot " << slot;
        EXPECT_EQ(image.getWidth(), slots[slot].width) << "slot " << slot;
        EXPECT_EQ(image.getHeight(), slots[slot].height) << "slot " << slot;
        EXPECT_EQ(image.hasAlphaChannel(), slots[slot].hasAlpha) << "slot " << slot;
    }
}

TEST(KelResor, SetsShareTheStoresPicturesAndALaterFillDecodesNothing)
{
    KelResor first, second;
    first.loadPictures();
    // Taken after the first fill, so any later decode would raise it. The store is process-wide,
    // so earlier tests may already have filled it.
    const int decoded = PictureStore::shared().decodedCount();

    // Emptying one slot makes the next fill load it again, and that image must come from the
    // store's cache, not from a new decode.
    first.images[3] = {}; // emptied since: filled again
    first.loadPictures();
    second.loadPictures();
    EXPECT_EQ(PictureStore::shared().decodedCount(), decoded);
    for (int slot = 1; slot < 10; ++slot)
    {
        EXPECT_TRUE(first.images[slot].isValid()) << "slot " << slot;
        // Equal pixel-data pointers show both sets hold the same decoded image rather than copies
        // of it.
        EXPECT_EQ(first.images[slot].getPixelData(), second.images[slot].getPixelData()) << "slot " << slot;
    }
}

//==============================================================================
namespace
{
// Pictures whose pixels name their own coordinates, so that the first pixel of the part drawn
// tells where in the picture the source rectangle began: red + 256 x green is x, blue is y.
juce::Image coordinateCoded(int width, int height)
{
    // Every pixel is written below, so the image is not cleared first, and a three-byte Colour is
    // opaque. Example: x = 300 gives red 44 and green 1, and y = 17 gives blue 17. Widths up to
    // 3655 keep x >> 8 below 256.
    juce::Image image(juce::Image::ARGB, width, height, false);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            image.setPixelAt(x, y, juce::Colour((juce::uint8) (x & 0xff), (juce::uint8) (x >> 8), (juce::uint8) y));
    return image;
}

// Reads pixel (0, 0) of the recorded image, which holds only the drawn part, so its code is the
// source rectangle's top-left corner. For example, red 44 and green 1 decode to x = 300.
juce::Point<int> sourceOrigin(const RecordingGraphics::ImageDraw& draw)
{
    const auto pixel = draw.image.getPixelAt(0, 0);
    return { pixel.getRed() + 256 * pixel.getGreen(), pixel.getBlue() };
}

// Fills slot 1 with a strip of the indicator's size and slots 2 to 4 with 80 x 80 bodies. It then
// draws one knob in the constructor, so every test reads a finished recording.
struct KnobDrawing
{
    KnobDrawing(int width, int frame, int kind, float zoom)
    {
        artwork.images[1] = coordinateCoded(3655, 55);
        for (int slot = 2; slot <= 4; ++slot)
            artwork.images[slot] = coordinateCoded(80, 80);
        // The Graphics lives only inside the constructor, so all drawing has reached the recorder
        // before the test looks at it.
        juce::Graphics g(recorder);
        artwork.drawKnob(g, width, frame, kind, zoom);
    }

    KelResor artwork;
    RecordingGraphics recorder;
};

// Destinations are floats scaled by zoom, so they are compared within 1e-4 rather than exactly.
void expectRectangle(juce::Rectangle<float> actual, juce::Rectangle<float> expected, const std::string& what)
{
    EXPECT_NEAR(actual.getX(), expected.getX(), 1.0e-4) << what;
    EXPECT_NEAR(actual.getY(), expected.getY(), 1.0e-4) << what;
    EXPECT_NEAR(actual.getWidth(), expected.getWidth(), 1.0e-4) << what;
    EXPECT_NEAR(actual.getHeight(), expected.getHeight(), 1.0e-4) << what;
}
} // namespace

TEST(KelResor, KnobBodyComesFromItsKindsSlotAndRectangle)
{
    struct Case
    {
        int width, kind;
        float zoom;
        juce::Rectangle<int> source;
        juce::Rectangle<float> destination;
    };
    // Destination x is (width - body width) / 2 in integer arithmetic: 66 and 67 both give 8, and
    // 37 gives -13 / 2 = -6. Kinds 1 and 2 read other rectangles of the body picture. At zoom 0.5
    // the kind-2 body halves to -1, 35, 30. At zoom 0.38 the body lands on whole pixels, 3 and 19,
    // where 8 x 0.38 would be 3.04.
    const Case cases[] = {
        { 66, 0, 1.0f, { 16, 10, 50, 50 }, { 8, 0, 50, 50 } },
        { 67, 0, 1.0f, { 16, 10, 50, 50 }, { 8, 0, 50, 50 } },
        { 37, 0, 1.0f, { 16, 10, 50, 50 }, { -6, 0, 50, 50 } },
        { 66, 1, 1.0f, { 16, 10, 50, 48 }, { 8, 0, 50, 48 } },
        { 66, 2, 1.0f, { 6, 10, 70, 60 }, { -2, 0, 70, 60 } },
        { 66, 2, 0.5f, { 6, 10, 70, 60 }, { -1, 0, 35, 30 } },
        { 66, 0, 0.38f, { 16, 10, 50, 50 }, { 3, 0, 19, 19 } },
    };

    for (const auto& c : cases)
    {
        const auto what = "width " + std::to_string(c.width) + " kind " + std::to_string(c.kind) + " zoom "
                          + std::to_string(c.zoom);
        // Frame 30 is fixed here because the frame moves only the indicator, not the body.
        KnobDrawing knob(c.width, 30, c.kind, c.zoom);
        // Two images are recorded, body first and indicator second.
        ASSERT_EQ(knob.recorder.images.size(), 2u) << what;

        const auto& body = knob.recorder.images[0];
        EXPECT_EQ(sourceOrigin(body), c.source.getPosition()) << what;
        EXPECT_EQ(body.image.getBounds().getWidth(), c.source.getWidth()) << what;
        EXPECT_EQ(body.image.getBounds().getHeight(), c.source.getHeight()) << what;
        expectRectangle(body.destination(), c.destination, what);
        // The body is drawn with alpha 0xbb, so it stays partly transparent, while the indicator
        // is drawn opaque.
        EXPECT_EQ(body.colour, juce::Colour(0xbb000000)) << what;
    }
}

TEST(KelResor, KnobOfAnotherKindHasNoBody)
{
    // Kind 3 has no body picture, so the indicator is the only image, yet the shadow disc is still
    // filled.
    KnobDrawing knob(66, 0, 3, 1.0f);
    ASSERT_EQ(knob.recorder.images.size(), 1u);
    EXPECT_EQ(knob.recorder.images[0].image.getHeight(), 55); // the indicator
    ASSERT_EQ(knob.recorder.fills.size(), 1u);
}

TEST(KelResor, ShadowDiscSitsUnderTheIndicatorAtHalfOpacity)
{
    struct Case
    {
        int width;
        float zoom;
        juce::Rectangle<float> disc;
    };
    // At zoom 0.5 the disc is exactly half of the zoom-1 disc, 10.5 and 8.5 included. It is not
    // rounded to whole pixels as the body is.
    const Case cases[] = {
        { 66, 1.0f, { 21, 17, 30, 30 } },
        { 37, 1.0f, { 7, 17, 30, 30 } },
        { 66, 0.5f, { 10.5f, 8.5f, 15, 15 } },
    };

    for (const auto& c : cases)
    {
        KnobDrawing knob(c.width, 0, 0, c.zoom);
        ASSERT_EQ(knob.recorder.fills.size(), 1u);
        EXPECT_TRUE(knob.recorder.fills[0].isPath);
        expectRectangle(knob.recorder.fills[0].bounds, c.disc, "width " + std::to_string(c.width));
        // Alpha 0x88 is the half opacity named in the test.
        EXPECT_EQ(knob.recorder.fills[0].colour, juce::Colour(0x88000000));
    }
}

TEST(KelResor, IndicatorFrameIsReadAtItsIrregularPositionAndDrawnOpaque)
{
    struct Case
    {
        int frame, sourceX;
    };
    // Source x is not frame x 60: frame 6 starts at 360 but frame 7 at 419, 18 at 1079, 30 at 1798
    // and 60 at 3595, so steps of 59 occur. The last frame ends at 3651, inside the 3655-wide
    // strip.
    const Case frames[] = { { 0, 0 }, { 6, 360 }, { 7, 419 }, { 18, 1079 }, { 19, 1138 },
                            { 30, 1798 }, { 55, 3295 }, { 60, 3595 } };

    // The same source positions are expected at both zooms; only the destination scales.
    for (const float zoom : { 1.0f, 0.5f })
        for (const auto& c : frames)
        {
            const auto what = "frame " + std::to_string(c.frame) + " zoom " + std::to_string(zoom);
            KnobDrawing knob(66, c.frame, 0, zoom);
            ASSERT_EQ(knob.recorder.images.size(), 2u) << what;

            const auto& indicator = knob.recorder.images[1];
            EXPECT_EQ(sourceOrigin(indicator), juce::Point<int>(c.sourceX, 0)) << what;
            // The strip is 55 high: the 56 x 56 source is clipped to 56 x 55 and keeps the scale
            // of a 56-pixel source.
            EXPECT_EQ(indicator.image.getWidth(), 56) << what;
            EXPECT_EQ(indicator.image.getHeight(), 55) << what;
            // Height is side x 55 / 56 because the clipped source keeps the scale of a 56-pixel
            // one: 55 at zoom 1 and 27.5 at zoom 0.5.
            const float side = zoom == 1.0f ? 56.0f : 28.0f;
            const auto origin = zoom == 1.0f ? juce::Point<float>(14, 10) : juce::Point<float>(7, 5);
            expectRectangle(indicator.destination(), { origin.x, origin.y, side, side * 55.0f / 56.0f }, what);
            EXPECT_EQ(indicator.colour, juce::Colour(0xff000000)) << what;
        }
}

TEST(KelResor, KnobWithEmptySlotsDrawsOnlyTheDisc)
{
    // Left unloaded, so every slot is null and drawKnob has no picture to draw.
    KelResor artwork;
    RecordingGraphics recorder;
    {
        // Scoped so the Graphics is gone before the recorder is read.
        juce::Graphics g(recorder);
        artwork.drawKnob(g, 66, 30, 0, 1.0f);
    }
    EXPECT_TRUE(recorder.images.empty());
    // The disc needs no picture, so it is filled even when every slot is empty.
    EXPECT_EQ(recorder.fills.size(), 1u);
}
