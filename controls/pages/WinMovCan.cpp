/*
 * Draws the close icon, lit on hover, in a 70 x 22 strip and turns every mouse release into a
 * close report to the listeners.
 */
#include "controls/pages/WinMovCan.h"

#include "look/PictureStore.h"

#include <ArtworkData.h>

WinMovCan::WinMovCan()
    : normalImage(PictureStore::get(ArtworkData::caption_icons_png, ArtworkData::caption_icons_pngSize)),
      hoverImage(PictureStore::get(ArtworkData::caption_icons_lit_png, ArtworkData::caption_icons_lit_pngSize))
{
    setBounds(0, 0, 70, 22);
}

WinMovCan::~WinMovCan() = default;

void WinMovCan::addListener(winToolListener* listener)
{
    listeners.add(listener);
}

void WinMovCan::notifyListeners(int code)
{
    listeners.call(*this, [this, code](winToolListener& listener) { listener.windowToolClicked(this, code); });
}

void WinMovCan::mouseMove(const juce::MouseEvent&)
{
    // The first move after entering lights the icon; further moves do not repaint.
    if (isHovered)
        return;
    isHovered = true;
    repaint();
}

void WinMovCan::mouseEnter(const juce::MouseEvent&)
{
}

void WinMovCan::mouseExit(const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

void WinMovCan::mouseDown(const juce::MouseEvent&)
{
    // Press and release both record the close code, the only code this strip reports.
    pressCode = closeCode;
}

void WinMovCan::mouseDrag(const juce::MouseEvent&)
{
}

void WinMovCan::mouseUp(const juce::MouseEvent&)
{
    releaseCode = closeCode;
    notifyListeners(closeCode);
}

void WinMovCan::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff000000));
    // Only the left 16 x 17 pixels of each image are drawn, 2 pixels down; the lit image goes over
    // the plain one.
    g.drawImage(normalImage, 0, 2, 16, 17, 0, 0, 16, 17);
    if (isHovered)
        g.drawImage(hoverImage, 0, 2, 16, 17, 0, 0, 16, 17);
}

void WinMovCan::resized()
{
}

void WinMovCan::moved()
{
}
