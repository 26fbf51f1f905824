/*
 * Tests a caption button: the caption, id, font height, bounds and two images it starts with; that
 * each of its three listener events reaches every registered listener once, newest first, with the
 * button and its id; that the press, not the release, counts as the click; and how paint draws the
 * body and cap images at half size around the vertical middle and centres or shortens the caption.
 * RecordingListener writes each callback into one log shared by several listeners, so a single
 * vector shows the order of calls across all of them.
 */
#include "library/LibBut.h"

#include "controls/WidgetPainting.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Holds its log by reference, so the vector must outlive every listener that writes into it;
// lastButton lets a test check which button sent the latest event.
struct RecordingListener : LibButListener
{
    RecordingListener(std::string listenerName, std::vector<std::string>& sharedLog)
        : name(std::move(listenerName)), log(sharedLog)
    {
    }

    // Formats one line as "<name> <event> <id>", for example "B clicked 1105", and remembers the
    // sending button.
    void record(const char* event, LibBut* button, int id)
    {
        log.push_back(name + " " + event + " " + std::to_string(id));
        lastButton = button;
    }

    void libButClicked(LibBut* button, int id) override { record("clicked", button, id); }
    void libButMouseEnter(LibBut* button, int id) override { record("enter", button, id); }
    void libButMouseExit(LibBut* button, int id) override { record("exit", button, id); }

    std::string name;
    // A reference, not a copy: all listeners in a test append to the same vector, which gives one
    // ordered record across them.
    std::vector<std::string>& log;
    LibBut* lastButton = nullptr;
};
} // namespace

TEST(LibBut, StartsWithItsCaptionIdAndPictures)
{
    LibBut button("DONE", 1201);

    EXPECT_EQ(button.caption, "DONE");
    EXPECT_EQ(button.id, 1201);
    EXPECT_TRUE(button.helpText.isEmpty());
    EXPECT_EQ(button.fontHeight, 12.0f);
    // The size a button has before any setBounds or setSize call.
    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(0, 0, 60, 40));
    EXPECT_EQ(button.bodyImage.getBounds(), juce::Rectangle<int>(0, 0, 200, 48));
    EXPECT_EQ(button.capImage.getBounds(), juce::Rectangle<int>(0, 0, 10, 48));
}

TEST(LibBut, EveryEventReachesEachListenerOnceFromTheLastAddedToTheFirst)
{
    LibBut button("SAVE", 1105);
    button.setBounds(0, 0, 100, 34);
    std::vector<std::string> log;
    // The three listeners share one log, so the order of their lines is the order in which the
    // button calls them.
    RecordingListener a("A", log), b("B", log), c("C", log);
    button.addListener(&a);
    button.addListener(&b);
    // A and B are each added a second time. The log below still lists each of them once, in the
    // order C, B, A. Had a repeat add moved a listener to the end, the order would have been B, C,
    // A, so a repeated add leaves a listener where it already was.
    button.addListener(&a);
    button.addListener(&c);
    button.addListener(&b);

    struct Row
    {
        const char* event;
        std::function<void()> send;
    };
    // One left-button point at 10,10 inside the button, used for the press, enter, exit and
    // release.
    const auto at = MouseEvents::at(button, 10.0f, 10.0f);
    // The left and the right press both report "clicked", so the mouse button does not matter to
    // the click.
    const Row rows[] = {
        { "clicked", [&] { button.mouseDown(at); } },
        { "clicked", [&] { button.mouseDown(MouseEvents::at(button, 10.0f, 10.0f, MouseEvents::rightButton)); } },
        { "enter", [&] { button.mouseEnter(at); } },
        { "exit", [&] { button.mouseExit(at); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.event);
        log.clear();
        row.send();
        // For example " enter 1105", so the rows expected are "C enter 1105", "B enter 1105" and
        // "A enter 1105".
        const std::string tail = std::string(" ") + row.event + " 1105";
        EXPECT_EQ(log, std::vector<std::string>({ "C" + tail, "B" + tail, "A" + tail }));
        // Checks that the button hands itself to the listener, not only its id.
        EXPECT_EQ(c.lastButton, &button);
    }

    // The press is the click: the release reports nothing.
    log.clear();
    button.mouseUp(at);
    EXPECT_TRUE(log.empty());
}

TEST(LibBut, PaintsBodyAndCapAtHalfSizeAroundTheMiddle)
{
    struct Row
    {
        int width, height;
        float y;
    };
    // The body is always drawn at 0 with width 100 and height 24, which is half of its 200x48
    // image. The cap is always 5x24, half of 10x48, at the right edge. y is (height - 24) / 2 in
    // integer division: 34 gives 5, 20 gives -2, 40 gives 8 and 25 gives 0 rather than 0.5.
    const Row rows[] = {
        { 100, 34, 5.0f },   // the cap lies over the last 5 pixels of the body
        { 100, 20, -2.0f },
        { 160, 34, 5.0f },   // a gap between the body's end at 100 and the cap at 155
        { 60, 40, 8.0f },
        { 100, 25, 0.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        LibBut button("", 1);
        button.setSize(row.width, row.height);
        // The recorder keeps each drawn image with its destination rectangle, and each drawn
        // glyph.
        const auto recorder = recordPaint(button);

        // The body is drawn first and the cap second, so the cap lies over the body wherever the
        // two overlap.
        ASSERT_EQ(recorder->images.size(), 2u);
        EXPECT_EQ(recorder->images[0].image.getWidth(), 200);
        EXPECT_EQ(recorder->images[0].destination(), juce::Rectangle<float>(0.0f, row.y, 100.0f, 24.0f));
        EXPECT_EQ(recorder->images[1].image.getWidth(), 10);
        EXPECT_EQ(recorder->images[1].destination(), juce::Rectangle<float>((float) row.width - 5.0f, row.y, 5.0f, 24.0f));
        EXPECT_EQ(recorder->glyphCount, 0) << "an empty caption draws no text";
    }
}

TEST(LibBut, DrawsItsCaptionCentredInTheWholeButton)
{
    LibBut button("IMPORT", 1103);
    button.setSize(160, 34);
    const auto recorder = recordPaint(button);

    // One glyph for each of the six characters of "IMPORT", so nothing was cut.
    ASSERT_EQ(recorder->glyphs.size(), 6u);
    const auto& first = recorder->glyphs.front();
    EXPECT_EQ(first.colour, juce::Colour(0xfff7f7f7));
    EXPECT_FLOAT_EQ(first.font.getHeight(), 12.0f);
    EXPECT_FALSE(first.font.isBold());
    EXPECT_EQ(recorder->textOnBaseline(first.origin.y), "IMPORT");

    // The width measured with the same face and height the caption uses. The one-pixel tolerance
    // below absorbs rounding in the start position.
    const float textWidth = juce::Font("Arial", 12.0f, juce::Font::plain).getStringWidthFloat("IMPORT");
    // The centre is taken across the whole 160-pixel width, not across the body image's 100
    // pixels.
    EXPECT_NEAR(first.origin.x, (160.0f - textWidth) / 2.0f, 1.0f);

    // Too long for the button: cut with an ellipsis.
    button.caption = "A CAPTION FAR TOO LONG FOR THIS BUTTON";
    button.setSize(60, 34);
    const auto cut = recordPaint(button);
    const auto text = cut->textOnBaseline(cut->glyphs.front().origin.y);
    // Either the single ellipsis character or three dots passes, whichever the text layout
    // produces.
    EXPECT_TRUE(text.endsWith(juce::String::charToString(0x2026)) || text.endsWith("...")) << text;
    EXPECT_LT(text.length(), button.caption.length());
}
