#pragma once

#include "controls/widgets/GridListener.h"
#include "controls/widgets/KelListenerList.h"
#include "controls/widgets/KelWidget.h"

#include <vector>

class MidiCntrState;

// The scrollable list of program slots of the bank browser and the "Write to" dialog. Each row
// shows one slot of one of the engine's ten groups: its location, its name and its category.
// The grid reads the groups and never changes them.
//
// Content: setContent mode 0 lists the 40 slots of one group, mode 1 every slot of the user groups
// (0..4) whose category byte equals the value. The owner sets the look fields (row height, font
// height, colours, column widths, scroll-bar strip width) after construction.
//
// Mouse: a press on a row selects it and tells every listener with eventCode 91; a popup click
// (right button or Ctrl) then tells them once more with 88 when it lies on column 2, or 90
// elsewhere. A press only ever reports a row that is painted: with no rows, or below the last row
// painted, it selects nothing or the last painted row. The strip at the right edge scrolls by
// dragging, the row area by dragging past the top or bottom edge, and the wheel by one row a step.
//
// Locking: the grid takes the engine's lock only while it copies slot data (the category bytes in
// setContent, the names and categories of the rows it is about to paint) and draws after releasing
// it, so a program stored from the MIDI input thread never waits for a repaint.
class KelGrid : public KelWidget, public juce::ChangeListener
{
public:
    static constexpr int rowSelected = 91;
    static constexpr int categoryColumnPopup = 88;
    static constexpr int otherPopup = 90;

    explicit KelGrid(MidiCntrState* engine);
    ~KelGrid() override;

    // columnWidths := widths, columnCount := their number; no selection, view at the top. No repaint.
    void setColumnWidths(const juce::Array<int>& widths);

    // Rebuilds the row lists for mode 0 (the 40 slots of group value) or mode 1 (the user-group
    // slots of category value; any other mode lists nothing); no selection, view at the top;
    // repaints. Owners refresh after data changed with setContent(contentMode, contentValue).
    void setContent(int mode, int value);

    void addListener(GridListener* listener);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    // Not owned; the grid reads its groups under its lock.
    MidiCntrState* engine;
    KelListenerList<GridListener> listeners;
    int selectedRow = -1;
    int rowCount = 0;
    // The number of columns a popup click is attributed to.
    int columnCount = 0;
    int selectedSlot = 0;
    int selectedGroup = 0;
    // 91 row selected, 88 popup on column 2, 90 popup elsewhere.
    int eventCode = 0;
    // Row i shows slot rowSlots[i] of group rowGroups[i]; a read past the end gives 0.
    juce::Array<int> rowSlots;
    juce::Array<int> rowGroups;
    int contentMode = 0;
    int contentValue = 0;
    int thumbHeight = 31;
    int scrollBarWidth = 18;
    juce::Image rowImage;
    juce::Image thumbImage;
    // A fill colour of 0 means no fill.
    juce::uint32 rowFillColour = 0x00000000;
    juce::uint32 selectedFillColour = 0x22038fbe;
    juce::uint32 locationColour = 0xffd6d6d6;
    juce::uint32 nameColour = 0xffd6d6d6;
    juce::uint32 categoryColour = 0xff35c5f4;
    juce::uint32 selectedLocationColour = 0xffffffff;
    juce::uint32 selectedNameColour = 0xffffffff;
    juce::uint32 selectedCategoryColour = 0xff76d8f8;
    int firstVisibleRow = 0;
    // Pixels per row; a grid whose row height is not positive shows and reports no rows.
    int rowHeight = 46;
    // Rows per pixel of thumb travel, recomputed at every paint.
    float scrollScale = 0.0f;
    int lastScrollRequest = 0;
    // The scroll position in rows, from which the thumb is drawn.
    int scrollPosition = 0;
    // Height of the location and name font; the category font is 2 smaller.
    int fontHeight = 14;
    juce::Array<int> columnWidths;
    bool rowsPressed = false;
    bool thumbPressed = false;

private:
    struct PaintedRow
    {
        int group;
        int slot;
        juce::String name;
        int category;
    };

    int visibleRowCount() const noexcept;
    int paintedRowCount() const noexcept;
    void resetView();
    void requestScroll(int request);
    // Returns false when a listener deleted the grid.
    bool notifyListeners();
    std::vector<PaintedRow> copyPaintedRows(int count) const;
    int columnAt(int x) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KelGrid)
};
