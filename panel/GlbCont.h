#pragma once

#include "controls/widgets/KelWidget.h"
#include "panel/MenuRunner.h"

class MidiCntrState;

// One control of the global settings panel: a knob, a list or a lamp toggle for one row of
// GlobalSettingsLayout. It shows byte `row` of the engine's global-parameter array and, when the
// user changes it, stores the new value there and sends it to the synthesizer at once as the
// row's NRPN. Values from a received dump show at the next repaint. A control without a row (-1)
// shows and does nothing. Message thread only; the array itself is shared with the MIDI input
// thread, which is why every access is one atomic load or store.
class GlbCont : public KelWidget, public juce::ChangeBroadcaster
{
public:
    explicit GlbCont(MidiCntrState* engine);
    ~GlbCont() override;

    // Takes the bounds, kind, maximum and option list of row 0..17 and the artwork of its kind.
    // Any other row is ignored.
    void setIndex(int newRow);

    // The row's value in the engine, 0 without a row.
    int globalValue() const;

    // The edit road: clamps v to 0..maximum; when it differs from the row's value, stores it,
    // repaints and sends the row's NRPN. An equal value sends nothing.
    void setGlobalValue(int v);
    // Flips 0 and 1 (any other value becomes 0); stores and repaints when that changed anything,
    // and sends the row's NRPN in any case.
    void toggleGlobalValue();

    // The list's menu answered with chosenId (item v + 1 for value v; 0 dismissed). A value is
    // sent again even when it is the one already set, so a choice always reaches the synthesizer.
    void listValueChosen(int chosenId);

    // The row's label, drawn into the panel's background: "Calibri" 12, white, top-left in
    // (area x - dx, area y - dy + 1, 200, 18).
    void paintLabel(juce::Graphics& g, int dx, int dy) const;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;

    MidiCntrState* engine;
    juce::Rectangle<float> area;
    int row = -1;
    int minimum = 0;
    int maximum = 0;
    int optionList = 0;
    int dragStartValue = 0;
    int width = 0, height = 0;
    int kind = 0;
    bool dragging = false;
    bool popupArmed = false;
    int knobFrame = 0;
    int downY = 0, downX = 0;
    juce::Image listImage;
    juce::Image lampImage;

    // Shows the list's menu; tests replace it.
    MenuRunner menuRunner = asyncMenuRunner();

private:
    void storeAndShow(int v);
    void sendValue();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GlbCont)
};
