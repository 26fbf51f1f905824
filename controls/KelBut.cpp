/*
 * A labelled push button painted in one of two looks, chosen by the style given at construction.
 * Style 0 draws a slice of an embedded button strip, style 2 draws a flat black box with a grey
 * border, and any other style paints nothing. The mouse handlers keep hover and press flags and
 * repaint on each change. A release inside the button after a press on it calls buttonClicked on
 * every listener with the button's id. setButtonImage picks the strip and text look, and moveTo
 * places the button.
 */
#include "controls/KelBut.h"

#include <ArtworkData.h>

KelBut::KelBut(const juce::String& labelText, int id, int buttonStyle)
    : label(labelText), buttonId(id), style(buttonStyle)
{
}

KelBut::~KelBut() = default;

// Records the size and home bounds but does not place the component; moveTo applies the bounds.
// The strip is chosen by height: 17 or less takes the 16 strip, 18 to 20 the 18 strip, and
// anything taller the 22 strip.
void KelBut::setButtonImage(int x, int y, int width, int height)
{
    imageHeight = height;
    homeBounds = { x, y, width, height };

    if (height <= 17)
        backgroundImage = juce::ImageCache::getFromMemory(ArtworkData::button_strip_16_png,
                                                          ArtworkData::button_strip_16_pngSize);
    else if (height <= 20)
        backgroundImage = juce::ImageCache::getFromMemory(ArtworkData::button_strip_18_png,
                                                          ArtworkData::button_strip_18_pngSize);
    else
        backgroundImage = juce::ImageCache::getFromMemory(ArtworkData::button_strip_22_png,
                                                          ArtworkData::button_strip_22_pngSize);

    // Other styles leave the text colours and font height as they were.
    if (style == 0 || style == 2)
    {
        textColour = 0xff000000;
        pressedTextColour = 0xffffffff;
        fontHeight = 12.0f;
    }
}

void KelBut::moveTo(int x, int y)
{
    // Only the position changes, so the size set by setButtonImage is kept.
    homeBounds.setPosition(x, y);
    setBounds(homeBounds);
}

void KelBut::addListener(kelbutListener* listener)
{
    listeners.add(listener);
}

void KelBut::mouseEnter(const juce::MouseEvent&)
{
    isHovered = true;
    repaint();
}

void KelBut::mouseExit(const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

void KelBut::mouseDown(const juce::MouseEvent&)
{
    isPressed = true;
    repaint();
}

void KelBut::mouseUp(const juce::MouseEvent& event)
{
    // A release with no press on this button, such as a drag that began elsewhere, does nothing.
    if (!isPressed)
        return;
    isPressed = false;

    // Released outside: the mouseExit that follows repaints.
    if (!isInside(event))
        return;

    repaint();
    // Listeners get this button and the id given at construction, so one listener can serve many
    // buttons.
    listeners.call(*this, [this](kelbutListener& listener) { listener.buttonClicked(this, buttonId); });
}

void KelBut::paint(juce::Graphics& g)
{
    if (style == 0)
        paintImageButton(g, getWidth(), getHeight());
    else if (style == 2)
        paintFlatButton(g, getWidth(), getHeight());
}

void KelBut::resized()
{
}

void KelBut::paintImageButton(juce::Graphics& g, int w, int h)
{
    // Opaque, so that the strip draws at full opacity.
    g.setColour(juce::Colour(0xff000000));

    const int hi = backgroundImage.isValid() ? backgroundImage.getHeight() : 0;
    // Centres the strip's nominal height in the component: with h 24 and imageHeight 18, dy is 3.
    const int dy = (int) ((float) (h - imageHeight) * 0.5f);
    const int dh = h;

    // Over 99 pixels the body columns 2-11 stretch under the caps; a narrower button shows the
    // strip's own columns from the left.
    if (w > 99)
    {
        // For example, at w 150 the ten body columns stretch across all 150 pixels, then the left
        // cap columns 0-1 are drawn over the first 2.
        g.drawImage(backgroundImage, 0, dy, w, dh, 2, 0, 10, hi);
        g.drawImage(backgroundImage, 0, dy, 2, dh, 0, 0, 2, hi);
    }
    else
    {
        // At w 60 this copies columns 0-59 one to one, and the right cap then covers the last 2.
        g.drawImage(backgroundImage, 0, dy, w, dh, 0, 0, w, hi);
    }
    // The right cap always comes from strip columns 98-99, whatever the width.
    g.drawImage(backgroundImage, w - 2, dy, 2, dh, 98, 0, 2, hi);

    // The two veils stack, so a hovered, pressed button is darker than either state alone.
    if (isHovered)
        g.fillAll(juce::Colour(0x11000000));
    if (isPressed)
        g.fillAll(juce::Colour(0x22000000));

    g.setFont(juce::Font("Arial", fontHeight, juce::Font::plain));
    g.setColour(juce::Colour(isPressed ? pressedTextColour : textColour));
    g.drawText(label, 0, 0, w, h, juce::Justification::centred, false);
}

void KelBut::paintFlatButton(juce::Graphics& g, int w, int h)
{
    g.setColour(juce::Colour(0xff000000));
    g.fillRect(0, 0, w, h);
    // The border darkens while pressed and the label brightens on hover, so the two states show
    // apart.
    g.setColour(juce::Colour(isPressed ? 0xff555555 : 0xff9f9f9f));
    g.drawRect(0, 0, w, h, 1);

    // The flat style always uses 12 points, whatever fontHeight holds.
    g.setFont(juce::Font("Arial", 12.0f, juce::Font::plain));
    g.setColour(juce::Colour(isHovered ? 0xffffffff : 0xffdddddd));
    g.drawText(label, 0, 0, w, h, juce::Justification::centred, false);
}
