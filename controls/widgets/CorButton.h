#pragma once

#include "controls/widgets/KelWidget.h"

// The corner box of the panel host: the panel zoom as a percentage on the left (x < 39), and a
// resize zone on the right that reports a new panel size while it is dragged. Dragging down makes
// the reported height larger, dragging left the reported width. The owner writes startWidth and
// startHeight (its own size) whenever it places the corner, and reads eventCode and the new size
// in its change callback:
//   320 a drag started (the new size is the start size),
//   321 the drag moved to a new size,
//   322 the drag ended at the size of the last drag step (a press without a drag ends at the
//       start size, so it changes nothing).
// Messages coalesce, so the owner takes the size from newWidth and newHeight, not from the number
// of messages.
class CorButton : public KelWidget, public juce::ChangeBroadcaster
{
public:
    static constexpr int dragStarted = 320;
    static constexpr int dragMoved = 321;
    static constexpr int dragEnded = 322;

    CorButton();
    ~CorButton() override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    int eventCode = 0;
    int newWidth = 0, newHeight = 0;
    int startWidth = 0, startHeight = 0;
    int downX = 0, downY = 0;
    int lastWidth = 0, lastHeight = 0;
    int deltaX = 0, deltaY = 0;
    // 99 after a press on the resize zone, 97 after a press on the percentage.
    int mode = 0;
    juce::Image zoomImage;
    // Shown alone when the widget is narrower than 15 pixels.
    juce::Image cornerImage;
    int zoomPercent = 100;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorButton)
};
