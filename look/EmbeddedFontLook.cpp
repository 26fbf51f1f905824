#include "look/EmbeddedFontLook.h"

#include "look/EmbeddedTypeface.h"

#include <FontData.h>

namespace
{
// The four compiled-in faces, each made at its first use and then kept for the process with the
// glyphs it has loaded, so an editor opened later finds them ready. They go when JUCE shuts down.
class EmbeddedFaces : private juce::DeletedAtShutdown
{
public:
    enum Face { sansRegular, sansBold, carlitoRegular, carlitoBold, numFaces };

    EmbeddedFaces() = default;
    ~EmbeddedFaces() override { clearSingletonInstance(); }

    juce::Typeface::Ptr get(Face which)
    {
        const juce::ScopedLock sl(lock);
        auto& face = faces[which];
        if (face == nullptr)
            face = load(which);
        return face;
    }

    JUCE_DECLARE_SINGLETON(EmbeddedFaces, false)

private:
    static juce::Typeface::Ptr load(Face which)
    {
        const auto make = [](const char* data, int size) { return juce::Typeface::Ptr(new EmbeddedTypeface(data, (size_t) size)); };
        switch (which)
        {
            case sansRegular: return make(FontData::LiberationSansRegular_ttf, FontData::LiberationSansRegular_ttfSize);
            case sansBold: return make(FontData::LiberationSansBold_ttf, FontData::LiberationSansBold_ttfSize);
            case carlitoRegular: return make(FontData::CarlitoRegular_ttf, FontData::CarlitoRegular_ttfSize);
            case carlitoBold: return make(FontData::CarlitoBold_ttf, FontData::CarlitoBold_ttfSize);
            case numFaces: break;
        }
        return nullptr;
    }

    juce::CriticalSection lock;
    juce::Typeface::Ptr faces[numFaces];
};

JUCE_IMPLEMENT_SINGLETON(EmbeddedFaces)

juce::Typeface::Ptr embeddedFace(EmbeddedFaces::Face which)
{
    return EmbeddedFaces::getInstance()->get(which);
}
} // namespace

EmbeddedFontLook::EmbeddedFontLook()
{
    juce::LookAndFeel::setDefaultLookAndFeel(this);
    // Fonts resolved before now are cached by name with the system's faces.
    juce::Typeface::clearTypefaceCache();
}

EmbeddedFontLook::~EmbeddedFontLook()
{
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    juce::Typeface::clearTypefaceCache();
}

juce::Typeface::Ptr EmbeddedFontLook::getTypefaceForFont(const juce::Font& font)
{
    if (auto face = findEmbeddedTypeface(font.getTypefaceName(), font.isBold()))
        return face;
    return juce::LookAndFeel_V4::getTypefaceForFont(font);
}

juce::Typeface::Ptr EmbeddedFontLook::findEmbeddedTypeface(const juce::String& fontName, bool bold) const
{
    if (fontName.equalsIgnoreCase("Arial") || fontName.equalsIgnoreCase("Liberation Sans")
        || fontName == juce::Font::getDefaultSansSerifFontName())
        return embeddedFace(bold ? EmbeddedFaces::sansBold : EmbeddedFaces::sansRegular);
    // No free face has the metrics of this heavy weight; the bold face is the closest.
    if (fontName.equalsIgnoreCase("Arial Black"))
        return embeddedFace(EmbeddedFaces::sansBold);
    if (fontName.equalsIgnoreCase("Calibri") || fontName.equalsIgnoreCase("Carlito"))
        return embeddedFace(bold ? EmbeddedFaces::carlitoBold : EmbeddedFaces::carlitoRegular);
    return nullptr;
}
