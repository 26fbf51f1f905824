#include "library/ScrollArithmetic.h"

#include <gtest/gtest.h>

using namespace ScrollArithmetic;

TEST(ScrollArithmetic, VisibleRowsAreTheWholeRowsOfTheHeightAndNeverDivideByZero)
{
    struct Case { int height, rowHeight, rows; };
    const Case cases[] = {
        { 510, 34, 15 }, { 509, 34, 14 }, { 544, 34, 16 }, { 0, 34, 0 }, { 510, 0, 0 }, { 510, -5, 0 }, { -20, 34, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(visibleRowCount(c.height, c.rowHeight), c.rows) << c.height << " / " << c.rowHeight;
}

TEST(ScrollArithmetic, ScrollStepsStayBetweenTheTopAndTheLastPageAndTheViewFollowsTheThumb)
{
    // rows, view, start position, asked position -> position and first visible row after it.
    struct Case { int rows, view, from, to, position, first; bool moved; };
    const Case cases[] = {
        { 16, 15, 0, 1, 1, 1, true },     // 16 rows in a 15-row view: one step of travel
        { 16, 15, 1, 2, 1, 1, false },    // beyond the end: held at the last page
        { 16, 15, 0, -1, 0, 0, false },   // above the top
        { 40, 15, 10, 11, 11, 11, true },
        { 40, 15, 25, 26, 25, 25, false }, // 40 - 15 = 25 is the last position
        { 15, 15, 0, 1, 0, 0, false },    // everything fits: nothing moves
        { 3, 15, 0, 5, 0, 0, false },     // a list shorter than the view never scrolls below 0
    };
    for (const auto& c : cases)
    {
        ScrollState state;
        state.scrollPosition = c.from;
        state.firstVisibleRow = c.from;
        state.lastScrollPosition = c.from;
        EXPECT_EQ(scrollTo(state, c.to, c.rows, c.view), c.moved) << c.rows << " rows, " << c.from << " -> " << c.to;
        EXPECT_EQ(state.scrollPosition, c.position) << c.rows << " rows, " << c.from << " -> " << c.to;
        EXPECT_EQ(state.firstVisibleRow, c.first) << c.rows << " rows, " << c.from << " -> " << c.to;
        EXPECT_EQ(state.lastScrollPosition, c.to);
    }
}

TEST(ScrollArithmetic, ARepeatedStepBeyondTheEndNeverLeavesTheThumbOutsideItsTrack)
{
    // Two steps above the top (or below the end) in a row used to leave the position at -1
    // (or one past the end) on the second, as it equalled the position last asked for.
    ScrollState state;
    scrollTo(state, -1, 30, 15);
    scrollTo(state, -1, 30, 15);
    EXPECT_EQ(state.scrollPosition, 0);

    scrollTo(state, 16, 30, 15);
    scrollTo(state, 16, 30, 15);
    EXPECT_EQ(state.scrollPosition, 15);
    EXPECT_EQ(state.firstVisibleRow, 15);
}

TEST(ScrollArithmetic, AfterTheListWasRebuiltTheSamePositionAsBeforeStillMovesTheView)
{
    ScrollState state;
    scrollTo(state, 5, 30, 15);
    // A rebuild puts the view at the top but keeps the position last asked for.
    state.scrollPosition = 0;
    state.firstVisibleRow = 0;

    EXPECT_TRUE(scrollTo(state, 5, 30, 15));
    EXPECT_EQ(state.firstVisibleRow, 5);
}

TEST(ScrollArithmetic, ThumbDragMapsTheTrackOntoTheScrollRange)
{
    // Row height 34, 15 rows in view, thumb 43: the track is 34 * 15 - 43 = 467 pixels.
    struct Case { int y, rows, position; };
    const Case cases[] = {
        { 0, 40, 0 },      // above the grip
        { 23, 40, 0 },     // y - 43 + 20 = 0: the top
        { 256, 40, 12 },   // 233 pixels * 25 / 467 = 12.47
        { 490, 40, 25 },   // 467 pixels: the last position
        { 900, 40, 25 },   // below the track: one pixel beyond, 468 * 25 / 467 = 25.05
        { 900, 16, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(thumbDragPosition(c.y, 34, 15, 43, c.rows), c.position) << "y " << c.y << ", " << c.rows << " rows";

    // A list without a track (not laid out yet, or a thumb taller than the rows) gives the top.
    EXPECT_EQ(thumbDragPosition(300, 0, 0, 43, 40), 0);
    EXPECT_EQ(thumbDragPosition(300, 34, 1, 43, 40), 0);
}

TEST(ScrollArithmetic, ThumbTopFollowsThePositionInsideTheTrack)
{
    struct Case { int position, rows, view, height, top; };
    const Case cases[] = {
        { 0, 40, 15, 510, 0 },
        { 25, 40, 15, 510, 467 },  // the last position puts the thumb at the track's end
        { 12, 40, 15, 510, 224 },  // 12 / (25 / 467)
        { 1, 16, 15, 510, 467 },
        { 3, 10, 15, 510, 0 },     // no scroll bar
        { 3, 40, 15, 43, 0 },      // a track no longer than the thumb
        { 3, 40, 0, 0, 0 },        // not laid out
    };
    for (const auto& c : cases)
        EXPECT_EQ(thumbTop(c.position, c.rows, c.view, c.height, 43), c.top) << c.position << " of " << c.rows;
}

TEST(ScrollArithmetic, APressFindsTheRowUnderItAndStaysInsideTheList)
{
    struct Case { int y, first, rows, row; };
    const Case cases[] = {
        { 0, 0, 40, 0 },   { 33, 0, 40, 0 },  { 34, 0, 40, 1 },   { 100, 10, 40, 12 },
        { 509, 25, 40, 39 }, // the last row of the last page
        { 400, 0, 3, 2 },    // below the last row: the last row
        { -1, 0, 40, 0 },    // above the top (a drag): the first row
        { -35, 5, 40, 3 },   // floor(-35 / 34) = -2
        { 10, 0, 0, -1 },    // no rows
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowAt(c.y, 34, c.first, c.rows), c.row) << "y " << c.y << ", first " << c.first;
    EXPECT_EQ(rowAt(10, 0, 0, 40), -1);
}

TEST(ScrollArithmetic, ASelectedRowIsBroughtIntoViewStepDownScrollsOneRow)
{
    struct Case { int row, first, rows, view, result; };
    const Case cases[] = {
        { 0, 0, 40, 15, 0 },
        { 14, 0, 40, 15, 0 },   // the last row in view
        { 15, 0, 40, 15, 1 },   // one below the view: one row down
        { 16, 1, 40, 15, 2 },
        { 39, 24, 40, 15, 25 }, // the last row
        { 5, 10, 40, 15, 0 },   // above the view, within the first page: back to the top
        { 20, 22, 40, 15, 20 }, // above the view: it comes to the top
        { 30, 0, 40, 15, 16 },  // far below: just far enough to show it
        { 2, 0, 3, 15, 0 },     // a short list never leaves the top
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstRowShowing(c.row, c.first, c.rows, c.view), c.result) << "row " << c.row << ", first " << c.first;
}

TEST(ScrollArithmetic, DragSelectingOutsideTheListScrollsOneRowAndNeverBeforeTheFirstRow)
{
    struct Case { int first, rows, view, below, above; };
    const Case cases[] = {
        { 0, 40, 15, 1, 0 },
        { 10, 40, 15, 11, 9 },
        { 25, 40, 15, 25, 24 },
        // 3 entries in a 15-row view: min(1, 2, 3 - 15) was -12, a row before the table's start.
        { 0, 3, 15, 0, 0 },
        { 0, 0, 15, 0, 0 },
        { 0, 16, 15, 1, 0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(firstRowAfterDragBelow(c.first, c.rows, c.view), c.below) << c.first << " of " << c.rows;
        EXPECT_EQ(firstRowAfterDragAbove(c.first, c.rows, c.view), c.above) << c.first << " of " << c.rows;
    }
}

TEST(ScrollArithmetic, OneWheelEventIsOneRowWhateverItsSize)
{
    EXPECT_EQ(wheelStep(-0.01f), 1);
    EXPECT_EQ(wheelStep(-3.0f), 1);
    EXPECT_EQ(wheelStep(0.5f), -1);
    EXPECT_EQ(wheelStep(0.0f), 0);
    EXPECT_EQ(maxScrollPosition(40, 15), 25);
    EXPECT_EQ(maxScrollPosition(3, 15), 0);
    EXPECT_FALSE(needsScrollBar(15, 15));
    EXPECT_TRUE(needsScrollBar(16, 15));
}
