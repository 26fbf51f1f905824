#include "controls/widgets/KelGrid.h"

#include "controls/widgets/TruncToInt.h"
#include "model/formatProgramLocation.h"
#include "device/MidiCntrState.h"
#include "model/ProgramConstants.h"
#include "look/PictureStore.h"

#include <ArtworkData.h>

#include <algorithm>

namespace
{
constexpr int userGroupCount = 5;
constexpr int textX = 7;
constexpr int categoryX = 170;
constexpr int categoryColumn = 2;

// Byte 93 of the slot; 0 when it lies beyond the group's data.
int categoryOf(const Bank_Program& group, int slot)
{
    const long offset = (long) slot * programSize + categoryOffset;
    return offset >= 0 && offset < (long) group.data.size() ? group.data[(size_t) offset] : 0;
}
} // namespace

KelGrid::KelGrid(MidiCntrState* engineToRead)
    : engine(engineToRead),
      rowImage(PictureStore::get(ArtworkData::grid_row_png, ArtworkData::grid_row_pngSize)),
      thumbImage(PictureStore::get(ArtworkData::grid_thumb_png, ArtworkData::grid_thumb_pngSize))
{
    for (int slot = 0; slot < programsPerGroup; ++slot)
    {
        rowSlots.add(slot);
        rowGroups.add(0);
    }
    rowCount = rowSlots.size();
}

KelGrid::~KelGrid()
{
    deleteAllChildren();
}

void KelGrid::resetView()
{
    selectedRow = -1;
    firstVisibleRow = 0;
    scrollPosition = 0;
    // With the position back at the top, an old request would swallow the next identical one
    // (a wheel step down after the grid was scrolled by one row).
    lastScrollRequest = 0;
}

void KelGrid::setColumnWidths(const juce::Array<int>& widths)
{
    resetView();
    columnCount = widths.size();
    columnWidths = widths;
}

void KelGrid::setContent(int mode, int value)
{
    contentMode = mode;
    contentValue = value;
    resetView();
    rowSlots.clearQuick();
    rowGroups.clearQuick();

    if (mode == 0)
    {
        for (int slot = 0; slot < programsPerGroup; ++slot)
        {
            rowSlots.add(slot);
            rowGroups.add(value);
        }
    }
    else if (mode == 1 && engine != nullptr)
    {
        const juce::ScopedLock sl(engine->lock);
        for (int g = 0; g < userGroupCount; ++g)
            if (const auto* group = engine->groups[g])
                for (int slot = 0; slot < programsPerGroup; ++slot)
                    if (categoryOf(*group, slot) == value)
                    {
                        rowSlots.add(slot);
                        rowGroups.add(g);
                    }
    }

    rowCount = rowSlots.size();
    repaint();
}

void KelGrid::addListener(GridListener* listener)
{
    listeners.add(listener);
}

int KelGrid::visibleRowCount() const noexcept
{
    return rowHeight > 0 ? getHeight() / rowHeight : 0;
}

int KelGrid::paintedRowCount() const noexcept
{
    // Rows past the end of the lists are not painted, even when the view was left further down
    // by a taller grid.
    if (firstVisibleRow < 0)
        return 0;
    return std::max(0, std::min(visibleRowCount(), rowCount - firstVisibleRow));
}

void KelGrid::requestScroll(int request)
{
    if (request == lastScrollRequest)
        return;
    lastScrollRequest = request;

    const int hidden = rowCount - visibleRowCount();
    scrollPosition = std::max(0, std::min(request, hidden));
    firstVisibleRow = std::max(0, std::min({ scrollPosition, rowCount - 1, hidden }));
    repaint();
}

bool KelGrid::notifyListeners()
{
    const SafePointer<KelGrid> alive(this);
    listeners.call(*this, [this](GridListener& listener) { listener.gridCellEvent(this); });
    return alive != nullptr;
}

int KelGrid::columnAt(int x) const
{
    int start = 0;
    for (int i = 0; i < columnCount; ++i)
    {
        const int width = columnWidths[i];
        if (x > start && x < start + width)
            return i;
        start += width;
    }
    return columnCount;
}

void KelGrid::mouseDown(const juce::MouseEvent& event)
{
    rowsPressed = false;
    thumbPressed = false;
    // Focus goes only to a grid on screen (the framework passes it on to the nearest enclosing
    // component that takes it).
    if (isShowing())
        grabKeyboardFocus();

    const int x = event.x;
    const int y = event.y;
    const int stripStart = getWidth() - scrollBarWidth;

    if (x > stripStart)
    {
        thumbPressed = true;
        return;
    }
    if (x <= 0 || x >= stripStart)
        return;

    rowsPressed = true;

    // Only a row that is painted can be selected: a press below the last row, or in the strip
    // below the last whole row, takes the last painted row; with nothing painted it takes none.
    const int painted = paintedRowCount();
    const int row = painted > 0 ? std::min(std::max(0, y / rowHeight + firstVisibleRow), firstVisibleRow + painted - 1)
                                : -1;
    selectedRow = row;

    if (row >= 0)
    {
        selectedSlot = rowSlots[row];
        selectedGroup = rowGroups[row];
        eventCode = rowSelected;
        if (!notifyListeners())
            return;
    }
    repaint();

    // A popup click that selected no row reports nothing: the slot and group it would carry are
    // left from earlier content and may not be on screen.
    if (row >= 0 && isPopupClick(event))
    {
        eventCode = columnAt(x) == categoryColumn ? categoryColumnPopup : otherPopup;
        notifyListeners();
    }
}

void KelGrid::mouseDrag(const juce::MouseEvent& event)
{
    const int y = event.y;
    const int visibleRows = visibleRowCount();

    if (thumbPressed)
    {
        // The first thumbHeight pixels of drag keep the list at the top.
        const int offset = std::max(0, y - thumbHeight);
        const int track = visibleRows * rowHeight - thumbHeight;
        if (track > 0)
        {
            const float ratio = (float) (rowCount - visibleRows) / (float) track;
            const int position = offset <= track ? offset : track + 1;
            requestScroll(truncToInt((float) position * ratio));
        }
    }

    if (rowsPressed)
    {
        // Each drag event beyond an edge moves the list by at most one row.
        if (y > getHeight())
            requestScroll(scrollPosition + 1);
        else if (y < 0 && firstVisibleRow > 0)
            requestScroll(scrollPosition - 1);
    }
}

void KelGrid::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (event.y < 0)
        return;

    const int step = wheel.deltaY < 0.0f ? 1 : (wheel.deltaY > 0.0f ? -1 : 0);
    requestScroll(scrollPosition + step);
}

std::vector<KelGrid::PaintedRow> KelGrid::copyPaintedRows(int count) const
{
    std::vector<PaintedRow> rows;
    rows.reserve((size_t) std::max(0, count));

    const juce::ScopedLock sl(engine->lock);
    for (int u = 0; u < count; ++u)
    {
        const int index = firstVisibleRow + u;
        PaintedRow row { rowGroups[index], rowSlots[index], {}, 0 };
        if (const auto* group = engine->groups[row.group])
        {
            row.name = group->slotName(row.slot);
            row.category = categoryOf(*group, row.slot);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void KelGrid::paint(juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    const int visibleRows = visibleRowCount();
    const int rowAreaWidth = width - scrollBarWidth - 15;

    g.setColour(juce::Colour(0x40000000));
    if (rowAreaWidth > 0)
        for (int k = 0; k < visibleRows; ++k)
            g.drawImage(rowImage, 0, k * rowHeight, rowAreaWidth, rowHeight, 0, 0, rowImage.getWidth(),
                        rowImage.getHeight());

    const auto rows = engine != nullptr ? copyPaintedRows(paintedRowCount()) : std::vector<PaintedRow>();

    const juce::Font plainFont("Arial", (float) fontHeight, juce::Font::plain);
    const juce::Font boldFont("Arial", (float) fontHeight, juce::Font::bold);
    const juce::Font categoryFont("Arial", (float) (fontHeight - 2), juce::Font::plain);
    const int plainFillWidth = columnWidths[0] + 4 + columnWidths[1] + columnWidths[2];

    for (int u = 0; u < (int) rows.size(); ++u)
    {
        const auto& row = rows[(size_t) u];
        const int top = u * rowHeight;
        const bool selected = firstVisibleRow + u == selectedRow;

        if (selected && selectedFillColour != 0)
        {
            g.setColour(juce::Colour(selectedFillColour));
            g.fillRect(0, top, rowAreaWidth, rowHeight + 3);
        }
        else if (!selected && rowFillColour != 0)
        {
            g.setColour(juce::Colour(rowFillColour));
            g.fillRect(0, top, plainFillWidth, rowHeight - 1);
        }

        g.setFont(selected ? boldFont : plainFont);
        g.setColour(juce::Colour(selected ? selectedLocationColour : locationColour));
        g.drawSingleLineText(formatProgramLocation(row.group, row.slot), textX, top + fontHeight + 4);
        g.setColour(juce::Colour(selected ? selectedNameColour : nameColour));
        g.drawSingleLineText(row.name, textX, top + fontHeight + 22);

        g.setFont(categoryFont);
        g.setColour(juce::Colour(selected ? selectedCategoryColour : categoryColour));
        g.drawSingleLineText(categoryText(row.category), categoryX, top + fontHeight + 22);
    }

    // Scroll bar.
    const int stripX = width - scrollBarWidth;
    const int stripHeight = visibleRows * rowHeight;
    scrollScale = height > thumbHeight ? (float) (rowCount - visibleRows) / (float) (height - thumbHeight) : 0.0f;

    if (rowFillColour != 0)
    {
        g.setColour(juce::Colour(rowFillColour));
        g.fillRect(stripX, 0, scrollBarWidth - 2, stripHeight);
    }

    // Both conditions make scrollScale positive, so the thumb position never divides by zero.
    if (rowCount * rowHeight > stripHeight && height > thumbHeight)
    {
        const juce::Rectangle<float> strip((float) stripX, 0.0f, (float) (scrollBarWidth - 2), (float) stripHeight);
        g.setColour(juce::Colour(0xff1f2224));
        g.fillRoundedRectangle(strip, 2.0f);
        g.setColour(juce::Colour(0x55808040));
        g.drawRoundedRectangle(strip, 2.0f, 1.0f);

        // 18 source columns span the strip width; the 14-pixel thumb picture is cut to its own width.
        g.setColour(juce::Colour(0xcc000000));
        g.drawImage(thumbImage, stripX + scrollBarWidth / 18, truncToInt((float) scrollPosition / scrollScale),
                    scrollBarWidth, thumbHeight, 0, 0, 18, 31);
    }
}

void KelGrid::resized()
{
}

void KelGrid::changeListenerCallback(juce::ChangeBroadcaster*)
{
}
