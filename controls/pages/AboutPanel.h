#pragma once

#include "controls/widgets/KelWidget.h"
#include "controls/pages/ModalOnScreen.h"

// The about panel: a dimmed veil over the whole main editor with the picture of the selected
// synthesizer model and the version line. A click anywhere, or the end of its timer, sends a
// change message, on which the main editor closes it (with deleteAfterClick).
//
// The panel enters the modal state, with the keyboard focus, once it is on screen (see
// ModalOnScreen).
class AboutPanel : public KelWidget, public juce::ChangeBroadcaster, public juce::Timer
{
public:
    // model: 0 the five-voice picture, anything else the ten-voice one. With milliseconds above 0
    // the panel asks to be closed once that time has passed. The picture is placed for an editor
    // of width x height, and the panel covers it.
    AboutPanel(int model, int milliseconds, int width, int height);
    ~AboutPanel() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    int pictureX = 0;
    int pictureY = 0;
    int boxWidth = 600;
    int boxHeight = 460;
    bool timerRunning = false;
    juce::String versionText { "1.4.1" };
    // 512 x 400.
    juce::Image picture;

private:
    ModalOnScreen modalOnScreen { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AboutPanel)
};
