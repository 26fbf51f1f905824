/*
 * Checks EmbeddedFontLook, which supplies typefaces compiled into the program. While any KelWidget
 * exists it is the default look, so fonts requested by common names resolve to embedded faces,
 * with bold chosen by style. juce::SharedResourcePointer refers to the one shared instance of the
 * look while any holder exists. findEmbeddedTypeface returns the embedded face for a name and
 * boldness, or nullptr for a name it does not map. The faces outlive the widgets, but name lookups
 * made while the widgets lived are not reused afterwards.
 */
#include "controls/widgets/KelWidget.h"
#include "look/EmbeddedFontLook.h"
#include "support/SamePixels.h"

#include <gtest/gtest.h>

namespace
{
// Draws the text in black on a transparent 160 by 30 image, left-aligned and vertically centred,
// so that two fonts can be compared pixel by pixel.
juce::Image drawText(const juce::Font& font, const juce::String& text)
{
    juce::Image image(juce::Image::ARGB, 160, 30, true);
    juce::Graphics g(image);
    g.setColour(juce::Colours::black);
    g.setFont(font);
    g.drawText(text, 0, 0, 160, 30, juce::Justification::centredLeft, false);
    return image;
}

// Sums alpha over all pixels, so heavier strokes give more ink; this is how bold is told apart
// from plain.
int inkOf(const juce::Image& image)
{
    int ink = 0;
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            ink += image.getPixelAt(x, y).getAlpha();
    return ink;
}
} // namespace

TEST(EmbeddedFontLook, WidgetFontNamesResolveToTheEmbeddedFaces)
{
    // The widget must exist so that the embedded look is the default while these fonts resolve.
    KelWidget widget;
    juce::SharedResourcePointer<EmbeddedFontLook> look;

    struct Case
    {
        juce::String name;
        int style;
        juce::String family, faceStyle;
    };
    // Arial Black maps to the bold face even with a plain style, and the platform's default
    // sans-serif name maps to the regular Liberation Sans face.
    const Case cases[] = {
        { "Arial", juce::Font::plain, "Liberation Sans", "Regular" },
        { "Arial", juce::Font::bold, "Liberation Sans", "Bold" },
        { "Arial Black", juce::Font::plain, "Liberation Sans", "Bold" },
        { "Calibri", juce::Font::plain, "Carlito", "Regular" },
        { "Calibri", juce::Font::bold, "Carlito", "Bold" },
        { juce::Font::getDefaultSansSerifFontName(), juce::Font::plain, "Liberation Sans", "Regular" },
    };

    for (const auto& c : cases)
    {
        const juce::Font font(c.name, 12.0f, c.style);
        const auto face = font.getTypefacePtr();
        ASSERT_NE(face, nullptr) << c.name;
        EXPECT_EQ(face->getName(), c.family) << c.name << " " << c.style;
        EXPECT_EQ(face->getStyle(), c.faceStyle) << c.name << " " << c.style;
        // The very face compiled in, not one the machine happens to have installed.
        EXPECT_EQ(face, look->findEmbeddedTypeface(c.name, font.isBold())) << c.name << " " << c.style;
    }

    // A name with no embedded mapping gives nullptr rather than a fallback face.
    EXPECT_EQ(look->findEmbeddedTypeface("DejaVu Sans", false), nullptr);
}

TEST(EmbeddedFontLook, TextInArialIsDrawnWithTheEmbeddedFaceAndBoldIsBold)
{
    KelWidget widget;
    juce::SharedResourcePointer<EmbeddedFontLook> look;
    const juce::String text = "WRITE 1234 Program";

    const auto arial = drawText(juce::Font("Arial", 14.0f, juce::Font::plain), text);
    const auto embedded = drawText(juce::Font(look->findEmbeddedTypeface("Arial", false)).withHeight(14.0f), text);
    const auto arialBold = drawText(juce::Font("Arial", 14.0f, juce::Font::bold), text);
    const auto embeddedBold = drawText(juce::Font(look->findEmbeddedTypeface("Arial", true)).withHeight(14.0f), text);

    EXPECT_GT(inkOf(arial), 0);
    // Identical pixels mean that a font named Arial draws with exactly the embedded face.
    EXPECT_TRUE(samePixels(arial, embedded));
    EXPECT_TRUE(samePixels(arialBold, embeddedBold));
    // Bold must lay down more than 10% more ink than plain; for example, 10000 alpha units in
    // plain requires over 11000 in bold.
    EXPECT_GT(inkOf(arialBold), inkOf(arial) * 11 / 10);
}

TEST(EmbeddedFontLook, IsTheDefaultLookOnlyWhileAWidgetExists)
{
    // True when the global default look is an EmbeddedFontLook.
    const auto isEmbeddedDefault = [] {
        return dynamic_cast<EmbeddedFontLook*>(&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr;
    };
    // Before any widget exists, the default look is something else.
    EXPECT_FALSE(isEmbeddedDefault());

    juce::Typeface::Ptr embeddedArial;
    {
        auto first = std::make_unique<KelWidget>();
        auto second = std::make_unique<KelWidget>();
        EXPECT_TRUE(isEmbeddedDefault());
        embeddedArial = juce::Font("Arial", 12.0f, juce::Font::plain).getTypefacePtr();

        first.reset();
        // One remaining widget keeps the look as the default, and Arial still resolves to the same
        // embedded face.
        EXPECT_TRUE(isEmbeddedDefault());
        EXPECT_EQ(juce::Font("Arial", 12.0f, juce::Font::plain).getTypefacePtr(), embeddedArial);
    }

    // Once the last widget is gone, the embedded look is no longer the default.
    EXPECT_FALSE(isEmbeddedDefault());
    // Names resolved while the widgets lived are not kept with the embedded faces.
    EXPECT_NE(juce::Font("Arial", 12.0f, juce::Font::plain).getTypefacePtr(), embeddedArial);
}

TEST(EmbeddedFontLook, TheFacesOutliveTheWidgetsSoALaterEditorFindsThemReady)
{
    juce::Typeface::Ptr arial, calibri;
    {
        KelWidget widget;
        arial = juce::Font("Arial", 12.0f, juce::Font::plain).getTypefacePtr();
        calibri = juce::Font("Calibri", 12.0f, juce::Font::plain).getTypefacePtr();
    }
    // A widget made after the first one was destroyed gets the very same face objects, so the
    // faces were kept rather than rebuilt.
    KelWidget later;
    EXPECT_EQ(juce::Font("Arial", 12.0f, juce::Font::plain).getTypefacePtr(), arial);
    EXPECT_EQ(juce::Font("Calibri", 12.0f, juce::Font::plain).getTypefacePtr(), calibri);
}
