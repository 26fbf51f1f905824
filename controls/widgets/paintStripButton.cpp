#include "controls/widgets/paintStripButton.h"

#include <ArtworkData.h>

juce::Image loadButtonStrip(int stripHeight)
{
    using namespace ArtworkData;
    switch (stripHeight)
    {
        case 16: return juce::ImageCache::getFromMemory(button_strip_16_png, button_strip_16_pngSize);
        case 18: return juce::ImageCache::getFromMemory(button_strip_18_png, button_strip_18_pngSize);
        case 20: return juce::ImageCache::getFromMemory(button_strip_20_png, button_strip_20_pngSize);
        default: return juce::ImageCache::getFromMemory(button_strip_22_png, button_strip_22_pngSize);
    }
}
