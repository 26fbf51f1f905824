#pragma once

#include "controls/widgets/KelWidget.h"

// A check box: a 20 x 11 box picture at (2, 2) with a label 30 pixels to the right of the box's
// left edge. A press with any button anywhere on the widget toggles isChecked and sends a change
// message at once, whether or not the release comes back inside. The label is drawn by the box
// itself (drawsOwnLabel) or by its parent through paintLabel, so that a parent can draw it outside
// the box's bounds.
class Check_But : public KelWidget, public juce::ChangeBroadcaster
{
public:
    Check_But();
    ~Check_But() override;

    // For a parent that draws the label itself: draws it into the parent's graphics at
    // (x + 30, y, 300, 15), x and y being the box's position in the parent. Nothing when the box
    // draws its own label.
    void paintLabel(juce::Graphics& g);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    bool isChecked = false;
    juce::uint32 labelColour = 0xff000000;
    float fontHeight = 14.0f;
    bool drawsOwnLabel = false;
    juce::String label;
    bool isPressed = false;
    juce::Image checkedImage, uncheckedImage, pressedImage;

private:
    void drawLabel(juce::Graphics& g, int x, int y) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Check_But)
};
