// Writes every picture of the widget set as a PNG file. Each picture is drawn in code at the pixel
// size and colour format its widget expects: pictures without alpha are written as RGB so that
// they load as RGB images.

#include "ArtworkStyle.h"

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>
#include <iostream>

namespace
{
using namespace ArtworkStyle;

struct Picture
{
    const char* fileName;
    int width;
    int height;
    bool hasAlpha;
    std::function<void(juce::Graphics&, int width, int height)> paint;
};

constexpr float pi = juce::MathConstants<float>::pi;

//==============================================================================
// Labelled button strips: light at the top, dark at the bottom, darker edge columns. The button
// draws columns 0-1 and 98-99 as caps and stretches columns 2-11 between them, so every column
// from 2 to 97 is the same.
void paintButtonStrip(juce::Graphics& g, int w, int h)
{
    const auto area = juce::Rectangle<int>(0, 0, w, h).toFloat();
    juce::Path body;
    body.addRoundedRectangle(area, 2.0f);
    g.saveState();
    g.reduceClipRegion(body);

    fillVertical(g, area, buttonTop, buttonBottom);
    g.setColour(juce::Colours::white.withAlpha(0.55f));
    g.fillRect(0, 0, w, 1);
    g.setColour(juce::Colour(0xff5b5e62));
    g.fillRect(0, h - 1, w, 1);
    g.setColour(buttonInnerEdge);
    g.fillRect(1, 1, 1, h - 2);
    g.fillRect(w - 2, 1, 1, h - 2);
    g.setColour(buttonOuterEdge);
    g.fillRect(0, 0, 1, h);
    g.fillRect(w - 1, 0, 1, h);

    g.restoreState();
}

//==============================================================================
// The wide strip: a plain piece of panel with a bevelled top and a dark lower edge.
void paintWideStrip(juce::Graphics& g, int w, int h)
{
    fillBrushedPanel(g, { 0, 0, w, h }, 1440078);
    g.setColour(panelHighlight);
    g.fillRect(0, 0, w, 1);
    g.setColour(panelHighlight.withAlpha(0.35f));
    g.fillRect(0, 1, w, 1);
    g.setColour(panelEdge);
    g.fillRect(0, h - 2, w, 2);
}

//==============================================================================
// Knobs. The knob drawing puts the body, the shadow disc and the indicator frame so that the
// point (43, 41) of a body picture, the point (21, 21) of an indicator frame and the point 1 pixel
// up and left of the shadow disc's centre fall together: that point is the knob's axis. The disc
// then shows as a shadow below and right of the cap.
const juce::Point<float> bodyAxis { 43.0f, 41.0f };
const juce::Point<float> frameAxis { 21.0f, 21.0f };
constexpr float capRadius = 13.5f;

// The knob drawing reads frame f from x = 60 f less the number of the thresholds 6, 18, 30, 42
// and 54 that f exceeds, so the frames are drawn exactly there.
int indicatorFrameX(int frame)
{
    int x = 60 * frame;
    for (int threshold : { 6, 18, 30, 42, 54 })
        if (frame > threshold)
            --x;
    return x;
}

// Frame 0 points to the lower left (minimum), frame 60 to the lower right (maximum).
float indicatorAngle(int frame)
{
    return juce::degreesToRadians(-135.0f + 270.0f * (float) frame / 60.0f);
}

void paintIndicatorFrame(juce::Graphics& g, juce::Point<float> axis, float angle)
{
    const auto cap = juce::Rectangle<float>(2.0f * capRadius, 2.0f * capRadius).withCentre(axis);
    g.setGradientFill(juce::ColourGradient(capTop, axis.x, cap.getY(), capBottom, axis.x, cap.getBottom(), false));
    g.fillEllipse(cap);

    // Rim lit from above.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff666b72), axis.x, cap.getY(),
                                           juce::Colour(0xff202226), axis.x, cap.getBottom(), false));
    g.drawEllipse(cap.reduced(0.5f), 1.0f);

    const auto inner = polar(axis, 4.0f, angle);
    const auto outer = polar(axis, capRadius - 2.0f, angle);
    g.setColour(juce::Colours::black.withAlpha(0.45f));
    g.drawLine({ inner.translated(0.6f, 0.8f), outer.translated(0.6f, 0.8f) }, 2.6f);
    g.setColour(pointer);
    juce::Path line;
    line.startNewSubPath(inner);
    line.lineTo(outer);
    g.strokePath(line, juce::PathStrokeType(2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void paintIndicatorStrip(juce::Graphics& g, int, int)
{
    for (int frame = 0; frame <= 60; ++frame)
        paintIndicatorFrame(g, frameAxis.translated((float) indicatorFrameX(frame), 0.0f), indicatorAngle(frame));
}

// A knurled dark skirt.
void paintKnobBody0(juce::Graphics& g, int, int)
{
    const float r = 18.5f;
    discShadow(g, bodyAxis, r, { 1.2f, 1.8f });
    const auto skirt = juce::Rectangle<float>(2.0f * r, 2.0f * r).withCentre(bodyAxis);
    g.setGradientFill(juce::ColourGradient(knobLight, skirt.getX(), skirt.getY(), knobDark, skirt.getRight(),
                                           skirt.getBottom(), false));
    g.fillEllipse(skirt);

    g.setColour(juce::Colours::black.withAlpha(0.45f));
    for (int i = 0; i < 36; ++i)
    {
        const float angle = 2.0f * pi * (float) i / 36.0f;
        g.drawLine({ polar(bodyAxis, capRadius + 1.0f, angle), polar(bodyAxis, r - 0.8f, angle) }, 1.0f);
    }
    g.setColour(juce::Colours::black.withAlpha(0.7f));
    g.drawEllipse(skirt.reduced(0.5f), 1.0f);
}

// A smaller skirt of brushed light metal.
void paintKnobBody1(juce::Graphics& g, int, int)
{
    const float r = 16.5f;
    discShadow(g, bodyAxis, r, { 1.0f, 1.5f });
    const auto skirt = juce::Rectangle<float>(2.0f * r, 2.0f * r).withCentre(bodyAxis);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff9ba0a7), skirt.getX(), skirt.getY(),
                                           juce::Colour(0xff34373b), skirt.getRight(), skirt.getBottom(), false));
    g.fillEllipse(skirt);
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.drawEllipse(skirt.reduced(0.5f), 1.0f);
}

// A large dark skirt inside a printed scale of eleven marks.
void paintKnobBody2(juce::Graphics& g, int, int)
{
    for (int i = 0; i <= 10; ++i)
    {
        const float angle = juce::degreesToRadians(-135.0f + 27.0f * (float) i);
        const bool end = i == 0 || i == 10;
        g.setColour(scaleMark);
        g.drawLine({ polar(bodyAxis, end ? 22.5f : 23.5f, angle), polar(bodyAxis, end ? 28.0f : 26.5f, angle) },
                   end ? 1.6f : 1.2f);
    }

    const float r = 20.5f;
    discShadow(g, bodyAxis, r, { 1.4f, 2.0f });
    const auto skirt = juce::Rectangle<float>(2.0f * r, 2.0f * r).withCentre(bodyAxis);
    g.setGradientFill(juce::ColourGradient(knobLight, skirt.getX(), skirt.getY(), knobDark, skirt.getRight(),
                                           skirt.getBottom(), false));
    g.fillEllipse(skirt);
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    g.drawEllipse(skirt.reduced(3.0f), 1.0f);
    g.setColour(juce::Colours::black.withAlpha(0.7f));
    g.drawEllipse(skirt.reduced(0.5f), 1.0f);
}

//==============================================================================
// The envelope display: a recessed dark screen with a faint grid. The graph runs from x 5 to 197
// and from y 4 (top) to y 68 (zero), so the grid and the base line follow those limits.
void paintEnvelopeBackground(juce::Graphics& g, int w, int h)
{
    const auto area = juce::Rectangle<int>(0, 0, w, h).toFloat();
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff0c0f12), 0.0f, 0.0f, juce::Colour(0xff161a1e), 0.0f,
                                           (float) h, false));
    g.fillRoundedRectangle(area, 3.0f);

    g.setColour(juce::Colour(0xff1d2328));
    for (int x = 5; x <= 197; x += 24)
        g.fillRect(x, 4, 1, 65);
    for (int y : { 4, 20, 36, 52 })
        g.fillRect(5, y, 193, 1);
    g.setColour(juce::Colour(0xff2c333a));
    g.fillRect(5, 68, 193, 1);

    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.fillRect(2, 1, w - 4, 1);
    g.setColour(juce::Colour(0xff3a4046));
    g.drawRoundedRectangle(area.reduced(0.5f), 3.0f, 1.0f);
}

//==============================================================================
// Piano keys. White keys carry their own dark separator in column 0 and a shaded right edge, so
// that keys placed 25 pixels apart join without gaps; they are opaque (RGB).
void paintWhiteKey(juce::Graphics& g, int w, int h, bool down)
{
    const auto top = down ? juce::Colour(0xffe2e2de) : juce::Colour(0xfff6f6f3);
    const auto bottom = down ? juce::Colour(0xffd6d6d2) : juce::Colour(0xffe7e7e3);
    fillVertical(g, { 0.0f, 0.0f, (float) w, (float) h }, top, bottom);

    // The front lip: longer on a key at rest, almost gone on a pressed key.
    const int lip = down ? 3 : 6;
    fillVertical(g, { 0.0f, (float) (h - lip), (float) w, (float) lip }, juce::Colour(0xffd9d9d5),
                 juce::Colour(0xffa9a9a5));

    // Shadow of the panel edge over the top of the key, deeper when the key is down.
    const int shade = down ? 12 : 3;
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(down ? 0.28f : 0.15f), 0.0f, 0.0f,
                                           juce::Colours::transparentBlack, 0.0f, (float) shade, false));
    g.fillRect(0, 0, w, shade);

    g.setColour(juce::Colour(down ? 0xffbcbcb8 : 0xffcacac6));
    g.fillRect(w - 1, 0, 1, h);
    g.setColour(juce::Colour(0xff2a2b2d));
    g.fillRect(0, 0, 1, h);
}

// Black keys: a dark top with bevelled sides and a lit front face, shorter when pressed.
void paintBlackKey(juce::Graphics& g, int w, int h, bool down)
{
    const auto area = juce::Rectangle<int>(0, 0, w, h).toFloat();
    juce::Path outline;
    outline.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), 1.5f, 1.5f, false,
                                false, true, true);
    g.saveState();
    g.reduceClipRegion(outline);

    g.setColour(juce::Colour(0xff0b0b0c));
    g.fillRect(area);

    const int front = down ? 5 : 11;
    const auto topFace = juce::Rectangle<float>(2.0f, 0.0f, (float) w - 4.0f, (float) (h - front));
    fillVertical(g, topFace, down ? juce::Colour(0xff151618) : juce::Colour(0xff1b1c1e),
                 down ? juce::Colour(0xff232528) : juce::Colour(0xff2c2e31));
    g.setColour(juce::Colour(0xff3b3e42).withAlpha(0.8f));
    g.fillRect(2, 0, 1, h - front);

    fillVertical(g, { 1.0f, (float) (h - front), (float) w - 2.0f, (float) front - 1.0f },
                 down ? juce::Colour(0xff303236) : juce::Colour(0xff3d4044), juce::Colour(0xff1a1b1d));

    g.restoreState();
}

//==============================================================================
const Picture pictures[] = {
    { "button_strip_16.png", 100, 16, true, paintButtonStrip },
    { "button_strip_18.png", 100, 18, true, paintButtonStrip },
    { "button_strip_22.png", 100, 22, true, paintButtonStrip },
    { "wide_strip.png", 1440, 78, true, paintWideStrip },
    { "knob_indicator_strip.png", 3655, 55, true, paintIndicatorStrip },
    { "knob_body_0.png", 80, 80, true, paintKnobBody0 },
    { "knob_body_1.png", 80, 80, true, paintKnobBody1 },
    { "knob_body_2.png", 80, 80, true, paintKnobBody2 },
    { "envelope_background.png", 202, 76, true, paintEnvelopeBackground },
    { "white_key_up.png", 25, 152, false, [](auto& g, int w, int h) { paintWhiteKey(g, w, h, false); } },
    { "white_key_down.png", 25, 152, false, [](auto& g, int w, int h) { paintWhiteKey(g, w, h, true); } },
    { "black_key_up.png", 16, 100, true, [](auto& g, int w, int h) { paintBlackKey(g, w, h, false); } },
    { "black_key_down.png", 16, 100, true, [](auto& g, int w, int h) { paintBlackKey(g, w, h, true); } },
};

bool writePicture(const Picture& picture, const juce::File& folder)
{
    juce::Image image(picture.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, picture.width, picture.height, true);
    {
        juce::Graphics g(image);
        picture.paint(g, picture.width, picture.height);
    }

    const auto file = folder.getChildFile(picture.fileName);
    file.deleteFile(); // a file output stream appends to an existing file
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}
} // namespace

int main(int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce; // drawing creates font and image caches that shutdown deletes
    const juce::File folder(argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile(argv[1])
                                     : juce::File(VARNEX_ARTWORK_DIR));
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& picture : pictures)
    {
        if (!writePicture(picture, folder))
        {
            std::cerr << "cannot write " << picture.fileName << "\n";
            return 1;
        }
        std::cout << picture.fileName << " " << picture.width << " x " << picture.height << "\n";
    }
    return 0;
}
