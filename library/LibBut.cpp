/*
 * Builds a library push button and draws it. The constructor loads the body and cap pictures from
 * the embedded artwork. Each mouse entry, exit and press goes to the listeners with the button's
 * id. paint scales both pictures into a 24-pixel band centred in the height and draws the caption
 * over them.
 */
#include "library/LibBut.h"

#include "look/PictureStore.h"

#include <ArtworkData.h>

namespace
{
juce::Image loadPicture(const char* resourceName)
{
    int size = 0;
    const char* data = ArtworkData::getNamedResource(resourceName, size);
    // A resource missing from the artwork gives an empty image, which paint skips, so the button
    // still shows its caption.
    return data != nullptr ? PictureStore::get(data, size) : juce::Image();
}
} // namespace

LibBut::LibBut(const juce::String& captionText, int buttonId)
    : caption(captionText), id(buttonId),
      bodyImage(loadPicture("library_button_body_png")),
      capImage(loadPicture("library_button_cap_png"))
{
    setSize(60, 40);
}

LibBut::~LibBut() = default;

void LibBut::addListener(LibButListener* listener)
{
    listeners.add(listener);
}

void LibBut::mouseEnter(const juce::MouseEvent&)
{
    listeners.call(*this, [this](LibButListener& listener) { listener.libButMouseEnter(this, id); });
}

void LibBut::mouseExit(const juce::MouseEvent&)
{
    listeners.call(*this, [this](LibButListener& listener) { listener.libButMouseExit(this, id); });
}

void LibBut::mouseDown(const juce::MouseEvent&)
{
    listeners.call(*this, [this](LibButListener& listener) { listener.libButClicked(this, id); });
}

void LibBut::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    // With the default 40-pixel height, y = (40 - 24) / 2 = 8, so the pictures fill rows 8 to 31.
    const int y = (h - 24) / 2;

    if (bodyImage.isValid())
        g.drawImage(bodyImage, 0, y, 100, 24, 0, 0, bodyImage.getWidth(), bodyImage.getHeight());
    if (capImage.isValid())
        g.drawImage(capImage, w - 5, y, 5, 24, 0, 0, capImage.getWidth(), capImage.getHeight());

    if (caption.isNotEmpty())
    {
        g.setColour(juce::Colour(0xfff7f7f7));
        g.setFont(juce::Font("Arial", fontHeight, juce::Font::plain));
        g.drawText(caption, 0, 0, w, h, juce::Justification::centred, true);
    }
}

void LibBut::resized()
{
}
