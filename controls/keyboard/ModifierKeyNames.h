#pragma once

#include <juce_core/juce_core.h>

// The names of the modifier keys as the platform the editor runs on prints them on its keys, for
// every text that tells the user a key: the shortcuts in menus and tooltips ("Cmd+ F" on macOS,
// "Ctrl+ F" elsewhere) and the find popup's help ("Option" on macOS, "Alt" elsewhere). The key
// bar takes Command on macOS and Ctrl elsewhere for the same commands, so the texts follow it.
class ModifierKeyNames
{
public:
    enum class Platform
    {
        macOS,
        other // Linux, Windows
    };

    static constexpr Platform thisPlatform() noexcept
    {
       #if JUCE_MAC
        return Platform::macOS;
       #else
        return Platform::other;
       #endif
    }

    // The key that goes with a letter for a command: "Cmd" or "Ctrl".
    static juce::String command(Platform platform = thisPlatform());
    // The key held while typing into the find popup: "Option" or "Alt".
    static juce::String option(Platform platform = thisPlatform());
    // A command shortcut as the menus and tooltips show it: "Cmd+ F" or "Ctrl+ F".
    static juce::String shortcut(char letter, Platform platform = thisPlatform());
};
