#pragma once

#include "support/RecordingGraphics.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Paints a widget's own paint routine into an image of the widget's size over an opaque ground,
// which shows wherever the widget draws nothing.
inline juce::Image paintWidget(juce::Component& widget, juce::Colour ground = juce::Colour(0xff0000ff))
{
    juce::Image image(juce::Image::ARGB, std::max(1, widget.getWidth()), std::max(1, widget.getHeight()), false);
    image.clear(image.getBounds(), ground);
    juce::Graphics g(image);
    widget.paint(g);
    return image;
}

// What a widget's own paint routine asks for, recorded rather than drawn.
inline std::unique_ptr<RecordingGraphics> recordPaint(juce::Component& widget)
{
    auto recorder = std::make_unique<RecordingGraphics>();
    juce::Graphics g(*recorder);
    widget.paint(g);
    return recorder;
}

// How many pixels of the image satisfy the predicate.
template <typename Predicate>
int countPixels(const juce::Image& image, Predicate&& predicate)
{
    int n = 0;
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            n += predicate(image.getPixelAt(x, y)) ? 1 : 0;
    return n;
}
