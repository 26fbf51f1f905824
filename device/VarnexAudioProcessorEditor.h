#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VarnexAudioProcessor;

// The plug-in window: a thin shell around the main component, with a resize corner and the
// window's one tooltip window. It opens at the size stored in the settings record, within its
// limits; the corner and the host resize it within the same limits (sizeLimits); it keeps the main
// component filling it, and takes the main component's width when the main component announces a
// change of its own.
class VarnexAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::ChangeListener
{
public:
    static constexpr int minimumWidth = 454;
    static constexpr int maximumWidth = 2426;
    static constexpr int minimumHeight = 298;
    static constexpr int maximumHeight = 644;
    static constexpr int cornerSize = 16;
    static constexpr int tooltipDelayMs = 700;

    explicit VarnexAudioProcessorEditor(VarnexAudioProcessor& owner);
    ~VarnexAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    // From the main component: adopt its width, keep the height and position.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    // The first size of the window from the stored editor size and the display's usable area,
    // always within the window's limits.
    static juce::Point<int> initialSize(int storedWidth, int storedHeight, int displayWidth, int displayHeight);

    VarnexAudioProcessor& audioProcessor;
    std::unique_ptr<juce::Component> mainComp;
    std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;
    juce::ComponentBoundsConstrainer sizeLimits;
    juce::TooltipWindow tooltips { nullptr, tooltipDelayMs };

private:
    juce::ChangeBroadcaster* mainCompBroadcaster = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VarnexAudioProcessorEditor)
};
