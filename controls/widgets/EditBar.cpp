/*
 * Paints the edit bar: the shared background stretched and darkened, two dark lines along the top,
 * and the model logo. The logo's x is worked out on every paint from where the program display or
 * the visible envelope panel ends. The main editor creates the children and fills the fields.
 */
#include "controls/widgets/EditBar.h"

#include <algorithm>

EditBar::EditBar() = default;

EditBar::~EditBar()
{
    // The children are deleted with the bar, and the raw pointers are nulled afterwards because
    // they would point at freed components.
    deleteAllChildren();
    programDisplay = nullptr;
    envelopeButton = nullptr;
    envelopePanel = nullptr;
}

int EditBar::logoX() const
{
    int rightEdge = 0;
    // Visibility is checked so that a hidden envelope panel does not push the logo right.
    if (envelopePanel != nullptr && envelopePanel->isVisible())
        rightEdge = envelopePanel->getRight();
    else
        rightEdge = (programDisplay != nullptr ? programDisplay->getRight() : 0) + 10;

    // Example: width 1200 and a display right edge of 400 give max(880, 410) = 880.
    return std::max(getWidth() - 320, rightEdge);
}

void EditBar::paint(juce::Graphics& g)
{
    const int w = getWidth();

    g.setColour(juce::Colour(0xff000000));
    g.drawImage(backgroundImage, 0, 0, w, getHeight(), 0, 0, backgroundImage.getWidth(), backgroundImage.getHeight());
    g.fillAll(juce::Colour(0x66010101));

    g.setColour(juce::Colour(0xff010101));
    g.drawLine(0.0f, 0.0f, (float) w, 0.0f);
    g.setColour(juce::Colour(0xff050505));
    g.drawLine(0.0f, 1.0f, (float) w, 1.0f);

    g.setColour(juce::Colour(0xff000000));
    g.drawImage(logoImage, logoX(), 20, 300, 60, 0, 0, logoImage.getWidth(), logoImage.getHeight());
}

void EditBar::resized()
{
}
