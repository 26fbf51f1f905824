#pragma once

#include "controls/widgets/KelBut.h"
#include "controls/widgets/KelWidget.h"
#include "controls/pages/ModalOnScreen.h"

// The transfer progress box: a veil over the whole main editor with a 400 x 40 box in its middle
// holding a track whose fill grows by 9 pixels a program (40 programs fill 360 of its 384
// pixels), a status line and CANCEL (id 999), to which the main editor listens. The main editor
// writes the progress with setProgress and closes the box with deleteAfterClick.
//
// The box enters the modal state, with the keyboard focus, once it is on screen (see
// ModalOnScreen).
class ProgBar : public KelWidget
{
public:
    static constexpr int cancelId = 999;
    static constexpr int pixelsPerProgram = 9;

    // A box for an editor of width x height, covering it.
    ProgBar(int width, int height);
    ~ProgBar() override;

    // value := count within minimum..maximum; the status line and statusText := text (the label
    // sends no notification); the fill := 9 x value pixels wide.
    void setProgress(int count, const juce::String& text);

    void paint(juce::Graphics& g) override;

    int value = 0;
    int minimum = 0;
    int maximum = 40;
    juce::String statusText;
    KelBut* cancelButton = nullptr;
    juce::Label* statusLabel = nullptr;
    juce::TextButton* track = nullptr;
    juce::TextButton* fill = nullptr;
    int boxX = 0;
    int boxY = 0;
    int boxWidth = 400;
    int boxHeight = 40;

private:
    ModalOnScreen modalOnScreen { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProgBar)
};
