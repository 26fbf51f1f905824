/*
 * Records what a component paints instead of drawing it: fills by their bounds, images and glyphs,
 * each mapped through the current transform, with colour scaled by the current opacity. Text is
 * read back by gathering the glyphs on one baseline and mapping each glyph number to the ASCII
 * character that gives it in the same face.
 */
#include "support/RecordingGraphics.h"

#include <algorithm>
#include <cmath>
#include <map>

juce::Rectangle<float> RecordingGraphics::ImageDraw::destination() const
{
    return image.getBounds().toFloat().transformedBy(transform);
}

void RecordingGraphics::setOrigin(juce::Point<int> origin)
{
    // The translation is applied before the existing transform, so origins nest: origin (10,5)
    // under a translation of (100,0) maps (0,0) to (110,5).
    state.transform = juce::AffineTransform::translation(origin.toFloat()).followedBy(state.transform);
}

void RecordingGraphics::addTransform(const juce::AffineTransform& transform)
{
    state.transform = transform.followedBy(state.transform);
}

void RecordingGraphics::restoreState()
{
    // Restoring with nothing saved leaves the state as it is.
    if (!stack.empty())
    {
        state = stack.back();
        stack.pop_back();
    }
}

juce::Colour RecordingGraphics::currentColour() const
{
    return state.fill.colour.withMultipliedAlpha(state.opacity);
}

void RecordingGraphics::fillRect(const juce::Rectangle<int>& area, bool)
{
    fillRect(area.toFloat());
}

void RecordingGraphics::fillRect(const juce::Rectangle<float>& area)
{
    fills.push_back({ area.transformedBy(state.transform), currentColour(), false });
}

void RecordingGraphics::fillRectList(const juce::RectangleList<float>& list)
{
    for (const auto& area : list)
        fillRect(area);
}

void RecordingGraphics::fillPath(const juce::Path& path, const juce::AffineTransform& transform)
{
    // A path is recorded only as its transformed bounding box, flagged so it can be told from a
    // rectangle.
    fills.push_back({ path.getBoundsTransformed(transform.followedBy(state.transform)), currentColour(), true });
}

void RecordingGraphics::drawImage(const juce::Image& image, const juce::AffineTransform& transform)
{
    images.push_back({ image, transform.followedBy(state.transform), currentColour() });
}

void RecordingGraphics::drawLine(const juce::Line<float>& line)
{
    juce::Path path;
    // A line becomes a one-unit-thick path, recorded by its bounds like any other path.
    path.addLineSegment(line, 1.0f);
    fillPath(path, {});
}

void RecordingGraphics::drawGlyph(int glyph, const juce::AffineTransform& transform)
{
    ++glyphCount;
    const auto origin = juce::Point<float>().transformedBy(transform.followedBy(state.transform));
    glyphs.push_back({ glyph, origin, state.font, currentColour() });
}

std::vector<RecordingGraphics::GlyphDraw> RecordingGraphics::glyphsOnBaseline(float y, float fromX, float toX) const
{
    std::vector<GlyphDraw> line;
    for (const auto& glyph : glyphs)
        if (std::abs(glyph.origin.y - y) <= 0.5f && glyph.origin.x >= fromX && glyph.origin.x < toX)
            line.push_back(glyph);
    std::stable_sort(line.begin(), line.end(),
                     [](const GlyphDraw& a, const GlyphDraw& b) { return a.origin.x < b.origin.x; });
    return line;
}

namespace
{
// Maps the glyphs of the faces met so far back to printable ASCII characters.
class GlyphCharacters
{
public:
    juce::juce_wchar of(const juce::Font& font, int glyph)
    {
        auto face = font.getTypefacePtr();
        if (face == nullptr)
            return '?';

        auto& map = faces[face.get()];
        // Built once per face from the printable characters 33 to 126; when two characters share a
        // glyph the first keeps it, and unknown glyphs read as '?'.
        if (map.empty())
        {
            faceRefs.push_back(face); // keeps the key's face alive while the map is used
            for (juce::juce_wchar c = 33; c < 127; ++c)
            {
                juce::Array<int> numbers;
                juce::Array<float> offsets;
                face->getGlyphPositions(juce::String::charToString(c), numbers, offsets);
                if (!numbers.isEmpty())
                    map.emplace(numbers[0], c);
            }
        }

        const auto found = map.find(glyph);
        return found != map.end() ? found->second : (juce::juce_wchar) '?';
    }

private:
    std::map<juce::Typeface*, std::map<int, juce::juce_wchar>> faces;
    std::vector<juce::Typeface::Ptr> faceRefs;
};
} // namespace

juce::String RecordingGraphics::textOnBaseline(float y, float fromX, float toX) const
{
    GlyphCharacters characters;
    juce::String text;
    float expectedX = 0.0f;
    bool first = true;

    for (const auto& glyph : glyphsOnBaseline(y, fromX, toX))
    {
        const auto c = characters.of(glyph.font, glyph.glyph);
        if (!first)
        {
            const float space = glyph.font.getStringWidthFloat(" ");
            // Gaps become spaces in widths of this font's space: a 14-unit gap with a 7-unit space
            // gives two blanks, and gaps under half a space give none.
            const int blanks = space > 0.0f ? juce::roundToInt((glyph.origin.x - expectedX) / space) : 0;
            for (int i = 0; i < blanks; ++i)
                text << ' ';
        }
        text << juce::String::charToString(c);
        expectedX = glyph.origin.x + glyph.font.getStringWidthFloat(juce::String::charToString(c));
        first = false;
    }
    return text;
}
