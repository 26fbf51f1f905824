/*
 * Implements the global settings panel's controls. setIndex binds a control to one layout row: its
 * bounds, kind, range, option list and artwork. The mouse handlers turn presses, knob drags, wheel
 * steps and menu choices into a value. setGlobalValue, toggleGlobalValue and listValueChosen clamp
 * that value, store it in the engine's global-parameter byte with a repaint, and send the row's
 * NRPN. paint reads the same byte every time it draws, so it shows whatever the engine holds.
 * Every public edit path checks row and engine first, because storeAndShow and sendValue index the
 * engine's array and the layout table with row unchecked.
 */
#include "panel/GlbCont.h"

#include "device/MidiCntrState.h"
#include "look/PictureStore.h"
#include "panel/GlobalSettingsLayout.h"
#include "panel/globalValueText.h"

#include <ArtworkData.h>

#include <cmath>

namespace
{
// The height of the list box picture and of its click zone: a list opens its menu only when both
// the press and the release fall above this y.
constexpr int listBoxHeight = 18;
// A toggle reacts only to presses left of this x, which covers the lamp drawn at x 4..24.
constexpr int toggleZoneWidth = 25;
} // namespace

GlbCont::GlbCont(MidiCntrState* engineToUse) : engine(engineToUse)
{
}

GlbCont::~GlbCont() = default;

void GlbCont::setIndex(int newRow)
{
    // Any other row leaves the control unchanged, so a control never given a valid row keeps row
    // -1 and stays inert.
    if (newRow < 0 || newRow >= GlobalSettingsLayout::numRows)
        return;

    const auto& layout = GlobalSettingsLayout::rows[(size_t) newRow];
    row = newRow;
    // area is in the panel's coordinates, the same as the bounds; the panel's resized combines it
    // with the row's label position to place the label.
    area = juce::Rectangle<int>(layout.x, layout.y, layout.width, layout.height).toFloat();
    width = layout.width;
    height = layout.height;
    minimum = 0;
    maximum = layout.maximum;
    optionList = layout.optionList;
    kind = layout.kind;
    setBounds(layout.x, layout.y, layout.width, layout.height);

    // Knobs need no picture of their own, because paint draws them with the engine's artwork.
    if (kind == GlobalSettingsLayout::list)
        listImage = PictureStore::get(ArtworkData::list_box_png, ArtworkData::list_box_pngSize);
    else if (kind == GlobalSettingsLayout::toggle)
        lampImage = PictureStore::get(ArtworkData::lamp_strip_png, ArtworkData::lamp_strip_pngSize);
}

int GlbCont::globalValue() const
{
    // With the int8 cast, a stored 255 reads as -1; every caller compares and clamps against this
    // signed reading.
    if (row < 0 || engine == nullptr)
        return 0;
    // The dump's bytes are signed.
    return (int) (juce::int8) engine->globalParameters[(size_t) row].load();
}

void GlbCont::storeAndShow(int v)
{
    // Callers have already checked row and engine and clamped v to 0..maximum (at most 100 here),
    // so the cast keeps the value unchanged.
    engine->globalParameters[(size_t) row] = (juce::uint8) v;
    repaint();
}

void GlbCont::sendValue()
{
    // Sends what the byte now holds, read back through globalValue, under the row's NRPN number
    // rather than the row index.
    engine->sendNrpn(GlobalSettingsLayout::rows[(size_t) row].nrpn, globalValue());
}

void GlbCont::setGlobalValue(int v)
{
    if (row < 0 || engine == nullptr)
        return;

    // For example, COARSE has maximum 24, so 30 becomes 24 and -2 becomes 0.
    v = juce::jlimit(minimum, maximum, v);
    // A drag that stays on the same step therefore stores and sends nothing.
    if (v == globalValue())
        return;
    storeAndShow(v);
    sendValue();
}

void GlbCont::toggleGlobalValue()
{
    if (row < 0 || engine == nullptr)
        return;

    // Toggle rows have maximum 1: a 0 becomes 1, and 1 or any other value becomes 0.
    const int v = juce::jlimit(minimum, maximum, globalValue() == 0 ? 1 : 0);
    if (v != globalValue())
        storeAndShow(v);
    sendValue();
}

void GlbCont::listValueChosen(int chosenId)
{
    if (chosenId <= 0 || row < 0 || engine == nullptr)
        return;

    // Item ids start at 1 because 0 means the menu was dismissed: id 3 gives value 2.
    const int v = juce::jlimit(minimum, maximum, chosenId - 1);
    if (v != globalValue())
        storeAndShow(v);
    sendValue();
}

void GlbCont::paintLabel(juce::Graphics& g, int dx, int dy) const
{
    if (row < 0)
        return;
    g.setColour(juce::Colours::white);
    g.setFont(juce::Font("Calibri", 12.0f, juce::Font::plain));
    g.drawText(GlobalSettingsLayout::rows[(size_t) row].label, (int) area.getX() - dx, (int) area.getY() - dy + 1, 200,
               18, juce::Justification::topLeft, false);
}

void GlbCont::mouseDown(const juce::MouseEvent& event)
{
    if (isPopupClick(event))
    {
        dragging = false;
        return;
    }

    // Kept as the origin of a knob drag; both are in this control's coordinates.
    downX = event.x;
    downY = event.y;

    if (kind == GlobalSettingsLayout::list)
    {
        // Only arms the menu; it opens on the release, in mouseUp.
        if (event.y < listBoxHeight)
            popupArmed = true;
    }
    else if (kind == GlobalSettingsLayout::toggle)
    {
        if (event.x < toggleZoneWidth)
            toggleGlobalValue();
    }
    else if (kind == GlobalSettingsLayout::knob)
    {
        dragging = true;
        // The drag moves relative to the value at the press, so re-pressing does not make the knob
        // jump.
        dragStartValue = globalValue();
    }
}

void GlbCont::mouseDrag(const juce::MouseEvent& event)
{
    if (isPopupClick(event))
    {
        dragging = false;
        return;
    }
    if (kind != GlobalSettingsLayout::knob || !dragging)
        return;

    // Few values: 6 pixels a step, so that each is easy to hit; many: 1.5 pixels.
    const double step = maximum < 25 ? 6.0 : 1.5;
    // Moving right or up raises the value. For example, FINE (step 1.5) starting at 50, with the
    // mouse 15 right and 6 up, gives 10 + 4 = 14 and so 64.
    const double moved = (double) (event.x - downX) / step - (double) (event.y - downY) / step;
    // The cast truncates toward zero before setGlobalValue clamps the result into 0..maximum.
    setGlobalValue((int) (moved + (double) dragStartValue));
}

void GlbCont::mouseUp(const juce::MouseEvent& event)
{
    // Read and cleared before anything else, so no release, including a popup click's, leaves the
    // menu armed for a later one.
    const bool armed = popupArmed;
    popupArmed = false;

    if (isPopupClick(event))
    {
        dragging = false;
        return;
    }

    if (kind != GlobalSettingsLayout::list)
    {
        dragging = false;
        return;
    }

    // A press in the box followed by a release below it opens nothing.
    if (!armed || event.y >= listBoxHeight || row < 0)
        return;

    ParDes menu;
    // One item per value 0..maximum, each named by the row's option list.
    for (int v = 0; v <= maximum; ++v)
        menu.addMenuItem(v + 1, globalValueText(optionList, v));

    // The answer comes after the menu has closed; the panel may be gone by then.
    const juce::Component::SafePointer<GlbCont> alive(this);
    menuRunner(menu, this, [alive](int chosenId) {
        if (auto* control = alive.getComponent())
            control->listValueChosen(chosenId);
    });
}

void GlbCont::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One step per wheel event whatever its size; a purely horizontal scroll has deltaY 0 and
    // changes nothing.
    if (wheel.deltaY > 0.0f)
        setGlobalValue(globalValue() + 1);
    else if (wheel.deltaY < 0.0f)
        setGlobalValue(globalValue() - 1);
}

void GlbCont::paint(juce::Graphics& g)
{
    if (row < 0)
        return;

    const int v = globalValue();
    if (kind == GlobalSettingsLayout::knob)
    {
        // Maps 0..maximum onto frames 0..60. For example, maximum 24 and v 12 give (300 - 150) / 5
        // = 30; a negative reading clamps to frame 0.
        const double position = (300.0 - (double) (maximum - v) * 300.0 / (double) maximum) / 5.0;
        knobFrame = (int) std::lround(juce::jlimit(0.0, 60.0, position));
        // Without an engine the knob is skipped, but its value text below it is still drawn.
        if (engine != nullptr)
            engine->artwork.drawKnob(g, width, knobFrame, 0, 1.0f);

        g.setColour(juce::Colour(0xffcccccc));
        g.setFont(juce::Font("Calibri", 11.0f, juce::Font::plain));
        g.drawText(globalValueText(optionList, v), 0, 48, width, 18, juce::Justification::centred, false);
    }
    else if (kind == GlobalSettingsLayout::list)
    {
        g.setColour(juce::Colours::black); // images take the colour's opacity
        // Draws the box's left part, at most 200 pixels wide, then its last 4 source pixels
        // (196..199) at the right edge, so the box closes at any width.
        g.drawImage(listImage, 0, 0, juce::jmin(200, width), listBoxHeight, 0, 0, juce::jmin(200, width), listBoxHeight);
        g.drawImage(listImage, width - 4, 0, 4, listBoxHeight, 196, 0, 4, listBoxHeight);

        g.setColour(juce::Colour(0xfff7d8d2));
        g.setFont(juce::Font("Calibri", 12.0f, juce::Font::plain));
        g.drawText(globalValueText(optionList, v), 0, 0, width, listBoxHeight, juce::Justification::centred, false);
    }
    else if (kind == GlobalSettingsLayout::toggle)
    {
        g.setColour(juce::Colours::black);
        // Source cell 0 for value 0 and cell 20 for value 1; any other value draws no lamp.
        if (v == 0)
            g.drawImage(lampImage, 4, 4, 20, 12, 0, 0, 20, 12);
        else if (v == 1)
            g.drawImage(lampImage, 4, 4, 20, 12, 20, 0, 20, 12);
    }
}
