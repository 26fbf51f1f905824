#pragma once

#include "controls/widgets/KelBut.h"
#include "controls/widgets/KelWidget.h"
#include "controls/widgets/LCD_Comp.h"

class VarnexAudioProcessor;

// The bar above the synth panel: it paints the bar background, darkened, with a dark upper edge,
// and the logo of the selected synthesizer model right of the program display (or of the envelope
// panel while that is shown), but no further left than 320 pixels from the right end. The main
// editor creates the children and fills every field; the bar deletes its children when it goes.
class EditBar : public KelWidget, public juce::ChangeBroadcaster
{
public:
    EditBar();
    ~EditBar() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    VarnexAudioProcessor* processor = nullptr;
    // The main editor's program display, placed at displayPosition with its own size.
    LCD_Comp* programDisplay = nullptr;
    // 300 x 60 logo of the selected model.
    juce::Image logoImage;
    KelBut* envelopeButton = nullptr;
    juce::Component* envelopePanel = nullptr;
    // The bar background (2180 x 184), the same picture as the top bar's.
    juce::Image backgroundImage;
    juce::Point<int> displayPosition { 16, 24 };

private:
    // Where the logo starts: the larger of width - 320 and the right edge of the envelope panel
    // when it is visible, else the right edge of the program display plus 10.
    int logoX() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditBar)
};
