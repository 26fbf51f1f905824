/*
 * Draws the preset list and turns presses, drags, the wheel and timer ticks into selection and
 * scrolling. Rows map through rowSlots to working-group slots. Paint copies names and category
 * bytes out of the processor's programGroup under the engine lock, then draws after releasing it.
 * The ListScrollBar is given the list's scroll and thumb fields and handles presses outside the
 * rows, drags, the wheel and the timer's repeat. Presses on rows stay with mouseDown, which tells
 * the listeners through notify.
 */
#include "library/Plugin_File.h"

#include "device/VarnexAudioProcessor.h"
#include "library/LibraryEntry.h"
#include "library/ListPainting.h"
#include "look/PictureStore.h"
#include "model/Bank_Program.h"
#include "model/ProgramConstants.h"

#include <ArtworkData.h>

#include <algorithm>

namespace
{
// The category byte of a slot; 0 when the group's data ends before it.
int slotCategory(const Bank_Program& group, int slot)
{
    // Computed in size_t so a large slot cannot overflow int: for slot s it is s * programSize +
    // categoryOffset, and an offset past the data's end reads as category 0.
    const auto at = (size_t) slot * (size_t) programSize + (size_t) categoryOffset;
    return at < group.data.size() ? group.data[at] : 0;
}
} // namespace

Plugin_File::Plugin_File(VarnexAudioProcessor& processorToUse)
    : processor(processorToUse),
      thumbImage(PictureStore::get(ArtworkData::library_thumb_png, ArtworkData::library_thumb_pngSize)),
      scrollBar(*this, *this,
                { scroll, thumbTop, thumbRatio, scrollDirection, draggingThumb, pressedInList, rowCount, rowHeight,
                  thumbHeight, listWidth },
                // Holding a press below or above the list scrolls the view; the thumb stays where it is.
                ListScrollBar::DragSelect::leavesThumb, ListScrollBar::Thumb::followsSteps)
{
    // Row i starts out showing slot i.
    for (int i = 0; i < numRows; ++i)
        rowSlots[(size_t) i] = i;
    setOpaque(true);
    setWantsKeyboardFocus(true);
    setVisible(true);
}

Plugin_File::~Plugin_File()
{
    // Stops the scroll bar's repeat so no tick arrives while the list is being destroyed.
    stopTimer();
}

void Plugin_File::addListener(PlugFileListener* listener)
{
    listeners.add(listener);
}

int Plugin_File::visibleRows() const noexcept
{
    return scrollBar.visibleRows();
}

void Plugin_File::notify(int code)
{
    listeners.call(*this, [code](PlugFileListener& l) { l.plugFileChanged(code, 0); });
}

//==============================================================================
void Plugin_File::selectPreset()
{
    int index = processor.engine.hostProgramIndex.load();
    // A negative host index is written back as 0, so the processor and the list agree on row 0.
    if (index < 0)
    {
        index = 0;
        processor.engine.hostProgramIndex = 0;
    }

    // An index past the rows, or the row already selected, leaves selection and view untouched,
    // even when that row is scrolled out of view.
    if (index >= rowCount || index == selectedRow)
        return;

    selectedRow = index;
    selectedSlot = rowSlots[(size_t) index];
    // Puts the row at the top unless that would pass the last full view: with 40 rows and 6
    // visible, index 35 gives a first row of min(34, 35) = 34.
    scroll.firstVisibleRow = std::min(ScrollArithmetic::maxScrollPosition(rowCount, visibleRows()), index);
    repaint();
}

void Plugin_File::stepSelection(int step)
{
    int row = selectedRow;
    // Up needs a selected row of at least 1, so from row 0 or from no selection (-1) it does
    // nothing. Down from -1 lands on row 0, and the last row stays put. A step of 0 also returns
    // here.
    if (step < 0 && row >= 1 && row <= rowCount)
        --row;
    else if (step > 0 && row >= -1 && row + 1 < rowCount)
        ++row;
    else
        return;

    selectedRow = row;
    selectedSlot = rowSlots[(size_t) row];
    repaint();
    notify(PlugFileListener::rowSelected);
}

void Plugin_File::copyGroupIntoBank(const Bank_Program& source, int count)
{
    // The working group holds the host's 40 programs and never grows: a longer source gives its
    // first 40.
    const int n = std::min(count, numRows);
    ByteArray program((size_t) programSize);

    // The lock is held for the whole copy, so nothing else that takes it sees the group half
    // replaced.
    const juce::ScopedLock sl(processor.engine.lock);
    auto& group = *processor.engine.programGroup;
    for (int i = 0; i < n; ++i)
    {
        for (int b = 0; b < programSize; ++b)
        {
            const size_t at = (size_t) i * (size_t) programSize + (size_t) b;
            // Bytes past the source's data are zero: a source holding 1.5 programs copied with
            // count 2 gives slot 1 a zeroed second half. A count of 0 or less copies nothing.
            program[(size_t) b] = at < source.data.size() ? source.data[at] : 0;
        }
        group.setSlotFromBlock(i, program);
    }
}

//==============================================================================
ListPainting::Look Plugin_File::look() const
{
    return { backgroundColour, listWidth, rowHeight, rowColours, numberFontHeight, nameFontHeight, categoryFontHeight };
}

void Plugin_File::paintRow(juce::Graphics& g, int row, const juce::String& name, int category, bool selected) const
{
    // Rows are numbered from 1, and a category above 255 is shown as 255 before it becomes a byte.
    ListPainting::paintRow(g, look(), row + 1, name, entryCategoryText((uint8_t) std::min(category, 255)), selected);
}

void Plugin_File::paint(juce::Graphics& g)
{
    const int v = visibleRows();
    // Only as many rows as fit, and no more than the list has, are read and drawn.
    const int shown = std::min(v, rowCount);

    // The names and categories as they are now, read under the engine's lock and drawn without it.
    std::array<juce::String, numRows> names;
    std::array<int, numRows> categories {};
    {
        const juce::ScopedLock sl(processor.engine.lock);
        const auto& group = *processor.engine.programGroup;
        for (int i = 0; i < shown; ++i)
        {
            const int row = scroll.firstVisibleRow + i;
            // Rows past the end are skipped and stay empty.
            if (row < 0 || row >= rowCount)
                continue;
            const int slot = rowSlots[(size_t) row];
            names[(size_t) i] = group.slotName(slot);
            categories[(size_t) i] = slotCategory(group, slot);
        }
    }

    ListPainting::paintRows(g, look(), scroll.firstVisibleRow, shown, rowCount,
                            [&](juce::Graphics& rowImage, int row, int i) {
                                paintRow(rowImage, row, names[(size_t) i], categories[(size_t) i], row == selectedRow);
                            });

    // The thumb is brought up to date before thumbTop is drawn.
    scrollBar.updateThumb();
    if (ScrollArithmetic::needsScrollBar(rowCount, v))
        ListPainting::paintScrollBar(g, listWidth, thumbWidth, getHeight(), thumbImage, thumbTop, true);
}

void Plugin_File::resized()
{
    // A shorter list may leave the view past its last row: bring it back before anything reads it.
    scroll.firstVisibleRow = std::clamp(scroll.firstVisibleRow, 0, ScrollArithmetic::maxScrollPosition(rowCount, visibleRows()));
    scrollBar.updateThumb();
}

//==============================================================================
void Plugin_File::mouseDown(const juce::MouseEvent& event)
{
    // Focus goes only to a list on screen.
    if (isShowing())
        grabKeyboardFocus();

    // The bar takes every press outside the rows.
    if (! scrollBar.press(event.x, event.y))
        return;

    // A press below the last row selects the last row.
    const int row = ScrollArithmetic::rowAt(event.y, rowHeight, scroll.firstVisibleRow, rowCount);
    if (row < 0)
        return;
    selectedRow = row;
    selectedSlot = rowSlots[(size_t) row];
    repaint();

    // A listener may destroy the list while it handles the selection, so the popup check runs only
    // if the list still exists.
    const juce::Component::SafePointer<Plugin_File> alive(this);
    notify(PlugFileListener::rowSelected);
    if (alive == nullptr || ! isPopupClick(event))
        return;

    const int x = event.x;
    bool inColumn = false;
    int start = 0;
    // The bounds are strict. With widths 50 and 180, x = 30 is in the first column, x = 50 sits on
    // the border and counts as outside, and x = 240 is past both columns.
    for (int c = 0; c < std::min(columnCount, (int) columnWidths.size()); ++c)
    {
        inColumn = inColumn || (x > start && x < start + columnWidths[(size_t) c]);
        start += columnWidths[(size_t) c];
    }
    notify(inColumn ? PlugFileListener::popupInColumn : PlugFileListener::popupOutsideColumns);
}

void Plugin_File::timerCallback()
{
    scrollBar.repeatStep();
}

void Plugin_File::mouseUp(const juce::MouseEvent&)
{
    stopTimer();
}

void Plugin_File::mouseDrag(const juce::MouseEvent& event)
{
    scrollBar.drag(event.y);
}

void Plugin_File::mouseDoubleClick(const juce::MouseEvent&)
{
    listeners.call(*this, [](PlugFileListener& l) { l.plugFileDoubleClicked(); });
}

void Plugin_File::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    scrollBar.wheel(wheel.deltaY);
}
