#pragma once

#include "controls/widgets/KelListenerList.h"
#include "controls/widgets/KelWidget.h"
#include "library/ListPainting.h"
#include "library/ListScrollBar.h"
#include "library/PlugFileListener.h"
#include "library/ScrollArithmetic.h"

#include <array>

class Bank_Program;
class VarnexAudioProcessor;

// The preset list of the PRESET BANK page: one row per program of the processor's working group
// (the host's 40 programs), each with its number, name and category. Names and categories are
// read from the working group at every paint, so the list copies no preset and shows every
// change at its next repaint. A press selects a row and tells the listeners; the list scrolls by
// the wheel, by presses beside the thumb (repeating every 200 ms while held) and by dragging the
// thumb, with the arithmetic it shares with the program library list. Message thread only.
class Plugin_File : public KelWidget, public juce::Timer
{
public:
    static constexpr int numRows = 40;

    explicit Plugin_File(VarnexAudioProcessor& processorToUse);
    ~Plugin_File() override;

    // Adds the listener once.
    void addListener(PlugFileListener* listener);

    // Selects the row of the host program index (a negative index is stored back as 0) and
    // brings it to the top of the view as far as the list allows; listeners are not told.
    void selectPreset();

    // Moves the selection one row up (-1) or down (+1) and tells the listeners 65; from no
    // selection, down selects row 0. Nothing happens at either end. The view does not follow.
    void stepSelection(int step);

    // Writes program i of the source (bytes beyond its data read as 0) into slot i of the working
    // group, for i below count; a count above the working group's 40 slots copies 40. Neither
    // repaints nor notifies.
    void copyGroupIntoBank(const Bank_Program& source, int count);

    // Whole rows that fit in the list's height.
    int visibleRows() const noexcept;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // Draws row `row` (its number is row + 1) for the slot's name and category byte, as
    // selected or not: listWidth - 4 by rowHeight pixels.
    void paintRow(juce::Graphics& g, int row, const juce::String& name, int category, bool selected) const;

    VarnexAudioProcessor& processor;
    KelListenerList<PlugFileListener> listeners;
    juce::uint32 backgroundColour = 0xff373535;
    int rowHeight = 34;
    int rowCount = numRows;
    int selectedRow = -1;
    int columnCount = 2;
    std::array<int, numRows> rowSlots {}; // the working-group slot shown by each row
    int selectedSlot = -1;
    int listWidth = 242;
    int scrollDirection = 0; // 1 while repeating upward, 0 downward
    int thumbHeight = 43;
    int thumbWidth = 36; // the scroll bar's width
    // Number, name and category text of a plain row, then of the selected row.
    std::array<juce::uint32, 6> rowColours { 0xffaaaaaa, 0xffcccccc, 0xffbbbbbb, 0xffeeeeee, 0xffffffff, 0xffffffff };
    float thumbRatio = 0.0f;
    // The thumb's top; kept current at every layout and scroll, so presses before the first
    // paint already see where the thumb is.
    int thumbTop = 0;
    int numberFontHeight = 14;
    int nameFontHeight = 15;
    int categoryFontHeight = 12;
    std::array<int, 4> columnWidths { 50, 180, 0, 0 };
    bool pressedInList = false;
    bool draggingThumb = false;
    juce::Image thumbImage;
    // The scroll position (the thumb, in rows), the position last asked for, and the row at the
    // top of the view, which never leaves 0 .. rowCount - visibleRows.
    ScrollArithmetic::ScrollState scroll;

private:
    void notify(int code);
    // The look fields above, as the shared painting takes them.
    ListPainting::Look look() const;

    // The scroll bar's presses, its repeat, the thumb drag, drag-selects and the wheel.
    ListScrollBar scrollBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Plugin_File)
};
