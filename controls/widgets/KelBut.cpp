/*
 * Draws a labelled push button in one of two looks and turns mouse events into hover and press
 * flags, repainting on each change. A press followed by a release inside the bounds notifies every
 * listener with buttonId. setButtonImage chooses the strip picture, and paint hands that picture's
 * height to paintStripButton for style 0. A style other than 0 or 2 paints nothing.
 */
#include "controls/widgets/KelBut.h"

#include "controls/widgets/paintStripButton.h"

KelBut::KelBut(const juce::String& labelText, int id, int buttonStyle)
    : label(labelText), buttonId(id), style(buttonStyle)
{
}

KelBut::~KelBut() = default;

void KelBut::setButtonImage(int x, int y, int width, int height)
{
    imageHeight = height;
    homeBounds = { x, y, width, height };

    // Heights up to 17 take the 16-pixel strip, 18 to 20 take the 18, and 21 or more take the 22;
    // for example, a height of 19 gives the 18-pixel strip.
    backgroundImage = loadButtonStrip(height <= 17 ? 16 : height <= 20 ? 18 : 22);

    if (style == 0 || style == 2)
    {
        textColour = 0xff000000;
        pressedTextColour = 0xffffffff;
        fontHeight = 12.0f;
    }
}

void KelBut::moveTo(int x, int y)
{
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
    // Only a release that follows this button's own press can click it.
    if (!isPressed)
        return;
    isPressed = false;

    // Released outside: the mouseExit that follows repaints.
    if (!isInside(event))
        return;

    // The repaint comes before the listeners are called because one of them may delete the button.
    repaint();
    listeners.call(*this, [this](kelbutListener& listener) { listener.buttonClicked(this, buttonId); });
}

void KelBut::paint(juce::Graphics& g)
{
    if (style == 0)
        paintStripButton(g, *this, backgroundImage.getHeight());
    else if (style == 2)
        paintFlatButton(g, getWidth(), getHeight());
}

void KelBut::resized()
{
}

void KelBut::paintFlatButton(juce::Graphics& g, int w, int h)
{
    g.setColour(juce::Colour(0xff000000));
    g.fillRect(0, 0, w, h);
    // The flat style ignores textColour and pressedTextColour. Only its outline shows the press,
    // and only its label colour shows the hover.
    g.setColour(juce::Colour(isPressed ? 0xff555555 : 0xff9f9f9f));
    g.drawRect(0, 0, w, h, 1);

    // The flat style always uses 12 points, whatever fontHeight holds.
    g.setFont(juce::Font("Arial", 12.0f, juce::Font::plain));
    g.setColour(juce::Colour(isHovered ? 0xffffffff : 0xffdddddd));
    g.drawText(label, 0, 0, w, h, juce::Justification::centred, false);
}
