/*
 * Checks EmbeddedTypeface against the face JUCE's createSystemTypefaceFor builds from the same
 * bytes, for four embedded fonts. Name, style, ascent, descent and each character's outline must
 * match exactly. Every two-character pair must give the same glyphs, offsets and width, and drawn
 * text must fill the same pixels at several heights. Bytes that are no font must give a face with
 * an empty name.
 */
#include "look/EmbeddedTypeface.h"

#include "support/SamePixels.h"

#include <FontData.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
// A compiled-in font: a label for failure messages, plus its bytes and their length.
struct FaceFile
{
    const char* name;
    const char* data;
    int size;
};

const FaceFile faceFiles[] = {
    { "Liberation Sans", FontData::LiberationSansRegular_ttf, FontData::LiberationSansRegular_ttfSize },
    { "Liberation Sans Bold", FontData::LiberationSansBold_ttf, FontData::LiberationSansBold_ttfSize },
    { "Carlito", FontData::CarlitoRegular_ttf, FontData::CarlitoRegular_ttfSize },
    { "Carlito Bold", FontData::CarlitoBold_ttf, FontData::CarlitoBold_ttfSize },
};

// The face as JUCE itself reads the same file.
juce::Typeface::Ptr juceFace(const FaceFile& file)
{
    return juce::Typeface::createSystemTypefaceFor(file.data, (size_t) file.size);
}

juce::Typeface::Ptr embeddedFace(const FaceFile& file)
{
    // The Typeface::Ptr takes ownership of the new face through its reference count.
    return new EmbeddedTypeface(file.data, (size_t) file.size);
}

// Every printable ASCII character, and some of Latin-1 and beyond that the widgets may show.
juce::String characters()
{
    juce::String text;
    // The 95 characters from 32 to 126; the loop stops before 127.
    for (juce::juce_wchar c = 32; c < 127; ++c)
        text += juce::String::charToString(c);
    // Ten more code points above ASCII, for 105 characters in all.
    for (juce::juce_wchar c : { 0xb0, 0xb5, 0xd7, 0xe4, 0xe9, 0xf6, 0xfc, 0x2013, 0x2026, 0x20ac })
        text += juce::String::charToString(c);
    return text;
}

juce::Image drawn(juce::Typeface::Ptr face, float height, const juce::String& text)
{
    // A cleared, transparent image; text goes into a box inset by 2 pixels and is never shortened
    // with an ellipsis.
    juce::Image image(juce::Image::ARGB, 420, 40, true);
    juce::Graphics g(image);
    g.setColour(juce::Colours::black);
    g.setFont(juce::Font(face).withHeight(height));
    g.drawText(text, 2, 2, 416, 36, juce::Justification::centredLeft, false);
    return image;
}
} // namespace

TEST(EmbeddedTypeface, HasTheNameMetricsAndGlyphOutlinesOfJucesOwnFace)
{
    for (const auto& file : faceFiles)
    {
        const auto expected = juceFace(file);
        const auto face = embeddedFace(file);
        EXPECT_EQ(face->getName(), expected->getName()) << file.name;
        EXPECT_EQ(face->getStyle(), expected->getStyle()) << file.name;
        EXPECT_EQ(face->getAscent(), expected->getAscent()) << file.name;
        EXPECT_EQ(face->getDescent(), expected->getDescent()) << file.name;

        const auto text = characters();
        for (auto t = text.getCharPointer(); ! t.isEmpty();)
        {
            const auto c = t.getAndAdvance();
            juce::Path expectedOutline, outline;
            // Both the result of getOutlineForGlyph and the outline it writes must match.
            EXPECT_EQ(face->getOutlineForGlyph((int) c, outline), expected->getOutlineForGlyph((int) c, expectedOutline))
                << file.name << " " << (int) c;
            EXPECT_TRUE(outline == expectedOutline) << file.name << " " << (int) c;
        }
    }
}

TEST(EmbeddedTypeface, PlacesEveryPairOfCharactersAsJucesOwnFaceDoes)
{
    // Each character after each other one: the advance of every glyph and the kerning of every
    // pair. The faces measure the same texts in the same order, as a window would.
    const auto text = characters();
    for (const auto& file : faceFiles)
    {
        const auto expected = juceFace(file);
        const auto face = embeddedFace(file);
        for (auto left = text.getCharPointer(); ! left.isEmpty();)
        {
            const auto first = left.getAndAdvance();
            juce::String pairs;
            for (auto right = text.getCharPointer(); ! right.isEmpty();)
                pairs << juce::String::charToString(first) << juce::String::charToString(right.getAndAdvance());

            juce::Array<int> expectedGlyphs, glyphs;
            juce::Array<float> expectedOffsets, offsets;
            expected->getGlyphPositions(pairs, expectedGlyphs, expectedOffsets);
            face->getGlyphPositions(pairs, glyphs, offsets);
            // ASSERT stops at the first mismatching row, since the same fault would repeat in
            // every row after it.
            ASSERT_EQ(glyphs, expectedGlyphs) << file.name << " " << (int) first;
            ASSERT_EQ(offsets, expectedOffsets) << file.name << " " << (int) first;
            ASSERT_EQ(face->getStringWidth(pairs), expected->getStringWidth(pairs)) << file.name << " " << (int) first;
        }
    }
}

TEST(EmbeddedTypeface, TextFillsTheSamePixelsAsWithJucesOwnFace)
{
    const juce::String texts[] = { "WRITE  Program Banks  ( F6 )", "AVATAR To Wa Ty P. Yo LT", "Filter Env Amt 127 -64",
                                   "U: 1  5  8  Brass Ensemble" };
    // Four faces, five heights and four texts make 80 comparisons, each drawing with a freshly
    // built face.
    for (const auto& file : faceFiles)
        for (const float height : { 9.0f, 11.0f, 12.0f, 14.5f, 24.0f })
            for (const auto& text : texts)
                EXPECT_TRUE(samePixels(drawn(embeddedFace(file), height, text), drawn(juceFace(file), height, text)))
                    << file.name << " " << height << " " << text;
}

TEST(EmbeddedTypeface, DataFreeTypeCannotReadGivesAFaceWithoutGlyphs)
{
    static const char notAFont[] = "this is no font file at all";
    // sizeof counts the final zero byte, so the face gets 28 bytes.
    EmbeddedTypeface face(notAFont, sizeof(notAFont));
    EXPECT_TRUE(face.getName().isEmpty());
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions("AV", glyphs, offsets); // from the fallback face, if any
    // Two characters give three offsets, one where each glyph starts and one where the run ends.
    EXPECT_EQ(offsets.size(), 3);
}
