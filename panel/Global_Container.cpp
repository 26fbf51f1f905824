/*
 * Builds and runs the global settings panel. The constructor creates every control as a hidden
 * child, gives the first numRows their layout rows and shows only those. resized renders the
 * background once per size, with the rounded panel, each row's label and the close icon, and paint
 * only copies that image. mouseDown turns a press on the close icon into a close request to the
 * listeners; presses anywhere else do nothing here.
 */
#include "panel/Global_Container.h"

#include "look/PictureStore.h"
#include "panel/GlobalSettingsLayout.h"

#include <ArtworkData.h>

Global_Container::Global_Container(MidiCntrState* engineToUse)
    : engine(engineToUse), background(juce::Image::ARGB, 20, 20, true)
{
    for (int i = 0; i < numControls; ++i)
    {
        auto* control = controls.add(new GlbCont(engine));
        addChildComponent(control);
    }

    closeIcon = PictureStore::get(ArtworkData::close_icon_png, ArtworkData::close_icon_pngSize);

    // setIndex must run before the visibility pass, because that pass tells rows apart by row !=
    // -1.
    for (int r = 0; r < GlobalSettingsLayout::numRows; ++r)
        controls[r]->setIndex(r);
    for (auto* control : controls)
        if (control->row != -1)
            control->setVisible(true);
}

Global_Container::~Global_Container() = default;

void Global_Container::addListener(Global_Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere(listener);
}

void Global_Container::removeListener(Global_Listener* listener)
{
    listeners.removeAllInstancesOf(listener);
}

void Global_Container::mouseDown(const juce::MouseEvent& event)
{
    // The zone 9..24 surrounds the icon drawn at 10..25.
    if (event.x < 9 || event.x > 24 || event.y < 9 || event.y > 24)
        return;

    // Called without the lock; a listener may close (and so delete) the panel.
    const juce::Component::SafePointer<Global_Container> alive(this);
    // The listeners are called from a copy, so a listener that adds or removes listeners during
    // its call does not disturb the loop; toCall and alive are locals and remain usable after the
    // panel is deleted.
    juce::Array<Global_Listener*> toCall;
    {
        const juce::ScopedLock sl(listeners.getLock());
        toCall.addArray(listeners);
    }
    for (int i = toCall.size(); --i >= 0;)
    {
        if (alive == nullptr)
            return;
        toCall.getUnchecked(i)->globalsPanelEvent(closeRequest, 0);
    }
}

void Global_Container::paint(juce::Graphics& g)
{
    g.drawImageAt(background, 0, 0);
}

void Global_Container::resized()
{
    // At least 1 x 1, so a zero-sized layout still gives a valid image.
    background = juce::Image(juce::Image::ARGB, juce::jmax(1, getWidth()), juce::jmax(1, getHeight()), true);
    juce::Graphics g(background);

    const auto whole = getLocalBounds().toFloat();
    g.setColour(juce::Colour(0xdd000000));
    g.fillRoundedRectangle(whole, 10.0f);
    g.setColour(juce::Colour(0xdd457089));
    g.drawRoundedRectangle(whole, 10.0f, 3.0f);

    for (auto* control : controls)
    {
        if (control->row < 0)
            continue;
        const auto& layout = GlobalSettingsLayout::rows[(size_t) control->row];
        // paintLabel subtracts these offsets from area, so the label lands exactly at (labelX,
        // labelY). For example, COARSE is drawn at (54, 107).
        control->paintLabel(g, (int) control->area.getX() - layout.labelX, (int) control->area.getY() + 1 - layout.labelY);
    }

    g.setColour(juce::Colours::black); // images take the colour's opacity
    // The icon is scaled into 15 x 15 at (10, 10), whatever its own size.
    g.drawImage(closeIcon, 10, 10, 15, 15, 0, 0, closeIcon.getWidth(), closeIcon.getHeight());
}
