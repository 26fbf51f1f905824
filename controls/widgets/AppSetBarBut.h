#pragma once

#include "controls/widgets/KelWidget.h"

// The preset-manager button at the left end of the top bar, drawn as three grey bars. A release
// of a press on it, wherever the pointer then is, sets eventCode to 128 and sends a change message.
class AppSetBarBut : public KelWidget, public juce::ChangeBroadcaster, public juce::SettableTooltipClient
{
public:
    static constexpr int releasedCode = 128;

    AppSetBarBut();
    ~AppSetBarBut() override;

    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    int eventCode = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AppSetBarBut)
};
