#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <set>
#include <utility>

// A face compiled into the plug-in, read with FreeType straight from the program's data. Glyphs
// are loaded at their first use with the very outlines, advances and kerning of the face that
// juce::Typeface::createSystemTypefaceFor makes from the same data, so text looks the same to the
// pixel; but making one costs no copy of the font file and no scan of the system's fonts, and a
// glyph costs no pass over the whole face: the kerning of a pair of characters is looked up when a
// text first puts them side by side, not for every character of the face whenever a glyph loads.
// Message thread only, as all text drawing.
class EmbeddedTypeface : public juce::CustomTypeface
{
public:
    // `data` holds a TrueType or OpenType file and must outlive the typeface (compiled-in data
    // does). The typeface is empty (every glyph missing) when FreeType cannot read it.
    EmbeddedTypeface(const void* data, size_t size);
    ~EmbeddedTypeface() override;

    float getStringWidth(const juce::String& text) override;
    void getGlyphPositions(const juce::String& text, juce::Array<int>& glyphNumbers, juce::Array<float>& xOffsets) override;

protected:
    bool loadGlyphIfPossible(juce::juce_wchar character) override;

private:
    struct FreeType;

    // Adds the kerning of every two neighbouring characters of `text` not looked up before.
    void addKerningOfNeighbours(const juce::String& text);
    bool loadGlyph(juce::juce_wchar character);

    std::unique_ptr<FreeType> freeType;
    std::set<juce::juce_wchar> loaded, missing;
    std::set<std::pair<juce::juce_wchar, juce::juce_wchar>> kernedPairs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EmbeddedTypeface)
};
