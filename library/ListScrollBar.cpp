/*
 * Implements the shared scroll bar by reading and writing the list's own fields through the Fields
 * references, with all the numbers coming from ScrollArithmetic. press decides what a click means
 * and sets the grab and drag-select flags that drag reads afterwards. Bar presses, repeats, thumb
 * drags and the wheel all move the view through step, so the thumb update and the repaint happen
 * in that one place. Drag-select scrolling instead writes firstVisibleRow directly.
 */
#include "library/ListScrollBar.h"

ListScrollBar::ListScrollBar(juce::Component& listToUse, juce::Timer& repeatTimer, Fields listFields,
                             DragSelect dragSelectToUse, Thumb thumbToUse) noexcept
    : list(listToUse), timer(repeatTimer), fields(listFields), dragSelect(dragSelectToUse), thumb(thumbToUse)
{
}

int ListScrollBar::visibleRows() const noexcept
{
    return ScrollArithmetic::visibleRowCount(list.getHeight(), fields.rowHeight);
}

int ListScrollBar::currentThumbTop() const noexcept
{
    return ScrollArithmetic::thumbTop(fields.scroll.scrollPosition, fields.rowCount, visibleRows(), list.getHeight(),
                                      fields.thumbHeight);
}

void ListScrollBar::updateThumb() noexcept
{
    fields.rowsPerPixel =
        ScrollArithmetic::rowsPerPixel(fields.rowCount, visibleRows(), list.getHeight(), fields.thumbHeight);
    fields.thumbTop = currentThumbTop();
}

void ListScrollBar::step(int newPosition)
{
    // When scrollTo returns false, neither the thumb update nor the repaint happens.
    if (! ScrollArithmetic::scrollTo(fields.scroll, newPosition, fields.rowCount, visibleRows()))
        return;
    if (thumb == Thumb::followsSteps)
        updateThumb();
    list.repaint();
}

bool ListScrollBar::press(int x, int y)
{
    fields.dragSelecting = false;
    fields.thumbDragging = false;

    const int barStart = fields.listWidth - reach;
    // x equal to 0 is not a row press; the next test then returns false for it.
    if (x > 0 && x < barStart)
    {
        fields.dragSelecting = true;
        return true;
    }

    // With listWidth 302, barStart is 272: x 272 returns false, and x 273 onward is on the bar.
    if (x <= barStart || ! ScrollArithmetic::needsScrollBar(fields.rowCount, visibleRows()))
        return false;

    // The thumb's top is refreshed so the hit test below uses the current scroll position, not the
    // one at the last paint.
    if (thumb == Thumb::followsSteps)
        updateThumb();
    else
        fields.thumbTop = currentThumbTop();

    const int top = fields.thumbTop;
    const int bottom = top + fields.thumbHeight;
    // The comparisons are strict, so a y equal to top or bottom matches none of the branches and
    // does nothing.
    if (y > top && y < bottom)
    {
        fields.thumbDragging = true;
    }
    else if (y < top)
    {
        // repeatStep reads 1 as upward. Stepping before starting the timer moves the first row at
        // once, and the following rows come every repeatIntervalMs.
        fields.repeatDirection = 1;
        step(fields.scroll.scrollPosition - 1);
        timer.startTimer(repeatIntervalMs);
    }
    else if (y > bottom)
    {
        fields.repeatDirection = 0;
        step(fields.scroll.scrollPosition + 1);
        timer.startTimer(repeatIntervalMs);
    }
    return false;
}

void ListScrollBar::repeatStep()
{
    step(fields.scroll.scrollPosition + (fields.repeatDirection == 1 ? -1 : 1));
}

void ListScrollBar::drag(int y)
{
    const int v = visibleRows();

    if (fields.thumbDragging)
    {
        step(ScrollArithmetic::thumbDragPosition(y, fields.rowHeight, v, fields.thumbHeight, fields.rowCount));
        return;
    }

    if (! fields.dragSelecting)
        return;

    auto& scroll = fields.scroll;
    // The view scrolls one row per drag event while outside the list; a drag inside returns
    // without a repaint.
    if (y > list.getHeight())
        scroll.firstVisibleRow = ScrollArithmetic::firstRowAfterDragBelow(scroll.firstVisibleRow, fields.rowCount, v);
    else if (y < 0)
        scroll.firstVisibleRow = ScrollArithmetic::firstRowAfterDragAbove(scroll.firstVisibleRow, fields.rowCount, v);
    else
        return;

    // With leavesThumb, scrollPosition keeps its old value, so the next bar step or wheel step
    // starts from there.
    if (dragSelect == DragSelect::movesThumb)
        scroll.scrollPosition = scroll.firstVisibleRow;
    list.repaint();
}

void ListScrollBar::wheel(float deltaY)
{
    if (ScrollArithmetic::needsScrollBar(fields.rowCount, visibleRows()))
        step(fields.scroll.scrollPosition + ScrollArithmetic::wheelStep(deltaY));
}
