/*
 * Drives KelGrid through its mouse and wheel handlers and records what it paints, using a test
 * engine whose groups of slots it lists as rows. KelGridTest shapes the engine data in SetUp
 * before building the grid. EventLog copies eventCode, selectedSlot and selectedGroup at each
 * listener call, so each recorded event is a snapshot of the grid at that moment. Most tests first
 * call configure, which applies the editor's grid setup and a 300 by 506 size: with 46-pixel rows
 * that shows 11 rows, leaves 29 of 40 hidden, and puts the scroll-bar strip right of x = 268.
 * takeEvents returns the events since its last call and empties the log.
 */
#include "controls/widgets/KelGrid.h"

#include "controls/DialogTestSupport.h"
#include "controls/WidgetPainting.h"
#include "controls/pages/configureProgramGrid.h"
#include "model/formatProgramLocation.h"

#include <atomic>
#include <thread>
#include <tuple>

namespace
{
using Event = std::tuple<int, int, int>; // code, slot, group

// Keeps no pointer to the grid and copies the fields during the call, so recorded events stay
// readable after the grid is destroyed.
struct EventLog : GridListener
{
    void gridCellEvent(KelGrid* grid) override
    {
        events.emplace_back(grid->eventCode, grid->selectedSlot, grid->selectedGroup);
    }
    std::vector<Event> events;
};

// The left button with Ctrl, which the grid treats as a popup click, as it does the right button.
const juce::ModifierKeys ctrlClick { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier };

// Row k's vertical middle at the standard row height.
float rowY(int k)
{
    // Row k spans k x 46 to k x 46 + 46 from the top of the view, so the middle of row 5 is 253.
    return (float) (k * 46 + 23);
}

// Every slot is named after its place ("G2 S17") and carries no category, except for a few.
class KelGridTest : public DialogTest
{
protected:
    // The data is changed before the grid is built. Group 2 slot 2 gets an empty name, group 2
    // slot 1 gets category 25, and four slots in groups 0, 2, 4 and 7 get category 7, which the
    // category tests list.
    void SetUp() override
    {
        DialogTest::SetUp();
        engine().groups[2]->setSlotName(2, "");
        engine().groups[2]->setSlotCategory(1, 25);
        for (const auto& [g, s] : { std::pair { 0, 3 }, std::pair { 2, 25 }, std::pair { 4, 39 }, std::pair { 7, 0 } })
            engine().groups[g]->setSlotCategory(s, 7);

        grid = std::make_unique<KelGrid>(&engine());
        // log is added before anything a test adds. Listeners run last-added first, so log is
        // called after any listener the test adds.
        grid->addListener(&log);
    }

    void TearDown() override
    {
        // The grid is built from the engine's address, so it is destroyed before the base fixture
        // tears down.
        grid.reset();
        DialogTest::TearDown();
    }

    // What the main editor does to both of its grids, at the bank browser's size.
    void configure(int group, int width = 300, int height = 506)
    {
        configureProgramGrid(*grid, group);
        grid->setBounds(0, 0, width, height);
    }

    void press(float x, float y, juce::ModifierKeys mods = MouseEvents::leftButton)
    {
        grid->mouseDown(MouseEvents::at(*grid, x, y, mods));
    }
    void drag(float x, float y) { grid->mouseDrag(MouseEvents::at(*grid, x, y)); }
    void wheel(float deltaY, float y = 100.0f)
    {
        // Only deltaY is set. The wheel event sits at x = 100, inside the row area, and at the
        // given y.
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        grid->mouseWheelMove(MouseEvents::at(*grid, 100.0f, y, juce::ModifierKeys()), details);
    }

    std::unique_ptr<RecordingGraphics> paintGrid() { return recordPaint(*grid); }

    std::vector<Event> takeEvents()
    {
        auto events = log.events;
        log.events.clear();
        return events;
    }

    std::unique_ptr<KelGrid> grid;
    EventLog log;
};
} // namespace

TEST_F(KelGridTest, StartsWithTheFortySlotsOfGroupZeroAndNoSelection)
{
    EXPECT_EQ(grid->rowCount, 40);
    for (int i = 0; i < 40; ++i)
    {
        EXPECT_EQ(grid->rowSlots[i], i);
        EXPECT_EQ(grid->rowGroups[i], 0);
    }
    EXPECT_EQ(grid->rowSlots[40], 0); // read past the end
    // No columns exist until configure. selectedSlot and selectedGroup start at 0 even though no
    // row is selected.
    EXPECT_EQ(grid->columnCount, 0);
    EXPECT_EQ(grid->selectedRow, -1);
    EXPECT_EQ(grid->selectedSlot, 0);
    EXPECT_EQ(grid->selectedGroup, 0);
    EXPECT_EQ(grid->thumbHeight, 31);
    EXPECT_EQ(grid->scrollBarWidth, 18);
    EXPECT_EQ(grid->rowHeight, 46);
    EXPECT_EQ(grid->rowImage.getBounds(), juce::Rectangle<int>(0, 0, 240, 62));
    EXPECT_EQ(grid->thumbImage.getBounds(), juce::Rectangle<int>(0, 0, 14, 31));
}

TEST_F(KelGridTest, APressSelectsTheRowAndAPopupClickAsksForTheMenuOfItsColumn)
{
    configure(2);
    struct Case
    {
        float x, y;
        juce::ModifierKeys mods;
        std::vector<Event> events;
    };
    // Every press that reaches a row first reports 91 with the new row. A popup click (right
    // button or Ctrl) then also reports 88 or 90 depending on x. Adjacent pairs pin the switch: in
    // row 0, x = 190 gives 88 and x = 189 gives 90, and in row 10, x = 50 and x = 49 do the same.
    const Case cases[] = {
        { 100.0f, rowY(5), MouseEvents::leftButton, { { 91, 5, 2 } } },
        { 200.0f, rowY(5), MouseEvents::rightButton, { { 91, 5, 2 }, { 88, 5, 2 } } },
        { 100.0f, rowY(5), MouseEvents::rightButton, { { 91, 5, 2 }, { 90, 5, 2 } } },
        { 190.0f, rowY(0), ctrlClick, { { 91, 0, 2 }, { 88, 0, 2 } } },
        { 189.0f, rowY(0), ctrlClick, { { 91, 0, 2 }, { 90, 0, 2 } } },
        { 50.0f, rowY(10), MouseEvents::rightButton, { { 91, 10, 2 }, { 88, 10, 2 } } },
        { 49.0f, rowY(10), MouseEvents::rightButton, { { 91, 10, 2 }, { 90, 10, 2 } } },
        { 267.0f, 1.0f, MouseEvents::rightButton, { { 91, 0, 2 }, { 88, 0, 2 } } },
        // Neither the row area nor the scroll-bar strip: nothing.
        { 0.0f, rowY(3), MouseEvents::rightButton, {} },
        { 268.0f, rowY(3), MouseEvents::rightButton, {} },
        // The scroll-bar strip: nothing reported.
        { 269.0f, rowY(3), MouseEvents::rightButton, {} },
        { 299.0f, rowY(3), MouseEvents::leftButton, {} },
    };

    for (const auto& c : cases)
    {
        // selectedRow is reset in each case so a row left from the previous case cannot satisfy
        // the check.
        grid->selectedRow = -1;
        press(c.x, c.y, c.mods);
        EXPECT_EQ(takeEvents(), c.events) << "x " << c.x << " y " << c.y;
        if (!c.events.empty())
        {
            EXPECT_EQ(grid->selectedRow, std::get<1>(c.events[0])) << "x " << c.x;
        }
        // A press right of x = 268 grabs the thumb, and one strictly between 0 and 268 presses the
        // rows. Presses at x = 0 and x = 268 do neither.
        EXPECT_EQ(grid->thumbPressed, c.x > 268.0f);
        EXPECT_EQ(grid->rowsPressed, c.x > 0.0f && c.x < 268.0f);
    }
}

TEST_F(KelGridTest, APressBelowTheLastRowSelectsTheLastRow)
{
    configure(2);
    grid->setContent(1, 7);
    ASSERT_EQ(grid->rowCount, 3);

    // y = 400 is below the three rows, which end at 138, so the press takes the last row, which
    // holds group 4 slot 39.
    press(100.0f, 400.0f);

    EXPECT_EQ(grid->selectedRow, 2);
    EXPECT_EQ(takeEvents(), (std::vector<Event> { { 91, 39, 4 } }));
}

TEST_F(KelGridTest, OnlyAPaintedRowCanBeSelected)
{
    // 500 high: ten whole rows and a 40-pixel strip below them that shows no row.
    configure(2, 300, 500);
    // y = 480 falls in the 40-pixel strip after row 9, since the rows end at 460, so the press
    // takes row 9, the last one painted.
    press(100.0f, 480.0f, MouseEvents::rightButton);
    EXPECT_EQ(grid->selectedRow, 9);
    EXPECT_EQ(takeEvents(), (std::vector<Event> { { 91, 9, 2 }, { 90, 9, 2 } }));

    wheel(-1.0f);
    wheel(-1.0f);
    // After two wheel steps the view starts at row 2, so the bottom strip maps to 2 + 9 = 11.
    press(100.0f, 499.0f);
    EXPECT_EQ(grid->selectedRow, 11);
    EXPECT_EQ(takeEvents(), (std::vector<Event> { { 91, 11, 2 } }));

    // A grid lower than one row paints none and selects none.
    grid->setSize(300, 40);
    press(100.0f, 20.0f, MouseEvents::rightButton);
    EXPECT_EQ(grid->selectedRow, -1);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(KelGridTest, AnEmptyGridReportsNoSlotEvenForAPopupClick)
{
    configure(2);
    press(100.0f, rowY(5));
    takeEvents();

    grid->setContent(1, 13); // a category no user slot carries
    ASSERT_EQ(grid->rowCount, 0);

    press(100.0f, rowY(0));
    press(200.0f, rowY(0), MouseEvents::rightButton);
    press(100.0f, rowY(1), ctrlClick);

    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(grid->selectedRow, -1);
    // group 2 slot 5, reported by the first press, stays in selectedGroup and selectedSlot; only
    // selectedRow is cleared.
    EXPECT_EQ(grid->selectedSlot, 5);
    EXPECT_EQ(grid->selectedGroup, 2);

    // Only the row backgrounds are painted: no text and no thumb.
    const auto recorder = paintGrid();
    // 506 pixels of 46-pixel rows give 11 row backgrounds, which are painted even with no rows to
    // fill them.
    EXPECT_EQ(recorder->images.size(), 11u);
    EXPECT_EQ(recorder->glyphCount, 0);
}

TEST_F(KelGridTest, CategoryContentListsTheUserSlotsOfTheCategoryInGroupAndSlotOrder)
{
    configure(2);
    grid->setContent(1, 7);

    EXPECT_EQ(grid->contentMode, 1);
    EXPECT_EQ(grid->contentValue, 7);
    ASSERT_EQ(grid->rowCount, 3);
    // Category 7 lists group 0 slot 3, group 2 slot 25 and group 4 slot 39. Group 7 slot 0, also
    // set to 7 in SetUp, does not appear.
    EXPECT_EQ((std::vector<int> { grid->rowGroups[0], grid->rowGroups[1], grid->rowGroups[2] }),
              (std::vector<int> { 0, 2, 4 }));
    EXPECT_EQ((std::vector<int> { grid->rowSlots[0], grid->rowSlots[1], grid->rowSlots[2] }),
              (std::vector<int> { 3, 25, 39 }));

    // The owner's refresh reads the data as it now is.
    engine().groups[1]->setSlotCategory(10, 7);
    engine().groups[2]->setSlotCategory(25, 0);
    // Calling setContent with the current mode and value rebuilds the list: group 1 slot 10 joins
    // and group 2 slot 25 leaves, so the count stays 3 and row 1 now holds group 1.
    grid->setContent(grid->contentMode, grid->contentValue);
    EXPECT_EQ(grid->rowCount, 3);
    EXPECT_EQ(grid->rowGroups[1], 1);
    EXPECT_EQ(grid->rowSlots[1], 10);

    // A byte beyond a group's data counts as category 0.
    for (int s = 0; s < programsPerGroup; ++s)
        engine().groups[3]->setSlotCategory(s, 5);
    // Only 10 whole programs remain in group 3. Slots 0 to 9 keep category 5 and stay out of the
    // category-0 list. Slots 10 to 39, whose category byte now lies past the data, make up the 30
    // rows.
    engine().groups[3]->data.resize(10 * programSize + 50);
    grid->setContent(1, 0);
    int group3Rows = 0;
    for (int i = 0; i < grid->rowCount; ++i)
        group3Rows += grid->rowGroups[i] == 3 ? 1 : 0;
    EXPECT_EQ(group3Rows, 30);

    // Mode 5 lists no rows with this data.
    grid->setContent(5, 0);
    EXPECT_EQ(grid->rowCount, 0);
}

TEST_F(KelGridTest, SetContentAndSetColumnWidthsClearTheSelectionAndReturnToTheTop)
{
    configure(2);
    press(100.0f, rowY(4));
    wheel(-1.0f);
    // One wheel step moved the first row down to 1, so the checks below show setContent moving it
    // back.
    ASSERT_EQ(grid->firstVisibleRow, 1);

    grid->setContent(0, 3);
    EXPECT_EQ(grid->selectedRow, -1);
    EXPECT_EQ(grid->firstVisibleRow, 0);
    EXPECT_EQ(grid->scrollPosition, 0);

    // The first wheel step after the reset scrolls again.
    wheel(-1.0f);
    EXPECT_EQ(grid->firstVisibleRow, 1);

    press(100.0f, rowY(4));
    // setColumnWidths resets the view and selection the same way setContent does, and stores the
    // count and widths given.
    grid->setColumnWidths({ 60, 100 });
    EXPECT_EQ(grid->selectedRow, -1);
    EXPECT_EQ(grid->firstVisibleRow, 0);
    EXPECT_EQ(grid->columnCount, 2);
    EXPECT_EQ(grid->columnWidths[1], 100);
    wheel(-1.0f);
    EXPECT_EQ(grid->firstVisibleRow, 1);
}

TEST_F(KelGridTest, TheWheelStepsOneRowAndStaysWithinTheList)
{
    configure(2); // 11 rows shown, 29 hidden
    // A positive delta scrolls up, so at row 0 the view does not move. lastScrollRequest keeps the
    // unclamped target, -1.
    wheel(1.0f);
    EXPECT_EQ(grid->firstVisibleRow, 0);
    EXPECT_EQ(grid->lastScrollRequest, -1);

    // Each wheel event moves one row whatever its size, but the first row stops at 29 = 40 - 11.
    // Each step after that asks for row 30 and is clamped back, which leaves lastScrollRequest at
    // 30.
    for (int i = 0; i < 35; ++i)
        wheel(-0.5f);
    EXPECT_EQ(grid->firstVisibleRow, 29);
    EXPECT_EQ(grid->scrollPosition, 29);
    EXPECT_EQ(grid->lastScrollRequest, 30);

    // A zero delta moves nothing, and neither do wheel events above the grid's top.
    wheel(0.0f);
    EXPECT_EQ(grid->firstVisibleRow, 29);
    wheel(-1.0f, -1.0f); // above the grid: ignored
    wheel(1.0f, -1.0f);
    EXPECT_EQ(grid->firstVisibleRow, 29);
    wheel(1.0f);
    EXPECT_EQ(grid->firstVisibleRow, 28);
}

TEST_F(KelGridTest, DraggingTheScrollBarMovesTheListAfterTheFirstThumbHeight)
{
    configure(2);
    // A press at x = 290 lands in the scroll-bar strip, so it grabs the thumb and reports no
    // event.
    press(290.0f, 10.0f);
    ASSERT_TRUE(grid->thumbPressed);
    EXPECT_TRUE(takeEvents().empty());

    // track = 11 x 46 - 31 = 475 pixels for 29 hidden rows.
    struct Step
    {
        float y;
        int first;
    };
    // The first row is trunc((y - 31) x 29 / 475), clamped to 0..29. y = 200 gives 169 x 29 / 475
    // = 10.3, so 10; y = 400 gives 22.5, so 22; y = 31 and above give 0.
    for (const auto s : { Step { 20.0f, 0 }, Step { 31.0f, 0 }, Step { 200.0f, 10 }, Step { 400.0f, 22 },
                          Step { 1000.0f, 29 }, Step { -40.0f, 0 } })
    {
        drag(290.0f, s.y);
        EXPECT_EQ(grid->firstVisibleRow, s.first) << "y " << s.y;
    }
    // Scrolling with the thumb leaves the selection empty.
    EXPECT_EQ(grid->selectedRow, -1);
}

TEST_F(KelGridTest, DraggingPastAnEdgeOfTheRowsMovesTheListOneRowPerEvent)
{
    configure(2);
    press(100.0f, rowY(5));
    drag(100.0f, 300.0f); // inside: nothing
    EXPECT_EQ(grid->firstVisibleRow, 0);
    // Each drag event below the 506-pixel bottom moves one row down whatever the distance, so
    // three events give row 3. One event above the top moves back to row 2.
    drag(100.0f, 600.0f);
    drag(100.0f, 610.0f);
    drag(100.0f, 620.0f);
    EXPECT_EQ(grid->firstVisibleRow, 3);
    drag(100.0f, -5.0f);
    EXPECT_EQ(grid->firstVisibleRow, 2);
    EXPECT_EQ(grid->selectedRow, 5); // the selection survives scrolling
}

TEST_F(KelGridTest, WithFewerRowsThanFitTheListStaysAtTheTop)
{
    configure(2);
    grid->setContent(1, 7);

    // Three rows fit easily in 11, so wheel steps, thumb drags and edge drags all leave the view
    // at row 0.
    wheel(-1.0f);
    wheel(-1.0f);
    press(290.0f, 10.0f);
    drag(290.0f, 400.0f);
    press(100.0f, 10.0f);
    drag(100.0f, 900.0f);

    EXPECT_EQ(grid->firstVisibleRow, 0);
    EXPECT_EQ(grid->scrollPosition, 0);
}

TEST_F(KelGridTest, EachRowShowsLocationNameAndCategoryWithTheSelectedRowInBold)
{
    configure(2);
    press(100.0f, rowY(1));
    const auto recorder = paintGrid();

    // Rows 0 to 10 are on screen. In each, the location sits on baseline top + 18, and the name
    // and category share baseline top + 36, split at x = 170.
    for (int u = 0; u < 11; ++u)
    {
        const float top = (float) (u * 46);
        const auto location = recorder->glyphsOnBaseline(top + 18.0f, 0.0f, 170.0f);
        const auto name = recorder->glyphsOnBaseline(top + 36.0f, 0.0f, 170.0f);
        const auto category = recorder->glyphsOnBaseline(top + 36.0f, 170.0f);

        EXPECT_EQ(recorder->textOnBaseline(top + 18.0f), formatProgramLocation(2, u)) << u;
        EXPECT_EQ(recorder->textOnBaseline(top + 36.0f, 0.0f, 170.0f),
                  u == 2 ? juce::String() : "G2 S" + juce::String(u)) << u;
        EXPECT_EQ(recorder->textOnBaseline(top + 36.0f, 170.0f), u == 1 ? "*/*" : categoryNames[0]) << u;

        ASSERT_FALSE(location.empty());
        ASSERT_FALSE(category.empty());
        EXPECT_FLOAT_EQ(location[0].origin.x, 7.0f);
        EXPECT_FLOAT_EQ(category[0].origin.x, 170.0f);
        const bool selected = u == 1;
        EXPECT_EQ(location[0].font.isBold(), selected) << u;
        EXPECT_EQ(location[0].font.getHeight(), 14.0f);
        EXPECT_FALSE(category[0].font.isBold());
        EXPECT_EQ(category[0].font.getHeight(), 12.0f);
        EXPECT_EQ(location[0].colour, juce::Colour(selected ? 0xffffffff : 0xffd6d6d6)) << u;
        EXPECT_EQ(category[0].colour, juce::Colour(selected ? 0xff76d8f8 : 0xff35c5f4)) << u;
        // An empty name paints no glyphs, so its font checks run only for named rows.
        if (!name.empty())
        {
            EXPECT_FLOAT_EQ(name[0].origin.x, 7.0f);
            EXPECT_EQ(name[0].font.isBold(), selected) << u;
        }
    }

    // The selected row's fill reaches 3 pixels into the next row; the others have none.
    ASSERT_FALSE(recorder->fills.empty());
    // Row 1 is selected. Its fill starts at y = 46 and is 49 high, 3 more than a row, and 253
    // wide, which leaves 47 pixels free on the right.
    EXPECT_EQ(recorder->fills[0].bounds, juce::Rectangle<float>(0.0f, 46.0f, 300.0f - 32.0f - 15.0f, 49.0f));
    EXPECT_EQ(recorder->fills[0].colour, juce::Colour(0x22038fbe));
}

TEST_F(KelGridTest, CategoryRowsShowTheLocationOfTheSlotTheyHold)
{
    configure(2);
    grid->setContent(1, 7);
    const auto recorder = paintGrid();

    // Each row shows the location of the group and slot it holds, not its row index. The fourth
    // row position, at 138, is empty.
    EXPECT_EQ(recorder->textOnBaseline(18.0f), "U: 1  1  4");
    EXPECT_EQ(recorder->textOnBaseline(46.0f + 18.0f), "U: 3  4  2");
    EXPECT_EQ(recorder->textOnBaseline(46.0f + 36.0f, 0.0f, 170.0f), "G2 S25");
    EXPECT_EQ(recorder->textOnBaseline(92.0f + 18.0f), "U: 5  5  8");
    EXPECT_EQ(recorder->textOnBaseline(46.0f + 36.0f, 170.0f), juce::String(categoryNames[7]));
    EXPECT_TRUE(recorder->glyphsOnBaseline(138.0f + 18.0f).empty());
}

TEST_F(KelGridTest, RowBackgroundsAndTheThumbFollowTheScrollPosition)
{
    configure(2);
    // Ten wheel steps put row 10 at the top.
    for (int i = 0; i < 10; ++i)
        wheel(-1.0f);
    const auto recorder = paintGrid();

    // 11 faint row backgrounds, then the thumb.
    ASSERT_EQ(recorder->images.size(), 12u);
    for (int k = 0; k < 11; ++k)
    {
        // Each background is drawn 253 wide and one row high at alpha 0x40, at fixed view
        // positions while the text shows rows 10 onward.
        EXPECT_EQ(recorder->images[(size_t) k].destination(),
                  juce::Rectangle<float>(0.0f, (float) (k * 46), 253.0f, 46.0f));
        EXPECT_EQ(recorder->images[(size_t) k].colour.getAlpha(), 0x40);
    }

    // scrollScale = 29 / (506 - 31); the thumb at trunc(10 / scrollScale) = 163.
    EXPECT_FLOAT_EQ(grid->scrollScale, 29.0f / 475.0f);
    const auto thumb = recorder->images[11];
    EXPECT_EQ(thumb.colour.getAlpha(), 0xcc);
    EXPECT_FLOAT_EQ(thumb.destination().getX(), 269.0f);
    EXPECT_FLOAT_EQ(thumb.destination().getY(), 163.0f);
    EXPECT_FLOAT_EQ(thumb.destination().getHeight(), 31.0f);
    // The 14-pixel thumb image is drawn 32/18 times wider, about 24.9 pixels, starting at x = 269.
    EXPECT_NEAR(thumb.destination().getWidth(), 14.0f * 32.0f / 18.0f, 0.01f);

    // The first row painted is row 10.
    EXPECT_EQ(recorder->textOnBaseline(18.0f), formatProgramLocation(2, 10));
}

TEST_F(KelGridTest, RowsBeyondTheListAreNotPaintedWhenTheViewIsLeftLow)
{
    configure(2);
    for (int i = 0; i < 29; ++i)
        wheel(-1.0f);
    grid->setSize(300, 920); // 20 rows fit now, the view still starts at row 29
    const auto recorder = paintGrid();

    // Only rows 29 to 39 exist to paint, so the view ends after 11 rows and the baseline of a 12th
    // row carries no glyphs.
    EXPECT_EQ(recorder->textOnBaseline(18.0f), formatProgramLocation(2, 29));
    EXPECT_EQ(recorder->textOnBaseline(10 * 46 + 18.0f), formatProgramLocation(2, 39));
    EXPECT_TRUE(recorder->glyphsOnBaseline(11 * 46 + 18.0f).empty());

    // Visible row 15 would be list row 44, past the end, so the press takes the last row, 39.
    press(100.0f, rowY(15));
    EXPECT_EQ(grid->selectedRow, 39);
}

TEST_F(KelGridTest, AnUnconfiguredOrDegenerateGridNeitherDividesByZeroNorReportsHiddenRows)
{
    struct Case
    {
        int width, height, rowHeight, thumbHeight;
    };
    // The cases cover an empty size, the normal size, grids shorter than a row or a thumb, zero
    // and negative row heights, a thumb as tall as the grid, and a grid only 10 wide.
    const Case cases[] = {
        { 0, 0, 46, 31 }, { 300, 506, 46, 31 }, { 300, 31, 46, 31 }, { 300, 20, 46, 31 },
        { 300, 506, 0, 31 }, { 300, 506, -5, 31 }, { 300, 46, 46, 46 }, { 10, 506, 46, 31 },
    };

    // Each case builds its own grid without configure, so its columns stay unset.
    for (const auto& c : cases)
    {
        auto fresh = std::make_unique<KelGrid>(&engine());
        EventLog events;
        fresh->addListener(&events);
        fresh->setBounds(0, 0, c.width, c.height);
        fresh->rowHeight = c.rowHeight;
        fresh->thumbHeight = c.thumbHeight;

        RecordingGraphics recorder;
        juce::Graphics g(recorder);
        fresh->paint(g);
        fresh->mouseDown(MouseEvents::at(*fresh, 5.0f, 30.0f, MouseEvents::rightButton));
        fresh->mouseDrag(MouseEvents::at(*fresh, 5.0f, 900.0f));
        fresh->mouseDown(MouseEvents::at(*fresh, (float) c.width - 2.0f, 10.0f));
        fresh->mouseDrag(MouseEvents::at(*fresh, (float) c.width - 2.0f, 300.0f));
        juce::MouseWheelDetails down {};
        down.deltaY = -1.0f;
        fresh->mouseWheelMove(MouseEvents::at(*fresh, 5.0f, 5.0f), down);
        fresh->paint(g);

        // Events are allowed only when a whole row fits; in any other case a single report fails
        // the check.
        const bool rowsVisible = c.rowHeight > 0 && c.height >= c.rowHeight;
        for (const auto& e : events.events)
            EXPECT_TRUE(rowsVisible) << "reported " << std::get<0>(e) << " for " << c.width << " x " << c.height;
        // After the drags and the wheel step, the first row never goes negative, even with no room
        // to scroll.
        EXPECT_GE(fresh->firstVisibleRow, 0);
    }
}

TEST_F(KelGridTest, TheEngineLockIsFreeWhileThePaintDraws)
{
    struct LockProbe : RecordingGraphics
    {
        explicit LockProbe(juce::CriticalSection& l) : lock(l) {}

        using RecordingGraphics::fillRect;

        // The probe tries the engine lock from another thread. A juce::CriticalSection is
        // re-entrant for the thread that holds it, so a try from the painting thread would succeed
        // even while the lock was held.
        void probe()
        {
            std::atomic<bool> free { false };
            std::thread other([&] {
                if (lock.tryEnter())
                {
                    free = true;
                    lock.exit();
                }
            });
            // join waits for the attempt to finish, so free holds its final value when read.
            other.join();
            ++probes;
            held += free ? 0 : 1;
        }

        void drawGlyph(int glyph, const juce::AffineTransform& t) override
        {
            probe();
            RecordingGraphics::drawGlyph(glyph, t);
        }
        void drawImage(const juce::Image& image, const juce::AffineTransform& t) override
        {
            probe();
            RecordingGraphics::drawImage(image, t);
        }
        // fillRect is overridden too, so fills count among the probes. The using declaration above
        // keeps the base class's other fillRect overloads visible.
        void fillRect(const juce::Rectangle<float>& area) override
        {
            probe();
            RecordingGraphics::fillRect(area);
        }

        juce::CriticalSection& lock;
        int probes = 0;
        int held = 0;
    };

    configure(2);
    press(100.0f, rowY(3));
    grid->setContent(1, 0); // many rows, so the thumb is drawn too
    LockProbe recorder(engine().lock);
    {
        juce::Graphics g(recorder);
        grid->paint(g);
    }

    EXPECT_GT(recorder.glyphCount, 100);
    // More probes than glyphs shows that images and fills were checked too. held = 0 means the
    // lock was free at every one of them.
    EXPECT_GT(recorder.probes, recorder.glyphCount);
    EXPECT_EQ(recorder.held, 0);
}

TEST_F(KelGridTest, AListenerThatDeletesTheGridEndsThePopupClick)
{
    configure(2);
    struct Closer : GridListener
    {
        std::unique_ptr<KelGrid>* owner = nullptr;
        int calls = 0;
        void gridCellEvent(KelGrid*) override
        {
            ++calls;
            owner->reset();
        }
    } closer;
    // The closer is added after log, so it is called first and destroys the grid in the middle of
    // the popup click.
    closer.owner = &grid;
    grid->addListener(&closer);

    press(200.0f, rowY(2), MouseEvents::rightButton);

    // The fixture's grid pointer is now empty, so the reset in TearDown has nothing to destroy.
    EXPECT_EQ(grid, nullptr);
    EXPECT_EQ(closer.calls, 1);
    EXPECT_TRUE(log.events.empty()); // added before the closer, so called after it
}
