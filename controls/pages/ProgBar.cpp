/*
 * Builds the progress box from a track button and a fill button, a status label and CANCEL, all
 * raw children the box deletes itself; setProgress widens the fill, and paint draws dark rounded
 * backing behind the track and label.
 */
#include "controls/pages/ProgBar.h"

#include <algorithm>

ProgBar::ProgBar(int width, int height)
{
    // Centred like the message box: on a 600 x 400 editor, boxX = (600 - 400) / 2 = 100 and boxY =
    // (400 - 40) / 2 = 180.
    boxX = (width - boxWidth) / 2;
    boxY = (height - boxHeight) / 2;

    track = new juce::TextButton("new button");
    addAndMakeVisible(track);
    track->setButtonText({});
    track->setColour(juce::TextButton::buttonColourId, juce::Colour(0xff767681));
    track->setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xff9b9ba6));

    fill = new juce::TextButton("new button");
    addAndMakeVisible(fill);
    fill->setButtonText({});
    fill->setConnectedEdges(juce::Button::ConnectedOnRight);
    fill->setColour(juce::TextButton::buttonColourId, juce::Colour(0xff37a6c8));
    fill->setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xff113f48));

    track->setBounds(boxX, boxY, 384, 24);
    // The fill starts empty at the track's left edge; later only its width changes.
    fill->setBounds(boxX, boxY, 0, 24);

    statusLabel = new juce::Label("-", "-");
    addAndMakeVisible(statusLabel);
    statusLabel->setFont(juce::Font("Arial", 18.0f, juce::Font::bold));
    statusLabel->setJustificationType(juce::Justification::centred);
    statusLabel->setEditable(false, false, false);
    statusLabel->setColour(juce::Label::textColourId, juce::Colour(0xfffcf5f5));
    statusLabel->setBounds(boxX, boxY + 40, 220, 24);

    cancelButton = new KelBut("CANCEL", cancelId, 0);
    addAndMakeVisible(cancelButton);
    cancelButton->setButtonImage(boxX + 319, boxY + 40, 60, 24);
    cancelButton->setBounds(boxX + 319, boxY + 40, 60, 24);

    setBounds(0, 0, width, height);
    setWantsKeyboardFocus(true);
}

ProgBar::~ProgBar()
{
    delete statusLabel;
    delete cancelButton;
    delete fill;
    delete track;
}

void ProgBar::setProgress(int count, const juce::String& text)
{
    // A maximum below minimum collapses the range to minimum. With 0..40, count 55 gives 40 and -3
    // gives 0.
    value = std::clamp(count, minimum, std::max(minimum, maximum));
    statusLabel->setText(text, juce::dontSendNotification);
    statusText = text;
    // Width is 9 x value: 40 programs make 360 pixels, 24 short of the 384-pixel track.
    fill->setBounds(fill->getX(), fill->getY(), pixelsPerProgram * value, 24);
}

void ProgBar::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xaa000000));

    g.setColour(juce::Colour(0xff050606));
    // The backing follows the track and label positions, so it sits under them wherever the
    // constructor placed them.
    const auto trackArea = juce::Rectangle<int>(track->getX(), track->getY(), 384, 24).toFloat();
    g.fillRoundedRectangle(trackArea, 10.0f);
    g.fillRoundedRectangle(statusLabel->getBounds().toFloat(), 5.0f);
    g.fillRoundedRectangle(trackArea, 10.0f);

    g.setColour(juce::Colour(0xff000000));
    g.fillRect(cancelButton->getBounds());
}
