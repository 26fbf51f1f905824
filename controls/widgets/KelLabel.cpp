#include "controls/widgets/KelLabel.h"

KelLabel::KelLabel() = default;

KelLabel::~KelLabel() = default;

void KelLabel::mouseDown(const juce::MouseEvent& event)
{
    if (event.x > 0 && event.x < getWidth() && event.y > 0 && event.y < getHeight())
        sendChangeMessage();
}

void KelLabel::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    if (frameMode > 0)
    {
        g.setColour(juce::Colour(backgroundColour));
        g.fillRect(0, 0, w, h);
    }
    if (frameMode >= 2)
    {
        g.setColour(juce::Colour(frameColour));
        g.drawRect(0, 0, w, h, 1);
    }

    // Until the owner names a font, the widget set's own face: the framework has no font without a name.
    g.setFont(juce::Font(fontName.isNotEmpty() ? fontName : juce::String("Arial"), fontHeight, fontStyle));
    g.setColour(juce::Colour(textColour));
    g.drawText(text, 0, 0, w, h, juce::Justification(justification), false);
}
