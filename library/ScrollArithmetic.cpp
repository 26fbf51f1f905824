/*
 * Each function is a plain calculation on its arguments. clampFirst keeps every first row the
 * functions return inside 0 .. maxScrollPosition, and floorDiv lets presses above the list land on
 * rows before the first.
 */
#include "library/ScrollArithmetic.h"

#include <algorithm>

namespace ScrollArithmetic
{
namespace
{
// Rounds toward minus infinity: -5 / 34 is 0 in C++, but with a remainder and opposite signs it
// becomes -1.
int floorDiv(int a, int b) noexcept
{
    const int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int clampFirst(int first, int rowCount, int visibleRows) noexcept
{
    return std::clamp(first, 0, maxScrollPosition(rowCount, visibleRows));
}
} // namespace

int visibleRowCount(int listHeight, int rowHeight) noexcept
{
    if (rowHeight <= 0 || listHeight <= 0)
        return 0;
    return listHeight / rowHeight;
}

int maxScrollPosition(int rowCount, int visibleRows) noexcept
{
    // 40 rows with 6 visible give 34, and 3 rows with 6 visible give 0. A negative V counts as 0.
    return std::max(0, rowCount - std::max(0, visibleRows));
}

bool needsScrollBar(int rowCount, int visibleRows) noexcept
{
    return rowCount > visibleRows;
}

bool scrollTo(ScrollState& state, int newPosition, int rowCount, int visibleRows) noexcept
{
    state.lastScrollPosition = newPosition;
    const int position = std::clamp(newPosition, 0, maxScrollPosition(rowCount, visibleRows));
    // position is already clamped, so the first row always equals the scroll position.
    const int first = clampFirst(position, rowCount, visibleRows);

    const bool moved = position != state.scrollPosition || first != state.firstVisibleRow;
    state.scrollPosition = position;
    state.firstVisibleRow = first;
    return moved;
}

int thumbDragPosition(int mouseY, int rowHeight, int visibleRows, int thumbHeight, int rowCount) noexcept
{
    // With rowHeight 34, V 6 and a 43-pixel thumb, the track is 161 pixels. y = 63 gives 40 pixels
    // and position 40 * 34 / 161 = 8, while y = 300 is held at 162 pixels, giving 34.
    const double track = (double) rowHeight * (double) visibleRows - (double) thumbHeight;
    if (track <= 0.0)
        return 0;

    double pixels = (double) std::max(0, mouseY - thumbHeight + 20);
    if (pixels > track)
        pixels = (double) (int) (track + 1.0);
    // Multiplied before dividing, so the track's end gives exactly the last position.
    return (int) (pixels * (double) (rowCount - visibleRows) / track);
}

float rowsPerPixel(int rowCount, int visibleRows, int listHeight, int thumbHeight) noexcept
{
    if (! needsScrollBar(rowCount, visibleRows) || listHeight <= thumbHeight)
        return 0.0f;
    return (float) (rowCount - visibleRows) / (float) (listHeight - thumbHeight);
}

int thumbTop(int scrollPosition, int rowCount, int visibleRows, int listHeight, int thumbHeight) noexcept
{
    if (rowsPerPixel(rowCount, visibleRows, listHeight, thumbHeight) <= 0.0f)
        return 0;
    // position / rowsPerPixel, multiplied before dividing so the last position reaches the end.
    const double top = (double) scrollPosition * (double) (listHeight - thumbHeight) / (double) (rowCount - visibleRows);
    return std::clamp((int) top, 0, listHeight - thumbHeight);
}

int rowAt(int y, int rowHeight, int firstVisibleRow, int rowCount) noexcept
{
    if (rowCount <= 0 || rowHeight <= 0)
        return -1;
    // With rowHeight 34 and first 10, y = 100 gives row 12 and y = -5 gives row 9.
    return std::clamp(floorDiv(y, rowHeight) + firstVisibleRow, 0, rowCount - 1);
}

int firstRowShowing(int row, int firstVisibleRow, int rowCount, int visibleRows) noexcept
{
    int first = firstVisibleRow;
    // With 40 rows and V 6, row 3 above a view starting at 10 gives 0. Row 20 below that view
    // gives max(11, 15) = 15, which puts it on the bottom line.
    if (first > row)
        first = row < visibleRows - 1 ? 0 : std::min(rowCount - visibleRows, row);

    if (first + visibleRows <= row)
        first = row < visibleRows - 1 ? 0 : std::min({ std::max(first + 1, row - visibleRows + 1), rowCount - 1, rowCount - visibleRows });

    return clampFirst(first, rowCount, visibleRows);
}

int firstRowAfterDragBelow(int firstVisibleRow, int rowCount, int visibleRows) noexcept
{
    return clampFirst(std::min({ firstVisibleRow + 1, rowCount - 1, rowCount - visibleRows }), rowCount, visibleRows);
}

int firstRowAfterDragAbove(int firstVisibleRow, int rowCount, int visibleRows) noexcept
{
    if (firstVisibleRow <= 0)
        return clampFirst(firstVisibleRow, rowCount, visibleRows);
    // From first 0 the view stays; from first 5 it moves to 4.
    return clampFirst(std::min(std::min(firstVisibleRow, rowCount) - 1, rowCount - visibleRows), rowCount, visibleRows);
}

int wheelStep(float deltaY) noexcept
{
    if (deltaY < 0.0f)
        return 1;
    if (deltaY > 0.0f)
        return -1;
    return 0;
}
} // namespace ScrollArithmetic
