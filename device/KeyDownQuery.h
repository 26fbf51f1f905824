#pragma once

// Answers whether a key of the computer keyboard is held down at this moment. The computer-key
// player asks it when the key state changes, to find the keys that were let go; tests answer it
// themselves, as no keyboard exists there.
class KeyDownQuery
{
public:
    virtual ~KeyDownQuery() = default;

    // keyCode: a character code or one of juce::KeyPress's key constants.
    virtual bool isKeyDown(int keyCode) const = 0;
};
