/*
 * Checks the category bar: 28 buttons, each with a count label under it, laid out in four columns.
 * Index 0 and index 27 carry fixed labels, and indices 20 to 26 are hidden. A released button is
 * reported to every registered listener with its index and a pointer to itself. The report goes
 * through a change message the bar receives, so the tests dispatch pending messages before they
 * read the shared log.
 */
#include "controls/pages/CatContainer.h"

#include "support/MessagePump.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphics.h"

#include "model/ProgramConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace
{
struct LoggingListener : CatListener
{
    // Every listener appends to one shared log and tags its entries with its own number, so the
    // order of calls shows.
    LoggingListener(int listenerNumber, std::vector<std::tuple<int, int, StBut*>>& sharedLog)
        : number(listenerNumber), log(sharedLog)
    {
    }

    void categoryClicked(int index, StBut* button) override { log.emplace_back(number, index, button); }

    int number;
    std::vector<std::tuple<int, int, StBut*>>& log;
};

void clickButton(StBut& button)
{
    // A press and a release at the same point make a click; the report shows only after pending
    // messages run.
    button.mouseDown(MouseEvents::at(button, 50.0f, 9.0f));
    button.mouseUp(MouseEvents::at(button, 50.0f, 9.0f));
}
} // namespace

TEST(CatContainer, HoldsTwentyCategoriesAndALLWithTheirCountLabels)
{
    CatContainer bar;

    EXPECT_EQ(bar.backgroundColour, 0xff373535u);
    for (int k = 0; k < 28; ++k)
    {
        auto* button = bar.buttons[(size_t) k];
        auto* label = bar.countLabels[(size_t) k];
        const bool shown = k < 20 || k == 27;
        const juce::String expected = k == 0 ? "--f--" : k == 27 ? "ALL" : k < 20 ? juce::String(categoryNames[(size_t) k]) : "*/*";

        EXPECT_EQ(button->label, expected) << k;
        EXPECT_EQ(button->buttonId, k);
        EXPECT_EQ(button->isVisible(), shown) << k;
        EXPECT_EQ(button->getBounds().getWidth(), shown ? 100 : 0) << k;
        EXPECT_EQ(label->isVisible(), shown) << k;
        EXPECT_EQ(label->getHeight(), shown ? 18 : 20) << k;
        EXPECT_EQ(label->backgroundColour, 0xff373535u);
        EXPECT_EQ(label->textColour, 0xffffffffu);
        EXPECT_EQ(label->fontHeight, 12.0f);
        EXPECT_EQ(label->justification, juce::Justification::centred);
    }
    EXPECT_FALSE(bar.keyPressed(juce::KeyPress('a')));
}

TEST(CatContainer, PlacesItsButtonsInFourColumnsWithTheLabelsUnderThem)
{
    CatContainer bar;
    bar.placeChildren();

    // Columns are 110 apart and rows 46 apart by index. Index 6 is column 2, row 1, at (220, 46).
    // Index 27 keeps its own cell in row 6, at y 276, although 20 to 26 are hidden. Each label
    // sits 18 below its button.
    EXPECT_EQ(bar.buttons[0]->getBounds(), juce::Rectangle<int>(0, 0, 100, 18));
    EXPECT_EQ(bar.buttons[6]->getBounds(), juce::Rectangle<int>(220, 46, 100, 18));
    EXPECT_EQ(bar.buttons[19]->getBounds(), juce::Rectangle<int>(330, 184, 100, 18));
    EXPECT_EQ(bar.buttons[27]->getBounds(), juce::Rectangle<int>(330, 276, 100, 18));
    EXPECT_EQ(bar.buttons[27]->homeBounds, juce::Rectangle<int>(330, 276, 100, 18));
    EXPECT_EQ(bar.countLabels[6]->getBounds(), juce::Rectangle<int>(220, 64, 100, 18));
    EXPECT_EQ(bar.countLabels[27]->getBounds(), juce::Rectangle<int>(330, 294, 100, 18));
}

TEST(CatContainer, EachClickedButtonReportsItsIndexAndItselfLastListenerFirst)
{
    CatContainer bar;
    std::vector<std::tuple<int, int, StBut*>> log;
    LoggingListener a(1, log), b(2, log);
    bar.addListener(&a);
    bar.addListener(&b);

    clickButton(*bar.buttons[4]);
    MessagePump::dispatchPending();
    // Listener b was added last yet is called first.
    EXPECT_EQ(log, (std::vector<std::tuple<int, int, StBut*>> { { 2, 4, bar.buttons[4] }, { 1, 4, bar.buttons[4] } }));

    // Two buttons released before the messages arrive: each sends its own.
    log.clear();
    clickButton(*bar.buttons[27]);
    clickButton(*bar.buttons[0]);
    MessagePump::dispatchPending();
    // Both clicks are delivered, two entries each; their order is not checked, hence the sort.
    ASSERT_EQ(log.size(), 4u);
    std::vector<int> indices;
    for (const auto& entry : log)
        indices.push_back(std::get<1>(entry));
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, std::vector<int>({ 0, 0, 27, 27 }));

    // Other broadcasters are not the bar's.
    log.clear();
    juce::ChangeBroadcaster stranger;
    // A change message from any other broadcaster is ignored.
    bar.changeListenerCallback(&stranger);
    EXPECT_TRUE(log.empty());
}

TEST(CatContainer, PaintsItsBackground)
{
    CatContainer bar;
    bar.backgroundColour = 0xff102030;
    RecordingGraphics recorder;
    juce::Graphics g(recorder);
    bar.paint(g);

    ASSERT_EQ(recorder.fills.size(), 1u);
    EXPECT_EQ(recorder.fills[0].colour, juce::Colour(0xff102030));
}
