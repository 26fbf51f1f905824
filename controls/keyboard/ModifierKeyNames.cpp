/*
 * Gives the printed names of the command and option keys for a platform, and joins the command
 * name with a letter.
 */
#include "controls/keyboard/ModifierKeyNames.h"

juce::String ModifierKeyNames::command(Platform platform)
{
    return platform == Platform::macOS ? "Cmd" : "Ctrl";
}

juce::String ModifierKeyNames::option(Platform platform)
{
    return platform == Platform::macOS ? "Option" : "Alt";
}

juce::String ModifierKeyNames::shortcut(char letter, Platform platform)
{
    return command(platform) + "+ " + juce::String::charToString((juce::juce_wchar) letter);
}
