#pragma once

#include "controls/widgets/KelWidget.h"

// An on/off switch drawn as a small LED with a label to its right. A press with any button on the
// LED's 20-pixel column toggles isOn and sends a change message; a press on the label does
// nothing. The owner may write isOn to show a state it keeps elsewhere (no message is sent then).
class SwitchLED : public KelWidget, public juce::ChangeBroadcaster
{
public:
    SwitchLED();
    ~SwitchLED() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    juce::String label;
    bool isOn = false;
    juce::uint32 labelColour = 0xffffffff;
    float fontHeight = 10.0f;
    // The dark LED in columns 0 to 13, the lit one in columns 14 to 27.
    juce::Image ledImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SwitchLED)
};
