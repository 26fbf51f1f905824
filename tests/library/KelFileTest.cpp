#include "LibraryTestSupport.h"
#include "controls/WidgetPainting.h"
#include "library/ScopedFileDialogRunner.h"
#include "model/Bank_Program.h"
#include "model/DSI_Program.h"
#include "support/AnsweringFileDialogRunner.h"
#include "support/MouseEvents.h"

using namespace libtest;

namespace
{
// A list laid out as the library page lays it out: 334 x 510 (15 rows of 34), rows 302 wide,
// with a recording listener.
class KelFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list.addListener(&heard);
        list.listWidth = 302;
        list.setBounds(20, 10, 334, 510);
    }

    void fill(const ByteArray& entriesToShow)
    {
        list.library = entriesToShow;
        list.refreshList(0);
        heard.calls.clear();
    }

    void press(int x, int y) { list.mouseDown(MouseEvents::at(list, (float) x, (float) y)); }
    void drag(int x, int y) { list.mouseDrag(MouseEvents::at(list, (float) x, (float) y)); }
    void release(int x, int y) { list.mouseUp(MouseEvents::at(list, (float) x, (float) y)); }
    void wheel(float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        list.mouseWheelMove(MouseEvents::at(list, 100.0f, 100.0f), details);
    }

    // The texts of one row as painted: number, name, category.
    struct RowTexts { juce::String number, name, category; };
    RowTexts rowTexts(int row, bool selected = false)
    {
        RecordingGraphics recorder;
        {
            juce::Graphics g(recorder);
            list.paintRow(g, row, list.rowEntries[row], selected);
        }
        // Baselines 18 and 22; the category box (0, 6, 282, 20) is aligned to its bottom.
        return { recorder.textOnBaseline(18.0f, 0.0f, 40.0f), recorder.textOnBaseline(22.0f, 40.0f, 200.0f).trimEnd(),
                 categoryTextOf(recorder) };
    }

    static juce::String categoryTextOf(const RecordingGraphics& recorder)
    {
        // The category is drawn in the 12-pixel font, right-aligned at x 282.
        juce::String text;
        float baseline = -1.0f;
        for (const auto& glyph : recorder.glyphs)
            if (std::abs(glyph.font.getHeight() - 12.0f) < 0.01f)
                baseline = glyph.origin.y;
        return baseline < 0.0f ? juce::String() : recorder.textOnBaseline(baseline, 150.0f, 400.0f).trim();
    }

    KelFile list;
    RecordingKelFileListener heard;
};
} // namespace

//==============================================================================
TEST_F(KelFileTest, StartsEmptyWithTheViewAtTheTopAndValuesThatNeverDivideByZero)
{
    KelFile fresh;
    EXPECT_EQ(fresh.rowHeight, 34);
    EXPECT_EQ(fresh.thumbY, 0);
    EXPECT_EQ(fresh.listWidth, 242);
    EXPECT_EQ(fresh.selectedEntry, -1);
    EXPECT_EQ(fresh.selectedRow, -1);
    EXPECT_EQ(fresh.rowCount, 0);
    EXPECT_EQ(fresh.thumbImage.getWidth(), 25);
    EXPECT_EQ(fresh.thumbImage.getHeight(), 43);

    // Not laid out (0 x 0) but holding entries: painting, pressing, dragging and the wheel work.
    fresh.library = entries(40);
    fresh.refreshList(0);
    paintWidget(fresh);
    fresh.mouseDown(MouseEvents::at(fresh, 300.0f, 10.0f));
    fresh.mouseDrag(MouseEvents::at(fresh, 300.0f, 200.0f));
    juce::MouseWheelDetails details {};
    details.deltaY = -1.0f;
    fresh.mouseWheelMove(MouseEvents::at(fresh, 1.0f, 1.0f), details);
    EXPECT_GE(fresh.scroll.firstVisibleRow, 0);
    EXPECT_LT(fresh.scroll.firstVisibleRow, 40);
}

//==============================================================================
TEST(LibraryEntries, StagingDropsRepeatsOnlyEntriesEqualInEveryByteAreDuplicates)
{
    const auto a = entry("Alpha", 3, 1);
    auto aLastByte = a;
    aLastByte[127] ^= 1; // differs only in byte 127
    auto aName = a;
    aName[81] ^= 1;      // the byte after the name counts in the name test
    const auto b = entry("Beta", 3, 2);

    KelFile list;
    EXPECT_EQ(list.importRawEntries(joined({ a, b, a, aLastByte, a, aName, b }), 0), 4);
    EXPECT_EQ(list.staging, joined({ a, b, aLastByte, aName }));

    EXPECT_FALSE(sameEntryName(a.data(), 0, aName.data()));
    EXPECT_TRUE(sameEntryName(a.data(), 0, aLastByte.data()));

    ByteArray block;
    EXPECT_TRUE(appendEntryIfNew(block, a.data(), 128));
    EXPECT_FALSE(appendEntryIfNew(block, a.data(), 128));
    EXPECT_FALSE(appendEntryIfNew(block, b.data(), 127)); // a record of any other length
    EXPECT_EQ(block, a);
}

TEST(LibraryEntries, ImportCommitsWithoutADuplicateTestAgainstTheLibraryAndKeepsTheStaging)
{
    const auto a = entry("Alpha", 1, 1);
    const auto b = entry("Beta", 2, 2);

    KelFile list;
    list.library = joined({ a });
    list.filterCategory = 2;
    list.refreshList(1);

    list.importRawEntries(joined({ a, b }), 0);
    list.commitImport(true);
    EXPECT_EQ(list.library, joined({ a, a, b }));
    EXPECT_EQ(list.filterMode, 0) << "a commit switches the filter off";
    EXPECT_EQ(list.rowCount, 3);
    EXPECT_EQ(list.staging, joined({ a, b }));

    list.commitImport(false);
    EXPECT_EQ(list.library, joined({ a, b }));

    // Nothing staged: nothing happens.
    list.importRawEntries(ByteArray(140), 13); // 127 bytes after the offset: no record
    EXPECT_TRUE(list.staging.empty());
    list.commitImport(false);
    EXPECT_EQ(list.library, joined({ a, b }));
}

TEST(LibraryEntries, AGroupStagesItsFirstProgramsEachOnce)
{
    Bank_Program group("g");
    group.data = joined({ entry("One", 1, 1), entry("Two", 2, 2), entry("One", 1, 1) });

    KelFile list;
    // Programs beyond the group's data read as zero bytes: one zero entry, staged once.
    EXPECT_EQ(list.importBankPrograms(group, 5), 3);
    EXPECT_EQ(list.staging, joined({ entry("One", 1, 1), entry("Two", 2, 2), ByteArray(128, 0) }));
}

//==============================================================================
TEST_F(KelFileTest, CountsFollowTheCategoriesAndAValueOf30OrMoreIsCountedNowhere)
{
    fill(joined({ entry("A", 3, 1), entry("B", 3, 2), entry("C", 25, 3), entry("D", 30, 4) }));

    std::array<int, 30> expected {};
    expected[3] = 2;
    expected[25] = 1;
    EXPECT_EQ(list.categoryCounts, expected);

    list.filterCategory = 3;
    list.refreshList(1);
    EXPECT_EQ(list.rowCount, 2);
    EXPECT_EQ(heard.calls.back(), (RecordingKelFileListener::Call { 202, 100 }));
    list.filterCategory = 30;
    list.refreshList(1);
    EXPECT_EQ(list.rowCount, 1);
}

TEST_F(KelFileTest, RowsShowTheirNumberNameAndCategoryUnderAFilterNumbersRestartAtOne)
{
    auto odd = entry("Odd", 25, 5);
    for (int i = 0; i < 4; ++i)
        odd[(size_t) (nameOffset + i)] = (uint8_t) (i == 0 ? 0x00 : i == 1 ? 0x1F : i == 2 ? 0x80 : 0xFF);
    fill(joined({ entry("Brass One", 12, 1), entry("Pad", 3, 2), entry("Brass Two", 12, 3), odd }));

    EXPECT_EQ(entryNameText(list.library, 3), "AAAA            ");
    EXPECT_EQ(rowTexts(3).category, "*/*");

    list.filterCategory = 12;
    list.refreshList(1);
    ASSERT_EQ(list.rowCount, 2);
    const auto second = rowTexts(1);
    EXPECT_EQ(second.number, "2");
    EXPECT_EQ(second.name, "Brass Two");
    EXPECT_EQ(second.category, "Brass");
}

//==============================================================================
TEST_F(KelFileTest, WithFifteenRowsInViewTheScrollBarAppearsFromTheSixteenthRow)
{
    struct Case { int rows; bool bar; };
    for (const auto c : { Case { 15, false }, Case { 16, true } })
    {
        fill(entries(c.rows));
        EXPECT_EQ(list.visibleRows(), 15);

        auto recorder = recordPaint(list);
        const bool thumbDrawn = std::any_of(recorder->images.begin(), recorder->images.end(), [](const auto& d) {
            return d.image.getWidth() == 25 && d.image.getHeight() == 43;
        });
        EXPECT_EQ(thumbDrawn, c.bar) << c.rows << " rows";

        // A press on the bar below the thumb scrolls only when there is a bar.
        press(320, 500);
        release(320, 500);
        EXPECT_EQ(list.scroll.scrollPosition, c.bar ? 1 : 0) << c.rows << " rows";
        EXPECT_EQ(list.scroll.firstVisibleRow, c.bar ? 1 : 0) << c.rows << " rows";
    }

    // The thumb at the last position sits at the track's end, drawn at x 304.
    auto recorder = recordPaint(list);
    const auto thumb = std::find_if(recorder->images.begin(), recorder->images.end(),
                                    [](const auto& d) { return d.image.getWidth() == 25; });
    ASSERT_NE(thumb, recorder->images.end());
    EXPECT_EQ(thumb->destination(), juce::Rectangle<float>(304.0f, 467.0f, 25.0f, 43.0f));
}

TEST_F(KelFileTest, PressesInTheRowAreaSelectAndPressesOnTheBarStepAndRepeat)
{
    fill(entries(40));

    struct Case { int x, y; int row; bool told; };
    const Case rowPresses[] = {
        { 1, 0, 0, true },      // the row area starts right of x 0
        { 100, 40, 1, true },
        { 271, 509, 14, true }, // 302 - 30 = 272 is the bar's edge
        { 0, 40, 14, false },   // x 0 does nothing
        { 272, 40, 14, false }, // exactly on the bar's edge does nothing
    };
    for (const auto& c : rowPresses)
    {
        heard.calls.clear();
        press(c.x, c.y);
        EXPECT_EQ(list.selectedRow, c.row) << c.x << ", " << c.y;
        EXPECT_EQ(heard.calls.size(), c.told ? 1u : 0u) << c.x << ", " << c.y;
    }

    // The thumb is at 0..43: a press on its edge does nothing, inside it grabs it.
    press(300, 43);
    EXPECT_FALSE(list.thumbDragging);
    EXPECT_FALSE(list.isTimerRunning());
    press(300, 20);
    EXPECT_TRUE(list.thumbDragging);

    // Below the thumb: one row down at once, then one per timer tick until released.
    press(300, 400);
    EXPECT_EQ(list.scroll.scrollPosition, 1);
    EXPECT_TRUE(list.isTimerRunning());
    list.timerCallback();
    list.timerCallback();
    EXPECT_EQ(list.scroll.firstVisibleRow, 3);
    release(300, 400);
    EXPECT_FALSE(list.isTimerRunning());

    // Above the thumb (now at 3 * 467 / 25 = 56): up.
    press(300, 10);
    EXPECT_EQ(list.scrollRepeatDirection, 1);
    list.timerCallback();
    EXPECT_EQ(list.scroll.scrollPosition, 1);
    list.timerCallback();
    list.timerCallback();
    EXPECT_EQ(list.scroll.scrollPosition, 0) << "the repeat stops at the top";
    release(300, 10);

    // In the row area a press counts rows from the first one shown.
    list.scroll.firstVisibleRow = 10;
    press(100, 40);
    EXPECT_EQ(list.selectedRow, 11);
    EXPECT_EQ(list.selectedEntry, 11);

    // Below the last row of a short list: the last row.
    fill(entries(3));
    press(100, 400);
    EXPECT_EQ(list.selectedRow, 2);
    EXPECT_EQ(heard.calls, (std::vector<RecordingKelFileListener::Call> { { 201, 2 } }));
}

TEST_F(KelFileTest, DraggingTheThumbScrollsDragSelectingOutsideScrollsOneRowPerEvent)
{
    fill(entries(40));

    press(300, 20);
    drag(300, 256);
    EXPECT_EQ(list.scroll.scrollPosition, 12);
    EXPECT_EQ(list.scroll.firstVisibleRow, 12);
    drag(300, 2000);
    EXPECT_EQ(list.scroll.firstVisibleRow, 25);
    release(300, 2000);

    press(100, 40);
    const int selected = list.selectedRow;
    drag(100, 600);
    drag(100, 600);
    EXPECT_EQ(list.scroll.firstVisibleRow, 25) << "already at the last page";
    drag(100, -5);
    EXPECT_EQ(list.scroll.firstVisibleRow, 24);
    EXPECT_EQ(list.scroll.scrollPosition, 24) << "the thumb follows the view";
    EXPECT_EQ(list.selectedRow, selected) << "the selection does not follow a drag";
}

TEST_F(KelFileTest, DragSelectingBelowAShortListNeverShowsRowsBeforeTheFirst)
{
    // 3 entries in a 15-row view: the first visible row went to 3 - 15 = -12 and painting read
    // the row table before its start (AddressSanitizer reports it in a sanitizer build).
    fill(entries(3));
    press(100, 20);
    drag(100, 700);
    drag(100, 700);
    EXPECT_EQ(list.scroll.firstVisibleRow, 0);

    press(100, 20);
    EXPECT_EQ(list.selectedRow, 0);
    EXPECT_EQ(list.selectedEntry, 0);
    const auto image = paintWidget(list);
    EXPECT_EQ(image.getPixelAt(150, 17), juce::Colour(0xff7b7f95)) << "row 0 is drawn at the top, selected";
}

TEST_F(KelFileTest, TheWheelStepsOneRowPerEventOnlyWhenTheListScrolls)
{
    fill(entries(17));
    wheel(-0.2f);
    EXPECT_EQ(list.scroll.firstVisibleRow, 1);
    wheel(-5.0f);
    wheel(-5.0f);
    EXPECT_EQ(list.scroll.firstVisibleRow, 2);
    wheel(0.1f);
    EXPECT_EQ(list.scroll.firstVisibleRow, 1);

    fill(entries(15));
    wheel(-1.0f);
    EXPECT_EQ(list.scroll.scrollPosition, 0);
}

TEST_F(KelFileTest, ADoubleClickAnywhereOnTheListIsReportedTheBarIncluded)
{
    fill(entries(30));
    for (const auto x : { 100, 300 })
        list.mouseDoubleClick(MouseEvents::at(list, (float) x, 200.0f));
    EXPECT_EQ(heard.doubleClicks, (std::vector<RecordingKelFileListener::Call> { { 0, 0 }, { 0, 0 } }));
    EXPECT_FALSE(list.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
}

TEST_F(KelFileTest, SelectRowIgnoresRowsOutsideTheListAndStepsTheViewDown)
{
    fill(entries(20));

    // Up with no selection (row -2) and Down past the end do nothing.
    for (const int row : { -2, -1, 20, 21 })
        list.selectRow(row);
    EXPECT_EQ(list.selectedRow, -1);
    EXPECT_TRUE(heard.calls.empty());

    // Down with no selection selects the first row.
    list.selectRow(list.selectedRow + 1);
    EXPECT_EQ(list.selectedRow, 0);

    for (int row = 1; row <= 16; ++row)
        list.selectRow(row);
    EXPECT_EQ(list.scroll.firstVisibleRow, 2);
    EXPECT_EQ(list.scroll.scrollPosition, 2);
    list.selectRow(19);
    list.selectRow(20);
    EXPECT_EQ(list.selectedRow, 19);
    EXPECT_EQ(list.scroll.firstVisibleRow, 5);
    EXPECT_EQ(heard.calls.back(), (RecordingKelFileListener::Call { 201, 19 }));
}

//==============================================================================
TEST_F(KelFileTest, AnAddedProgramIsSelectedAndADuplicateSelectsTheEntryItEquals)
{
    fill(joined({ entry("Keep", 2, 1), entry("Other", 5, 2) }));

    // A program with the name and category of the first entry: nothing is added, and the first
    // entry is selected (selecting the last row would put "Other" into the current program).
    auto program = entry("ignored", 2, 1);
    list.addProgramEntry("Keep", program);
    EXPECT_EQ(list.entryTotal(), 2);
    EXPECT_EQ(list.selectedRow, 0);
    EXPECT_EQ(list.selectedEntry, 0);
    EXPECT_FALSE(list.hasUnwrittenChanges());
    EXPECT_EQ(heard.calls.back(), (RecordingKelFileListener::Call { 201, 0 }));

    // A new one: appended and selected; the name is cut to 16 characters, U+00E9 made a blank.
    list.addProgramEntry(juce::String::fromUTF8("New \xc3\xa9 name that is long"), entry("x", 5, 9));
    EXPECT_EQ(list.entryTotal(), 3);
    EXPECT_EQ(list.selectedRow, 2);
    EXPECT_EQ(entryNameText(list.library, 2), "New   name that ");
    EXPECT_TRUE(list.hasUnwrittenChanges());

    // Under a filter that the new entry does not pass nothing is selected.
    list.filterCategory = 2;
    list.refreshList(1);
    list.addProgramEntry("Third", entry("x", 5, 10));
    EXPECT_EQ(list.entryTotal(), 4);
    EXPECT_EQ(list.selectedRow, -1);

    // Given bytes that are not a whole program, the default program is added.
    list.refreshList(0);
    list.addProgramEntry("Default", ByteArray(100, 7));
    DSI_Program expected;
    expected.setProgramName("Default");
    EXPECT_EQ(entryAt(list.library, 4), expected.data);
}

TEST_F(KelFileTest, DeleteAndClearRebuildTheRowsAndMarkTheLibraryChanged)
{
    fill(joined({ entry("A", 1, 1), entry("B", 2, 2), entry("C", 1, 3) }));
    list.filterCategory = 1;
    list.refreshList(1);

    list.removeEntry(3);
    list.removeEntry(-1);
    EXPECT_FALSE(list.hasUnwrittenChanges());

    list.removeEntry(0);
    EXPECT_EQ(list.library, joined({ entry("B", 2, 2), entry("C", 1, 3) }));
    EXPECT_EQ(list.filterMode, 1) << "a delete keeps the filter";
    EXPECT_EQ(list.rowCount, 1);
    EXPECT_TRUE(list.hasUnwrittenChanges());

    list.clearLibrary();
    EXPECT_EQ(list.entryTotal(), 0);
    EXPECT_EQ(list.filterMode, 0);
    EXPECT_EQ(heard.calls.back(), (RecordingKelFileListener::Call { 202, 100 }));
}

// A user saves onto a file whose folder was reached through a linked folder, the file a relative
// link up from there: the library lands in the file the system reads through the chosen path,
// and nothing is made beside the folder's link.
TEST_F(KelFileTest, ALibrarySavedThroughALinkedFolderLandsInTheFileTheSystemReaches)
{
    TemporaryFolder folder;
    const auto shared = folder.file("real/shared.p5_l");
    writeFile(shared, libraryImage(entries(1)));
    ASSERT_TRUE(folder.file("real/sub").createDirectory());
    ASSERT_EQ(::symlink("real/sub", folder.file("alias").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ(::symlink("../shared.p5_l", folder.file("real/sub/lib.p5_l").getFullPathName().toRawUTF8()), 0);
    const auto chosen = folder.file("alias/lib.p5_l");

    AnsweringFileDialogRunner files;
    const ScopedFileDialogRunner scope(files);
    list.library = entries(3);
    std::vector<KelFile::SaveResult> results;
    list.saveLibraryAs({}, [&](KelFile::SaveResult result, const juce::File&) { results.push_back(result); });
    ASSERT_TRUE(files.choose(chosen));

    EXPECT_EQ(results, std::vector<KelFile::SaveResult> { KelFile::SaveResult::saved });
    EXPECT_EQ(fileContent(chosen), libraryImage(entries(3))) << "what the system reads through the path";
    EXPECT_EQ(fileContent(shared), libraryImage(entries(3)));
    EXPECT_TRUE(chosen.isSymbolicLink());
    EXPECT_FALSE(folder.file("shared.p5_l").exists()) << "no stray file beside the folder's link";
}
