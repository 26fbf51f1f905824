#pragma once

#include "controls/widgets/KelWidget.h"

// A text label with its own font, justification and colours, on nothing (frame mode 0), on a
// filled background (1) or on a filled and framed background (2). A press strictly inside it
// (the edges excluded) sends a change message, so owners use it as a clickable field. A label
// whose font name is still empty draws in "Arial".
class KelLabel : public KelWidget, public juce::ChangeBroadcaster, public juce::SettableTooltipClient
{
public:
    KelLabel();
    ~KelLabel() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    int frameMode = 0;
    float fontHeight = 12.0f;
    juce::uint32 textColour = 0xffffffff;
    juce::String fontName;
    juce::String text;
    int justification = juce::Justification::centred;
    int fontStyle = juce::Font::plain;
    juce::uint32 backgroundColour = 0xff000000;
    juce::uint32 frameColour = 0xff9f9f9f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KelLabel)
};
