/*
 * Loads the shared bar background once, at construction, and paints it stretched over the whole
 * bar. A translucent fill darkens it, and two dark lines mark the bottom edge. The main editor
 * creates and places the children, so resized does nothing.
 */
#include "controls/widgets/AppBar.h"

#include "look/PictureStore.h"

#include <ArtworkData.h>

AppBar::AppBar()
    : backgroundImage(PictureStore::get(ArtworkData::bar_background_png, ArtworkData::bar_background_pngSize))
{
}

AppBar::~AppBar()
{
    // Each button leaves the bar's children as it is deleted, so no child is deleted twice.
    buttons.clear(true);
    // deleteAllChildren then deletes any children the arrays did not own, such as the settings
    // button and the channel label.
    extraButtons.clear(true);
    deleteAllChildren();
    // These raw pointers are nulled because their components have just been deleted.
    settingsButton = nullptr;
    channelLabel = nullptr;
}

void AppBar::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.setColour(juce::Colour(0xff000000));
    // The opaque colour makes the image draw at full strength; the fill after it does the
    // darkening.
    g.drawImage(backgroundImage, 0, 0, w, h, 0, 0, backgroundImage.getWidth(), backgroundImage.getHeight());
    g.fillAll(juce::Colour(0x66010101));

    g.setColour(juce::Colour(0xff050505));
    // The two lines sit on the last pixel row (h - 1) and at y = h.
    g.drawLine(0.0f, (float) (h - 1), (float) w, (float) (h - 1));
    g.setColour(juce::Colour(0xff010101));
    g.drawLine(0.0f, (float) h, (float) w, (float) h);
}

void AppBar::resized()
{
}
