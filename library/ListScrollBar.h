#pragma once

#include "library/ScrollArithmetic.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The mouse handling that the program library list and the preset list share: a press on the
// scroll bar above or below the thumb steps the view by one row and repeats on the list's timer
// while held, a press on the thumb grabs it and a drag moves it, a press held in the rows and
// dragged below or above the list scrolls the view by one row per event, and the wheel steps one
// row. The numbers come from ScrollArithmetic.
//
// The bar holds no state of its own: it reads and moves the list's public fields, which keep each
// list's own names because the list's users read them under those names. Each list keeps what a
// press in its rows selects; the painting they share is ListPainting's. Message thread only.
class ListScrollBar
{
public:
    static constexpr int repeatIntervalMs = 200;
    // The scroll bar's area begins this far left of the rows' right end.
    static constexpr int reach = 30;

    // The list's fields the bar works on; the list owns them and the bar.
    struct Fields
    {
        ScrollArithmetic::ScrollState& scroll;
        int& thumbTop;          // the thumb's top in the list, in pixels
        float& rowsPerPixel;    // scroll rows per pixel of thumb travel
        int& repeatDirection;   // 1 while a held press repeats upward, 0 downward
        bool& thumbDragging;    // a press on the thumb is held
        bool& dragSelecting;    // a press in the rows is held
        const int& rowCount;
        const int& rowHeight;
        const int& thumbHeight;
        const int& listWidth;   // the rows' width; the bar lies to its right
    };

    // Where the two lists differ. A drag-select that scrolls the view moves the thumb with it (the
    // library list), or leaves the thumb where it was (the preset list).
    enum class DragSelect { movesThumb, leavesThumb };
    // The thumb's top is worked out at a press on the bar and by the list's painting (the library
    // list), or it and rowsPerPixel also follow every scroll step, so they are right before the
    // first paint too (the preset list).
    enum class Thumb { placedAtPress, followsSteps };

    // list repaints and gives the height; repeatTimer runs the repeat of a held press and its
    // callback calls repeatStep.
    ListScrollBar(juce::Component& list, juce::Timer& repeatTimer, Fields fields, DragSelect dragSelect,
                  Thumb thumb) noexcept;

    // Whole rows that fit in the list's height.
    int visibleRows() const noexcept;

    // The thumb's top for the current scroll position.
    int currentThumbTop() const noexcept;
    // Sets the thumb's top and rowsPerPixel for the current scroll position and size.
    void updateThumb() noexcept;

    // A press at (x, y), in the list's coordinates. Forgets the last press's grab and
    // drag-select first. In the rows' area (0 < x < listWidth - reach) it starts a drag-select
    // and returns true: the list then selects the row under the press. On the bar (x beyond
    // listWidth - reach, and only when not every row fits): strictly inside the thumb it grabs
    // the thumb; above or below it it steps one row up or down and starts the repeat. Anywhere
    // else, on the thumb's edges included, nothing happens. False for every press outside the
    // rows' area.
    bool press(int x, int y);

    // The timer's tick while a press beside the thumb is held: one more row the same way.
    void repeatStep();

    // A drag to y: a grabbed thumb follows it; a drag-select held below the list (y beyond its
    // height) or above it (y < 0) scrolls the view by one row. The selection never follows.
    void drag(int y);

    // One row down for a negative delta, up for a positive one, when not every row fits.
    void wheel(float deltaY);

    // One scroll step to a new position, clamped; the list repaints when the view or the thumb
    // moved.
    void step(int newPosition);

private:
    juce::Component& list;
    juce::Timer& timer;
    Fields fields;
    DragSelect dragSelect;
    Thumb thumb;
};
