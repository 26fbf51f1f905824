/*
 * Checks the corner resize widget: a box showing the zoom percentage, with a resize zone on its
 * right part. A press in the zone starts a drag that reports a start code, one code per size
 * change and an end code through change messages. During the drag, newWidth and newHeight follow
 * startWidth and startHeight plus the pointer's movement since the press, with width growing as
 * the pointer moves left. The Corner helper places the widget at 950, 330 with a start size of
 * 1000 by 330. It records code, width and height whenever the owner's callback runs, so merged
 * messages show only the latest fields.
 */
#include "controls/widgets/CorButton.h"

#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

namespace
{
// Snapshot of the three fields the owner reads; operator== and operator<< let gtest compare and
// print vectors of them.
struct Report
{
    int code, width, height;
    bool operator==(const Report& other) const
    {
        return code == other.code && width == other.width && height == other.height;
    }
};

std::ostream& operator<<(std::ostream& out, const Report& r)
{
    return out << "{" << r.code << ", " << r.width << ", " << r.height << "}";
}

// The corner as the panel host places it, with an owner that records what it reads.
struct Corner
{
    Corner()
    {
        corner.setBounds(950, 330, 50, 14);
        corner.startWidth = 1000;
        corner.startHeight = 330;
    }

    void press(float x, float y) { corner.mouseDown(MouseEvents::at(corner, x, y)); }
    void drag(float x, float y) { corner.mouseDrag(MouseEvents::at(corner, x, y)); }
    void release(float x, float y) { corner.mouseUp(MouseEvents::at(corner, x, y)); }

    std::vector<Report> reports()
    {
        // Delivers queued change messages first, so seen holds every callback that has run by now.
        MessagePump::dispatchPending();
        return seen;
    }

    CorButton corner;
    std::vector<Report> seen;
    // The callback reads the corner's fields when it runs, not when the message was sent.
    ChangeRecorder owner { corner, [this] { seen.push_back({ corner.eventCode, corner.newWidth, corner.newHeight }); } };
};
} // namespace

TEST(CorButton, StartsAt100PercentWithTheUpDownCursor)
{
    CorButton corner;

    // The default size is 52 by 14, while the two pictures are 50 by 14 and 14 by 14.
    EXPECT_EQ(corner.getWidth(), 52);
    EXPECT_EQ(corner.getHeight(), 14);
    EXPECT_EQ(corner.zoomPercent, 100);
    EXPECT_EQ(corner.eventCode, 0);
    EXPECT_EQ(corner.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::UpDownResizeCursor));
    EXPECT_EQ(corner.zoomImage.getBounds(), juce::Rectangle<int>(0, 0, 50, 14));
    EXPECT_EQ(corner.cornerImage.getBounds(), juce::Rectangle<int>(0, 0, 14, 14));
}

TEST(CorButton, ADragReportsItsStartEachNewSizeAndItsEnd)
{
    Corner c;
    c.press(45.0f, 5.0f);
    // A press at (45, 5) in the zone reports code 320 with the unchanged start size.
    EXPECT_EQ(c.reports(), (std::vector<Report> { { 320, 1000, 330 } }));
    c.drag(45.0f, 25.0f);
    // Moving down 20 from the press adds 20 to the height: 330 + 20 = 350.
    EXPECT_EQ(c.reports().back(), (Report { 321, 1000, 350 }));
    c.drag(35.0f, 25.0f); // left of the press: wider
    // Moving 10 pixels left of the press adds 10 to the width: 1000 + 10 = 1010.
    EXPECT_EQ(c.reports().back(), (Report { 321, 1010, 350 }));
    c.release(35.0f, 25.0f);

    EXPECT_EQ(c.reports(), (std::vector<Report> { { 320, 1000, 330 }, { 321, 1000, 350 }, { 321, 1010, 350 },
                                                   { 322, 1010, 350 } }));
    // After a release that ended a drag, mode holds 99; a press outside the zone leaves 97
    // instead.
    EXPECT_EQ(c.corner.mode, 99);
}

TEST(CorButton, MessagesSentBeforeTheCallbackFallTogetherAndShowTheLatestFields)
{
    Corner c;
    c.press(45.0f, 5.0f);
    c.drag(45.0f, 15.0f);
    c.drag(45.0f, 25.0f);
    c.release(45.0f, 25.0f);

    // Four messages sent before any callback give a single callback, which reads the end code 322
    // and the final size.
    EXPECT_EQ(c.reports(), (std::vector<Report> { { 322, 1000, 350 } }));
}

TEST(CorButton, ADragStepThatKeepsTheSizeIsNotReported)
{
    Corner c;
    c.press(45.0f, 5.0f);
    c.drag(45.0f, 25.0f);
    // Delivers the first change so that the count below covers only later ones.
    c.reports();
    // A drag to the same point gives the same size, so no message is sent and eventCode stays 321.
    c.drag(45.0f, 25.0f);
    c.drag(45.0f, 25.0f);
    EXPECT_EQ(c.reports().size(), 1u);
    EXPECT_EQ(c.corner.eventCode, 321);
}

TEST(CorButton, APressAndReleaseWithoutADragEndAtTheStartSize)
{
    Corner c;
    // An earlier drag left offsets behind; the panel host then laid out at a new size.
    c.press(45.0f, 5.0f);
    // This drag moves 45 - 20 = 25 pixels left and 60 - 5 = 55 pixels down.
    c.drag(20.0f, 60.0f);
    c.release(20.0f, 60.0f);
    c.reports();
    c.corner.startWidth = 1025;
    c.corner.startHeight = 385;

    c.press(45.0f, 5.0f);
    // Without a drag, the end size equals the new start size of 1025 by 385, and deltaX and deltaY
    // read zero, so the old 25 and 55 do not carry over.
    c.release(45.0f, 5.0f);

    EXPECT_EQ(c.reports().back(), (Report { 322, 1025, 385 }));
    EXPECT_EQ(c.corner.deltaX, 0);
    EXPECT_EQ(c.corner.deltaY, 0);
}

TEST(CorButton, WithTheOwnerLayingOutBetweenStepsTheReleaseEndsAtTheLastStepsSize)
{
    // The panel host moves the corner with its bottom and writes its new height as the start
    // size after every step; the mouse positions reach the corner where it is at that moment.
    Corner c;
    const int pressY = 335; // in the host, 5 pixels into the corner
    // Converts a host y to the corner's local y at its current position, the way a real mouse
    // event would arrive.
    const auto at = [&c](int hostY) { return (float) (hostY - c.corner.getY()); };
    const auto layOut = [&c] {
        c.reports();
        // Moves the corner so its top sits at the new height, as the host's layout does.
        c.corner.setTopLeftPosition(950, c.corner.newHeight);
        c.corner.startHeight = c.corner.newHeight;
    };

    c.press(45.0f, at(pressY));
    // The pointer goes 20, 40 and then 33 pixels below the press in host coordinates, while the
    // corner and the start height change after every step.
    for (const int way : { 20, 40, 33 })
    {
        c.drag(45.0f, at(pressY + way));
        layOut();
    }
    // The final height is 330 + 33 = 363, the total movement from the press, even though the
    // corner and the start height moved in between.
    EXPECT_EQ(c.corner.newHeight, 363);
    c.release(45.0f, at(pressY + 33));

    // The release keeps the last step's 363 rather than adding the drag to the start height that
    // layOut has just changed.
    EXPECT_EQ(c.reports().back(), (Report { 322, 1000, 363 }));
}

TEST(CorButton, APressOnThePercentageStartsNoDrag)
{
    // x 0 to 38 lie on the percentage part; the resize zone starts at x 39, as the cursor test
    // shows.
    for (const float x : { 0.0f, 20.0f, 38.0f })
    {
        Corner c;
        c.press(x, 5.0f);
        c.drag(x, 40.0f);
        c.release(x, 40.0f);

        // Mode is left at 97 and no message is sent, not even for the release.
        EXPECT_EQ(c.corner.mode, 97) << x;
        EXPECT_TRUE(c.reports().empty()) << x;
    }
}

TEST(CorButton, TheCursorShowsTheResizeZoneOnly)
{
    struct Case
    {
        float x;
        juce::MouseCursor::StandardCursorType cursor;
    };
    for (const auto c : { Case { 10.0f, juce::MouseCursor::NormalCursor }, Case { 38.0f, juce::MouseCursor::NormalCursor },
                          Case { 39.0f, juce::MouseCursor::UpDownResizeCursor },
                          Case { 49.0f, juce::MouseCursor::UpDownResizeCursor } })
    {
        CorButton corner;
        corner.setBounds(0, 0, 50, 14);
        // A fresh corner starts with the resize cursor, so the x 10 and 38 cases check that
        // mouseMove switches it back to normal.
        corner.mouseMove(MouseEvents::at(corner, c.x, 5.0f, juce::ModifierKeys()));
        EXPECT_EQ(corner.getMouseCursor(), juce::MouseCursor(c.cursor)) << c.x;
    }
}

TEST(CorButton, PaintsThePercentageOnItsBoxOrOnlyTheCornerWhenNarrow)
{
    CorButton corner;
    corner.zoomPercent = 75;

    // At 50 wide, the corner draws the zoom picture stretched to its bounds, with the percentage
    // text in black ending left of x 36.
    corner.setBounds(0, 0, 50, 14);
    {
        RecordingGraphics recorder;
        juce::Graphics g(recorder);
        corner.paint(g);
        ASSERT_EQ(recorder.images.size(), 1u);
        EXPECT_TRUE(recorder.images[0].image == corner.zoomImage);
        EXPECT_EQ(recorder.images[0].destination(), juce::Rectangle<float>(0.0f, 0.0f, 50.0f, 14.0f));
        ASSERT_FALSE(recorder.glyphs.empty());
        EXPECT_EQ(recorder.textOnBaseline(recorder.glyphs[0].origin.y), "75%");
        EXPECT_EQ(recorder.glyphs[0].colour, juce::Colour(0xff000000));
        EXPECT_LT(recorder.glyphs.back().origin.x, 36.0f);
    }

    // At 14 wide, only the corner picture is drawn and no glyphs at all.
    corner.setBounds(0, 0, 14, 14);
    {
        RecordingGraphics recorder;
        juce::Graphics g(recorder);
        corner.paint(g);
        ASSERT_EQ(recorder.images.size(), 1u);
        EXPECT_TRUE(recorder.images[0].image == corner.cornerImage);
        EXPECT_EQ(recorder.glyphCount, 0);
    }
}
