// Writes every picture of the widget set as a PNG file. Each picture is drawn in code at the pixel
// size and colour format its widget expects: pictures without alpha are written as RGB so that
// they load as RGB images.

#include "ArtworkStyle.h"

#include "look/KelResor.h"

#include <FontData.h>

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <functional>
#include <iostream>
#include <vector>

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
// point (39.5, 40) of a body picture and the point (17.5, 20) of an indicator frame fall together:
// that point is the knob's axis, 31.5 pixels from the left of a 66-pixel control and 30 from its
// top, the centre of the dial numerals printed round every panel knob. The shadow disc lies 4.5
// pixels right of it and 2 below, so it shows as a shadow below and right of the skirt.
const juce::Point<float> bodyAxis { 39.5f, 40.0f };
const juce::Point<float> frameAxis { 17.5f, 20.0f };
constexpr float capRadius = 13.5f;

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
    // Each frame goes where the knob drawing reads it.
    for (int frame = 0; frame <= 60; ++frame)
    {
        const auto axis = frameAxis.translated((float) KelResor::indicatorSourceX(frame), 0.0f);
        paintIndicatorFrame(g, axis, indicatorAngle(frame));
    }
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
// Check boxes: a dark well with a red tick. The box draws them at (2, 2), 20 x 11.
void paintCheckBox(juce::Graphics& g, int w, int h, juce::Colour well, juce::Colour rim, juce::Colour mark)
{
    const auto area = juce::Rectangle<int>(0, 0, w, h).toFloat().reduced(0.5f);
    g.setColour(well);
    g.fillRoundedRectangle(area, 2.0f);
    g.setColour(rim);
    g.drawRoundedRectangle(area, 2.0f, 1.0f);

    if (!mark.isTransparent())
    {
        juce::Path tick;
        tick.startNewSubPath(6.0f, 5.5f);
        tick.lineTo(9.0f, 8.0f);
        tick.lineTo(14.5f, 2.5f);
        g.setColour(mark);
        g.strokePath(tick, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

//==============================================================================
// The LED strip: the dark LED in columns 0-13, the lit one in columns 14-27. The switch draws the
// lit half from column 15 on at its x 0, so the lit LED sits one column further right in the strip
// than the dark one does in its half, and both land on the same pixels.
void paintLed(juce::Graphics& g, float left, bool lit)
{
    const auto body = juce::Rectangle<float>(left + 1.0f, 0.5f, 11.0f, 8.0f);
    if (lit)
    {
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffe6f7ff), body.getCentreX(), body.getY() + 2.0f,
                                               juce::Colour(0xff5cc3f5), body.getCentreX(), body.getBottom(), true));
    }
    else
    {
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff4b5866), body.getCentreX(), body.getY() + 2.0f,
                                               juce::Colour(0xff222a33), body.getCentreX(), body.getBottom(), true));
    }
    g.fillEllipse(body.reduced(1.0f));
    g.setColour(juce::Colour(0xff101418));
    g.drawEllipse(body.reduced(0.5f), 1.0f);
}

void paintLedStrip(juce::Graphics& g, int, int)
{
    paintLed(g, 0.0f, false);
    paintLed(g, 15.0f, true);
}

//==============================================================================
// Scroll-bar strips. The bars draw only a 2-pixel slice (columns 5-6 of the horizontal strip,
// rows 5-6 of the vertical one) stretched over the bar and the thumb, so the whole strip is one
// gradient across the bar's thickness (14 pixels), with a darker lip beyond it.
void paintHorizontalScrollStrip(juce::Graphics& g, int w, int h)
{
    fillVertical(g, { 0.0f, 0.0f, (float) w, 14.0f }, juce::Colour(0xffd0d2d5), juce::Colour(0xff5d6066));
    g.setColour(juce::Colour(0xff3a3c40));
    g.fillRect(0, 14, w, h - 14);
}

void paintVerticalScrollStrip(juce::Graphics& g, int w, int h)
{
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffd0d2d5), 0.0f, 0.0f, juce::Colour(0xff5d6066), 14.0f,
                                           0.0f, false));
    g.fillRect(0, 0, 14, h);
    g.setColour(juce::Colour(0xff3a3c40));
    g.fillRect(14, 0, w - 14, h);
}

//==============================================================================
// The rate slider: grey ends with light blue minus and plus marks and a warm brown track from
// x 18 to x 182. The slider blacks out the track right of its value and writes the value over it.
void paintRateSlider(juce::Graphics& g, int w, int h, bool pressed)
{
    const auto endTop = pressed ? juce::Colour(0xff6d7075) : juce::Colour(0xffb9bcc0);
    const auto endBottom = pressed ? juce::Colour(0xff44474b) : juce::Colour(0xff7c7f84);
    for (const int x : { 0, 182 })
    {
        fillVertical(g, { (float) x, 0.0f, 18.0f, (float) h }, endTop, endBottom);
        g.setColour(buttonOuterEdge);
        g.drawRect(x, 0, 18, h, 1);
    }

    const auto mark = pressed ? juce::Colour(0xffbfe9ff) : juce::Colour(0xff8ad3f7);
    g.setColour(mark);
    g.fillRect(4, 8, 10, 2);    // minus
    g.fillRect(186, 8, 10, 2);  // plus
    g.fillRect(190, 4, 2, 10);

    fillVertical(g, { 18.0f, 0.0f, 164.0f, (float) h }, juce::Colour(0xff9a6a3c), juce::Colour(0xff5e3b1e));
    g.setColour(juce::Colour(0xff2b1a0c));
    g.drawRect(18, 0, 164, h, 1);
    g.setColour(juce::Colours::white.withAlpha(0.18f));
    g.fillRect(19, 1, 162, 1);
    juce::ignoreUnused(w);
}

//==============================================================================
// The zoom corner: a light box behind the percentage (x 0-38) and a grip on the right, which is
// the zone that is dragged.
void paintGrip(juce::Graphics& g, float right, float bottom, float size)
{
    for (int i = 1; i <= 3; ++i)
    {
        const float d = size * (float) i / 3.0f;
        g.setColour(juce::Colours::white.withAlpha(0.5f));
        g.drawLine(right - d, bottom - 1.0f, right - 1.0f, bottom - d, 1.0f);
        g.setColour(juce::Colours::black.withAlpha(0.6f));
        g.drawLine(right - d + 1.0f, bottom - 1.0f, right - 1.0f, bottom - d + 1.0f, 1.0f);
    }
}

void paintZoomBox(juce::Graphics& g, int w, int h)
{
    fillVertical(g, { 0.0f, 0.0f, 39.0f, (float) h }, juce::Colour(0xffe4e5e7), juce::Colour(0xffb4b7bb));
    g.setColour(buttonOuterEdge);
    g.drawRect(0, 0, 39, h, 1);
    fillVertical(g, { 39.0f, 0.0f, (float) (w - 39), (float) h }, panelHighlight, panelBottom);
    paintGrip(g, (float) w, (float) h, 10.0f);
}

void paintResizeCorner(juce::Graphics& g, int w, int h)
{
    fillVertical(g, { 0.0f, 0.0f, (float) w, (float) h }, panelHighlight, panelBottom);
    paintGrip(g, (float) w, (float) h, 11.0f);
}

//==============================================================================
// The bars' background: brushed panel, drawn scaled to the top bar and the edit bar (both
// darken it further).
void paintBarBackground(juce::Graphics& g, int w, int h)
{
    fillBrushedPanel(g, { 0, 0, w, h }, 2180184);
}

//==============================================================================
// Model logos: the model name in wide-spaced bold letters of the embedded sans face, silver on
// nothing, over a thin blue rule.
void paintModelLogo(juce::Graphics& g, int w, int h, const juce::String& model)
{
    juce::GlyphArrangement glyphs;
    const juce::Font font(juce::Typeface::createSystemTypefaceFor(FontData::LiberationSansBold_ttf,
                                                                  FontData::LiberationSansBold_ttfSize));
    glyphs.addLineOfText(font.withHeight(30.0f).withExtraKerningFactor(0.12f), model, 0.0f, 0.0f);
    juce::Path text;
    glyphs.createPath(text);

    const auto box = juce::Rectangle<float>(8.0f, 8.0f, (float) w - 16.0f, 34.0f);
    text.applyTransform(text.getTransformToScaleToFit(box, true, juce::Justification::centred));

    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.fillPath(text, juce::AffineTransform::translation(1.5f, 1.5f));
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xfff4f5f6), 0.0f, box.getY(), juce::Colour(0xff9ea3aa), 0.0f,
                                           box.getBottom(), false));
    g.fillPath(text);

    const float ruleY = (float) h - 12.0f;
    g.setGradientFill(juce::ColourGradient(juce::Colour(0x0035c5f4), 8.0f, ruleY, juce::Colour(0xff35c5f4),
                                           (float) w * 0.5f, ruleY, false));
    g.fillRect(8.0f, ruleY, (float) w * 0.5f - 8.0f, 2.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff35c5f4), (float) w * 0.5f, ruleY, juce::Colour(0x0035c5f4),
                                           (float) w - 8.0f, ruleY, false));
    g.fillRect((float) w * 0.5f, ruleY, (float) w * 0.5f - 8.0f, 2.0f);
}

//==============================================================================
// The program list: a row background (drawn faintly, scaled to each row) and the scroll thumb.
void paintGridRow(juce::Graphics& g, int w, int h)
{
    fillVertical(g, { 0.0f, 0.0f, (float) w, (float) h }, juce::Colour(0xff5a6068), juce::Colour(0xff2c3036));
    g.setColour(juce::Colours::white.withAlpha(0.35f));
    g.fillRect(0, 0, w, 1);
    g.setColour(juce::Colours::black);
    g.fillRect(0, h - 2, w, 2);
}

void paintGridThumb(juce::Graphics& g, int w, int h)
{
    const auto area = juce::Rectangle<int>(0, 0, w, h).toFloat().reduced(1.0f, 0.5f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffc9ccd0), area.getX(), 0.0f, juce::Colour(0xff6f747b),
                                           area.getRight(), 0.0f, false));
    g.fillRoundedRectangle(area, 3.0f);
    g.setColour(juce::Colour(0xff2a2d31));
    g.drawRoundedRectangle(area, 3.0f, 1.0f);
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    for (const int y : { 12, 15, 18 })
        g.fillRect(4, y, w - 8, 1);
}

//==============================================================================
// The program display: a recessed dark LCD glass in a grey bezel. The display squeezes the left
// 200 x 64 pixels into 200 x 48, so the glass is drawn tall here; the last 38 columns are spare
// bezel.
void paintLcdBackground(juce::Graphics& g, int w, int h)
{
    fillVertical(g, { 0.0f, 0.0f, (float) w, (float) h }, juce::Colour(0xff3b3f45), juce::Colour(0xff1c1e22));

    const auto glass = juce::Rectangle<float>(5.0f, 5.0f, 190.0f, 54.0f);
    g.setColour(juce::Colour(0xff050607));
    g.fillRoundedRectangle(glass.expanded(1.5f), 3.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff17262e), 0.0f, glass.getY(), juce::Colour(0xff0a1116), 0.0f,
                                           glass.getBottom(), false));
    g.fillRoundedRectangle(glass, 2.5f);

    // A faint reflection across the upper third of the glass.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.07f), 0.0f, glass.getY(),
                                           juce::Colours::transparentWhite, 0.0f, glass.getY() + 18.0f, false));
    g.fillRoundedRectangle(glass.withHeight(18.0f), 2.5f);

    // Bezel light from above, shade below.
    g.setColour(juce::Colours::white.withAlpha(0.18f));
    g.fillRect(0, 0, w, 1);
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.fillRect(0, h - 1, w, 1);
    g.fillRect(199, 0, 1, h);
}

//==============================================================================
// The caption strip's icons: the close icon in the left 16 x 17 pixels (the strip draws only
// that part), plain and lit.
void paintCaptionIcons(juce::Graphics& g, int, int, bool lit)
{
    const auto disc = juce::Rectangle<float>(1.0f, 1.5f, 14.0f, 14.0f);
    if (lit)
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffff7a6e), 0.0f, disc.getY(), juce::Colour(0xffc3261c),
                                               0.0f, disc.getBottom(), false));
    else
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff8d9197), 0.0f, disc.getY(), juce::Colour(0xff4c4f54),
                                               0.0f, disc.getBottom(), false));
    g.fillEllipse(disc);
    g.setColour(juce::Colour(0xff1a1b1d));
    g.drawEllipse(disc.reduced(0.5f), 1.0f);

    g.setColour(lit ? juce::Colours::white : juce::Colour(0xff1e2023));
    const auto c = disc.getCentre();
    g.drawLine(c.x - 3.5f, c.y - 3.5f, c.x + 3.5f, c.y + 3.5f, 1.8f);
    g.drawLine(c.x - 3.5f, c.y + 3.5f, c.x + 3.5f, c.y - 3.5f, 1.8f);
}

//==============================================================================
// The about pictures: the product's name over a drawing of the synthesizer. The about panel
// writes the version line into (244, 84, 252, 30), so that band is left plain.
juce::Font embeddedFont(bool bold, float height)
{
    auto face = bold ? juce::Typeface::createSystemTypefaceFor(FontData::LiberationSansBold_ttf,
                                                               FontData::LiberationSansBold_ttfSize)
                     : juce::Typeface::createSystemTypefaceFor(FontData::LiberationSansRegular_ttf,
                                                               FontData::LiberationSansRegular_ttfSize);
    return juce::Font(face).withHeight(height);
}

void drawSilverText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, float kerning)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(embeddedFont(true, 60.0f).withExtraKerningFactor(kerning), text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath(path);
    path.applyTransform(path.getTransformToScaleToFit(box, true, juce::Justification::centredLeft));

    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.fillPath(path, juce::AffineTransform::translation(2.0f, 2.0f));
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xfff4f5f6), 0.0f, box.getY(), juce::Colour(0xff9ea3aa), 0.0f,
                                           box.getBottom(), false));
    g.fillPath(path);
}

void drawKeyboard(juce::Graphics& g, juce::Rectangle<float> area, int whiteKeys)
{
    const float keyWidth = area.getWidth() / (float) whiteKeys;
    for (int k = 0; k < whiteKeys; ++k)
    {
        const auto key = juce::Rectangle<float>(area.getX() + keyWidth * (float) k, area.getY(), keyWidth, area.getHeight());
        fillVertical(g, key.reduced(0.5f, 0.0f), juce::Colour(0xffeeeeea), juce::Colour(0xffcfcfcb));
        g.setColour(juce::Colour(0xff2a2b2d));
        g.fillRect(key.withWidth(1.0f));
    }

    // Black keys follow the pattern of an octave: after white keys 0, 1, 3, 4 and 5 of each seven.
    for (int k = 0; k < whiteKeys - 1; ++k)
    {
        const int inOctave = k % 7;
        if (inOctave == 2 || inOctave == 6)
            continue;
        const float x = area.getX() + keyWidth * ((float) k + 0.68f);
        const auto key = juce::Rectangle<float>(x, area.getY(), keyWidth * 0.64f, area.getHeight() * 0.6f);
        fillVertical(g, key, juce::Colour(0xff2c2e31), juce::Colour(0xff0b0b0c));
    }

    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.45f), 0.0f, area.getY(),
                                           juce::Colours::transparentBlack, 0.0f, area.getY() + 8.0f, false));
    g.fillRect(area.withHeight(8.0f));
}

void paintAboutPicture(juce::Graphics& g, int w, int h, const juce::String& model, int voices)
{
    fillBrushedPanel(g, { 0, 0, w, h }, 512400 + voices);

    drawSilverText(g, "VARNEX", { 28.0f, 22.0f, 300.0f, 52.0f }, 0.18f);
    g.setColour(juce::Colour(0xffc9ccd1));
    g.setFont(embeddedFont(false, 16.0f));
    g.drawText("Editor and Librarian", 30, 84, 200, 30, juce::Justification::centredLeft, false);
    g.setColour(juce::Colour(0xff35c5f4));
    g.setFont(embeddedFont(true, 14.0f));
    g.drawText("for " + model, 30, 106, 200, 20, juce::Justification::centredLeft, false);

    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff35c5f4), 28.0f, 0.0f, juce::Colour(0x0035c5f4),
                                           (float) w - 28.0f, 0.0f, false));
    g.fillRect(28.0f, 134.0f, (float) w - 56.0f, 2.0f);

    // The instrument: wooden cheeks, a dark control panel with rows of knobs and voice lights, and
    // the keyboard.
    const auto body = juce::Rectangle<float>(24.0f, 160.0f, (float) w - 48.0f, 212.0f);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.fillRoundedRectangle(body.translated(3.0f, 4.0f), 4.0f);
    for (const float x : { body.getX(), body.getRight() - 16.0f })
        fillVertical(g, { x, body.getY(), 16.0f, body.getHeight() }, juce::Colour(0xff7a4a26), juce::Colour(0xff3e2412));

    const auto panel = juce::Rectangle<float>(body.getX() + 16.0f, body.getY(), body.getWidth() - 32.0f, 120.0f);
    fillVertical(g, panel, juce::Colour(0xff2b2e33), juce::Colour(0xff15171a));
    g.setColour(panelHighlight);
    g.fillRect(panel.withHeight(1.0f));

    g.setColour(juce::Colour(0xffd5d7da));
    g.setFont(embeddedFont(true, 11.0f));
    g.drawText(model.toUpperCase(), (int) panel.getX() + 10, (int) panel.getY() + 6, 160, 14,
               juce::Justification::centredLeft, false);

    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 14; ++k)
        {
            const juce::Point<float> centre { panel.getX() + 24.0f + 30.0f * (float) k,
                                              panel.getY() + 42.0f + 40.0f * (float) row };
            discShadow(g, centre, 9.0f, { 1.0f, 1.5f });
            const auto knob = juce::Rectangle<float>(18.0f, 18.0f).withCentre(centre);
            g.setGradientFill(juce::ColourGradient(knobLight, knob.getX(), knob.getY(), knobDark, knob.getRight(),
                                                   knob.getBottom(), false));
            g.fillEllipse(knob);
            g.setColour(pointer);
            g.drawLine({ centre, polar(centre, 7.0f, juce::degreesToRadians(-120.0f + 18.0f * (float) ((k * 7 + row * 3) % 14))) },
                       1.5f);
        }

    for (int v = 0; v < voices; ++v)
    {
        const auto led = juce::Rectangle<float>(panel.getRight() - 14.0f - 9.0f * (float) (voices - v), panel.getY() + 9.0f,
                                                5.0f, 5.0f);
        g.setColour(v == 0 ? juce::Colour(0xffff3b2f) : juce::Colour(0xff5a1410));
        g.fillEllipse(led);
    }

    const auto keys = juce::Rectangle<float>(panel.getX(), panel.getBottom() + 8.0f, panel.getWidth(),
                                             body.getBottom() - panel.getBottom() - 8.0f);
    fillVertical(g, keys.withY(panel.getBottom()).withHeight(8.0f), juce::Colour(0xff101113), juce::Colour(0xff050506));
    drawKeyboard(g, keys, 35);
}

//==============================================================================
// The keyboard panel's wheels. Each filmstrip frame is a rubber wheel seen from the front, turned
// a little further than the one before: frame 0 (value 0) has its white mark near the bottom,
// frame 33 (value 127) near the top, frame 17 (the pitch wheel's rest) in the middle. Frames lie
// 54 pixels apart and are read 55 wide, so each is drawn inside its own columns 2 to 52.
constexpr int wheelFrames = 34;
constexpr int wheelFramePitch = 54;

void paintWheelFrame(juce::Graphics& g, float left, int h, float turn)
{
    const auto body = juce::Rectangle<float>(left + 4.0f, 3.0f, 47.0f, (float) h - 6.0f);
    const float radius = body.getHeight() * 0.5f;
    const float centreY = body.getCentreY();

    // The rim: lit in the middle, falling off toward the top and bottom as the surface turns away.
    juce::ColourGradient rubber(juce::Colour(0xff0c0d0e), 0.0f, body.getY(), juce::Colour(0xff0c0d0e), 0.0f,
                                body.getBottom(), false);
    rubber.addColour(0.5, juce::Colour(0xff3a3d41));
    g.setGradientFill(rubber);
    g.fillRoundedRectangle(body, 6.0f);

    // Grip ridges every 8 degrees, moving with the turn; nearer the edges they crowd together.
    for (float angle = -88.0f; angle <= 88.0f; angle += 8.0f)
    {
        const float a = juce::degreesToRadians(angle + std::fmod(turn, 8.0f));
        if (std::abs(a) >= pi * 0.5f)
            continue;
        const float y = centreY + radius * std::sin(a);
        const float light = std::cos(a);
        g.setColour(juce::Colours::black.withAlpha(0.35f + 0.3f * light));
        g.fillRect(body.getX() + 2.0f, y, body.getWidth() - 4.0f, 1.0f);
        g.setColour(juce::Colours::white.withAlpha(0.05f + 0.08f * light));
        g.fillRect(body.getX() + 2.0f, y + 1.0f, body.getWidth() - 4.0f, 1.0f);
    }

    // The mark, at the wheel's value.
    const float markAngle = juce::degreesToRadians(-turn);
    const float markY = centreY + radius * std::sin(markAngle);
    const float markHeight = juce::jmax(1.0f, 5.0f * std::cos(markAngle));
    g.setColour(juce::Colour(0xfff0f1f2).withAlpha(0.4f + 0.6f * std::cos(markAngle)));
    g.fillRect(body.getX() + 3.0f, markY - markHeight * 0.5f, body.getWidth() - 6.0f, markHeight);

    // Side cheeks of the wheel's housing.
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.fillRect(body.getX(), body.getY(), 2.0f, body.getHeight());
    g.fillRect(body.getRight() - 2.0f, body.getY(), 2.0f, body.getHeight());
}

void paintWheelFilmstrip(juce::Graphics& g, int, int h)
{
    for (int frame = 0; frame < wheelFrames; ++frame)
    {
        const float turn = -60.0f + 120.0f * (float) frame / (float) (wheelFrames - 1);
        paintWheelFrame(g, (float) (frame * wheelFramePitch), h, turn);
    }
}

// The recess each wheel sits in: a dark slot with a shaded upper edge and a lit lower lip.
void paintWheelWell(juce::Graphics& g, int w, int h)
{
    const auto area = juce::Rectangle<int>(0, 0, w, h).toFloat().reduced(1.0f);
    g.setColour(juce::Colour(0xff050506));
    g.fillRoundedRectangle(area, 6.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.8f), 0.0f, area.getY(),
                                           juce::Colours::transparentBlack, 0.0f, area.getY() + 24.0f, false));
    g.fillRoundedRectangle(area.withHeight(24.0f), 6.0f);
    g.setColour(panelHighlight);
    g.drawRoundedRectangle(area, 6.0f, 1.5f);
    g.setColour(juce::Colours::white.withAlpha(0.25f));
    g.fillRect(area.getX() + 6.0f, area.getBottom() - 1.5f, area.getWidth() - 12.0f, 1.0f);
}

//==============================================================================
// The octave strip: all 128 notes as a small keyboard, an octave every 25 pixels (a white key
// 25 / 7 pixels wide), so that octave k begins at x 25 k where the strip's shading starts.
void paintOctaveStrip(juce::Graphics& g, int w, int h)
{
    g.fillAll(juce::Colour(0xff141517));
    const float whiteWidth = 25.0f / 7.0f;
    const int whiteKeys = 75; // ten octaves and C to G

    for (int k = 0; k < whiteKeys; ++k)
    {
        const float x = whiteWidth * (float) k;
        fillVertical(g, { x + 0.5f, 1.0f, whiteWidth - 0.5f, (float) h - 2.0f }, juce::Colour(0xffe9e9e5),
                     juce::Colour(0xffbdbdb9));
    }

    // Black keys between the white keys of each octave but E-F and B-C.
    for (int k = 0; k < whiteKeys - 1; ++k)
    {
        const int inOctave = k % 7;
        if (inOctave == 2 || inOctave == 6)
            continue;
        const float x = whiteWidth * (float) (k + 1) - 1.1f;
        g.setColour(juce::Colour(0xff1b1c1e));
        g.fillRect(x, 1.0f, 2.2f, (float) h * 0.6f);
    }

    // A mark at each C.
    g.setColour(juce::Colour(0xff35c5f4));
    for (int octave = 0; octave * 25 < w; ++octave)
        g.fillRect((float) (octave * 25) + 0.5f, (float) h - 3.0f, whiteWidth - 0.5f, 2.0f);
}

//==============================================================================
// The velocity readout: a small dark window with a thin rim; the value is written over it.
void paintVelocityIcon(juce::Graphics& g, int w, int h)
{
    const auto area = juce::Rectangle<int>(0, 0, w, h).toFloat().reduced(0.5f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff0a1116), 0.0f, 0.0f, juce::Colour(0xff17262e), 0.0f,
                                           (float) h, false));
    g.fillRoundedRectangle(area, 2.0f);
    g.setColour(juce::Colour(0xff4d5051));
    g.drawRoundedRectangle(area, 2.0f, 1.0f);
}

//==============================================================================
// The panel's button caps: square caps seen from the front, drawn at twice the size they show at
// (26 x 35 on the panel). The narrow switches show the left or the right half of a cap each, so a
// cap is symmetric and its LEDs sit in the upper third, where the switches light them.
void paintButtonCap(juce::Graphics& g, int w, int h, juce::Colour top, juce::Colour bottom, juce::Colour rim)
{
    const auto area = juce::Rectangle<int>(0, 0, w, h).toFloat();

    // The skirt: the cap's sides, seen as a darker rim round the face.
    const auto skirt = area.reduced(1.0f);
    g.setGradientFill(juce::ColourGradient(rim.brighter(0.25f), 0.0f, skirt.getY(), rim.darker(0.6f), 0.0f,
                                           skirt.getBottom(), false));
    g.fillRoundedRectangle(skirt, 6.0f);

    // The face, dished: lighter at the top, shaded toward the bottom.
    const auto face = skirt.reduced(4.0f, 3.0f).withTrimmedBottom(3.0f);
    g.setGradientFill(juce::ColourGradient(top, 0.0f, face.getY(), bottom, 0.0f, face.getBottom(), false));
    g.fillRoundedRectangle(face, 4.0f);

    // A soft sheen across the upper face and a lit top edge.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.16f), 0.0f, face.getY(),
                                           juce::Colours::transparentWhite, 0.0f, face.getY() + face.getHeight() * 0.45f,
                                           false));
    g.fillRoundedRectangle(face.withHeight(face.getHeight() * 0.45f), 4.0f);
    g.setColour(juce::Colours::white.withAlpha(0.35f));
    g.fillRect(face.getX() + 3.0f, face.getY(), face.getWidth() - 6.0f, 1.0f);

    g.setColour(juce::Colours::black.withAlpha(0.35f));
    g.drawRoundedRectangle(face.reduced(0.5f), 4.0f, 1.0f);
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.drawRoundedRectangle(skirt.reduced(0.5f), 6.0f, 1.0f);
}

//==============================================================================
// The panel switches' LEDs: four 15 x 15 cells, red off and on in the top row, amber off and on
// below. The switches draw a cell at half size, so each lens is a small dome with a glow that
// stays inside its cell.
void paintLedCell(juce::Graphics& g, float left, float top, juce::Colour lens, bool lit)
{
    const juce::Point<float> centre { left + 7.5f, top + 7.5f };
    if (lit)
    {
        juce::ColourGradient glow(lens.withAlpha(0.55f), centre.x, centre.y, lens.withAlpha(0.0f), centre.x + 7.5f,
                                  centre.y, true);
        g.setGradientFill(glow);
        g.fillEllipse(juce::Rectangle<float>(15.0f, 15.0f).withCentre(centre));
    }

    const auto bezel = juce::Rectangle<float>(10.0f, 10.0f).withCentre(centre);
    g.setColour(juce::Colour(0xff0b0b0c));
    g.fillEllipse(bezel);

    const auto body = bezel.reduced(1.2f);
    const auto core = lit ? lens.interpolatedWith(juce::Colours::white, 0.55f) : lens.withMultipliedBrightness(0.45f);
    const auto edge = lit ? lens : lens.withMultipliedBrightness(0.2f);
    g.setGradientFill(juce::ColourGradient(core, centre.x - 0.8f, centre.y - 1.0f, edge, body.getRight(), centre.y, true));
    g.fillEllipse(body);

    // The reflection of the lens.
    g.setColour(juce::Colours::white.withAlpha(lit ? 0.7f : 0.25f));
    g.fillEllipse(centre.x - 2.4f, centre.y - 2.8f, 2.2f, 1.6f);
}

void paintLedCells(juce::Graphics& g, int, int)
{
    const juce::Colour red { 0xffff2a1c }, amber { 0xffffa318 };
    paintLedCell(g, 0.0f, 0.0f, red, false);
    paintLedCell(g, 15.0f, 0.0f, red, true);
    paintLedCell(g, 0.0f, 15.0f, amber, false);
    paintLedCell(g, 15.0f, 15.0f, amber, true);
}

//==============================================================================
// The location display's digits: red seven-segment digits 0 to 9 from top to bottom, digit d in
// the 24 x 33 cell at y 35 d + 1, on nothing (the display background shows through). Unlit
// segments stay faintly visible, as behind a red filter.
void paintSevenSegmentDigit(juce::Graphics& g, float left, float top, int digit)
{
    // Segments a to g: which ones each digit lights, bit 0 = a.
    static constexpr int litSegments[10] = { 0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f };

    const float x0 = left + 5.0f, x1 = left + 19.0f;
    const float y0 = top + 3.0f, y1 = top + 16.5f, y2 = top + 30.0f;
    const float half = 1.7f, slant = 0.09f; // half thickness; x shift per pixel up

    auto skewed = [&](float x, float y) { return juce::Point<float>(x + (y2 - y) * slant, y); };

    auto horizontal = [&](float y) {
        juce::Path p;
        p.startNewSubPath(skewed(x0 + 1.0f, y));
        p.lineTo(skewed(x0 + 1.0f + half, y - half));
        p.lineTo(skewed(x1 - 1.0f - half, y - half));
        p.lineTo(skewed(x1 - 1.0f, y));
        p.lineTo(skewed(x1 - 1.0f - half, y + half));
        p.lineTo(skewed(x0 + 1.0f + half, y + half));
        p.closeSubPath();
        return p;
    };
    auto vertical = [&](float x, float ya, float yb) {
        juce::Path p;
        p.startNewSubPath(skewed(x, ya + 1.0f));
        p.lineTo(skewed(x + half, ya + 1.0f + half));
        p.lineTo(skewed(x + half, yb - 1.0f - half));
        p.lineTo(skewed(x, yb - 1.0f));
        p.lineTo(skewed(x - half, yb - 1.0f - half));
        p.lineTo(skewed(x - half, ya + 1.0f + half));
        p.closeSubPath();
        return p;
    };

    const juce::Path segments[7] = { horizontal(y0), vertical(x1, y0, y1), vertical(x1, y1, y2), horizontal(y2),
                                     vertical(x0, y1, y2), vertical(x0, y0, y1), horizontal(y1) };

    for (int s = 0; s < 7; ++s)
    {
        if ((litSegments[digit] >> s & 1) == 0)
        {
            g.setColour(juce::Colour(0xff3a0906).withAlpha(0.55f));
            g.fillPath(segments[s]);
        }
    }
    for (int s = 0; s < 7; ++s)
    {
        if ((litSegments[digit] >> s & 1) != 0)
        {
            // A glow round the segment, then the segment with a hot centre.
            g.setColour(juce::Colour(0xffff2010).withAlpha(0.22f));
            g.strokePath(segments[s], juce::PathStrokeType(2.4f, juce::PathStrokeType::curved,
                                                           juce::PathStrokeType::rounded));
            g.setColour(juce::Colour(0xffff2f1f));
            g.fillPath(segments[s]);
            g.setColour(juce::Colour(0xffff9a80).withAlpha(0.55f));
            g.strokePath(segments[s], juce::PathStrokeType(0.6f), juce::AffineTransform());
        }
    }
}

void paintSevenSegmentStrip(juce::Graphics& g, int, int)
{
    for (int digit = 0; digit <= 9; ++digit)
        paintSevenSegmentDigit(g, 0.0f, (float) (35 * digit + 1), digit);
}

//==============================================================================
// The location display's background: a black field behind smoked glass in a grey bezel. The
// display stretches the region (0, 0, 144, 70) over itself, so that region holds the whole bezel;
// the rest is spare field.
void paintLocationDisplayBackground(juce::Graphics& g, int w, int h)
{
    g.setColour(juce::Colour(0xff050505));
    g.fillRect(144, 0, w - 144, h);
    g.fillRect(0, 70, 144, h - 70);
    const auto area = juce::Rectangle<float>(0.0f, 0.0f, 144.0f, 70.0f);

    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff8c9096), 0.0f, 0.0f, juce::Colour(0xff3c3f44), 0.0f,
                                           area.getBottom(), false));
    g.fillRoundedRectangle(area, 4.0f);
    g.setColour(juce::Colour(0xff1a1b1d));
    g.drawRoundedRectangle(area.reduced(0.5f), 4.0f, 1.0f);

    const auto field = area.reduced(4.0f);
    g.setColour(juce::Colour(0xff020202));
    g.fillRoundedRectangle(field, 2.0f);
    // The glass: a faint red cast and a reflection across its upper part.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff1a0504), 0.0f, field.getY(), juce::Colour(0xff060101), 0.0f,
                                           field.getBottom(), false));
    g.fillRoundedRectangle(field.reduced(1.0f), 2.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.08f), 0.0f, field.getY(),
                                           juce::Colours::transparentWhite, 0.0f, field.getY() + 22.0f, false));
    g.fillRoundedRectangle(field.reduced(1.0f).withHeight(22.0f), 2.0f);
    g.setColour(juce::Colours::black);
    g.drawRoundedRectangle(field.reduced(0.5f), 2.0f, 1.0f);
}

//==============================================================================
// The global settings panel's close icon: a dark round button with a steel-blue rim and a light
// cross. The panel draws it at half size into its top-left corner, so the strokes are heavy.
void paintCloseIcon(juce::Graphics& g, int w, int h)
{
    const auto area = juce::Rectangle<int>(0, 0, w, h).toFloat().reduced(1.5f);
    discShadow(g, area.getCentre(), area.getWidth() * 0.5f, { 0.8f, 1.2f });
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff2e3b44), 0.0f, area.getY(), juce::Colour(0xff0e1418), 0.0f,
                                           area.getBottom(), false));
    g.fillEllipse(area);
    g.setColour(juce::Colour(0xff5d8aa6));
    g.drawEllipse(area.reduced(1.0f), 2.0f);

    const auto c = area.getCentre();
    const float arm = area.getWidth() * 0.22f;
    g.setColour(juce::Colour(0xffe8eef2));
    juce::Path cross;
    cross.startNewSubPath(c.x - arm, c.y - arm);
    cross.lineTo(c.x + arm, c.y + arm);
    cross.startNewSubPath(c.x + arm, c.y - arm);
    cross.lineTo(c.x - arm, c.y + arm);
    g.strokePath(cross, juce::PathStrokeType(3.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// The global settings panel's list box: a recessed dark field with rounded ends. The lists draw
// it from the left up to their width less 4 and then its last 4 columns as the right end, so
// every column from 4 to 195 is the same.
void paintListBox(juce::Graphics& g, int w, int h)
{
    const auto area = juce::Rectangle<int>(0, 0, w, h).toFloat();
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff07090b), 0.0f, 0.0f, juce::Colour(0xff1c2329), 0.0f,
                                           (float) h, false));
    g.fillRoundedRectangle(area.reduced(0.5f), 3.0f);
    g.setColour(juce::Colours::black.withAlpha(0.7f));
    g.fillRect(3.0f, 1.0f, (float) w - 6.0f, 1.0f);
    g.setColour(juce::Colour(0xff3f5a6b));
    g.drawRoundedRectangle(area.reduced(0.5f), 3.0f, 1.0f);
    g.setColour(juce::Colours::white.withAlpha(0.12f));
    g.fillRect(3.0f, (float) h - 2.0f, (float) w - 6.0f, 1.0f);
}

// The global settings panel's lamp: two 20 x 12 frames, a dark red lamp on the left and the lit
// one on the right, each a lens in a black bezel.
void paintLamp(juce::Graphics& g, float left, bool lit)
{
    const auto bezel = juce::Rectangle<float>(left + 1.0f, 1.0f, 18.0f, 10.0f);
    g.setColour(juce::Colour(0xff050505));
    g.fillRoundedRectangle(bezel, 3.0f);
    const auto lens = bezel.reduced(1.5f);
    const auto core = lit ? juce::Colour(0xffffb3a6) : juce::Colour(0xff5a1410);
    const auto edge = lit ? juce::Colour(0xffe8200f) : juce::Colour(0xff2a0806);
    g.setGradientFill(juce::ColourGradient(core, lens.getCentreX(), lens.getCentreY() - 1.0f, edge, lens.getRight(),
                                           lens.getCentreY(), true));
    g.fillRoundedRectangle(lens, 2.0f);
    g.setColour(juce::Colours::white.withAlpha(lit ? 0.6f : 0.18f));
    g.fillRoundedRectangle(lens.getX() + 2.0f, lens.getY() + 1.0f, lens.getWidth() - 4.0f, 1.5f, 0.75f);
}

void paintLampStrip(juce::Graphics& g, int, int)
{
    paintLamp(g, 0.0f, false);
    paintLamp(g, 20.0f, true);
}

//==============================================================================
// The program library list's scroll thumb: a raised grey bar with a ridged grip in its middle,
// drawn at its own size over the list's dark track.
void paintLibraryThumb(juce::Graphics& g, int w, int h)
{
    const auto area = juce::Rectangle<int>(0, 0, w, h).toFloat().reduced(2.0f, 1.0f);
    g.setColour(juce::Colours::black.withAlpha(0.45f));
    g.fillRoundedRectangle(area.translated(0.0f, 1.0f), 4.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffb9bcc2), area.getX(), 0.0f, juce::Colour(0xff5d6168),
                                           area.getRight(), 0.0f, false));
    g.fillRoundedRectangle(area, 4.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.30f), 0.0f, area.getY(),
                                           juce::Colours::transparentWhite, 0.0f, area.getY() + 10.0f, false));
    g.fillRoundedRectangle(area.withHeight(10.0f), 4.0f);
    g.setColour(juce::Colour(0xff1e2024));
    g.drawRoundedRectangle(area, 4.0f, 1.2f);

    const float middle = (float) h * 0.5f;
    for (const float dy : { -5.0f, -1.0f, 3.0f })
    {
        g.setColour(juce::Colours::black.withAlpha(0.45f));
        g.fillRect(area.getX() + 5.0f, middle + dy, area.getWidth() - 10.0f, 1.0f);
        g.setColour(juce::Colours::white.withAlpha(0.35f));
        g.fillRect(area.getX() + 5.0f, middle + dy + 1.0f, area.getWidth() - 10.0f, 1.0f);
    }
}

//==============================================================================
// The library window's buttons: a dark graphite body with a lit top edge, and its rounded right
// end as a separate cap. Both are drawn at twice the size they show at (100 x 24 and 5 x 24);
// the body's left end is rounded and its right edge is left open, so the cap can close it at
// any width.
void paintLibraryButtonSurface(juce::Graphics& g, juce::Rectangle<float> area, juce::Rectangle<float> clip)
{
    g.saveState();
    g.reduceClipRegion(clip.toNearestInt());
    const auto face = area.reduced(0.0f, 2.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff4a4c52), 0.0f, face.getY(), juce::Colour(0xff1b1c1f), 0.0f,
                                           face.getBottom(), false));
    g.fillRoundedRectangle(face, 10.0f);
    g.setColour(juce::Colours::white.withAlpha(0.28f));
    g.drawRoundedRectangle(face.reduced(1.0f).withTrimmedBottom(face.getHeight() * 0.5f), 9.0f, 1.5f);
    g.setColour(juce::Colours::black.withAlpha(0.85f));
    g.drawRoundedRectangle(face.reduced(0.5f), 10.0f, 1.5f);
    g.restoreState();
}

void paintLibraryButtonBody(juce::Graphics& g, int w, int h)
{
    // A face wider than the picture, so that its right end lies outside and the edge stays open.
    paintLibraryButtonSurface(g, { 0.0f, 0.0f, (float) w + 30.0f, (float) h }, { 0.0f, 0.0f, (float) w, (float) h });
}

void paintLibraryButtonCap(juce::Graphics& g, int w, int h)
{
    paintLibraryButtonSurface(g, { (float) w - 40.0f, 0.0f, 40.0f, (float) h }, { 0.0f, 0.0f, (float) w, (float) h });
}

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
    { "check_box_checked.png", 20, 11, true,
      [](auto& g, int w, int h) {
          paintCheckBox(g, w, h, juce::Colour(0xff121314), juce::Colour(0xff3a3d41), juce::Colour(0xffff2a1f));
      } },
    { "check_box_unchecked.png", 20, 11, true,
      [](auto& g, int w, int h) {
          paintCheckBox(g, w, h, juce::Colour(0xff8a8d92), juce::Colour(0xff4a4d52), juce::Colours::transparentBlack);
      } },
    { "check_box_pressed.png", 20, 11, true,
      [](auto& g, int w, int h) {
          paintCheckBox(g, w, h, juce::Colour(0xff08090a), juce::Colour(0xff2a2c2f), juce::Colour(0xff7a1a15));
      } },
    { "button_strip_20.png", 100, 20, true, paintButtonStrip },
    { "led_strip.png", 28, 9, true, paintLedStrip },
    { "scroll_strip_horizontal.png", 153, 18, true, paintHorizontalScrollStrip },
    { "scroll_strip_vertical.png", 16, 153, true, paintVerticalScrollStrip },
    { "rate_slider.png", 200, 18, true, [](auto& g, int w, int h) { paintRateSlider(g, w, h, false); } },
    { "rate_slider_ends_pressed.png", 200, 18, true, [](auto& g, int w, int h) { paintRateSlider(g, w, h, true); } },
    { "zoom_box.png", 50, 14, true, paintZoomBox },
    { "resize_corner.png", 14, 14, true, paintResizeCorner },
    { "bar_background.png", 2180, 184, false, paintBarBackground },
    { "logo_prophet_5.png", 300, 60, true, [](auto& g, int w, int h) { paintModelLogo(g, w, h, "Prophet-5"); } },
    { "logo_prophet_10.png", 300, 60, true, [](auto& g, int w, int h) { paintModelLogo(g, w, h, "Prophet-10"); } },
    { "grid_row.png", 240, 62, true, paintGridRow },
    { "grid_thumb.png", 14, 31, true, paintGridThumb },
    { "lcd_background.png", 238, 64, false, paintLcdBackground },
    { "caption_icons.png", 53, 17, true, [](auto& g, int w, int h) { paintCaptionIcons(g, w, h, false); } },
    { "caption_icons_lit.png", 53, 17, true, [](auto& g, int w, int h) { paintCaptionIcons(g, w, h, true); } },
    { "about_prophet_5.png", 512, 400, false,
      [](auto& g, int w, int h) { paintAboutPicture(g, w, h, "Prophet-5", 5); } },
    { "about_prophet_10.png", 512, 400, false,
      [](auto& g, int w, int h) { paintAboutPicture(g, w, h, "Prophet-10", 10); } },
    { "wheel_well.png", 81, 206, true, paintWheelWell },
    { "wheel_filmstrip.png", 1888, 200, true, paintWheelFilmstrip },
    { "octave_strip.png", 269, 18, false, paintOctaveStrip },
    { "velocity_icon.png", 27, 13, true, paintVelocityIcon },
    { "close_icon.png", 30, 30, true, paintCloseIcon },
    { "list_box.png", 200, 18, true, paintListBox },
    { "lamp_strip.png", 40, 12, true, paintLampStrip },
    { "button_cap_dark.png", 52, 70, true,
      [](auto& g, int w, int h) {
          paintButtonCap(g, w, h, juce::Colour(0xff45484d), juce::Colour(0xff232528), juce::Colour(0xff2a2c30));
      } },
    { "button_cap_red.png", 52, 70, true,
      [](auto& g, int w, int h) {
          paintButtonCap(g, w, h, juce::Colour(0xffd23a2e), juce::Colour(0xff8c1a12), juce::Colour(0xff6e140e));
      } },
    { "button_cap_light.png", 52, 70, true,
      [](auto& g, int w, int h) {
          paintButtonCap(g, w, h, juce::Colour(0xffdfe0e2), juce::Colour(0xffa4a7ab), juce::Colour(0xff7d8085));
      } },
    { "led_cells.png", 30, 30, true, paintLedCells },
    { "seven_segment_digits.png", 24, 349, true, paintSevenSegmentStrip },
    { "location_display.png", 160, 79, true, paintLocationDisplayBackground },
    { "library_button_body.png", 200, 48, true, paintLibraryButtonBody },
    { "library_button_cap.png", 10, 48, true, paintLibraryButtonCap },
    { "library_thumb.png", 25, 43, true, paintLibraryThumb },
};

void writeToStream(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<juce::OutputStream*>(png_get_io_ptr(png))->write(data, length);
}

// The PNG file of the picture: the pixels as juce::PNGImageFormat writes them (alpha taken out of
// the premultiplied colours; RGB for a picture without alpha), but every row unfiltered and
// compressed as tightly as zlib can. Undoing a row filter, the Paeth filter above all, was the
// larger part of decoding the big strips when an editor first opened; unfiltered rows also
// compress smaller here.
bool writePng(const juce::Image& image, juce::OutputStream& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row((size_t) image.getWidth() * 4);
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }

    const bool alpha = image.hasAlphaChannel();
    png_set_write_fn(png, &out, writeToStream, nullptr);
    png_set_IHDR(png, info, (png_uint_32) image.getWidth(), (png_uint_32) image.getHeight(), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_color_8 significantBits { 8, 8, 8, 0, 8 };
    png_set_sBIT(png, info, &significantBits);
    png_write_info(png, info);

    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const juce::uint8* source = pixels.getLinePointer(y);
        png_byte* destination = row.data();
        for (int x = 0; x < image.getWidth(); ++x, source += pixels.pixelStride)
        {
            if (alpha)
            {
                juce::PixelARGB pixel(*(const juce::PixelARGB*) source);
                pixel.unpremultiply();
                *destination++ = pixel.getRed();
                *destination++ = pixel.getGreen();
                *destination++ = pixel.getBlue();
                *destination++ = pixel.getAlpha();
            }
            else
            {
                const auto& pixel = *(const juce::PixelRGB*) source;
                *destination++ = pixel.getRed();
                *destination++ = pixel.getGreen();
                *destination++ = pixel.getBlue();
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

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
    return out.openedOk() && writePng(image, out) && out.getStatus().wasOk();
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
