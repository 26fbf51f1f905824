#pragma once

#include "controls/widgets/KelWidget.h"

// A plain text label: the whole label filled with backgroundColour and, when there is text, the
// text in "Arial" of fontHeight and fontStyle (0 plain, 1 bold) in the top 20 pixels with the
// framework's justification flags, shortened with an ellipsis when too long.
class SimpleLabel : public KelWidget
{
public:
    SimpleLabel();
    ~SimpleLabel() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::uint32 backgroundColour = 0xff000000;
    juce::uint32 textColour = 0xffffffff;
    float fontHeight = 12.0f;
    int fontStyle = 0;
    int justification = juce::Justification::centred;
    juce::String text;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SimpleLabel)
};
