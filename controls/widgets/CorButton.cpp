#include "controls/widgets/CorButton.h"

#include "look/PictureStore.h"

#include <ArtworkData.h>

namespace
{
constexpr int percentZoneWidth = 39;
constexpr int resizeMode = 99;
constexpr int percentMode = 97;
} // namespace

CorButton::CorButton()
    : zoomImage(PictureStore::get(ArtworkData::zoom_box_png, ArtworkData::zoom_box_pngSize)),
      cornerImage(PictureStore::get(ArtworkData::resize_corner_png, ArtworkData::resize_corner_pngSize))
{
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    setSize(52, 14);
}

CorButton::~CorButton() = default;

void CorButton::mouseMove(const juce::MouseEvent& event)
{
    setMouseCursor(event.x < percentZoneWidth ? juce::MouseCursor::NormalCursor
                                              : juce::MouseCursor::UpDownResizeCursor);
}

void CorButton::mouseDown(const juce::MouseEvent& event)
{
    if (event.x < percentZoneWidth)
    {
        mode = percentMode;
        return;
    }

    mode = resizeMode;
    // Every drag starts from the present size: offsets left from an earlier drag would otherwise
    // resize the panel on a plain press and release.
    deltaX = 0;
    deltaY = 0;
    newWidth = lastWidth = startWidth;
    newHeight = lastHeight = startHeight;
    eventCode = dragStarted;
    sendChangeMessage();
    downX = event.x;
    downY = event.y;
}

void CorButton::mouseDrag(const juce::MouseEvent& event)
{
    if (mode != resizeMode)
        return;

    deltaX = event.x - downX;
    deltaY = event.y - downY;
    eventCode = dragMoved;

    // A step that leaves the size as it was is not reported.
    const int width = startWidth - deltaX;
    const int height = startHeight + deltaY;
    if (width != lastWidth || height != lastHeight)
    {
        newWidth = width;
        newHeight = height;
        sendChangeMessage();
    }
    lastWidth = newWidth;
    lastHeight = newHeight;
}

void CorButton::mouseUp(const juce::MouseEvent&)
{
    if (mode != resizeMode)
        return;

    // The size of the last drag step, not the start size plus the last offset again: the owner
    // moves the corner and writes a new start size after each step, so the offset measured before
    // that would be counted twice and the panel would jump at the release.
    newWidth = lastWidth;
    newHeight = lastHeight;
    eventCode = dragEnded;
    sendChangeMessage();
}

void CorButton::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff000000));

    if (getWidth() < 15)
    {
        g.drawImageAt(cornerImage, 0, 0);
        return;
    }

    g.drawImageAt(zoomImage, 0, 0);
    g.setFont(juce::Font("Arial", 12.0f, juce::Font::plain));
    g.drawText(juce::String(zoomPercent) + "%", 0, 0, 36, 14, juce::Justification::centred, true);
}

void CorButton::resized()
{
}
