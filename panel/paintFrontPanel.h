#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Draws the static part of the synthesizer's front panel at the given zoom: the dark ground, the
// section frames with their captions, the labels, the global-function legends, the printed lines,
// the wave-shape symbols, the dial numerals round the knobs, the fourteen programmer caps and the
// frames with drop shadows round the switches. Everything is laid out at zoom 1 (1764 x 330) and
// multiplied by the zoom; texts and images land on whole pixels (truncated), frames, fills and
// lines on the scaled fractional positions.
//
// switchPositions: the unscaled top-left corners of the switches that get a frame (a narrow pair
// shares the frame of its left member). The caps are the 52 x 70 pictures of the programmer
// buttons; the red one is drawn 26 x 36, the others 26 x 35.
void paintFrontPanel(juce::Graphics& g, float zoom, const juce::Image& darkCap, const juce::Image& redCap,
                     const juce::Image& lightCap, const std::vector<juce::Point<int>>& switchPositions);
