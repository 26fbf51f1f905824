/*
 * Places the filter and amplifier envelope graphs side by side under painted captions and
 * subscribes to both, while its own callback does nothing.
 */
#include "panel/EnvPanel.h"

#include "device/VarnexAudioProcessor.h"

EnvPanel::EnvPanel(VarnexAudioProcessor& owner)
    : processor(owner),
      ampEnvel(owner.engine.artwork),
      filterEnvel(owner.engine.artwork)
{
    // The id is what lets a listener tell the graphs apart, e.g. to pick the filter's bytes 43,
    // 45, 47 and 49.
    filterEnvel.id = filterId;
    filterEnvel.setBounds(40, 18, Envel::graphWidth, Envel::graphHeightPixels);
    addAndMakeVisible(filterEnvel);
    filterEnvel.addChangeListener(this);

    ampEnvel.id = amplifierId;
    ampEnvel.setBounds(280, 18, Envel::graphWidth, Envel::graphHeightPixels);
    addAndMakeVisible(ampEnvel);
    ampEnvel.addChangeListener(this);

    setSize(400, 400);
}

EnvPanel::~EnvPanel()
{
    // Unsubscribing here comes before the member graphs are destroyed.
    filterEnvel.removeChangeListener(this);
    ampEnvel.removeChangeListener(this);
}

void EnvPanel::changeListenerCallback(juce::ChangeBroadcaster*)
{
}

void EnvPanel::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xffdddddd));
    g.setFont(juce::Font("Arial", 11.0f, juce::Font::bold));
    g.drawText("FILTER  ENVELOPE", juce::Rectangle<int>(25, 2, 232, 14), juce::Justification::centred, true);
    g.drawText("AMPLIFIER  ENVELOPE", juce::Rectangle<int>(265, 2, 232, 14), juce::Justification::centred, true);
}
