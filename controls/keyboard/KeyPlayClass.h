#pragma once

#include "controls/widgets/KelListenerList.h"
#include "controls/widgets/KelWidget.h"
#include "controls/keyboard/KeyPlayListener.h"

class MidiCntrState;

// The key bar: a small text strip that holds the keyboard focus of an editor window. It offers
// keys to its listeners as KeyPlayCodes with its senderId:
//   Home 1, End 4, Insert 5, Backspace 8, Tab 9, Page Up 11, Page Down 12, Return 13, Escape 27,
//   Left 28, Right 29, Up 30, Down 31, Space 32, Delete 127, F1..F12 200..211 (always offered);
//   any other key: the low 8 bits of its key code (offered only with Shift, Ctrl, Alt or Command),
//   a letter always as its upper-case code, whatever case the platform delivers.
// A key no listener takes goes, with Shift and the computer keys switched on, to the engine's
// computer-key player as its code + 32 (an upper-case letter becomes its lower-case letter). A
// key used shows the player's status text for 750 ms. Every change of key state lets the player
// end the notes of keys let go. The mouse on the bar goes to the listeners, so the panel around
// it can be dragged by it.
class KeyPlayClass : public KelWidget, public juce::Timer
{
public:
    static constexpr int textShownMs = 750;
    static constexpr int textWidth = 400;

    KeyPlayClass(MidiCntrState* engine, juce::int32 senderId);
    ~KeyPlayClass() override;

    void addListener(KeyPlayListener* listener);

    // The KeyPlayCode of a key with a code of its own, or -1 for every other key.
    static int fixedCodeOf(const juce::KeyPress& key);
    // The key's code with a letter as its upper-case code: X11 delivers lower-case letters while
    // Ctrl or Alt is held (Ctrl+R as 114), and the caps lock turns the case around.
    static int letterCaseFreeCodeOf(const juce::KeyPress& key);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    bool keyStateChanged(bool isKeyDown) override;
    void modifierKeysChanged(const juce::ModifierKeys& modifiers) override;
    void resized() override;
    void timerCallback() override;

    MidiCntrState* engine;
    KelListenerList<KeyPlayListener> listeners;
    juce::uint32 backgroundColour = 0;
    juce::uint32 textColour = 0xffffffff;
    float fontHeight = 12.0f;
    juce::String text;
    juce::int32 senderId;

private:
    // Asks every listener, the last added first; true when at least one took the key.
    bool offerToListeners(int code, const juce::ModifierKeys& modifiers);
    juce::Point<int> positionInParent(const juce::MouseEvent& event) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeyPlayClass)
};
