/*
 * Shared drawing helpers for the artwork tool: a vertical gradient fill, a brushed panel, a
 * layered disc shadow and a polar-point helper, which the picture painters combine.
 */
#include "ArtworkStyle.h"

#include <cmath>

namespace ArtworkStyle
{
void fillVertical(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill(juce::ColourGradient(top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false));
    g.fillRect(area);
}

void fillBrushedPanel(juce::Graphics& g, juce::Rectangle<int> area, juce::int64 seed)
{
    fillVertical(g, area.toFloat(), panelTop, panelBottom);

    juce::Random random(seed);
    // One stroke per 180 square pixels: a 1440 x 78 strip gets 624.
    const int strokes = area.getWidth() * area.getHeight() / 180;

    for (int i = 0; i < strokes; ++i)
    {
        // The half pixel puts each 1-pixel line on the centre of a pixel row, so it stays sharp.
        const float y = (float) area.getY() + (float) random.nextInt(area.getHeight()) + 0.5f;
        const float x = (float) area.getX() + random.nextFloat() * (float) area.getWidth();
        const float length = 20.0f + random.nextFloat() * 140.0f;
        const bool light = random.nextBool();
        g.setColour((light ? juce::Colours::white : juce::Colours::black).withAlpha(0.015f + random.nextFloat() * 0.025f));
        g.drawLine(x, y, x + length, y, 1.0f);
    }
}

void discShadow(juce::Graphics& g, juce::Point<float> centre, float radius, juce::Point<float> offset)
{
    // A few widening translucent discs give a soft edge without a blur pass.
    for (int step = 3; step >= 0; --step)
    {
        // Radii run from radius + 2.4 down to radius, each disc at alpha 0.12. Where all four
        // overlap, near the centre, the cover reaches about 40 %.
        const float r = radius + (float) step * 0.8f;
        g.setColour(juce::Colours::black.withAlpha(0.12f));
        g.fillEllipse(centre.x + offset.x - r, centre.y + offset.y - r, 2.0f * r, 2.0f * r);
    }
}

juce::Point<float> polar(juce::Point<float> centre, float radius, float angle)
{
    // Angle 0 points straight up because y grows downward, and pi / 2 points right.
    return { centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle) };
}
} // namespace ArtworkStyle
