#pragma once

#include "controls/widgets/CorButton.h"
#include "controls/widgets/HorScrollClass.h"
#include "controls/widgets/KelWidget.h"
#include "panel/EditSurface.h"

#include <memory>

class VarnexAudioProcessor;

// The strip of the main editor that shows the synth panel: it owns the main edit surface, a
// horizontal scroll bar for hosts narrower than the panel and the zoom corner at its bottom right.
// It lays them out 10 ms after the last size change (so a burst of resizes costs one layout and
// one rendering of the panel) at the zoom stored in the settings, and records its own size in the
// settings. The main editor listens to the zoom corner and moves the scroll bar for the section
// jumps. Message thread only.
class EditorPanel : public KelWidget,
                    public juce::ChangeListener,
                    public juce::ChangeBroadcaster,
                    public juce::Timer
{
public:
    static constexpr int layoutDelayMs = 10;
    static constexpr int stripHeight = 14;
    static constexpr int cornerWidth = 50;
    // A host narrower than this (while the editor is being built) records no size.
    static constexpr int smallestStoredWidth = 100;

    explicit EditorPanel(VarnexAudioProcessor& processor);
    ~EditorPanel() override;

    // The stored panel zoom (settings, zoom x 1000), raised to the engine's minimum zoom, at most 1.
    float panelZoom() const;

    // Shows the scroll bar when the panel is wider than the host, else hides it.
    void updateScrollBar();

    void resized() override;
    void timerCallback() override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void paint(juce::Graphics& g) override;

    VarnexAudioProcessor& processor;
    // Built after the control layout table is fresh, hence held by pointer.
    std::unique_ptr<EditSurface> surface;
    CorButton zoomCorner;
    // Its value is the panel's x offset at zoom 1.
    HorScrollClass scrollBar;

private:
    void bringToFront(juce::Component& child);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditorPanel)
};
