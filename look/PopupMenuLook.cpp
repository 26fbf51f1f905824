/*
 * Provides the single popup-menu look: the constructor sets five popup colours, the destructor
 * clears the singleton pointer, and makePopupMenuLook hands out the instance, creating it on first
 * call.
 */
#include "look/PopupMenuLook.h"

JUCE_IMPLEMENT_SINGLETON(PopupMenuLook)

PopupMenuLook::PopupMenuLook()
{
    setColour(juce::PopupMenu::backgroundColourId, juce::Colour(0xff000000));
    setColour(juce::PopupMenu::textColourId, juce::Colour(0xffffffff));
    setColour(juce::PopupMenu::headerTextColourId, juce::Colour(0xffffffff));
    setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(0xff808080));
    setColour(juce::PopupMenu::highlightedTextColourId, juce::Colour(0xffffffff));
}

PopupMenuLook::~PopupMenuLook()
{
    clearSingletonInstance();
}

juce::LookAndFeel_V2* makePopupMenuLook()
{
    return PopupMenuLook::getInstance();
}
