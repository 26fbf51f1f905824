/*
 * A draggable velocity bar bound to the keyVelocity settings byte. setValue pulls the byte in.
 * showValue stores any changed value, writes it back to the settings and repaints only the bar
 * area; its callers do the clamping. mouseDown decides whether a drag may change the value, and
 * paint draws the bar, the number and the title from value.
 */
#include "controls/keyboard/VelIndClass.h"

#include "device/MidiCntrState.h"
#include "look/PictureStore.h"

#include <ArtworkData.h>

VelIndClass::VelIndClass(MidiCntrState* owner) : engine(owner)
{
    iconImage = PictureStore::get(ArtworkData::velocity_icon_png, ArtworkData::velocity_icon_pngSize);
    setSize(70, 118);
}

VelIndClass::~VelIndClass() = default;

void VelIndClass::setValue()
{
    // A negative stored byte is shown as 0 and written back as 0.
    showValue(juce::jlimit(0, 127, (int) engine->settings.getSignedByte(SettingsBlock::keyVelocity)));
}

void VelIndClass::showValue(int newValue)
{
    // value starts at -1, so the first call always stores, writes back and repaints.
    if (newValue == value)
        return;
    value = newValue;
    engine->settings.setByte(SettingsBlock::keyVelocity, value);
    repaintBar();
}

void VelIndClass::repaintBar()
{
    // The repainted strip runs from y 16 to 118 at scale and is 60 wide, clipped to the component;
    // nothing is repainted when the clipped strip is empty.
    const int top = juce::jmax(0, scaled(16.0f));
    const int width = juce::jmin(getWidth(), scaled(60.0f));
    const int bottom = juce::jmin(getHeight(), scaled(16.0f) + scaled(102.0f));
    if (width > 0 && bottom - top > 0)
        repaint(0, top, width, bottom - top);
}

void VelIndClass::mouseDown(const juce::MouseEvent& event)
{
    // Only a press over the left part arms dragging; a press anywhere else disarms it until the
    // next press.
    armed = (float) event.x < 40.0f * zoom;
}

void VelIndClass::mouseDrag(const juce::MouseEvent& event)
{
    if (armed)
        showValue(juce::jlimit(0, 127, 127 - event.y));
}

void VelIndClass::paint(juce::Graphics& g)
{
    const float z = zoom;

    g.setColour(juce::Colour(0xff000000));
    g.drawImage(iconImage, scaled(26.0f), scaled(16.0f), scaled(27.0f), scaled(13.0f), 0, 0, 27, 13);

    const juce::Rectangle<float> track(0.0f, 16.0f * z, 15.0f * z, 103.0f * z);
    g.setColour(juce::Colour(0x66374c53));
    g.fillRoundedRectangle(track, 3.0f * z);
    // The unlit part from the top; the lit part below it grows with the value.
    g.setColour(juce::Colour(0xff101010));
    // The unlit height is (127 - value) / 127 of the track: value 127 leaves none, value 0 covers
    // it all, and 64 covers about 51 z.
    g.fillRoundedRectangle(track.withHeight((float) (127 - value) * 103.0f * z / 127.0f), 3.0f * z);
    g.setColour(juce::Colour(0xff4d5051));
    g.drawRoundedRectangle(track, 3.0f * z, 1.6f * z);

    g.setColour(juce::Colour(0xff76bdd2));
    g.setFont(juce::Font("Arial", 11.0f * z, juce::Font::plain));
    g.drawText(juce::String(value), scaled(26.0f), scaled(16.0f), scaled(25.0f), scaled(13.0f),
               juce::Justification::centred, false);

    g.setColour(juce::Colour(0xffffffff));
    g.setFont(juce::Font("Arial", 10.0f * z, juce::Font::plain));
    g.drawText("Note Velocity", 0, 0, scaled(80.0f), scaled(13.0f), juce::Justification::centredLeft, false);
}
