#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// A graphics context that records what a paint routine asks for instead of drawing it, so that a
// test can check exact rectangles, transforms and colours without resampling blur:
//   juce::Graphics g(recorder); thing.paint(g); ... recorder.images[0].destination() ...
// The clip is unlimited. Colours are recorded with the context's opacity applied.
class RecordingGraphics : public juce::LowLevelGraphicsContext
{
public:
    struct ImageDraw
    {
        juce::Image image; // the part of the source image that is drawn
        juce::AffineTransform transform;
        juce::Colour colour;

        // Where the image lands: its bounds under the transform.
        juce::Rectangle<float> destination() const;
    };

    struct Fill
    {
        juce::Rectangle<float> bounds; // of the rectangle or path filled
        juce::Colour colour;
        bool isPath;
    };

    struct GlyphDraw
    {
        int glyph;
        juce::Point<float> origin; // the glyph's pen position on its baseline
        juce::Font font;
        juce::Colour colour;
    };

    std::vector<ImageDraw> images;
    std::vector<Fill> fills;
    std::vector<GlyphDraw> glyphs;
    int glyphCount = 0;

    // The text drawn on the baseline y (within half a pixel) between the x bounds, left to right.
    // White space draws no glyph, so blanks are put back from the gaps between glyphs.
    juce::String textOnBaseline(float y, float fromX = -1.0e6f, float toX = 1.0e6f) const;

    // The glyphs that textOnBaseline reads, left to right.
    std::vector<GlyphDraw> glyphsOnBaseline(float y, float fromX = -1.0e6f, float toX = 1.0e6f) const;

    bool isVectorDevice() const override { return false; }
    void setOrigin(juce::Point<int> origin) override;
    void addTransform(const juce::AffineTransform& transform) override;
    float getPhysicalPixelScaleFactor() override { return 1.0f; }
    bool clipToRectangle(const juce::Rectangle<int>&) override { return true; }
    bool clipToRectangleList(const juce::RectangleList<int>&) override { return true; }
    void excludeClipRectangle(const juce::Rectangle<int>&) override {}
    void clipToPath(const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha(const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects(const juce::Rectangle<int>&) override { return true; }
    juce::Rectangle<int> getClipBounds() const override { return { -100000, -100000, 200000, 200000 }; }
    bool isClipEmpty() const override { return false; }
    void saveState() override { stack.push_back(state); }
    void restoreState() override;
    void beginTransparencyLayer(float) override { saveState(); }
    void endTransparencyLayer() override { restoreState(); }
    void setFill(const juce::FillType& fill) override { state.fill = fill; }
    void setOpacity(float opacity) override { state.opacity = opacity; }
    void setInterpolationQuality(juce::Graphics::ResamplingQuality) override {}
    void fillRect(const juce::Rectangle<int>& area, bool replaceExistingContents) override;
    void fillRect(const juce::Rectangle<float>& area) override;
    void fillRectList(const juce::RectangleList<float>& list) override;
    void fillPath(const juce::Path& path, const juce::AffineTransform& transform) override;
    void drawImage(const juce::Image& image, const juce::AffineTransform& transform) override;
    void drawLine(const juce::Line<float>& line) override;
    void setFont(const juce::Font& font) override { state.font = font; }
    const juce::Font& getFont() override { return state.font; }
    void drawGlyph(int glyph, const juce::AffineTransform& transform) override;

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::FillType fill;
        float opacity = 1.0f;
        juce::Font font;
    };

    juce::Colour currentColour() const;

    State state;
    std::vector<State> stack;
};
