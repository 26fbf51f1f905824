/*
 * Fills the whole label with the background colour first. Then, only when there is text, it draws
 * the text in the configured colour, font and justification.
 */
#include "controls/widgets/SimpleLabel.h"

SimpleLabel::SimpleLabel() = default;

SimpleLabel::~SimpleLabel() = default;

void SimpleLabel::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(backgroundColour));

    if (text.isEmpty())
        return;

    g.setColour(juce::Colour(textColour));
    g.setFont(juce::Font("Arial", fontHeight, fontStyle));
    g.drawText(text, 0, 0, getWidth(), 20, juce::Justification(justification), true);
}

void SimpleLabel::resized()
{
}
