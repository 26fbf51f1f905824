#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VarnexAudioProcessor;

// The whole editor window (shell and main editor) at the given size with the panel at the zoom,
// showing a factory program, painted into an image. arguments: [width [height [page]]], width
// 1000 and height 644 by default; page main (default), banks (the bank page in the panel's
// place), about (the About panel over the window), envelopes (the envelope graphs shown in the
// edit bar), write (the "Write to" dialog) or find (the find popup after typing "b").
juce::Image renderWindow(VarnexAudioProcessor& processor, float zoom, const juce::StringArray& arguments);
