#pragma once

#include "controls/widgets/KelWidget.h"
#include "look/ZoomScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VarnexAudioProcessor;

// One control of the synth panel, bound to one byte of the current program: a knob with its value
// text, or a switch drawn as a button cap with one or two LEDs. The control keeps no value of its
// own: it reads the current program's byte whenever it draws or reacts to the mouse (0 when the
// program is shorter).
//
// setValue is the one road every user edit takes: clamp to the byte's range, store (under the
// engine's lock), update the text and knob frame, report to the host, send the NRPN at once, and
// for the eight envelope bytes 43..50 send a change message so the envelope graphs follow. Values
// from outside (host automation, the synthesizer, a program load) are shown with showValue, which
// neither stores, reports nor sends.
//
// The owner (the edit surface) fills index, kind, displayType, the unscaled rectangle and the two
// images after construction, sets zoom at every layout and listens to the change messages; it
// reads index, kind, value and eventCode in its callback. Message thread only.
class KelCont : public KelWidget, public juce::ChangeBroadcaster, public ZoomScale
{
public:
    // The kind of a byte without a control: the table's -1 read as unsigned 16 bits.
    static constexpr int noControl = 65535;
    // eventCode after a popup-menu click that was ignored.
    static constexpr int ignoredClick = 100;
    // Pixels of mouse travel per value step of a knob drag.
    static constexpr float pixelsPerStep = 1.5f;
    // The program bytes of the two envelopes (filter: odd, amplifier: even).
    static constexpr int firstEnvelopeByte = 43;
    static constexpr int lastEnvelopeByte = 50;

    explicit KelCont(VarnexAudioProcessor& processor);
    ~KelCont() override;

    // The edit road (see above). With notify the value is reported and sent even when the stored
    // byte already holds it (the engine sends nothing for an NRPN it has just sent).
    void setValue(int newValue, bool notify);

    // Shows a value that came from outside: the value clamped to the byte's range, its text and
    // (for a knob) its frame. The stored byte is left as it is, so the panel never changes a
    // program merely by showing it.
    void showValue(int newValue);

    // The current program's byte `index`; 0 when the program is shorter.
    int storedValue() const;
    // The stored byte as the control shows it: limited to the byte's range. Drags and the wheel
    // start from it.
    int shownValue() const;
    // The value limited to the byte's range: above the maximum gives the maximum (truncated), then
    // below the minimum gives the minimum.
    int clampToRange(int newValue) const;
    // The byte's range from the engine's tables.
    int minimumOfByte() const;
    float maximumOfByte() const;

    // The indicator frame 0..60 of a knob over minimum..maximum showing `value` (halves rounded to
    // the even neighbour). A range of 0 or less gives frame 0.
    static int knobFrame(int value, int minimum, float maximum);

    // A switch of any kind (drawn as a button cap with LEDs); knobs and noControl are not.
    static bool isSwitchKind(int controlKind) noexcept;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;

    VarnexAudioProcessor& processor;
    // The program byte this control edits (0..127; the panel uses 0..54, 87 and 89).
    int index = 0;
    // The last value set by the mouse or an envelope drag (toggle, cycle step, drag or wheel
    // result); the three-state switch re-applies it when the stored byte is out of its range.
    int value = 0;
    // ignoredClick after a popup-menu click; 0 again after an accepted mouse-down or a setValue.
    int eventCode = 0;
    // The knob body kind handed to KelResor::drawKnob; 0 for every panel knob.
    int bodyKind = 0;
    // The ControlKind of the byte read as unsigned 16 bits (noControl: draws nothing, ignores clicks).
    int kind = noControl;
    int displayType = 0;
    // The value shown when a knob drag began.
    int dragStart = 0;
    // The position of the last accepted mouse-down, in this control's coordinates.
    int downX = 0, downY = 0;
    // The knob's indicator frame 0..60.
    int frame = 0;
    bool dragArmed = false;
    // A push switch (103) is held down and drawn shaded.
    bool pressed = false;
    // 30 x 30: red LED off (0, 0), red on (15, 0), amber off (0, 15), amber on (15, 15).
    juce::Image ledImage;
    // 52 x 70: the dark button cap.
    juce::Image capImage;
    juce::String valueText;
    // The control's rectangle on the panel at zoom 1.
    float unscaledX = 0.0f, unscaledY = 0.0f, unscaledWidth = 0.0f, unscaledHeight = 0.0f;
    // The layout row's width and height (unscaled); knobWidth centres the knob and its text.
    int knobWidth = 0, knobHeight = 0;

private:
    // Text, frame and repaint for a value already inside the range.
    void showClamped(int clamped);
    // Writes the byte under the engine's lock.
    void storeByte(int clamped);
    void drawLed(juce::Graphics& g, int designX, int cellX, int cellY) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KelCont)
};
