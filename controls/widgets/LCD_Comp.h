#pragma once

#include "controls/widgets/KelWidget.h"
#include "look/ZoomScale.h"

class VarnexAudioProcessor;

// The LCD-style program display, 200 x 48 at zoom 1: the location of a program (group, bank,
// program) on the top line, a text at the top right (its owners put the category name there) and
// the program's name below.
//
// A display built with findOnClick set (the edit bar's) posts the event 0x52300000 to the engine
// on every click, on which the main editor opens the program finder. One built without it (the
// "Write to" dialog's) reports clicks on three zones: clickCode 2 the name line, 3 the top right,
// 1 the location, each followed by a change message; a click outside them does nothing.
class LCD_Comp : public KelWidget, public juce::ChangeBroadcaster, public ZoomScale
{
public:
    static constexpr juce::int32 openFinderEvent = 0x52300000;
    static constexpr int locationZone = 1;
    static constexpr int nameZone = 2;
    static constexpr int topRightZone = 3;

    // The processor is not owned and may be null (no event is posted then).
    LCD_Comp(VarnexAudioProcessor* processor, bool findOnClick);
    ~LCD_Comp() override;

    // Stores the location (and its text), the value, the name and the three texts; repaints.
    // No change message.
    void setDisplay(int group, int slot, int value, const juce::String& name, const juce::String& text2,
                    const juce::String& text3, const juce::String& text4);

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    VarnexAudioProcessor* processor;
    // 1, 2 or 3: the zone of the last click reported.
    int clickCode = 0;
    juce::String programName;
    int slot = 0;
    int group = 0;
    // Kept for the owner (the category index), not drawn.
    int value = 0;
    const bool findOnClick;
    juce::String locationText;
    juce::String topRightText;
    // Kept for the owner, not drawn.
    juce::String markText;
    juce::String extraText;
    // 238 x 64; the left 200 x 64 are drawn squeezed into 200 x 48.
    juce::Image backgroundImage;

private:
    // The zone under the point, or 0.
    int zoneAt(int x, int y) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LCD_Comp)
};
