/*
 * Starts hidden and parked off screen. Once it is placed and shown, it paints a veil or a picture
 * and broadcasts clicks. The first timer tick hides it, parks it again and stops the timer.
 */
#include "controls/widgets/GroupImg.h"

GroupImg::GroupImg(juce::uint32 colour)
    : fillColour(colour)
{
    setBounds(-100, -100, 2, 2);
}

GroupImg::~GroupImg()
{
    stopTimer();
}

void GroupImg::mouseDown(const juce::MouseEvent&)
{
    sendChangeMessage();
}

void GroupImg::paint(juce::Graphics& g)
{
    if (!isShown)
        return;

    // A non-zero fillColour takes precedence; the picture is drawn only when fillColour is 0.
    if (fillColour != 0)
    {
        g.fillAll(juce::Colour(fillColour));
    }
    else if (picture.isValid())
    {
        g.setColour(juce::Colour(0xff000000));
        g.drawImageAt(picture, 0, 0);
    }
}

void GroupImg::timerCallback()
{
    isShown = false;
    setVisible(false);
    setBounds(-100, -100, 2, 2);
    stopTimer();
}
