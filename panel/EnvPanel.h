#pragma once

#include "controls/widgets/KelWidget.h"
#include "panel/Envel.h"

class VarnexAudioProcessor;

// The two envelope graphs under their captions: the filter envelope (id 12) on the left, the
// amplifier envelope (id 3) on the right. The main editor places it in its edit bar, listens to
// both graphs and stores them in the engine; the panel itself only listens. Message thread only.
class EnvPanel : public KelWidget, public juce::ChangeListener
{
public:
    static constexpr int filterId = 12;
    static constexpr int amplifierId = 3;

    explicit EnvPanel(VarnexAudioProcessor& processor);
    ~EnvPanel() override;

    void paint(juce::Graphics& g) override;
    // The graphs' messages are for the main editor; the panel takes no action on them.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    VarnexAudioProcessor& processor;
    Envel ampEnvel;
    Envel filterEnvel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EnvPanel)
};
