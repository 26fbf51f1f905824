/*
 * A millisecond slider. mouseDown sorts a press by its x into the minus end, the plus end or the
 * track. An end arms the repeat timer, whose ticks step the value. The track arms mouseDrag, which
 * maps the pointer to a value. mouseUp stops the timer and clears the pressed ends. paint draws
 * the background, any pressed end, the black remainder of the track and the value text.
 */
#include "controls/widgets/RateSlider.h"

#include "controls/widgets/TruncToInt.h"
#include "look/PictureStore.h"

#include <ArtworkData.h>

#include <algorithm>

namespace
{
constexpr int trackStart = 18;
constexpr int trackLength = 164;
constexpr int repeatIntervalMs = 100;
} // namespace

// With the default maximum, pixelsPerUnit is 164 / 1000 = 0.164. It is computed only here, so a
// later write to maximum leaves the scale as it was. This relies on maximum being declared before
// pixelsPerUnit.
RateSlider::RateSlider()
    : pixelsPerUnit((float) trackLength / maximum),
      endImage(PictureStore::get(ArtworkData::rate_slider_ends_pressed_png,
                                 ArtworkData::rate_slider_ends_pressed_pngSize)),
      backgroundImage(PictureStore::get(ArtworkData::rate_slider_png, ArtworkData::rate_slider_pngSize))
{
    setSize(200, 18);
}

RateSlider::~RateSlider()
{
    // The timer is stopped here so that no tick reaches a slider that is being destroyed.
    stopTimer();
}

void RateSlider::setValue(int v)
{
    if (v < 0)
        value = 0.0f;
    else if ((float) v > maximum)
        value = maximum;
    else
        value = (float) v;
    repaint();
}

void RateSlider::mouseDown(const juce::MouseEvent& event)
{
    // Each press starts from no mode. isDragging stays set after mouseUp until the next press
    // clears it here.
    isDragging = false;
    isMinusPressed = false;
    isPlusPressed = false;

    // The ends step only from the first timer tick on, which also shows them pressed.
    if (event.x <= trackStart - 1)
    {
        isMinusPressed = true;
        repeatStep = -1;
        startTimer(repeatIntervalMs);
    }
    else if (event.x >= trackStart + trackLength + 1)
    {
        isPlusPressed = true;
        repeatStep = +1;
        startTimer(repeatIntervalMs);
    }
    else
    {
        isDragging = true;
    }
}

void RateSlider::timerCallback()
{
    // Adding the step and truncating keeps the value whole. At 1000, a plus tick gives 1001, which
    // is limited back to 1000.
    const int stepped = truncToInt(value + (float) repeatStep);
    value = stepped < 0 ? 0.0f : std::min((float) stepped, maximum);
    repaint();
    sendChangeMessage();
}

void RateSlider::mouseDrag(const juce::MouseEvent& event)
{
    if (!isDragging)
        return;

    // A slider whose owner wrote no usable scale keeps its value.
    if (pixelsPerUnit > 0.0f)
    {
        // Pointer x 100 gives (100 - 18) / 0.164 = 500. An x left of 18 gives a negative result,
        // so the value becomes 0.
        const int pointed = truncToInt((float) (event.x - trackStart) / pixelsPerUnit);
        if (pointed < 0)
            value = 0.0f;
        else if ((float) pointed > maximum)
            value = maximum;
        else
            value = (float) pointed;
    }
    repaint();
    sendChangeMessage();
}

void RateSlider::mouseUp(const juce::MouseEvent&)
{
    isMinusPressed = false;
    isPlusPressed = false;
    stopTimer();
    repaint();
}

void RateSlider::mouseDoubleClick(const juce::MouseEvent&)
{
}

void RateSlider::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
}

void RateSlider::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffffffff));
    g.setColour(juce::Colour(0xff000000));
    g.drawImageAt(backgroundImage, 0, 0);

    if (isMinusPressed)
        g.drawImage(endImage, 0, 0, 18, 18, 0, 0, 18, 18);
    if (isPlusPressed)
        g.drawImage(endImage, 182, 0, 18, 18, 182, 0, 18, 18);

    // Black over the track to the right of the value.
    const int filled = std::max(0, std::min(trackLength, truncToInt(value * pixelsPerUnit)));
    // With value 500, filled is trunc(500 * 0.164) = 82, so black covers x 100 to 181.
    g.setColour(juce::Colour(0xff000000));
    g.fillRect(trackStart + filled, 1, trackLength - filled, 16);

    g.setColour(juce::Colour(0xfffff2ff));
    g.setFont(juce::Font("Arial", 13.0f, juce::Font::plain));
    g.drawText(juce::String(value) + " ms", 28, 0, 140, 18, juce::Justification::centred, true);
}

void RateSlider::resized()
{
}
