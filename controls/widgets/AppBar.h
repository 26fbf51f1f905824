#pragma once

#include "controls/widgets/AppSetBarBut.h"
#include "controls/widgets/KelBut.h"
#include "controls/widgets/KelLabel.h"
#include "controls/widgets/KelWidget.h"

class VarnexAudioProcessor;

// The bar across the top of the editor: it paints the bar background, darkened, with a dark lower
// edge, and holds the top-bar buttons, the preset-manager button and the MIDI channel label, which
// the main editor creates, places and keeps in the fields below. The bar deletes all of them when
// it goes.
class AppBar : public KelWidget, public juce::ChangeBroadcaster
{
public:
    AppBar();
    ~AppBar() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    VarnexAudioProcessor* processor = nullptr;
    AppSetBarBut* settingsButton = nullptr;
    // The x that follows the last placed button.
    int nextButtonX = 0;
    // Positions in buttons of SEND, FILE, EDIT and MODEL.
    int sendIndex = 5;
    int fileIndex = 1;
    int editIndex = 2;
    int modelIndex = 8;
    // In creation order: BANKS, FILE, EDIT, MIDI, PARAM, SEND, RECV, WRITE, MODEL.
    juce::OwnedArray<KelBut> buttons;
    // Further buttons the main editor searches on a click.
    juce::OwnedArray<KelBut> extraButtons;
    KelLabel* channelLabel = nullptr;
    // The bar background (2180 x 184), drawn scaled to the bar.
    juce::Image backgroundImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AppBar)
};
