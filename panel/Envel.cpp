#include "panel/Envel.h"

#include "controls/widgets/TruncToInt.h"
#include "look/KelResor.h"

#include <algorithm>

namespace
{
// The fixed length of the sustain segment, in value units.
constexpr float sustainLength = 120.0f;
// Mouse travel per value step while dragging a handle.
constexpr double pixelsPerStep = 1.5;
constexpr int backgroundSlot = 5;
} // namespace

Envel::Envel(KelResor& artworkSet)
    : artwork(artworkSet)
{
    setBufferedToImage(true);
    setOpaque(true);
    rebuildPath();
}

Envel::~Envel()
{
    stopTimer();
}

void Envel::rebuildPath()
{
    x0 = left;
    x1 = x0 + attack * unit;
    x2 = x1 + decay * unit;
    x3 = x2 + sustainLength * unit;
    x4 = x3 + release * unit;

    // Long times (and values written from outside beyond 127) would put the release end past the
    // graph's right edge, where it can no longer be grabbed. The times are then drawn to a shorter
    // scale, so the whole shape stays in view with the release end as far right as the graph
    // allows; the drag still moves one value step per 1.5 pixels.
    const float rightLimit = (float) graphWidth - left;
    if (x4 > rightLimit)
    {
        const float shrink = (rightLimit - x0) / (x4 - x0);
        x1 = x0 + (x1 - x0) * shrink;
        x2 = x0 + (x2 - x0) * shrink;
        x3 = x0 + (x3 - x0) * shrink;
        x4 = rightLimit;
    }

    yBase = top + graphHeight;
    // A sustain level from outside beyond 127 (or below 0) stays on the graph's outline too.
    ySustain = juce::jlimit(top, yBase, yBase - sustain * unit);

    path.clear();
    path.startNewSubPath(x0, yBase);
    path.lineTo(x1, top);
    path.lineTo(x2, ySustain);
    path.lineTo(x3, ySustain);
    path.lineTo(x4, yBase);
    path.closeSubPath();
}

int Envel::hitTestHandle(float x, float y) const
{
    if (x1 - handleReach < x && x < x1 + handleReach && top - handleReach < y && y < top + handleReach)
        return attackHandle;
    if (x4 - handleReach < x && x < x4 + handleReach && yBase - handleReach < y && y < yBase + handleReach)
        return releaseHandle;
    if (x2 - handleReach < x && x < x3 + handleReach && ySustain - handleReach < y && y < ySustain + handleReach)
        return sustainHandle;
    return noHandle;
}

void Envel::mouseMove(const juce::MouseEvent& event)
{
    const bool overHandle = hitTestHandle(event.position.x, event.position.y) != noHandle;
    setMouseCursor(overHandle ? juce::MouseCursor::CrosshairCursor : juce::MouseCursor::NormalCursor);
}

void Envel::mouseDown(const juce::MouseEvent& event)
{
    dragArmed = false;
    if (isPopupClick(event))
    {
        eventCode = ignoredClick;
        sendChangeMessage();
        return;
    }

    handle = hitTestHandle(event.position.x, event.position.y);
    if (handle == noHandle)
        return;

    downX = lastX = event.x;
    downY = lastY = event.y;
    dragArmed = true;
    dragStartValues = { attack, decay, sustain, release };
    eventCode = handleGrabbed;
    sendChangeMessage();
}

void Envel::mouseDrag(const juce::MouseEvent& event)
{
    if (! dragArmed || isPopupClick(event))
        return;

    bool changed = false;

    if (event.x != lastX)
    {
        lastX = event.x;
        const int steps = juce::roundToInt((double) (event.x - downX) / pixelsPerStep);
        float* target = &release;
        float start = dragStartValues[3];
        if (handle == attackHandle)
            target = &attack, start = dragStartValues[0];
        else if (handle == sustainHandle)
            target = &decay, start = dragStartValues[1];

        const int candidate = juce::jlimit(0, maxTime, juce::roundToInt((double) start + steps));
        if ((float) candidate != *target)
        {
            *target = (float) candidate;
            changed = true;
        }
    }

    if (event.y != lastY && handle == sustainHandle)
    {
        lastY = event.y;
        const int steps = juce::roundToInt((double) (downY - event.y) / pixelsPerStep);
        const int candidate = juce::jlimit(0, maxSustain, juce::roundToInt((double) dragStartValues[2] + steps));
        if ((float) candidate != sustain)
        {
            sustain = (float) candidate;
            changed = true;
        }
    }

    if (! changed)
        return;

    for (float* v : { &attack, &decay, &sustain, &release })
        *v = (float) truncToInt(*v);
    rebuildPath();
    repaint();
    eventCode = valueChanged;
    sendChangeMessage();
}

void Envel::mouseUp(const juce::MouseEvent& event)
{
    if (isPopupClick(event))
        return;
    dragArmed = false;
    startTimer(finishDelayMs);
}

void Envel::timerCallback()
{
    stopTimer();
    eventCode = dragFinished;
    sendChangeMessage();
}

void Envel::paint(juce::Graphics& g)
{
    // The graph is opaque: a missing background picture leaves black, not garbage.
    g.fillAll(juce::Colours::black);
    const juce::Image& background = artwork.images[backgroundSlot];
    if (background.isValid())
        g.drawImage(background, 0, 0, graphWidth, graphHeightPixels, 0, 0, graphWidth, graphHeightPixels);

    if (path.isEmpty())
        return;
    g.setColour(juce::Colour(0x66cdcdcd));
    g.fillPath(path);
    g.setColour(juce::Colour(0xffcccccc));
    g.strokePath(path, juce::PathStrokeType(1.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void Envel::resized()
{
    rebuildPath();
}
