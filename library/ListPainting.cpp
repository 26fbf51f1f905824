/*
 * Draws the rows and the scroll bar that the two lists share, keeping no state between calls.
 * paintRows fills the list with the background and reuses a single ARGB image, the rows' width by
 * rowHeight, for every visible row that exists. For each such row it hands the caller's callback a
 * fresh Graphics on that image, usually so that paintRow can draw into it, and then stamps the
 * image at the row's place. paintScrollBar draws the track and then the thumb image to the right
 * of the rows.
 */
#include "library/ListPainting.h"

namespace ListPainting
{
namespace
{
constexpr juce::uint32 selectedRowFill = 0xff7b7f95;
constexpr juce::uint32 rowFill = 0xff3b3b43;
constexpr juce::uint32 trackFill = 0x50323030;
constexpr juce::uint32 trackOutline = 0x5a4b4f57;
constexpr int numberX = 7;
constexpr int nameX = 44;
} // namespace

void paintRow(juce::Graphics& g, const Look& look, int number, const juce::String& name,
              const juce::String& categoryText, bool selected)
{
    // The width matches the image that paintRows makes, and the first fill covers whatever the
    // previous row left in that reused image.
    const int w = look.listWidth - 4;
    const int h = look.rowHeight;

    g.setColour(juce::Colour(look.backgroundColour));
    g.fillRect(0, 0, w, h);

    // The box is inset 4 pixels at the top and bottom: with rowHeight 30 it spans y 4 to 26.
    const auto box = juce::Rectangle<float>(0.0f, 4.0f, (float) w, (float) (h - 8));
    g.setColour(juce::Colour(selected ? selectedRowFill : rowFill));
    g.fillRoundedRectangle(box, 4.0f);
    g.setColour(juce::Colours::black);
    g.drawRoundedRectangle(box, 4.0f, 2.0f);

    const int style = selected ? juce::Font::bold : juce::Font::plain;
    // This is the base index into rowColours: 0..2 for an unselected row and 3..5 for the selected
    // one, with the number, name and category taking base, base + 1 and base + 2.
    const size_t colours = selected ? 3 : 0;

    g.setColour(juce::Colour(look.rowColours[colours]));
    g.setFont(juce::Font("Arial", (float) look.numberFontHeight, style));
    g.drawSingleLineText(juce::String(number), numberX, look.numberFontHeight + 4);

    g.setColour(juce::Colour(look.rowColours[colours + 1]));
    g.setFont(juce::Font("Arial", (float) look.nameFontHeight, style));
    // The name's baseline is also derived from numberFontHeight, 4 pixels below the number's: with
    // numberFontHeight 16 the number sits at 20 and the name at 24.
    g.drawSingleLineText(name, nameX, look.numberFontHeight + 8);

    g.setColour(juce::Colour(look.rowColours[colours + 2]));
    g.setFont(juce::Font("Arial", (float) look.categoryFontHeight, style));
    // The category is right-aligned to the bottom of a 20-pixel-high box that starts at
    // numberFontHeight - 8 and is listWidth - 20 wide, and it is shortened with an ellipsis when
    // it does not fit.
    g.drawText(categoryText, juce::Rectangle<int>(0, look.numberFontHeight - 8, look.listWidth - 20, 20),
               juce::Justification::bottomRight, true);
}

void paintRows(juce::Graphics& g, const Look& look, int firstVisibleRow, int shown, int rowCount,
               const std::function<void(juce::Graphics& rowImage, int row, int i)>& paintRowImage)
{
    g.fillAll(juce::Colour(look.backgroundColour));

    // Only the background is drawn when no rows are shown or the row image would be empty: a
    // listWidth of 4 would give a zero-wide image.
    if (shown <= 0 || look.listWidth <= 4 || look.rowHeight <= 0)
        return;

    // The image is not cleared on creation or between rows, so each row painter must cover all of
    // it, as paintRow does with its first fill.
    juce::Image rowImage(juce::Image::ARGB, look.listWidth - 4, look.rowHeight, false);
    for (int i = 0; i < shown; ++i)
    {
        const int row = firstVisibleRow + i;
        // A skipped row keeps its slot i, so the rows after it still land at their own offsets and
        // empty slots show the background.
        if (row < 0 || row >= rowCount)
            continue;
        {
            // This Graphics is released at the end of the block, before the image is drawn and
            // before the next row reuses it.
            juce::Graphics rg(rowImage);
            paintRowImage(rg, row, i);
        }
        g.drawImageAt(rowImage, 0, i * look.rowHeight);
    }
}

void paintScrollBar(juce::Graphics& g, int listWidth, int barWidth, int height, const juce::Image& thumb,
                    int thumbTop, bool opaqueThumb)
{
    // For example, listWidth 302 and barWidth 32 put the track at x 304, 20 wide, and the thumb at
    // x 303.
    const auto track = juce::Rectangle<float>((float) (listWidth + barWidth / 18 + 1), 0.0f, (float) (barWidth - 12),
                                              (float) height);
    g.setColour(juce::Colour(trackFill));
    g.fillRoundedRectangle(track, 3.0f);
    g.setColour(juce::Colour(trackOutline));
    g.drawRoundedRectangle(track, 3.0f, 2.1f);
    // An image is drawn at the alpha of the colour last set.
    if (opaqueThumb)
        g.setOpacity(1.0f);
    g.drawImageAt(thumb, listWidth + barWidth / 18, thumbTop);
}
} // namespace ListPainting
