/*
 * The keyboard panel owns its velocity setter, piano, two wheels, octave strip and key bar, and
 * lays them all out at one scale. Vertical drags move the panel, and they begin either on its top
 * strip or on the key bar, whose mouse reports it receives as a listener. Both paths share
 * dragStartY and dragging and clamp through moveTo. paint draws the dark body, the veiled top
 * strip, two wheel wells and the status text.
 */
#include "controls/keyboard/KeyBrd.h"

#include "look/ZoomScale.h"
#include "device/MidiCntrState.h"
#include "device/VarnexAudioProcessorEditor.h"
#include "look/PictureStore.h"

#include <ArtworkData.h>

namespace
{
constexpr int dragZoneMargin = 60; // the right end of the top strip does not drag
constexpr int highestTop = 24;     // just below the main editor's top bar
} // namespace

KeyBrd::KeyBrd(MidiCntrState* owner, Cable_Listener* hostParameters) : engine(owner)
{
    setOpaque(true);
    wheelWellImage = PictureStore::get(ArtworkData::wheel_well_png, ArtworkData::wheel_well_pngSize);
    stripImage = PictureStore::get(ArtworkData::bar_background_png, ArtworkData::bar_background_pngSize);

    velocitySetter = std::make_unique<VelIndClass>(engine);
    velocitySetter->setValue();
    addAndMakeVisible(*velocitySetter);

    pianoPad = std::make_unique<PianoPad>(engine);
    pianoPad->baseBounds = { 232.0f, 20.0f, 900.0f, 151.0f };
    addAndMakeVisible(*pianoPad);
    // The piano is laid out once at the starting scale of 1, and setScale lays it out again.
    pianoPad->layoutKeys(scale);

    pitchWheel = std::make_unique<WheelCnt>(engine, WheelCnt::restValue, true, hostParameters);
    pitchWheel->baseBounds = { 110.0f, 45.0f, 31.0f, 112.0f };
    addAndMakeVisible(*pitchWheel);
    modWheel = std::make_unique<WheelCnt>(engine, 0, false, hostParameters);
    modWheel->baseBounds = { 170.0f, 45.0f, 31.0f, 112.0f };
    addAndMakeVisible(*modWheel);

    octaveStrip = std::make_unique<OctaveKeyClass>(engine);
    octaveStrip->setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
    // The strip opens showing the base note already stored in the settings.
    octaveStrip->setBaseNote(engine->settings.getSignedByte(SettingsBlock::keyBaseNote));
    addAndMakeVisible(*octaveStrip);

    keyBar = std::make_unique<KeyPlayClass>(engine, mainKeyBarId);
    keyBar->setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    // Listening to its own key bar lets a drag on the bar move the whole panel.
    keyBar->addListener(this);
    keyBar->backgroundColour = 0x000a0a0a;
    keyBar->textColour = 0xffffffff;
    keyBar->setBounds(400, 4, 200, 12);
    keyBar->fontHeight = 10.0f;
    addAndMakeVisible(*keyBar);
}

KeyBrd::~KeyBrd() = default;

void KeyBrd::setScale(int y, int width, int height, float s)
{
    if (s <= 1.0f)
        scale = s;
    setBounds(0, y, ZoomScale::scaledBy((float) width, s), ZoomScale::scaledBy((float) height, scale));

    auto& strip = *octaveStrip;
    // The octave strip sits at 0.7 of the panel scale, so its design coordinates shrink by that
    // factor as well.
    strip.zoom = scale * 0.7f;
    strip.setBounds(strip.scaled(55.0f), strip.scaled(37.0f), strip.scaled(269.0f), strip.scaled(16.0f));

    for (auto* wheel : { pitchWheel.get(), modWheel.get() })
    {
        wheel->zoom = scale;
        const auto b = wheel->baseBounds;
        wheel->setBounds(wheel->scaled(b.getX()), wheel->scaled(b.getY()), wheel->scaled(b.getWidth()),
                         wheel->scaled(b.getHeight()));
    }

    pianoPad->layoutKeys(scale);

    auto& setter = *velocitySetter;
    const auto& vb = setter.baseBounds; // x, y, height, width
    setter.zoom = scale;
    // Entries 3 and 2 are passed in that order because setBounds wants width before height.
    setter.setBounds(setter.scaled((float) vb[0]), setter.scaled((float) vb[1]), setter.scaled((float) vb[3]),
                     setter.scaled((float) vb[2]));

    // Raising without focus keeps the panel above the synth panel it may cover.
    toFront(false);
}

void KeyBrd::setStatusText(const juce::String& text)
{
    statusText = text;
    const int right = juce::jmin(getWidth(), 220);
    const int bottom = juce::jmin(getHeight(), 20);
    // Only the text area is repainted: from x 20 to the lesser of the width and 220, down to y 20.
    // With width 1000 that is (20, 0, 200, 20). A panel 20 pixels wide or less repaints nothing.
    if (right > 20 && bottom > 0)
        repaint(20, 0, right - 20, bottom);
}

int KeyBrd::restingTop() const
{
    const int editorHeight = VarnexAudioProcessorEditor::initialSize(engine->settings.getInt32(SettingsBlock::editorWidth),
                                                                     engine->settings.getInt32(SettingsBlock::editorHeight),
                                                                     engine->displayArea.getWidth(),
                                                                     engine->displayArea.getHeight())
                                 .y;
    // With an opening editor height of 600 at scale 1 the resting top is 618.
    return ZoomScale::scaledBy((float) (editorHeight + 18), scale);
}

void KeyBrd::moveTo(int y)
{
    // The lower limit is applied last, so if the resting top is above 24 the panel still stops at
    // 24.
    setBounds(0, juce::jmax(highestTop, juce::jmin(y, restingTop())), getWidth(), getHeight());
}

bool KeyBrd::isOnTopStrip(int y) const
{
    // At scale 0.5 the strip is y 0-9.
    return (float) y < 20.0f * scale;
}

void KeyBrd::mouseMove(const juce::MouseEvent& event)
{
    const bool dragZone = isOnTopStrip(event.y) && event.x < getWidth() - dragZoneMargin;
    setMouseCursor(dragZone ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void KeyBrd::mouseDown(const juce::MouseEvent& event)
{
    toFront(false);
    // Each press starts undragged, so a press below the top strip cannot move the panel.
    dragging = false;
    if (isOnTopStrip(event.y))
    {
        dragStartY = event.y;
        dragging = true;
    }
}

void KeyBrd::mouseDrag(const juce::MouseEvent& event)
{
    // Leaving into the right margin cancels the drag for the rest of the gesture: only a new press
    // sets dragging again.
    if (event.x > getWidth() - dragZoneMargin)
    {
        dragging = false;
        return;
    }
    if (dragging)
        moveTo(event.y - dragStartY + getY());
}

void KeyBrd::mouseUp(const juce::MouseEvent&)
{
    // The owner hears only of real drags, and reads the new bounds then.
    if (dragging)
        sendChangeMessage();
}

void KeyBrd::spareCallback()
{
}

bool KeyBrd::keyCommand(juce::int32, juce::int32, bool, bool, bool, bool)
{
    return false;
}

void KeyBrd::keyBarMouseDown(juce::int32, juce::int32 y)
{
    toFront(false);
    // The bar reports y in the panel's coordinates, so it compares directly with getY in
    // keyBarMouseDrag.
    dragStartY = y;
    dragging = true;
}

void KeyBrd::keyBarMouseDrag(juce::int32, juce::int32 y)
{
    if (dragging)
        moveTo(y + getY() - dragStartY);
}

void KeyBrd::keyBarMouseUp(juce::int32, juce::int32)
{
    if (dragging)
        sendChangeMessage();
}

void KeyBrd::changeListenerCallback(juce::ChangeBroadcaster*)
{
}

void KeyBrd::paint(juce::Graphics& g)
{
    const float s = scale;
    const auto at = [s](float designValue) { return ZoomScale::scaledBy(designValue, s); };
    g.fillAll(juce::Colour(0xff111214));

    g.setColour(juce::Colour(0xff000000));
    // The image's 1746 x 23 corner is squeezed into the panel width and a 20-pixel-high strip at
    // scale 1. The 0x66 fill then darkens it.
    g.drawImage(stripImage, 0, 0, getWidth(), at(20.0f), 0, 0, 1746, 23);
    g.setColour(juce::Colour(0x66010101));
    g.fillRect(0.0f, 0.0f, (float) getWidth() + 0.1f, 20.0f * s);

    // Still at the strip's veil colour: the wells draw at its opacity, as faint recesses.
    for (const float x : { 109.0f, 169.0f })
        g.drawImage(wheelWellImage, at(x), at(43.0f), at(43.0f), at(116.0f), 0, 0, 81, 206);

    g.setColour(juce::Colour(0xfff0e5e5));
    g.setFont(juce::Font("Arial", 12.0f * s, juce::Font::plain));
    g.drawText(statusText, at(20.0f), 0, at(1200.0f), at(20.0f), juce::Justification::centredLeft, true);
}
