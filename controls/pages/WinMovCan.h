#pragma once

#include "controls/widgets/KelListenerList.h"
#include "controls/widgets/KelWidget.h"
#include "controls/pages/winToolListener.h"

// The caption strip of the library window: a close icon, lit while the pointer is over the strip.
// A release after a press anywhere (also off the strip) reports 122, the request to close the
// window, to every winToolListener, the last added first.
class WinMovCan : public KelWidget
{
public:
    static constexpr int closeCode = 122;

    WinMovCan();
    ~WinMovCan() override;

    void addListener(winToolListener* listener);
    // Calls windowToolClicked(this strip, code) on every listener, the last added first. The
    // library window's DONE button and Escape key report 122 through it too.
    void notifyListeners(int code);

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void moved() override;

    KelListenerList<winToolListener> listeners;
    int pressCode = closeCode;
    int releaseCode = closeCode;
    // 53 x 17 each; only the close icon in the left 16 x 17 pixels is drawn.
    juce::Image normalImage;
    juce::Image hoverImage;
    bool isHovered = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WinMovCan)
};
