/*
 * Turns font data held in memory into a juce::CustomTypeface whose glyphs are made on demand. The
 * constructor opens a FreeType face over the data through one library shared by all faces, and
 * sets the ascent as a share of the face's height. Each character's outline becomes a path only
 * when JUCE asks for it. Kerning pairs for neighbouring characters are added just before text is
 * measured or positioned, so CustomTypeface finds them registered. All sizes are in units of the
 * face's height.
 */
#include "look/EmbeddedTypeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

namespace
{
// One FreeType library for every embedded face; the last face to go closes it.
std::shared_ptr<FT_LibraryRec_> sharedLibrary()
{
    // The weak_ptr lets the library close with its last face and be made again for the next one;
    // the mutex stops faces made at once from each making a library.
    static std::mutex lock;
    static std::weak_ptr<FT_LibraryRec_> current;
    const std::lock_guard<std::mutex> guard(lock);
    if (auto library = current.lock())
        return library;

    FT_Library library = nullptr;
    // On failure the caller gets an empty pointer and its face stays null.
    if (FT_Init_FreeType(&library) != 0)
        return {};
    std::shared_ptr<FT_LibraryRec_> made(library, [](FT_Library closing) { FT_Done_FreeType(closing); });
    current = made;
    return made;
}

// The glyph's outline as a path in units of the face's height (ascender to descender), y downward:
// the contours as juce::Typeface::createSystemTypefaceFor's faces turn them into paths, point by
// point, so that the same text fills the same pixels. False for an outline it cannot follow.
bool outlineToPath(const FT_Outline& outline, float scale, juce::Path& path)
{
    const float scaleX = scale, scaleY = -scale;
    const auto xOf = [&](int point) { return scaleX * (float) outline.points[point].x; };
    const auto yOf = [&](int point) { return scaleY * (float) outline.points[point].y; };
    const auto tagOf = [&](int point) { return FT_CURVE_TAG(outline.tags[point]); };

    for (int contour = 0; contour < outline.n_contours; ++contour)
    {
        const int first = contour == 0 ? 0 : outline.contours[contour - 1] + 1;
        const int last = outline.contours[contour];

        for (int p = first; p <= last; ++p)
        {
            const float x = xOf(p), y = yOf(p);

            if (p == first)
            {
                if (tagOf(p) == FT_CURVE_TAG_CONIC)
                {
                    // A contour that starts off the curve starts halfway to its last point,
                    // unless that point is on the curve.
                    float x2 = xOf(last), y2 = yOf(last);
                    if (tagOf(last) != FT_CURVE_TAG_ON)
                    {
                        x2 = (x + x2) * 0.5f;
                        y2 = (y + y2) * 0.5f;
                    }
                    path.startNewSubPath(x2, y2);
                }
                else
                {
                    path.startNewSubPath(x, y);
                }
            }

            if (tagOf(p) == FT_CURVE_TAG_ON)
            {
                if (p != first)
                    path.lineTo(x, y);
            }
            else if (tagOf(p) == FT_CURVE_TAG_CONIC)
            {
                // Two conic points in a row have an implied on-curve point halfway between them:
                // controls at x 0 and 10 give a curve ending at x 5, where the next curve starts.
                const int next = p == last ? first : p + 1;
                float x2 = xOf(next), y2 = yOf(next);
                if (tagOf(next) == FT_CURVE_TAG_CONIC)
                {
                    x2 = (x + x2) * 0.5f;
                    y2 = (y + y2) * 0.5f;
                }
                else
                {
                    // An on-curve point ends this curve and is consumed here; when it is the
                    // contour's first point, p passes last and the loop ends.
                    ++p;
                }
                path.quadraticTo(x, y, x2, y2);
            }
            else if (tagOf(p) == FT_CURVE_TAG_CUBIC)
            {
                const int next1 = p + 1;
                const int next2 = p == last - 1 ? first : p + 2;
                // A cubic needs two controls and then an on-curve point, wrapping to the first
                // point after the last; anything else abandons the glyph.
                if (p >= last || tagOf(next1) != FT_CURVE_TAG_CUBIC || tagOf(next2) != FT_CURVE_TAG_ON)
                    return false;
                path.cubicTo(x, y, xOf(next1), yOf(next1), xOf(next2), yOf(next2));
                p += 2;
            }
        }

        path.closeSubPath();
    }
    return true;
}
} // namespace

struct EmbeddedTypeface::FreeType
{
    ~FreeType()
    {
        if (face != nullptr)
            FT_Done_Face(face);
    }

    // Declared here so the library is released only after the destructor body has closed the face
    // that uses it.
    std::shared_ptr<FT_LibraryRec_> library = sharedLibrary();
    FT_Face face = nullptr;
};

EmbeddedTypeface::EmbeddedTypeface(const void* data, size_t size) : freeType(std::make_unique<FreeType>())
{
    if (freeType->library == nullptr
        || FT_New_Memory_Face(freeType->library.get(), static_cast<const FT_Byte*>(data), (FT_Long) size, 0, &freeType->face) != 0)
    {
        // A face that could not be opened stays null, and each of its glyphs is then reported
        // missing.
        freeType->face = nullptr;
        return;
    }

    const auto* face = freeType->face;
    // Ascent as a share of the height: an ascender of 800 and a descender of -200 give 0.8.
    setCharacteristics(face->family_name, face->style_name, face->ascender / (float) (face->ascender - face->descender), L' ');
}

EmbeddedTypeface::~EmbeddedTypeface() = default;

float EmbeddedTypeface::getStringWidth(const juce::String& text)
{
    // The text's kerning pairs must be registered before the base class measures the text.
    addKerningOfNeighbours(text);
    return juce::CustomTypeface::getStringWidth(text);
}

void EmbeddedTypeface::getGlyphPositions(const juce::String& text, juce::Array<int>& glyphNumbers, juce::Array<float>& xOffsets)
{
    addKerningOfNeighbours(text);
    juce::CustomTypeface::getGlyphPositions(text, glyphNumbers, xOffsets);
}

bool EmbeddedTypeface::loadGlyphIfPossible(juce::juce_wchar character)
{
    return loadGlyph(character);
}

bool EmbeddedTypeface::loadGlyph(juce::juce_wchar character)
{
    // Both outcomes are remembered, so a character the face lacks is looked up in FreeType only
    // once.
    if (loaded.count(character) != 0)
        return true;
    if (missing.count(character) != 0)
        return false;

    bool added = false;
    if (auto* face = freeType->face)
    {
        const auto glyphIndex = FT_Get_Char_Index(face, (FT_ULong) character);
        // Unscaled and unhinted, so the outline is in font units and is scaled by the same factor
        // as the advance.
        if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) == 0
            && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        {
            const float scale = 1.0f / (float) (face->ascender - face->descender);
            juce::Path shape;
            if (outlineToPath(face->glyph->outline, scale, shape))
            {
                // An advance of 500 units in a face 1000 units high gives 0.5.
                addGlyph(character, shape, (float) face->glyph->metrics.horiAdvance * scale);
                added = true;
            }
        }
    }
    (added ? loaded : missing).insert(character);
    return added;
}

void EmbeddedTypeface::addKerningOfNeighbours(const juce::String& text)
{
    auto* face = freeType->face;
    if (face == nullptr || (face->face_flags & FT_FACE_FLAG_KERNING) == 0)
        return;

    const float height = (float) (face->ascender - face->descender);
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto left = t.getAndAdvance();
        const auto right = *t;
        if (right == 0)
            break;
        // Each neighbouring pair is looked up once per face, whether or not it turns out to have
        // kerning; "Hello" adds He, el, ll and lo.
        if (! kernedPairs.insert({ left, right }).second)
            continue;

        // Only a loaded glyph has kerning, and only towards characters the face has.
        const auto rightIndex = FT_Get_Char_Index(face, (FT_ULong) right);
        if (rightIndex == 0 || ! loadGlyph(left))
            continue;
        FT_Vector kerning;
        // Kerning in font units over the height: -50 in a face 1000 units high gives -0.05.
        if (FT_Get_Kerning(face, FT_Get_Char_Index(face, (FT_ULong) left), rightIndex, FT_KERNING_UNSCALED, &kerning) == 0
            && kerning.x != 0)
            addKerningPair(left, right, (float) kerning.x / height);
    }
}
