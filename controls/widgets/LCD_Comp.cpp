/*
 * Shows a program's location, name and a top-right text on a zoomable LCD picture, and turns
 * clicks into either an engine event or a zone code. setDisplay stores the strings and repaints,
 * and paint draws three of them with fonts and boxes multiplied by the zoom. mouseDown chooses by
 * findOnClick. It either posts to the processor's engine, or uses zoneAt to find the zone, stores
 * it in clickCode and sends a change message.
 */
#include "controls/widgets/LCD_Comp.h"

#include "model/formatProgramLocation.h"
#include "device/VarnexAudioProcessor.h"
#include "look/PictureStore.h"

#include <ArtworkData.h>

LCD_Comp::LCD_Comp(VarnexAudioProcessor* processorToUse, bool opensFinder)
    : processor(processorToUse),
      findOnClick(opensFinder),
      backgroundImage(PictureStore::get(ArtworkData::lcd_background_png, ArtworkData::lcd_background_pngSize))
{
    // The constructor sets 200 x 48. Paint scales what it draws by the zoom, but this size is not
    // scaled.
    setSize(200, 48);
}

LCD_Comp::~LCD_Comp() = default;

void LCD_Comp::setDisplay(int newGroup, int newSlot, int newValue, const juce::String& name, const juce::String& text2,
                          const juce::String& text3, const juce::String& text4)
{
    slot = newSlot;
    group = newGroup;
    locationText = formatProgramLocation(newGroup, newSlot);
    value = newValue;
    programName = name;
    topRightText = text2;
    extraText = text3;
    markText = text4;
    repaint();
}

int LCD_Comp::zoneAt(int x, int y) const
{
    // The left and top bounds follow the zoom, the right and bottom ones do not. The top-right
    // zone is tested before the location, which it mostly covers.
    if (y > scaled(28.0f) && y <= 39 && x > scaled(12.0f) && x <= 181)
        return nameZone;
    if (y > scaled(7.0f) && y <= 19 && x > scaled(20.0f) && x <= 127)
        return topRightZone;
    // A point with y = 20 can only be the location, because the top-right zone ends at 19. A point
    // with x from 116 to 127 can only be the top right.
    if (y > scaled(7.0f) && y <= 20 && x > scaled(12.0f) && x <= 115)
        return locationZone;
    return 0;
}

void LCD_Comp::mouseDown(const juce::MouseEvent& event)
{
    // This path returns before any zone test, so such a display never sets clickCode.
    if (findOnClick)
    {
        if (processor != nullptr)
            processor->engine.postEvent(openFinderEvent);
        return;
    }

    if (const int zone = zoneAt(event.x, event.y); zone != 0)
    {
        // Stored before the message because the owner reads it only when its callback runs later.
        clickCode = zone;
        sendChangeMessage();
    }
}

void LCD_Comp::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff000000));
    g.fillRect(getLocalBounds());
    g.drawImage(backgroundImage, 0, 0, scaled(200.0f), scaled(48.0f), 0, 0, 200, 64);

    g.setColour(juce::Colour(0xffdddddd));
    g.setFont(juce::Font("Arial", 14.0f * zoom, juce::Font::plain));
    // The last argument puts an ellipsis on text too long for its box instead of letting it
    // overflow.
    g.drawText(locationText, scaled(12.0f), scaled(7.0f), scaled(104.0f), scaled(14.0f),
               juce::Justification::centredLeft, true);
    g.setFont(juce::Font("Arial", 16.0f * zoom, juce::Font::plain));
    g.drawText(programName, scaled(12.0f), scaled(28.0f), scaled(170.0f), scaled(12.0f),
               juce::Justification::centredLeft, true);
    g.setFont(juce::Font("Arial", 12.0f * zoom, juce::Font::plain));
    g.drawText(topRightText, scaled(20.0f), scaled(7.0f), scaled(170.0f), scaled(13.0f),
               juce::Justification::centredRight, true);
}

void LCD_Comp::resized()
{
}
