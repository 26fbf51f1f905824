/*
 * A wheel control whose value, 0 to 127, picks one frame of a filmstrip. Every change goes through
 * setWheelValue. It clamps, skips repeats and updates value and frame; with notify it also sends
 * the MIDI message and reports to the host. The mouse handlers work out a target value and call it
 * with notify on. mouseDown must come before mouseDrag, as the drag is measured from the value and
 * y it records.
 */
#include "controls/keyboard/WheelCnt.h"

#include "device/Cable_Listener.h"
#include "device/MidiCntrState.h"
#include "look/PictureStore.h"

#include <ArtworkData.h>

WheelCnt::WheelCnt(MidiCntrState* owner, int initialValue, bool pitch, Cable_Listener* host)
    : engine(owner), hostParameters(host), isPitch(pitch)
{
    filmstrip = PictureStore::get(ArtworkData::wheel_filmstrip_png, ArtworkData::wheel_filmstrip_pngSize);
    value = (float) juce::jlimit(0, 127, initialValue);
    frame = frameOf((int) value);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

WheelCnt::~WheelCnt() = default;

int WheelCnt::frameOf(int v) const noexcept
{
    // In float arithmetic 127 x 0.26771653 rounds up to 34, a frame the filmstrip does not have.
    return (int) ((double) v * (double) framesPerStep);
}

void WheelCnt::setWheelValue(int v, bool notify)
{
    v = juce::jlimit((int) minimum, (int) maximum, v);
    // An unchanged value sends and repaints nothing, so a drag within one step, or a release
    // already at rest, stays silent.
    if ((float) v == value)
        return;

    value = (float) v;
    frame = frameOf(v);

    if (notify)
    {
        const int channel = engine->midiChannel.load();
        if (isPitch)
        {
            // Scaled to the 14-bit pitch-bend range: 64 gives 8192, 127 gives 16256 and 0 gives 0.
            const int bend = v * 128;
            if (hostParameters != nullptr)
                hostParameters->reportParameterToHost(pitchBendParameter, bend);
            engine->ports->sendPitchBend(channel, bend);
        }
        else
        {
            if (hostParameters != nullptr)
                hostParameters->reportParameterToHost(modulationParameter, v);
            engine->ports->sendControlChange(channel, 1, v);
        }
    }
    repaint();
}

void WheelCnt::mouseDown(const juce::MouseEvent& event)
{
    dragStartY = event.y;
    dragStartValue = (int) value;
}

void WheelCnt::mouseDrag(const juce::MouseEvent& event)
{
    // One step per pixel from the press: pressed at 64 and dragged 10 pixels up gives 74, and
    // setWheelValue clamps the result.
    const int v = dragStartY - event.y + dragStartValue;
    if ((float) v != value)
        setWheelValue(v, true);
}

void WheelCnt::mouseUp(const juce::MouseEvent&)
{
    // Only the pitch wheel springs back, and it sends a message, so the synthesizer hears the
    // return to 64.
    if (isPitch)
        setWheelValue(restValue, true);
}

void WheelCnt::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Each wheel event moves one step whatever the size of deltaY; a zero deltaY does nothing.
    if (wheel.deltaY > 0.0f)
        setWheelValue((int) value + 1, true);
    else if (wheel.deltaY < 0.0f)
        setWheelValue((int) value - 1, true);
}

void WheelCnt::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff000000));
    // The frame's slice, starting at x frame × 54 in the image, is scaled into a 31 × 112 area.
    g.drawImage(filmstrip, 0, 0, scaled(31.0f), scaled(112.0f), frame * framePitch, 0, frameWidth, frameHeight);
}

void WheelCnt::resized()
{
}
