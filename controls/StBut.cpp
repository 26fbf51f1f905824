/*
 * A labelled button that always draws the top half of an embedded strip as its image. It tells its
 * listeners on press and on release through stButEvent, with pressCode or releaseCode and its id.
 * setBoundsAndImage must run first: it picks the strip, sets the text look and places the button.
 * A release inside also sends a change message before the listeners hear of it.
 */
#include "controls/StBut.h"

#include <ArtworkData.h>

StBut::StBut(const juce::String& labelText, int id)
    : label(labelText), buttonId(id)
{
}

StBut::~StBut() = default;

void StBut::setBoundsAndImage(int x, int y, int width, int height)
{
    imageHeight = height;
    homeBounds = { x, y, width, height };

    // The thresholds differ from KelBut's: 18 or less takes the 18 strip, 19 or 20 the 20 strip,
    // and taller the 22 strip.
    if (height <= 18)
        backgroundImage = juce::ImageCache::getFromMemory(ArtworkData::button_strip_18_png,
                                                          ArtworkData::button_strip_18_pngSize);
    else if (height <= 20)
        backgroundImage = juce::ImageCache::getFromMemory(ArtworkData::button_strip_20_png,
                                                          ArtworkData::button_strip_20_pngSize);
    else
        backgroundImage = juce::ImageCache::getFromMemory(ArtworkData::button_strip_22_png,
                                                          ArtworkData::button_strip_22_pngSize);

    textColour = 0xff000000;
    pressedTextColour = 0xffffffff;
    fontHeight = 12.0f;
    setBounds(homeBounds);
}

void StBut::addListener(StButListener* listener)
{
    listeners.add(listener);
}

void StBut::mouseEnter(const juce::MouseEvent&)
{
    isHovered = true;
    repaint();
}

void StBut::mouseExit(const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

void StBut::mouseDown(const juce::MouseEvent&)
{
    // A listener may delete this button while handling the press. The SafePointer then turns null,
    // and the method returns without touching freed members.
    const SafePointer<StBut> alive(this);
    listeners.call(*this, [this](StButListener& listener) { listener.stButEvent(pressCode, buttonId); });
    if (alive == nullptr)
        return;

    isPressed = true;
    repaint();
}

void StBut::mouseUp(const juce::MouseEvent& event)
{
    if (!isPressed)
        return;
    isPressed = false;

    // Released outside: the mouseExit that follows repaints.
    if (!isInside(event))
        return;

    repaint();
    // The change message goes out before the release reaches the listeners.
    sendChangeMessage();
    listeners.call(*this, [this](StButListener& listener) { listener.stButEvent(releaseCode, buttonId); });
}

void StBut::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    // Opaque, so that the strip draws at full opacity.
    g.setColour(juce::Colour(0xff000000));

    // Only the top half of the strip is used: a strip 44 pixels high is drawn from rows 0-21.
    const int hi = backgroundImage.isValid() ? backgroundImage.getHeight() / 2 : 0;
    const int dy = (int) ((float) (h - imageHeight) * 0.5f);
    const int dh = h;

    if (w > 99)
    {
        g.drawImage(backgroundImage, 0, dy, w, dh, 2, 0, 10, hi);
        g.drawImage(backgroundImage, 0, dy, 2, dh, 0, 0, 2, hi);
    }
    else
    {
        g.drawImage(backgroundImage, 0, dy, w, dh, 0, 0, w, hi);
    }
    g.drawImage(backgroundImage, w - 2, dy, 2, dh, 98, 0, 2, hi);

    if (isHovered)
        g.fillAll(juce::Colour(0x11000000));
    if (isPressed)
        g.fillAll(juce::Colour(0x22000000));

    g.setFont(juce::Font("Arial", fontHeight, juce::Font::plain));
    g.setColour(juce::Colour(isPressed ? pressedTextColour : textColour));
    g.drawText(label, 0, 0, w, h, juce::Justification::centred, false);
}

void StBut::resized()
{
}
