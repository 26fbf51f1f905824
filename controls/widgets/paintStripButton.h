#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The grey strip buttons, KelBut's image style and StBut, share their artwork and their look.

// The 100-pixel-wide background strip that is stripHeight (16, 18 or 20) pixels high; any other
// height gives the 22-pixel strip.
juce::Image loadButtonStrip(int stripHeight);

// Paints a strip button (a KelBut or a StBut, whose fields carry the same names) over its whole
// size: rows 0 to sourceHeight - 1 of its background strip, stretched over the button's height
// and moved by half the difference between that height and imageHeight; a button over 99 pixels
// wide stretches the strip's columns 2 to 11 under its left cap, a narrower one shows the strip's
// own columns from the left; the right cap last. Then the hover veil and the press veil, and the
// label centred in pressedTextColour while pressed, else in textColour.
template <typename Button>
void paintStripButton(juce::Graphics& g, const Button& button, int sourceHeight)
{
    const int w = button.getWidth();
    const int h = button.getHeight();
    const auto& strip = button.backgroundImage;

    // Opaque, so that the strip draws at full opacity.
    g.setColour(juce::Colour(0xff000000));

    const int dy = (int) ((float) (h - button.imageHeight) * 0.5f);
    if (w > 99)
    {
        g.drawImage(strip, 0, dy, w, h, 2, 0, 10, sourceHeight);
        g.drawImage(strip, 0, dy, 2, h, 0, 0, 2, sourceHeight);
    }
    else
    {
        g.drawImage(strip, 0, dy, w, h, 0, 0, w, sourceHeight);
    }
    g.drawImage(strip, w - 2, dy, 2, h, 98, 0, 2, sourceHeight);

    if (button.isHovered)
        g.fillAll(juce::Colour(0x11000000));
    if (button.isPressed)
        g.fillAll(juce::Colour(0x22000000));

    g.setFont(juce::Font("Arial", button.fontHeight, juce::Font::plain));
    g.setColour(juce::Colour(button.isPressed ? button.pressedTextColour : button.textColour));
    g.drawText(button.label, 0, 0, w, h, juce::Justification::centred, false);
}
