/*
 * A vertical scroll bar. scale converts value units into pixels of thumb travel. mouseDown and
 * mouseDrag turn positions into a wanted value, and setLimitedValue clamps it. Only a real change
 * is stored, announced and repainted. paint draws the bar, then builds the track and thumb in an
 * offscreen image placed 14 pixels down.
 */
#include "controls/widgets/VerScrollClass.h"

#include "controls/widgets/TruncToInt.h"
#include "look/PictureStore.h"

#include <ArtworkData.h>

#include <algorithm>

namespace
{
constexpr int trackInset = 14;
} // namespace

VerScrollClass::VerScrollClass()
    : barImage(PictureStore::get(ArtworkData::scroll_strip_vertical_png, ArtworkData::scroll_strip_vertical_pngSize))
{
    setSize(14, 50);
}

VerScrollClass::~VerScrollClass() = default;

float VerScrollClass::scale() const noexcept
{
    if (!(maximum > 0.0f))
        return 0.0f;
    // In the default 50-pixel bar, (50 - 60 - 28) / 80 is negative, so the scale is 0. At height
    // 200 it is (200 - 88) / 80 = 1.4.
    const float s = (float) (getHeight() - thumbLength - 2 * trackInset) / maximum;
    return s > 0.0f ? s : 0.0f;
}

void VerScrollClass::setLimitedValue(int v)
{
    // A maximum below 0 counts as 0.
    const int limited = std::max(0, std::min(v, truncToInt(maximum)));
    // With maximum 80, 95 becomes 80 and -3 becomes 0. A result equal to the current value sends
    // nothing.
    if (limited == value)
        return;

    value = limited;
    sendChangeMessage();
    repaint();
}

void VerScrollClass::mouseDown(const juce::MouseEvent& event)
{
    const int y = event.y;
    const int w = getWidth();
    const int h = getHeight();

    int delta = 0;
    // With width 14 and height 200, y 0 to 13 steps up and y 187 to 199 steps down.
    if (y < w)
    {
        delta = -1;
    }
    else if (y > h - w)
    {
        delta = +1;
    }
    else
    {
        // At scale 1.4 and value 40, the thumb starts at 40 * 1.4 + 14 = 70. A press above y 70
        // pages up, one below y 130 pages down, and one on the thumb does nothing.
        const int thumbStart = truncToInt((float) value * scale() + (float) trackInset);
        if (y < thumbStart)
            delta = -pageStep;
        else if (y > thumbStart + thumbLength)
            delta = pageStep;
    }

    if (delta != 0)
        setLimitedValue(value + delta);
}

void VerScrollClass::mouseDrag(const juce::MouseEvent& event)
{
    const float s = scale();
    if (s <= 0.0f)
        return;

    // At scale 1.4, y 100 gives (100 - 30 - 14) / 1.4 = 40.
    const int pointed = truncToInt((float) (event.y - thumbLength / 2 - trackInset) / s);
    if (pointed != value)
        setLimitedValue(pointed);
}

void VerScrollClass::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
}

void VerScrollClass::paint(juce::Graphics& g)
{
    const int h = getHeight();
    const int trackLength = h - 2 * trackInset;

    g.setColour(juce::Colour(0xff000000));
    g.drawImage(barImage, 0, 0, 14, h, 0, 5, 14, 2);

    if (trackLength <= 0)
        return;

    juce::Image track(juce::Image::ARGB, 14, trackLength, true);
    {
        juce::Graphics tg(track);
        tg.setColour(juce::Colour(0xff808080));
        tg.fillRect(0, 0, 14, trackLength);
        tg.setColour(juce::Colour(0xff616161));
        tg.drawRect(0, 0, 14, trackLength, 1);

        if (thumbLength > 0 && maximum > 0.0f)
        {
            juce::Image thumb(juce::Image::ARGB, 14, thumbLength, true);
            {
                juce::Graphics thg(thumb);
                thg.drawImage(barImage, 0, 0, 14, thumbLength, 0, 5, 14, 2);
                thg.setColour(juce::Colour(0xff808080));
                thg.drawLine(0.0f, 0.0f, 14.0f, 0.0f);
            }
            tg.drawImageAt(thumb, 0, truncToInt((float) (trackLength - thumbLength) / maximum * (float) value));
        }
    }
    g.drawImageAt(track, 0, trackInset);
}

void VerScrollClass::resized()
{
}
