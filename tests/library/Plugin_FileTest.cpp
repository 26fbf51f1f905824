/*
 * Exercises the preset list widget Plugin_File over a processor whose program group holds 40
 * generated entries. The list sits in a 334 x 510 box of 34-pixel rows, so 15 rows show and the
 * last first visible row is 40 - 15 = 25. Tests drive it directly through its mouse, wheel, timer
 * and selection methods, then read its public scroll state, thumb position, selection and the
 * codes a recording listener received. The copy test reads the program group back slot by slot
 * under the engine lock, and the paint tests inspect recorded glyphs or rendered pixels.
 */
#include "LibraryTestSupport.h"
#include "controls/WidgetPainting.h"
#include "device/ProcessorTestSupport.h"
#include "library/Plugin_File.h"
#include "model/Bank_Program.h"
#include "support/MouseEvents.h"

namespace
{
// Every code the list told its listener, in order, and the double-clicks.
class RecordingPlugFileListener : public PlugFileListener
{
public:
    // Keeps each code in arrival order so a test can compare the whole sequence one press
    // produced, such as { 65, 90 }.
    void plugFileChanged(int code, int value) override
    {
        codes.push_back(code);
        // Every notification these tests provoke carries a value of 0, so any other value fails
        // the test that caused it.
        EXPECT_EQ(value, 0);
    }
    void plugFileDoubleClicked() override { ++doubleClicks; }

    std::vector<int> codes;
    int doubleClicks = 0;
};

// The preset list as the PRESET BANK page lays it out: rows 302 wide, 334 x 510 (15 rows).
class Plugin_FileTest : public ProcessorTest
{
protected:
    void SetUp() override
    {
        ProcessorTest::SetUp();
        {
            // The lock is held only for the write into the program group; the inner scope releases
            // it before the list is built.
            const juce::ScopedLock sl(engine().lock);
            const auto programs = libtest::entries(40, 100);
            engine().programGroup->setSlotFromBlock(0, programs);
        }
        list = std::make_unique<Plugin_File>(*processor);
        // Rows are 302 wide; the thumb presses below use x = 315, beyond the rows but inside the
        // 334-wide box.
        list->listWidth = 302;
        list->setBounds(20, 10, 334, 510);
        list->addListener(&recorder);
    }

    void TearDown() override
    {
        // The list was built on *processor, so it is destroyed before the base class tears the
        // processor down.
        list.reset();
        ProcessorTest::TearDown();
    }

    void press(float x, float y, juce::ModifierKeys mods = MouseEvents::leftButton)
    {
        list->mouseDown(MouseEvents::at(*list, x, y, mods));
    }

    void wheel(float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        // Only deltaY varies between calls; every wheel event lands at the same point inside the
        // rows.
        list->mouseWheelMove(MouseEvents::at(*list, 100.0f, 100.0f), details);
    }

    ByteArray slotBytes(int slot)
    {
        const juce::ScopedLock sl(engine().lock);
        // Copies one slot's bytes out under the lock, so each comparison works on a copy taken at
        // one moment.
        return libtest::entryAt(engine().programGroup->data, slot);
    }

    RecordingPlugFileListener recorder;
    std::unique_ptr<Plugin_File> list;
};

TEST_F(Plugin_FileTest, PressesSelectTheRowUnderThemAndTellTheirCodes)
{
    const auto ctrl = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    // Each case sets the first visible row and presses once. A selecting press reports code 65. A
    // right or ctrl press adds 90 over the number or name column and 88 elsewhere in the row.
    // Presses at x 0 and at x 272 select nothing. The row is y / 34 plus the first row: y 509 with
    // first 25 gives 25 + 14 = 39, and y 900 would give 51 but stops at the last row, 39.
    const struct
    {
        int first;
        float x, y;
        juce::ModifierKeys mods;
        int row;
        std::vector<int> codes;
    } cases[] = {
        { 0, 100, 509, MouseEvents::leftButton, 14, { 65 } },
        { 0, 100, 5, MouseEvents::leftButton, 0, { 65 } },
        { 25, 100, 5, MouseEvents::leftButton, 25, { 65 } },
        { 25, 100, 509, MouseEvents::leftButton, 39, { 65 } },
        { 25, 100, 900, MouseEvents::leftButton, 39, { 65 } },      // below the last row: the last row
        { 0, 100, 40, MouseEvents::rightButton, 1, { 65, 90 } },    // inside the name column
        { 0, 30, 40, ctrl, 1, { 65, 90 } },                         // inside the number column
        { 0, 240, 40, MouseEvents::rightButton, 1, { 65, 88 } },    // in the row, outside both columns
        { 0, 50, 40, MouseEvents::rightButton, 1, { 65, 88 } },     // on the columns' border
        { 0, 0, 40, MouseEvents::leftButton, -1, {} },              // the left edge
        { 0, 272, 40, MouseEvents::leftButton, -1, {} },            // where the scroll bar's zone begins
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "first " << c.first << " at " << c.x << "," << c.y);
        // The selection is reset before each press, so a row of -1 shows that the press itself
        // selected nothing.
        list->selectedRow = -1;
        list->selectedSlot = -1;
        list->scroll.firstVisibleRow = c.first;
        recorder.codes.clear();

        press(c.x, c.y, c.mods);
        EXPECT_EQ(list->selectedRow, c.row);
        EXPECT_EQ(list->selectedSlot, c.row);
        EXPECT_EQ(recorder.codes, c.codes);
    }
}

TEST_F(Plugin_FileTest, TheThumbScrollsByDragWheelAndPressesBesideIt)
{
    // Before any paint the thumb already stands at the top.
    EXPECT_EQ(list->thumbTop, 0);

    // Dragging the thumb beyond the track's end shows the last 15 rows, the thumb at the bottom.
    press(315, 20);
    ASSERT_TRUE(list->draggingThumb);
    list->mouseDrag(MouseEvents::at(*list, 315, 2000));
    // The view stops at the last first row, 40 - 15 = 25, however far the drag goes.
    EXPECT_EQ(list->scroll.firstVisibleRow, 25);
    EXPECT_EQ(list->scroll.scrollPosition, 25);
    // The track is 510 - 43 = 467 pixels, so the last position puts the thumb's top at 467.
    EXPECT_EQ(list->thumbTop, 510 - 43);
    list->mouseUp(MouseEvents::at(*list, 315, 2000));

    // Without a paint in between the thumb is where the drag left it: a press on it grabs it
    // rather than scrolling.
    press(315, 480);
    EXPECT_TRUE(list->draggingThumb);
    EXPECT_EQ(list->scroll.scrollPosition, 25);

    // Presses above the thumb scroll up by one and repeat while held.
    press(315, 100);
    EXPECT_EQ(list->scroll.scrollPosition, 24);
    EXPECT_TRUE(list->isTimerRunning());
    // Each timer tick repeats the one-row step the held press made, here 24 to 23.
    list->timerCallback();
    EXPECT_EQ(list->scroll.firstVisibleRow, 23);
    list->mouseUp(MouseEvents::at(*list, 315, 100));
    EXPECT_FALSE(list->isTimerRunning());

    // The wheel at the top changes nothing, however often.
    list->mouseDrag(MouseEvents::at(*list, 315, -500));
    // Thirty wheel steps each way overshoot both ends of the range 0..25, so wherever the drag
    // left the view, it ends back at the top.
    for (int i = 0; i < 30; ++i)
        wheel(-1.0f);
    for (int i = 0; i < 30; ++i)
        wheel(1.0f);
    EXPECT_EQ(list->scroll.firstVisibleRow, 0);
    EXPECT_EQ(list->scroll.scrollPosition, 0);
    wheel(1.0f);
    EXPECT_EQ(list->scroll.firstVisibleRow, 0);
    // A negative deltaY scrolls one row down, however small it is.
    wheel(-0.1f);
    EXPECT_EQ(list->scroll.firstVisibleRow, 1);
    // With position 1 the thumb sits at 1 * 467 / 25 = 18.68, truncated to 18.
    EXPECT_EQ(list->thumbTop, (int) (1.0 * 467 / 25));
}

TEST_F(Plugin_FileTest, ARowPressHeldOutsideTheListScrollsTheViewButLeavesTheThumb)
{
    press(100, 40);
    // The press selected row 1 at y 40. Each drag below the list (y 600 > 510) moves the view one
    // row down, from 0 to 3. The drag to y 300 lands inside the list, so nothing moves.
    for (const int y : { 600, 600, 600, 300 }) // the last one inside the list: nothing
        list->mouseDrag(MouseEvents::at(*list, 100.0f, (float) y));
    EXPECT_EQ(list->scroll.firstVisibleRow, 3);
    // A drag above the top (y -5) moves the view one row back up, from 3 to 2.
    list->mouseDrag(MouseEvents::at(*list, 100.0f, -5.0f));
    EXPECT_EQ(list->scroll.firstVisibleRow, 2);

    // The view moved while the scroll position and the thumb both stayed at 0.
    EXPECT_EQ(list->scroll.scrollPosition, 0);
    EXPECT_EQ(list->thumbTop, 0);
    EXPECT_EQ(list->selectedRow, 1) << "the selection does not follow a drag";
}

TEST_F(Plugin_FileTest, TheFirstVisibleRowNeverGoesNegative)
{
    // A list taller than its 40 rows: every operation that moves the view keeps it at the top.
    list->setBounds(0, 0, 334, 34 * 44);
    // The box is 34 * 44 = 1496 high, room for 44 rows, so selecting row 10 needs no scroll and
    // the view stays at 0.
    engine().hostProgramIndex = 10;
    list->selectPreset();
    EXPECT_EQ(list->selectedRow, 10);
    EXPECT_EQ(list->scroll.firstVisibleRow, 0);

    press(100, 5);
    list->mouseDrag(MouseEvents::at(*list, 100, 5000));
    EXPECT_EQ(list->scroll.firstVisibleRow, 0);
    list->mouseDrag(MouseEvents::at(*list, 100, -50));
    EXPECT_EQ(list->scroll.firstVisibleRow, 0);
    // The drag began with a press on row 0, and the selection stays there while the view does not
    // move.
    EXPECT_EQ(list->selectedRow, 0);
    wheel(-1.0f);
    EXPECT_EQ(list->scroll.firstVisibleRow, 0);

    // A list shrunk while scrolled keeps its view inside its rows.
    list->setBounds(0, 0, 334, 510);
    list->scroll.firstVisibleRow = 25;
    // At 34 * 30 = 1020 high, 30 rows show, so first row 25 is pulled back to 40 - 30 = 10.
    list->setBounds(0, 0, 334, 34 * 30);
    EXPECT_EQ(list->scroll.firstVisibleRow, 10);
}

TEST_F(Plugin_FileTest, SelectPresetFollowsTheHostProgramWithoutNotifying)
{
    // Each host index puts its row at the top of the view, clamped to the last first row 25, so 30
    // and 39 both give 25. An index of -1 selects row 0 and writes 0 back as the host index.
    const struct
    {
        int index, row, first, storedIndex;
    } cases[] = { { -1, 0, 0, 0 }, { 12, 12, 12, 12 }, { 30, 30, 25, 30 }, { 39, 39, 25, 39 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        engine().hostProgramIndex = c.index;
        list->selectPreset();
        EXPECT_EQ(list->selectedRow, c.row);
        EXPECT_EQ(list->selectedSlot, c.row);
        EXPECT_EQ(list->scroll.firstVisibleRow, c.first);
        EXPECT_EQ(engine().hostProgramIndex.load(), c.storedIndex);
    }
    // selectPreset moves the selection without telling any listener.
    EXPECT_TRUE(recorder.codes.empty());
}

TEST_F(Plugin_FileTest, StepSelectionStopsAtBothEnds)
{
    // Steps move the selection by one and stop at 0 and 39. From -1 only a step of +1 moves it. A
    // move reports 65 and sets the slot; a blocked step reports nothing. The view stays at first
    // row 3 even when the new row, such as 39, lies outside it.
    const struct
    {
        int from, step, to;
        bool told;
    } cases[] = {
        { -1, 1, 0, true }, { -1, -1, -1, false }, { 0, -1, 0, false }, { 5, -1, 4, true },
        { 5, 1, 6, true },  { 38, 1, 39, true },   { 39, 1, 39, false }, { 39, -1, 38, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.step);
        list->selectedRow = c.from;
        list->scroll.firstVisibleRow = 3;
        recorder.codes.clear();
        list->stepSelection(c.step);
        EXPECT_EQ(list->selectedRow, c.to);
        if (c.told)
        {
            EXPECT_EQ(list->selectedSlot, c.to);
            EXPECT_EQ(recorder.codes, std::vector<int>({ 65 }));
        }
        else
        {
            EXPECT_TRUE(recorder.codes.empty());
        }
        EXPECT_EQ(list->scroll.firstVisibleRow, 3);
    }
}

TEST_F(Plugin_FileTest, CopyGroupIntoBankFillsMissingProgramsWithZerosAndStopsAtForty)
{
    const ByteArray zeros((size_t) programSize, 0);
    // With 12 source programs and a count of 15, slots 0 to 11 take the source, 12 to 14 are
    // filled with zeros and 15 to 39 keep their old bytes. A count of 99 stops at 40 slots.
    const struct
    {
        int sourcePrograms, count, copied;
    } cases[] = { { 12, 12, 12 }, { 12, 15, 15 }, { 40, 40, 40 }, { 99, 99, 40 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.sourcePrograms << " programs, count " << c.count);
        // Every case first rewrites all 40 slots, so untouched slots can be compared against
        // before.
        const auto before = libtest::entries(40, 500);
        {
            const juce::ScopedLock sl(engine().lock);
            engine().programGroup->setSlotFromBlock(0, before);
        }
        Bank_Program source({});
        source.data = libtest::entries(c.sourcePrograms, 7);

        list->copyGroupIntoBank(source, c.count);

        // The group holds exactly 40 programs whatever the count.
        ASSERT_EQ(engine().programGroup->data.size(), (size_t) (40 * programSize));
        for (int slot = 0; slot < 40; ++slot)
        {
            SCOPED_TRACE(slot);
            if (slot >= c.copied)
                EXPECT_EQ(slotBytes(slot), libtest::entryAt(before, slot));
            else if (slot < c.sourcePrograms)
                EXPECT_EQ(slotBytes(slot), libtest::entryAt(source.data, slot));
            else
                EXPECT_EQ(slotBytes(slot), zeros);
        }
    }
}

TEST_F(Plugin_FileTest, RowsShowNumberNameAndCategory)
{
    const struct
    {
        int row;
        const char* name;
        int category;
        bool selected;
        const char* categoryText;
    } cases[] = {
        { 0, "Brass Lead", 0, false, "- Not Assigned -" },
        { 11, "Pad", 20, true, "*/*" },
        { 39, "Bells", 255, false, "*/*" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.row);
        RecordingGraphics drawing;
        {
            juce::Graphics g(drawing);
            list->paintRow(g, c.row, c.name, c.category, c.selected);
        }
        // The number sits on baseline 18 within x 0 to 40, and the name sits on baseline 22 within
        // x 40 to 200.
        EXPECT_EQ(drawing.textOnBaseline(18.0f, 0.0f, 40.0f), juce::String(c.row + 1));
        EXPECT_EQ(drawing.textOnBaseline(22.0f, 40.0f, 200.0f), c.name);

        juce::String category;
        // The category is the text set in the 12-high font, read from x 150 along that glyph's own
        // baseline.
        for (const auto& glyph : drawing.glyphs)
            if (std::abs(glyph.font.getHeight() - 12.0f) < 0.01f)
                category = drawing.textOnBaseline(glyph.origin.y, 150.0f);
        EXPECT_EQ(category, c.categoryText);
        // Only a selected row draws its first glyph in bold.
        EXPECT_EQ(drawing.glyphs.front().font.isBold(), c.selected);
    }
}

TEST_F(Plugin_FileTest, EveryPaintReadsTheWorkingGroupAnew)
{
    const auto before = paintWidget(*list);
    {
        const juce::ScopedLock sl(engine().lock);
        engine().programGroup->setSlotName(2, "Changed Name");
    }
    const auto after = paintWidget(*list);

    int changedInRow2 = 0, changedElsewhere = 0;
    // Row 2 spans y 68 to 102 (2 * 34 to 3 * 34). Renaming slot 2 must change more than 20 pixels
    // there and none elsewhere, so the second paint shows the new name.
    for (int y = 0; y < 510; ++y)
        for (int x = 0; x < 334; ++x)
            if (before.getPixelAt(x, y) != after.getPixelAt(x, y))
                ++((y >= 68 && y < 102) ? changedInRow2 : changedElsewhere);
    EXPECT_GT(changedInRow2, 20);
    EXPECT_EQ(changedElsewhere, 0);
}

TEST_F(Plugin_FileTest, DoubleClickTellsTheListeners)
{
    // One double-click over row 1 reaches the listener exactly once.
    list->mouseDoubleClick(MouseEvents::at(*list, 100, 40));
    EXPECT_EQ(recorder.doubleClicks, 1);
}
} // namespace
