#pragma once

#include "controls/widgets/KelWidget.h"
#include "panel/GlbCont.h"
#include "panel/Global_Listener.h"

class MidiCntrState;

// The panel of the synthesizer's global settings: one GlbCont per row of GlobalSettingsLayout on
// a dark rounded background that carries the row labels and a close icon. The MIDI settings
// window opens it, listens to it and closes it; a press on the close icon only asks the listeners
// to close it (Global_Listener::globalsPanelEvent 2222). Message thread only.
class Global_Container : public KelWidget
{
public:
    static constexpr int closeRequest = 2222;
    static constexpr int numControls = 40;

    explicit Global_Container(MidiCntrState* engine);
    ~Global_Container() override;

    // Under the list's lock; adding a listener already present does nothing.
    void addListener(Global_Listener* listener);
    void removeListener(Global_Listener* listener);

    // A press inside the close icon's zone (9..24 in x and y, edges included) asks every listener,
    // the last registered first, to close the panel. Presses on a control go to the control.
    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    // Renders the background at the new size: the rounded panel, the row labels, the close icon.
    void resized() override;

    juce::Array<Global_Listener*, juce::CriticalSection> listeners;
    MidiCntrState* engine;
    // The first 18 carry rows 0..17; the others have no row and stay hidden.
    juce::OwnedArray<GlbCont> controls;
    juce::Image closeIcon;
    juce::Image background;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Global_Container)
};
