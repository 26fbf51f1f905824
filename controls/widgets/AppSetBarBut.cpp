/*
 * A settings button that paints itself as three stacked grey bars and broadcasts on every release.
 */
#include "controls/widgets/AppSetBarBut.h"

AppSetBarBut::AppSetBarBut()
{
    setSize(36, 36);
}

AppSetBarBut::~AppSetBarBut() = default;

void AppSetBarBut::mouseUp(const juce::MouseEvent&)
{
    // This is set before the message is sent, so the listener reads 128.
    eventCode = releasedCode;
    sendChangeMessage();
}

void AppSetBarBut::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff999999));
    g.fillRect(4, 4, 20, 3);
    g.fillRect(4, 10, 20, 3);
    g.fillRect(4, 16, 20, 3);
}

void AppSetBarBut::resized()
{
}
