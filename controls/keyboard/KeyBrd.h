#pragma once

#include "controls/widgets/KelWidget.h"
#include "controls/keyboard/KeyPlayClass.h"
#include "controls/keyboard/KeyPlayListener.h"
#include "controls/keyboard/OctaveKeyClass.h"
#include "controls/keyboard/PianoPad.h"
#include "controls/keyboard/VelIndClass.h"
#include "controls/keyboard/WheelCnt.h"

class Cable_Listener;
class MidiCntrState;

// The keyboard panel along the bottom of the main editor: the velocity setter, the 65-key piano,
// the pitch-bend and modulation wheels, the octave strip, the main key bar (sender id 0) and, on
// its top strip, the link status text. It scales with the editor up to 100 %, and dragging its
// top strip or its key bar slides it up over the synth panel (between y 24 and its resting top);
// the end of such a drag is a change message, after which the owner reads the bounds.
class KeyBrd : public KelWidget,
               public KeyPlayListener,
               public juce::ChangeListener,
               public juce::ChangeBroadcaster
{
public:
    static constexpr int mainKeyBarId = 0;

    // hostParameters receives the wheels' host reports; null (the control edition) reports none.
    KeyBrd(MidiCntrState* engine, Cable_Listener* hostParameters);
    ~KeyBrd() override;

    // Bounds (0, y, width x s, height x the kept scale); s is kept only when it is 1 or less, and
    // the children are laid out at the kept scale. Brings the panel to the front.
    void setScale(int y, int width, int height, float s);

    void setStatusText(const juce::String& text);

    // The lowest the panel may go: (H + 18) x scale, H being the editor height the editor shell
    // opens with.
    int restingTop() const;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    void spareCallback() override;
    // The panel takes no key.
    bool keyCommand(juce::int32 senderId, juce::int32 keyCode, bool shift, bool alt, bool command, bool ctrl) override;
    void keyBarMouseDown(juce::int32 x, juce::int32 y) override;
    void keyBarMouseUp(juce::int32 x, juce::int32 y) override;
    void keyBarMouseDrag(juce::int32 x, juce::int32 y) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    MidiCntrState* engine;
    std::unique_ptr<KeyPlayClass> keyBar;
    float scale = 1.0f;
    std::unique_ptr<OctaveKeyClass> octaveStrip;
    std::unique_ptr<WheelCnt> modWheel;
    std::unique_ptr<WheelCnt> pitchWheel;
    juce::String statusText { "OFF-LINE" };
    std::unique_ptr<VelIndClass> velocitySetter;
    std::unique_ptr<PianoPad> pianoPad;
    juce::Image wheelWellImage;
    int dragStartY = 0;
    bool dragging = false;
    // The bars' background; its top-left 1746 x 23 pixels make the top strip.
    juce::Image stripImage;

private:
    bool isOnTopStrip(int y) const;
    // Moves the panel to top y, kept between 24 and the resting top.
    void moveTo(int y);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeyBrd)
};
