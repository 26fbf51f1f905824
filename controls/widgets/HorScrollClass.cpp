/*
 * A horizontal scroll bar whose state is value, kept within 0..maximum. The press handler picks an
 * arrow zone (step at once, then repeat on the timer), the track (jump, then drag) or the thumb
 * (drag only). Within this file, only stepBy and setValueFromPointer change value; each clamps it,
 * and both repaint and broadcast only on a real change. scale converts between pixels and value
 * and returns 0 when no conversion is possible, which guards the divisions. paint draws the track
 * and thumb into an offscreen image and draws that at reduced opacity.
 */
#include "controls/widgets/HorScrollClass.h"

#include "controls/widgets/TruncToInt.h"
#include "look/PictureStore.h"

#include <ArtworkData.h>

#include <algorithm>

namespace
{
constexpr int arrowZone = 14;
constexpr int repeatIntervalMs = 500;

// v limited to 0..maximum; a maximum below 0 counts as 0.
int limitToRange(int v, int maximum)
{
    // min is applied before max, so a negative maximum yields 0: for v = 5 and maximum = -3, min
    // gives -3 and max gives 0.
    return std::max(0, std::min(v, maximum));
}
} // namespace

HorScrollClass::HorScrollClass()
    : barImage(PictureStore::get(ArtworkData::scroll_strip_horizontal_png,
                                 ArtworkData::scroll_strip_horizontal_pngSize))
{
    setSize(40, 14);
}

HorScrollClass::~HorScrollClass()
{
    stopTimer();
}

float HorScrollClass::scale() const noexcept
{
    if (maximum <= 0)
        return 0.0f;
    // Example: width 300, thumb 60 and 28 pixels of arrow zones leave 212 pixels of travel; with
    // maximum 1764 the scale is about 0.12 pixels per unit.
    const float s = (float) (getWidth() - thumbLength - 2 * arrowZone) / (float) maximum;
    // A bar shorter than its thumb plus both arrow zones gives a negative scale, which is clamped
    // to 0.
    return s > 0.0f ? s : 0.0f;
}

void HorScrollClass::stepBy(int delta)
{
    const int stepped = limitToRange(value + delta, maximum);
    // No message or repaint when clamping leaves the value as it was, for example a left step at
    // 0.
    if (stepped == value)
        return;

    value = stepped;
    sendChangeMessage();
    repaint();
}

void HorScrollClass::setValueFromPointer(int x)
{
    const float s = scale();
    if (s <= 0.0f)
        return;

    // This inverts the thumb mapping so that the thumb's middle lands under the pointer: with
    // scale 0.12 and thumb 60, x = 104 gives (104 - 30 - 14) / 0.12 = 500.
    const int pointed = truncToInt((float) (x - thumbLength / 2 - arrowZone) / s);
    if (pointed == value)
        return;

    // A pointer beyond either end that clamps to the current value changes nothing.
    const int limited = limitToRange(pointed, maximum);
    if (limited == value)
        return;

    value = limited;
    sendChangeMessage();
    repaint();
}

void HorScrollClass::startRepeat(int direction)
{
    repeatDirection = direction;
    isRepeating = true;
    // The first repeat waits the full 500 ms, because the press has already taken the first step.
    startTimer(repeatIntervalMs);
}

void HorScrollClass::stopRepeat()
{
    if (isRepeating)
    {
        stopTimer();
        isRepeating = false;
    }
}

void HorScrollClass::mouseDown(const juce::MouseEvent& event)
{
    isDragging = false;
    // Any repeat left over from an earlier press is stopped before a new one can start.
    stopRepeat();

    const int x = event.x;
    const int w = getWidth();

    if (x <= arrowZone)
    {
        stepBy(-1);
        // Direction 2 makes the timer step by -1, matching the left arrow.
        startRepeat(2);
        return;
    }
    if (x >= w - arrowZone)
    {
        stepBy(+1);
        startRepeat(1);
        return;
    }

    // Both tests use the thumb as it was at the press.
    const int thumbStart = truncToInt((float) value * scale() + (float) arrowZone);
    // A press left or right of the thumb jumps the value; a press on the thumb leaves it
    // unchanged. Both cases then drag.
    if (x < thumbStart)
        setValueFromPointer(x);
    if (x > thumbStart + thumbLength)
        setValueFromPointer(x);
    isDragging = true;
}

void HorScrollClass::mouseDrag(const juce::MouseEvent& event)
{
    if (isDragging)
        setValueFromPointer(event.x);
}

void HorScrollClass::mouseUp(const juce::MouseEvent&)
{
    isDragging = false;
    stopRepeat();
}

// The override is empty, so wheel events neither change the value nor pass on to the parent.
void HorScrollClass::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
}

void HorScrollClass::timerCallback()
{
    if (!isRepeating)
        return;

    if (repeatDirection == 1)
        stepBy(+1);
    else if (repeatDirection == 2)
        stepBy(-1);
}

void HorScrollClass::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int trackLength = w - 2 * arrowZone;

    // The strip's background shows only faintly.
    g.setColour(juce::Colour(0x05000000));
    g.drawImage(barImage, 0, 0, w, 14, 5, 0, 2, 14);

    // The track and thumb are composed in an image that is then drawn at this opacity.
    g.setColour(juce::Colour(0x55000000));

    if (trackLength > 0)
    {
        // The image starts cleared and transparent, so the composite's alpha comes only from what
        // is drawn into it.
        juce::Image track(juce::Image::ARGB, trackLength, 14, true);
        {
            juce::Graphics tg(track);
            tg.setColour(juce::Colour(0xff808080));
            tg.fillRect(0, 0, trackLength, 14);
            tg.setColour(juce::Colour(0xff616161));
            tg.drawRect(0, 0, trackLength, 14, 1);

            // No thumb is drawn when maximum is 0 or less, which also keeps the division below
            // from dividing by zero.
            if (thumbLength > 0 && maximum > 0)
            {
                juce::Image thumb(juce::Image::ARGB, thumbLength, 14, true);
                {
                    juce::Graphics thg(thumb);
                    thg.drawImage(barImage, 0, 0, thumbLength, 14, 5, 0, 2, 14);
                    thg.setColour(juce::Colour(0xff808080));
                    thg.drawLine(0.0f, 0.0f, 0.0f, 14.0f);
                }
                // This is the thumb position in the track's own coordinates: with track 272, thumb
                // 60, maximum 1764 and value 882 it is 212 / 1764 * 882 = 106, the same mapping as
                // scale() times value.
                const int thumbX = truncToInt((float) (trackLength - thumbLength) / (float) maximum * (float) value);
                tg.drawImageAt(thumb, thumbX, 0);
            }
        }
        // The composed track is placed just after the left arrow zone and drawn at the opacity set
        // above.
        g.drawImageAt(track, arrowZone, 0);
    }

    g.setColour(juce::Colour(0xff808080));
    g.drawLine((float) w, 0.0f, (float) w, 14.0f);
}

void HorScrollClass::resized()
{
}
