/*
 * A strip button. setBoundsAndImage loads the artwork and places the button. The mouse handlers
 * track hover and press, and tell listeners the press and release codes. paint hands the drawing
 * to the shared strip painter.
 */
#include "controls/widgets/StBut.h"

#include "controls/widgets/paintStripButton.h"

StBut::StBut(const juce::String& labelText, int id)
    : label(labelText), buttonId(id)
{
}

StBut::~StBut() = default;

void StBut::setBoundsAndImage(int x, int y, int width, int height)
{
    imageHeight = height;
    homeBounds = { x, y, width, height };

    backgroundImage = loadButtonStrip(height <= 18 ? 18 : height <= 20 ? 20 : 22);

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
    // A listener may delete the button while it is told of the press. The SafePointer is then
    // null, and no field is touched.
    const SafePointer<StBut> alive(this);
    listeners.call(*this, [this](StButListener& listener) { listener.stButEvent(pressCode, buttonId); });
    if (alive == nullptr)
        return;

    isPressed = true;
    repaint();
}

void StBut::mouseUp(const juce::MouseEvent& event)
{
    // Only a release that follows this button's own press reports anything.
    if (!isPressed)
        return;
    isPressed = false;

    // Released outside: the mouseExit that follows repaints.
    if (!isInside(event))
        return;

    repaint();
    sendChangeMessage();
    // Listeners are told last, so a listener that deletes the button does so after the button's
    // last use of its fields.
    listeners.call(*this, [this](StButListener& listener) { listener.stButEvent(releaseCode, buttonId); });
}

void StBut::paint(juce::Graphics& g)
{
    // Only the upper half of the strip is drawn.
    paintStripButton(g, *this, backgroundImage.getHeight() / 2);
}

void StBut::resized()
{
}
