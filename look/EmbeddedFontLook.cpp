#include "look/EmbeddedFontLook.h"

#include <FontData.h>

namespace
{
juce::Typeface::Ptr loadFace(const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor(data, (size_t) size);
}
} // namespace

EmbeddedFontLook::EmbeddedFontLook()
    : sansRegular(loadFace(FontData::LiberationSansRegular_ttf, FontData::LiberationSansRegular_ttfSize)),
      sansBold(loadFace(FontData::LiberationSansBold_ttf, FontData::LiberationSansBold_ttfSize)),
      carlitoRegular(loadFace(FontData::CarlitoRegular_ttf, FontData::CarlitoRegular_ttfSize)),
      carlitoBold(loadFace(FontData::CarlitoBold_ttf, FontData::CarlitoBold_ttfSize))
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
        return bold ? sansBold : sansRegular;
    // No free face has the metrics of this heavy weight; the bold face is the closest.
    if (fontName.equalsIgnoreCase("Arial Black"))
        return sansBold;
    if (fontName.equalsIgnoreCase("Calibri") || fontName.equalsIgnoreCase("Carlito"))
        return bold ? carlitoBold : carlitoRegular;
    return nullptr;
}
