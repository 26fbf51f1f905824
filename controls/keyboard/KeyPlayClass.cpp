/*
 * Turns key presses into KeyPlayCodes, offers them to every listener, and passes unused Shift keys
 * to the engine's computer-key player. Whatever status text the engine leaves is shown until the
 * timer clears it. Mouse events are turned into parent coordinates and passed to the listeners.
 */
#include "controls/keyboard/KeyPlayClass.h"

#include "device/MidiCntrState.h"

namespace
{
// Shift held with a letter turns its upper-case code into the player's lower-case one.
constexpr int playerCodeShift = 32;
} // namespace

KeyPlayClass::KeyPlayClass(MidiCntrState* owner, juce::int32 id) : engine(owner), senderId(id)
{
    // The bar needs the focus, or keyPressed is never called.
    setWantsKeyboardFocus(true);
    setSize(10, 10);
}

KeyPlayClass::~KeyPlayClass() = default;

void KeyPlayClass::addListener(KeyPlayListener* listener)
{
    listeners.add(listener);
}

int KeyPlayClass::fixedCodeOf(const juce::KeyPress& key)
{
    using K = juce::KeyPress;
    const int code = key.getKeyCode();
    const std::pair<int, int> table[] = {
        { K::homeKey, 1 },       { K::endKey, 4 },        { K::insertKey, 5 },   { K::backspaceKey, 8 },
        { K::tabKey, 9 },        { K::pageUpKey, 11 },    { K::pageDownKey, 12 }, { K::returnKey, 13 },
        { K::escapeKey, 27 },    { K::leftKey, 28 },      { K::rightKey, 29 },   { K::upKey, 30 },
        { K::downKey, 31 },      { K::spaceKey, 32 },     { K::deleteKey, 127 }, { K::F1Key, 200 },
        { K::F2Key, 201 },       { K::F3Key, 202 },       { K::F4Key, 203 },     { K::F5Key, 204 },
        { K::F6Key, 205 },       { K::F7Key, 206 },       { K::F8Key, 207 },     { K::F9Key, 208 },
        { K::F10Key, 209 },      { K::F11Key, 210 },      { K::F12Key, 211 },
    };
    for (const auto& entry : table)
        if (entry.first == code)
            return entry.second;
    return -1;
}

int KeyPlayClass::letterCaseFreeCodeOf(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // For example, 'r' (114) becomes 'R' (82), and non-letters pass unchanged.
    return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}

bool KeyPlayClass::offerToListeners(int code, const juce::ModifierKeys& modifiers)
{
    // Every listener hears the key, also after one has taken it.
    bool handled = false;
    listeners.call(*this, [&](KeyPlayListener& listener) {
        // The listener call stands left of the ||, so it is never skipped once handled is true.
        handled = listener.keyCommand(senderId, code, modifiers.isShiftDown(), modifiers.isAltDown(),
                                      modifiers.isCommandDown(), modifiers.isCtrlDown())
                  || handled;
    });
    return handled;
}

bool KeyPlayClass::keyPressed(const juce::KeyPress& key)
{
    // Cleared first, so the text shown afterwards is only what this key produced.
    engine->keyStatusText.clear();

    const auto modifiers = key.getModifiers();
    const int fixedCode = fixedCodeOf(key);
    bool used = false;

    if (fixedCode >= 0)
    {
        // A fixed key that nobody takes is reported unused, so it can be handled elsewhere.
        if (listeners.size() == 0 || !offerToListeners(fixedCode, modifiers))
            return false;
        used = true;
    }
    else
    {
        const bool anyModifier = modifiers.testFlags(juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                                                     | juce::ModifierKeys::altModifier
                                                     | juce::ModifierKeys::commandModifier);
        if (anyModifier && listeners.size() > 0)
            used = offerToListeners(letterCaseFreeCodeOf(key) & 0xff, modifiers);

        if (!used)
        {
            const int keyCode = letterCaseFreeCodeOf(key);
            if (keyCode > 255)
                return false;
            // The player runs only when the computer-keys byte is 1 and Shift is held. Shift+A
            // (65) reaches it as 97.
            if (engine->settings.getByte(SettingsBlock::computerKeysOn) != 1 || !modifiers.isShiftDown()
                || !engine->computerKeyPressed(keyCode + playerCodeShift))
                return false;
        }
    }

    text = engine->keyStatusText;
    repaint();
    // Restarting on each key keeps the text up for 750 ms after the last one.
    startTimer(textShownMs);
    return true;
}

bool KeyPlayClass::keyStateChanged(bool)
{
    // The player's answer says whether the change was used.
    return engine->computerKeysReleased();
}

void KeyPlayClass::modifierKeysChanged(const juce::ModifierKeys&)
{
}

void KeyPlayClass::resized()
{
}

void KeyPlayClass::timerCallback()
{
    stopTimer();
    text.clear();
    repaint();
}

juce::Point<int> KeyPlayClass::positionInParent(const juce::MouseEvent& event) const
{
    // The bar at (400, 4) turns a press at (10, 5) into (410, 9).
    return { event.x + getX(), event.y + getY() };
}

void KeyPlayClass::mouseDown(const juce::MouseEvent& event)
{
    const auto p = positionInParent(event);
    listeners.call(*this, [p](KeyPlayListener& listener) { listener.keyBarMouseDown(p.x, p.y); });
}

void KeyPlayClass::mouseDrag(const juce::MouseEvent& event)
{
    const auto p = positionInParent(event);
    listeners.call(*this, [p](KeyPlayListener& listener) { listener.keyBarMouseDrag(p.x, p.y); });
}

void KeyPlayClass::mouseUp(const juce::MouseEvent& event)
{
    const auto p = positionInParent(event);
    listeners.call(*this, [p](KeyPlayListener& listener) { listener.keyBarMouseUp(p.x, p.y); });
}

void KeyPlayClass::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(backgroundColour));
    g.setColour(juce::Colour(textColour));
    g.setFont(juce::Font("Arial", fontHeight, juce::Font::plain));
    // The text is clipped to the first 400 pixels, whatever the bar's width.
    g.drawText(text, 0, 0, textWidth, getHeight(), juce::Justification::centredLeft, true);
}
