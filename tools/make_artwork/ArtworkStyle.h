#pragma once

#include <juce_graphics/juce_graphics.h>

// The look every generated picture shares: a dark, matte panel with grey metal parts and light
// parts that carry dark text. New pictures take their colours and shading from here so that the
// whole editor keeps one style.
namespace ArtworkStyle
{
// Panel surfaces.
inline const juce::Colour panelTop { 0xff272a2e };
inline const juce::Colour panelBottom { 0xff18191c };
inline const juce::Colour panelHighlight { 0xff4a4e54 };
inline const juce::Colour panelEdge { 0xff0a0b0c };

// Light grey metal of the labelled buttons (dark labels sit on it).
inline const juce::Colour buttonTop { 0xffd5d7da };
inline const juce::Colour buttonBottom { 0xff8e9196 };
inline const juce::Colour buttonOuterEdge { 0xff44474b };
inline const juce::Colour buttonInnerEdge { 0xff7a7e83 };

// Knob metal.
inline const juce::Colour knobLight { 0xff565a61 };
inline const juce::Colour knobDark { 0xff131416 };
inline const juce::Colour capTop { 0xff3c4045 };
inline const juce::Colour capBottom { 0xff1c1e21 };
inline const juce::Colour pointer { 0xfff0f1f2 };
inline const juce::Colour scaleMark { 0xffa6abb1 };

// Fills area with a vertical gradient from top to bottom.
void fillVertical(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom);

// Fills area with the dark panel surface: a vertical gradient with fine horizontal brushing.
// The brushing comes from a fixed seed, so every run writes the same pixels.
void fillBrushedPanel(juce::Graphics& g, juce::Rectangle<int> area, juce::int64 seed);

// A soft shadow of a disc of the given radius, displaced by offset (light from the upper left).
void discShadow(juce::Graphics& g, juce::Point<float> centre, float radius, juce::Point<float> offset);

// The point at radius from centre, at an angle in radians measured clockwise from straight up.
juce::Point<float> polar(juce::Point<float> centre, float radius, float angle);
} // namespace ArtworkStyle
