#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// The painting that the program library list and the preset list share: the visible rows, each
// drawn into an image of its own size so that nothing a row draws spills into the next row or
// the scroll bar, each row a rounded box with its number, name and category, and the scroll
// bar's track and thumb right of the rows. Each list keeps its look in public fields of the
// names below and passes them in; what a row shows is the list's. Message thread only.
namespace ListPainting
{
struct Look
{
    juce::uint32 backgroundColour;
    int listWidth; // the rows are listWidth - 4 wide; the scroll bar lies to their right
    int rowHeight;
    // Number, name and category text of an unselected row, then of the selected row.
    std::array<juce::uint32, 6> rowColours;
    int numberFontHeight;
    int nameFontHeight;
    int categoryFontHeight;
};

// Draws one row image, listWidth - 4 by rowHeight: the number, the name and the category's
// text, bold and in the selected colours when selected.
void paintRow(juce::Graphics& g, const Look& look, int number, const juce::String& name,
              const juce::String& categoryText, bool selected);

// Fills the list with the background, then draws the rows firstVisibleRow .. firstVisibleRow +
// shown - 1 that exist (0 .. rowCount - 1) one below the other from the top; paintRowImage draws
// a row, given its place i in the view (0 at the top), into the row's image.
void paintRows(juce::Graphics& g, const Look& look, int firstVisibleRow, int shown, int rowCount,
               const std::function<void(juce::Graphics& rowImage, int row, int i)>& paintRowImage);

// The scroll bar of a list `height` pixels high: a rounded track right of the rows,
// barWidth - 12 wide, and the thumb image at its own size at thumbTop. An opaque thumb is drawn
// at full opacity; otherwise at the track outline's alpha, which is how the library list has
// shown it.
void paintScrollBar(juce::Graphics& g, int listWidth, int barWidth, int height, const juce::Image& thumb,
                    int thumbTop, bool opaqueThumb);
} // namespace ListPainting
