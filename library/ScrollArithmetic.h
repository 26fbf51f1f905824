#pragma once

// The arithmetic of a self-drawn list of equal rows with a vertical scroll bar and a thumb: the
// program library list and the preset list share it. Plain functions on plain numbers, so each
// list keeps its own fields and its own painting.
//
// Terms used throughout:
//   rowCount      rows in the list (entries that pass the list's filter)
//   visibleRows   V, the whole rows that fit: visibleRowCount(list height, row height)
//   first         the row drawn at the top of the list
//   position      the scroll bar's position in rows, 0 .. maxScrollPosition
//
// Every function here keeps `first` inside 0 .. max(0, rowCount - V) whatever it is given, so a
// list never draws or selects from before the start of its row table, even when the list is
// shorter than its view; and none divides by zero for a list that has not been laid out yet
// (height 0, row height 0).
namespace ScrollArithmetic
{
// Whole rows in a list of this height: floor(listHeight / rowHeight); 0 for a row height of 0 or
// less and for a negative height.
int visibleRowCount(int listHeight, int rowHeight) noexcept;

// The largest scroll position and the largest first visible row: rowCount - V, or 0 when every
// row fits.
int maxScrollPosition(int rowCount, int visibleRows) noexcept;

// Whether the list needs a scroll bar: more rows than fit.
bool needsScrollBar(int rowCount, int visibleRows) noexcept;

// The scroll state a list keeps between events.
struct ScrollState
{
    int scrollPosition = 0;     // where the thumb stands, in rows
    int lastScrollPosition = 0; // the position last asked for, before clamping
    int firstVisibleRow = 0;    // the row at the top of the view
};

// One scroll step to a new position (a press on the bar, its repeat, a thumb drag, the wheel):
// the position is clamped to 0 .. maxScrollPosition and the view's first row follows it.
// lastScrollPosition records the position asked for. Returns true when the thumb or the view
// moved (the list then repaints).
bool scrollTo(ScrollState& state, int newPosition, int rowCount, int visibleRows) noexcept;

// The scroll step of a thumb drag: the mouse's y in the list, with the track running over
// rowHeight * V pixels less the thumb. The first 20 pixels of the thumb are its grip, so a drag
// at y = thumbHeight - 20 is the top; below the track's end the position goes one pixel beyond
// and is clamped by scrollTo. 0 when the track has no length (a list not laid out yet).
int thumbDragPosition(int mouseY, int rowHeight, int visibleRows, int thumbHeight, int rowCount) noexcept;

// Scroll rows per pixel of thumb travel on a track of listHeight pixels; 0 when the list needs no
// scroll bar or the track is not longer than the thumb.
float rowsPerPixel(int rowCount, int visibleRows, int listHeight, int thumbHeight) noexcept;

// The thumb's top for a scroll position: position / rowsPerPixel, truncated, inside 0 ..
// listHeight - thumbHeight; 0 when rowsPerPixel is 0.
int thumbTop(int scrollPosition, int rowCount, int visibleRows, int listHeight, int thumbHeight) noexcept;

// The row under a press at y (pixels from the list's top): floor(y / rowHeight) + first, held
// inside 0 .. rowCount - 1 (a press below the last row takes the last row); -1 for an empty list
// or a row height of 0 or less.
int rowAt(int y, int rowHeight, int firstVisibleRow, int rowCount) noexcept;

// The view's first row after a row was selected, so that the row is in view: a row above the
// view brings the view to it (to the top when the row is within the first V - 1 rows); a row
// below the view scrolls the view down just far enough, which is one row for a step down.
int firstRowShowing(int row, int firstVisibleRow, int rowCount, int visibleRows) noexcept;

// A drag-select held below the list (downward) or above it (upward) scrolls the view by one
// row per drag event; the selection does not follow.
int firstRowAfterDragBelow(int firstVisibleRow, int rowCount, int visibleRows) noexcept;
int firstRowAfterDragAbove(int firstVisibleRow, int rowCount, int visibleRows) noexcept;

// The step a wheel event asks for: +1 (down the list) for a negative vertical delta, -1 for a
// positive one, 0 for none, whatever its size.
int wheelStep(float deltaY) noexcept;
} // namespace ScrollArithmetic
