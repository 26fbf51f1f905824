/*
 * Checks the bank page: its ten group buttons, four command buttons, the loaded-data switch, 28
 * category buttons and the grid of (group, slot) rows it fills from the engine. Group buttons,
 * command buttons and the switch store a command code and notify the owner by a change message,
 * which the owner reads after dispatch. A category button instead refills the grid itself and
 * notifies nobody. The layout depends on the editor size and scale passed to layoutBankPage, and
 * the page deletes every child when it goes.
 */
#include "controls/pages/BankComp.h"

#include "controls/DialogTestSupport.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"
#include "support/RecordingGraphics.h"

#include <tuple>

namespace
{
class BankCompTest : public DialogTest
{
protected:
    // A fresh page is built for each test on the fixture's processor, whose engine feeds the grid.
    void SetUp() override
    {
        DialogTest::SetUp();
        page = std::make_unique<BankComp>(processor.get());
    }

    void TearDown() override
    {
        // The page is destroyed before the base fixture tears down the processor it points to.
        page.reset();
        DialogTest::TearDown();
    }

    // The (group, slot) pairs the grid lists, in row order.
    std::vector<std::pair<int, int>> gridRows() const
    {
        // rowGroups and rowSlots are parallel arrays; only their first rowCount entries are rows.
        std::vector<std::pair<int, int>> rows;
        for (int i = 0; i < page->grid->rowCount; ++i)
            rows.emplace_back(page->grid->rowGroups[i], page->grid->rowSlots[i]);
        return rows;
    }

    std::unique_ptr<BankComp> page;
};
} // namespace

TEST_F(BankCompTest, BuildsItsButtonsSwitchAndGridOnGroupZero)
{
    // Buttons 0 to 4 read GROUP U 1 to 5 and buttons 5 to 9 read GROUP F 1 to 5; for i = 7, i % 5
    // + 1 gives GROUP F 3.
    for (int i = 0; i < 10; ++i)
    {
        auto* button = page->groupButtons[(size_t) i];
        EXPECT_EQ(button->label, (i < 5 ? "GROUP U " : "GROUP F ") + juce::String(i % 5 + 1));
        EXPECT_EQ(button->style, 2);
        EXPECT_EQ(button->getBounds().getWidth(), 80);
        EXPECT_EQ(button->getBounds().getHeight(), 18);
        EXPECT_TRUE(button->isVisible());
    }
    // OK alone has id 0 and style 0, and it is the one button with a background image.
    const std::tuple<KelBut*, const char*, int, int> commandButtons[] = {
        { page->fileButton, "FILE", 6, 2 }, { page->midiButton, "MIDI", 6, 2 },
        { page->presetsButton, "PRESETS", 6, 2 }, { page->okButton, "OK", 0, 0 } };
    for (const auto& [button, label, id, style] : commandButtons)
    {
        EXPECT_EQ(button->label, label);
        EXPECT_EQ(button->buttonId, id);
        EXPECT_EQ(button->style, style);
        EXPECT_EQ(button->homeBounds, juce::Rectangle<int>(0, 0, 70, 18));
        EXPECT_TRUE(button->isVisible());
    }
    EXPECT_TRUE(page->okButton->backgroundImage.isValid());

    EXPECT_EQ(page->useLoadedDataLed->label, "Use Loaded Data");
    EXPECT_EQ(page->useLoadedDataLed->labelColour, 0xfffefefeu);
    EXPECT_EQ(page->useLoadedDataLed->fontHeight, 10.0f);
    EXPECT_FALSE(page->useLoadedDataLed->isOn);
    EXPECT_EQ(page->useLoadedDataLed->getBounds(), juce::Rectangle<int>(54, 21, 100, 15));

    EXPECT_EQ(page->grid->engine, &engine());
    EXPECT_EQ(page->grid->columnWidths, juce::Array<int>({ 50, 140, 100, 0 }));
    EXPECT_EQ(page->grid->columnCount, 2);
    EXPECT_EQ(page->grid->rowHeight, 46);
    EXPECT_EQ(page->grid->scrollBarWidth, 32);
    EXPECT_EQ(page->grid->contentMode, 0);
    EXPECT_EQ(page->grid->contentValue, 0);
    EXPECT_EQ(page->grid->rowCount, 40);
    EXPECT_TRUE(page->grid->isVisible());
    EXPECT_EQ(page->commandCode, 0);

    for (int k = 0; k < 28; ++k)
    {
        auto* button = page->categoryButtons[(size_t) k];
        const juce::String expected = k == 0 ? "-----" : k < 20 ? juce::String(categoryNames[(size_t) k]) : "*/*";
        EXPECT_EQ(button->label, expected) << k;
        EXPECT_EQ(button->style, 2);
        EXPECT_EQ(button->isVisible(), k < 20) << k;
        EXPECT_EQ(button->getWidth(), k < 20 ? 70 : 0) << k;
    }
}

TEST_F(BankCompTest, LaysThePageOutForTheEditorsHeightAndScale)
{
    struct Case
    {
        int width, height;
        float scale;
        int pageHeight, gridHeight;
    };
    // The expected page height is the editor height less 24 and less 20 times the scale,
    // truncated. The grid takes as many 46-pixel rows as fit in the page height less 60. For 900
    // at 1.5: 900 - 24 - 30 = 846, and 786 / 46 gives 17 rows, or 782 pixels. At 80 high nothing
    // fits, so the grid height is 0.
    const Case cases[] = {
        { 1000, 644, 1.0f, 600, 506 },  // 11 rows
        { 1200, 900, 1.5f, 846, 782 },  // trunc(876 - 30); 17 rows
        { 1000, 645, 1.03f, 600, 506 }, // trunc(621 - 20.6)
        { 1100, 644, 1.1f, 598, 506 },  // 20 x 1.1f is 22 in float (a hair above in double)
        { 1100, 612, 1.1f, 566, 506 },  // 566 - 60 is 11 rows of 46: one pixel less would lose a row
        { 800, 80, 1.0f, 36, 0 },       // too low for a row
    };

    for (const auto& c : cases)
    {
        page->layoutBankPage(c.width, c.height, c.scale);

        EXPECT_EQ(page->getBounds(), juce::Rectangle<int>(0, 24, c.width, c.pageHeight)) << c.height;
        EXPECT_EQ(page->grid->getBounds(), juce::Rectangle<int>(110, 50, 300, c.gridHeight)) << c.height;
        // OK's y follows the grid height: 506 + 38 = 544 in the first case.
        EXPECT_EQ(page->okButton->getBounds(), juce::Rectangle<int>(774, c.gridHeight + 38, 70, 18)) << c.height;
    }

    page->layoutBankPage(1000, 644, 1.0f);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(page->groupButtons[(size_t) i]->getBounds(), juce::Rectangle<int>(14, 50 + 36 * i, 80, 18));
    EXPECT_EQ(page->fileButton->getBounds(), juce::Rectangle<int>(110, 20, 70, 18));
    EXPECT_EQ(page->midiButton->getBounds(), juce::Rectangle<int>(188, 20, 70, 18));
    EXPECT_EQ(page->presetsButton->getBounds(), juce::Rectangle<int>(266, 20, 70, 18));
    EXPECT_EQ(page->useLoadedDataLed->getBounds(), juce::Rectangle<int>(354, 26, 100, 15));
    // Category buttons fill four columns 78 pixels apart and five rows 36 apart in index order, so
    // index 6 (column 2, row 1) lands at (596, 266).
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(page->categoryButtons[(size_t) (c + 4 * r)]->getBounds(),
                      juce::Rectangle<int>(440 + 78 * c, 230 + 36 * r, 70, 18));
    EXPECT_EQ(page->okButton->getBounds(), juce::Rectangle<int>(774, 544, 70, 18));
}

TEST_F(BankCompTest, EachCommandButtonAndTheSwitchReportTheirCode)
{
    struct Case
    {
        const char* what;
        std::function<void()> press;
        int code;
    };
    // Each case expects exactly one owner callback that sees its code; GROUP F 3 is button 7.
    const Case cases[] = {
        { "GROUP F 3", [this] { click(*page->groupButtons[7]); }, 200 },
        { "FILE", [this] { click(*page->fileButton); }, 890 },
        { "MIDI", [this] { click(*page->midiButton); }, 891 },
        { "PRESETS", [this] { click(*page->presetsButton); }, 201 },
        { "switch", [this] { page->useLoadedDataLed->mouseDown(MouseEvents::at(*page->useLoadedDataLed, 5.0f, 7.0f)); },
          206 },
    };

    for (const auto& c : cases)
    {
        std::vector<int> seen;
        // A new recorder per case, so each list holds only that press's callbacks.
        ChangeRecorder owner(*page, [&] { seen.push_back(page->commandCode); });
        c.press();
        MessagePump::dispatchPending();
        EXPECT_EQ(seen, std::vector<int>({ c.code })) << c.what;
    }

    // The group button has written the group into the grid, whose rows the owner refreshes.
    EXPECT_EQ(page->grid->contentMode, 0);
    // The group button wrote group 7 into the grid with content mode 0; the rows themselves wait
    // for the owner to refresh them.
    EXPECT_EQ(page->grid->contentValue, 7);
}

TEST_F(BankCompTest, OKTheBackgroundAndKeysSendNoCommand)
{
    ChangeRecorder owner(*page);
    page->setBounds(0, 24, 1000, 600);

    // None of these presses stores a code or notifies, and keyPressed returning false leaves the
    // key to other components.
    click(*page->okButton);
    click(*page);
    EXPECT_FALSE(page->keyPressed(juce::KeyPress('a')));
    MessagePump::dispatchPending();

    EXPECT_EQ(owner.calls, 0);
    EXPECT_EQ(page->commandCode, 0);
}

TEST_F(BankCompTest, CommandsSentBeforeTheOwnersCallbackCoalesceIntoTheLatest)
{
    std::vector<int> seen;
    ChangeRecorder owner(*page, [&] { seen.push_back(page->commandCode); });

    // Two presses before dispatch give a single callback, and by then commandCode holds the later
    // press's 890.
    click(*page->midiButton);
    click(*page->fileButton);
    MessagePump::dispatchPending();

    EXPECT_EQ(seen, std::vector<int>({ 890 }));
}

TEST_F(BankCompTest, ACategoryButtonFiltersTheFiveUserGroupsAtOnceAndTellsTheOwnerNothing)
{
    // Category 5 goes to slots in user groups 0, 1, 2 and 4 and in groups 7 and 9; the filter
    // lists only groups 0 to 4, ordered by group and then slot.
    for (const auto& [g, s] : { std::pair { 0, 3 }, std::pair { 2, 10 }, std::pair { 4, 39 }, std::pair { 1, 0 },
                                std::pair { 7, 1 }, std::pair { 9, 5 } })
        engine().groups[g]->setSlotCategory(s, 5);
    ChangeRecorder owner(*page);

    click(*page->categoryButtons[5]);

    EXPECT_EQ(gridRows(), (std::vector<std::pair<int, int>> { { 0, 3 }, { 1, 0 }, { 2, 10 }, { 4, 39 } }));
    EXPECT_EQ(page->grid->contentMode, 1);
    EXPECT_EQ(page->grid->contentValue, 5);

    // A group button leaves the filtered rows on screen until the owner refreshes the grid.
    click(*page->groupButtons[7]);
    // The rows are still the four filtered ones, though mode and value now name group 7.
    EXPECT_EQ(gridRows().size(), 4u);
    EXPECT_EQ(page->grid->contentMode, 0);
    EXPECT_EQ(page->grid->contentValue, 7);

    MessagePump::dispatchPending();
    // The single callback comes from the group button; the category press added none.
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(page->commandCode, 200);

    // "-----" lists the user-group programs without a category.
    click(*page->categoryButtons[0]);
    // 196 is the 200 user-group slots less the four given category 5, so every other slot counts
    // as having no category.
    EXPECT_EQ(page->grid->rowCount, 5 * 40 - 4);
    EXPECT_EQ(page->grid->contentValue, 0);
}

TEST_F(BankCompTest, PaintsTheDarkPage)
{
    page->setBounds(0, 24, 1000, 600);
    RecordingGraphics recorder;
    juce::Graphics g(recorder);
    page->paint(g);

    ASSERT_EQ(recorder.fills.size(), 1u);
    EXPECT_EQ(recorder.fills[0].colour, juce::Colour(0xff141414));
}

TEST_F(BankCompTest, DeletesEveryChildWhenItGoes)
{
    std::vector<juce::Component::SafePointer<juce::Component>> children;
    for (auto* child : page->getChildren())
        children.emplace_back(child);
    // 10 group buttons, 4 command buttons, the switch, the grid and 28 category buttons; each
    // SafePointer turns null once its child is deleted.
    ASSERT_EQ(children.size(), 10u + 4u + 1u + 1u + 28u);

    page.reset();

    for (const auto& child : children)
        EXPECT_EQ(child, nullptr);
}
