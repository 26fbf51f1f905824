#include "controls/widgets/SwitchLED.h"

#include "look/PictureStore.h"

#include <ArtworkData.h>

SwitchLED::SwitchLED()
    : ledImage(PictureStore::get(ArtworkData::led_strip_png, ArtworkData::led_strip_pngSize))
{
}

SwitchLED::~SwitchLED() = default;

void SwitchLED::mouseDown(const juce::MouseEvent& event)
{
    if (event.x > 19)
        return;

    isOn = !isOn;
    sendChangeMessage();
    repaint();
}

void SwitchLED::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff000000));
    // The lit source starts at column 15 and is cut at the strip's end, so the lit LED shows
    // columns 15 to 27 at x 0 to 12.
    g.drawImage(ledImage, 0, 5, 14, 9, isOn ? 15 : 0, 0, 14, 9);

    g.setColour(juce::Colour(labelColour));
    g.setFont(juce::Font("Arial", fontHeight, juce::Font::plain));
    g.drawText(label, 20, 0, 140, 18, juce::Justification::centredLeft, true);
}
