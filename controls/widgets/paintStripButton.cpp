/*
 * Chooses the button-strip artwork by exact height through a switch and loads it through
 * PictureStore. A height of 19, for example, falls to the default and gets the 22-pixel strip.
 */
#include "controls/widgets/paintStripButton.h"

#include "look/PictureStore.h"

#include <ArtworkData.h>

juce::Image loadButtonStrip(int stripHeight)
{
    using namespace ArtworkData;
    switch (stripHeight)
    {
        case 16: return PictureStore::get(button_strip_16_png, button_strip_16_pngSize);
        case 18: return PictureStore::get(button_strip_18_png, button_strip_18_pngSize);
        case 20: return PictureStore::get(button_strip_20_png, button_strip_20_pngSize);
        default: return PictureStore::get(button_strip_22_png, button_strip_22_pngSize);
    }
}
