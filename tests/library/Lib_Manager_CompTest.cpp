#include "LibraryTestSupport.h"
#include "controls/WidgetPainting.h"
#include "device/ProcessorTestSupport.h"
#include "library/LibClass.h"
#include "library/Lib_Manager_Comp.h"
#include "library/LibraryFile.h"
#include "library/Plugin_Bank.h"
#include "library/WindowMover.h"
#include "support/MouseEvents.h"

#include <vector>

namespace
{
// Stands in for the desktop window: records every move asked of it.
struct RecordingMover : WindowMover
{
    void moveWindowBy(int dx, int dy) override { moves.push_back({ dx, dy }); }
    std::vector<juce::Point<int>> moves;
};

// Stands in for the main editor on the caption strip: records the close requests.
struct CloseRecorder : winToolListener
{
    void windowToolClicked(WinMovCan* source, int code) override
    {
        sources.push_back(source);
        codes.push_back(code);
    }
    std::vector<WinMovCan*> sources;
    std::vector<int> codes;
};

// The library window's content on a real processor, without a desktop window.
class Lib_Manager_CompTest : public ProcessorTest
{
protected:
    void TearDown() override
    {
        content.reset();
        ProcessorTest::TearDown();
    }

    Lib_Manager_Comp& build()
    {
        content = std::make_unique<Lib_Manager_Comp>(*processor, &mover);
        content->captionStrip->addListener(&closes);
        return *content;
    }

    void pressTab(int index)
    {
        auto& tab = *content->tabs[index];
        tab.mouseDown(MouseEvents::at(tab, 5.0f, 5.0f));
    }

    RecordingMover mover;
    CloseRecorder closes;
    std::unique_ptr<Lib_Manager_Comp> content;
};

TEST_F(Lib_Manager_CompTest, TheFirstShowingIsThePresetBankPageWithTheHostPresetSelected)
{
    struct Case { int hostIndex; int selectedRow; int storedIndex; };
    for (const auto c : { Case { -1, 0, 0 }, Case { 12, 12, 12 }, Case { 39, 39, 39 } })
    {
        engine().hostProgramIndex = c.hostIndex;
        auto& comp = build();

        ASSERT_NE(comp.presetBankPage, nullptr);
        EXPECT_TRUE(comp.presetBankPage->isVisible());
        EXPECT_EQ(comp.libraryPage, nullptr) << "the LIBRARY page waits for its tab";
        EXPECT_EQ(comp.presetBankPage->list->selectedRow, c.selectedRow) << c.hostIndex;
        EXPECT_EQ(engine().hostProgramIndex.load(), c.storedIndex) << c.hostIndex;
        EXPECT_EQ(comp.titleText(), "PROPHET~5/10 : PRESET BANK");
        EXPECT_EQ(comp.keyBar->senderId, 111);

        EXPECT_EQ(comp.getBounds(), juce::Rectangle<int>(0, 0, 1000, 620));
        EXPECT_EQ(comp.presetBankPage->getBounds(), juce::Rectangle<int>(0, 50, 1000, 528));
        EXPECT_EQ(comp.helpLabel->getBounds(), juce::Rectangle<int>(600, 590, 400, 24));
        EXPECT_EQ(comp.captionStrip->getBounds(), juce::Rectangle<int>(2, 3, 54, 22));
        EXPECT_EQ(comp.keyBar->getBounds(), juce::Rectangle<int>(100, 4, 200, 20));
        EXPECT_EQ(comp.tabs[Lib_Manager_Comp::presetBankTab]->getBounds(), juce::Rectangle<int>(20, 22, 100, 34));
        EXPECT_EQ(comp.tabs[Lib_Manager_Comp::libraryTab]->getBounds(), juce::Rectangle<int>(130, 22, 100, 34));
        EXPECT_EQ(comp.tabs[Lib_Manager_Comp::presetBankTab]->caption, "PRESET BANK");
        EXPECT_EQ(comp.tabs[Lib_Manager_Comp::libraryTab]->caption, "LIBRARY");
        content.reset();
    }
}

TEST_F(Lib_Manager_CompTest, TabsSwitchPagesAndTheDefaultLibraryIsLoadedOnce)
{
    libtest::writeFile(defaultLibraryFile(), libtest::libraryImage(libtest::entries(3)));
    auto& comp = build();
    auto* bankPage = comp.presetBankPage.get();

    pressTab(Lib_Manager_Comp::libraryTab);
    ASSERT_NE(comp.libraryPage, nullptr);
    auto* libraryPage = comp.libraryPage.get();
    EXPECT_EQ(comp.libraryPage->list->library, libtest::entries(3));
    EXPECT_TRUE(libraryPage->isVisible());
    EXPECT_EQ(libraryPage->getBounds(), juce::Rectangle<int>(0, 50, 1000, 528));
    EXPECT_FALSE(bankPage->isVisible());
    EXPECT_EQ(bankPage->getBounds(), juce::Rectangle<int>(-1000, -1000, 20, 20));
    EXPECT_EQ(comp.titleText(), "PROPHET~5/10 : LIBRARY");
    EXPECT_EQ(comp.keyBar->senderId, 110);

    // The file changes on disk; switching back and forth keeps the pages and what they hold.
    libtest::writeFile(defaultLibraryFile(), libtest::libraryImage(libtest::entries(5)));
    pressTab(Lib_Manager_Comp::presetBankTab);
    EXPECT_EQ(comp.presetBankPage.get(), bankPage);
    EXPECT_TRUE(bankPage->isVisible());
    EXPECT_EQ(bankPage->getBounds(), juce::Rectangle<int>(0, 50, 1000, 528));
    EXPECT_FALSE(libraryPage->isVisible());
    EXPECT_EQ(libraryPage->getBounds(), juce::Rectangle<int>(-1000, -1000, 20, 20));
    EXPECT_EQ(comp.keyBar->senderId, 111);
    EXPECT_EQ(comp.titleText(), "PROPHET~5/10 : PRESET BANK");

    pressTab(Lib_Manager_Comp::libraryTab);
    EXPECT_EQ(comp.libraryPage.get(), libraryPage);
    EXPECT_EQ(comp.libraryPage->list->library, libtest::entries(3)) << "loaded again";
}

TEST_F(Lib_Manager_CompTest, ThePresetBankPageSelectsTheHostPresetAgainAtEveryShowing)
{
    auto& comp = build();
    pressTab(Lib_Manager_Comp::libraryTab);
    engine().hostProgramIndex = 7;
    pressTab(Lib_Manager_Comp::presetBankTab);
    EXPECT_EQ(comp.presetBankPage->list->selectedRow, 7);
}

TEST_F(Lib_Manager_CompTest, OnlyAPressAboveY20DragsTheWindowAndTheKeyBarAlwaysDrags)
{
    auto& comp = build();
    struct Case { float pressY; bool moves; };
    for (const auto c : { Case { 0.0f, true }, Case { 19.0f, true }, Case { 20.0f, false }, Case { 21.0f, false }, Case { 300.0f, false } })
    {
        mover.moves.clear();
        comp.mouseDown(MouseEvents::at(comp, 400.0f, c.pressY));
        comp.mouseDrag(MouseEvents::at(comp, 413.0f, c.pressY - 4.0f));
        EXPECT_EQ(comp.dragging, c.moves) << c.pressY;
        if (c.moves)
            EXPECT_EQ(mover.moves, (std::vector<juce::Point<int>> { { 13, -4 } })) << c.pressY;
        else
            EXPECT_TRUE(mover.moves.empty()) << c.pressY;
    }

    struct CursorCase { float y; juce::MouseCursor::StandardCursorType cursor; };
    for (const auto c : { CursorCase { 19.0f, juce::MouseCursor::DraggingHandCursor },
                          CursorCase { 21.0f, juce::MouseCursor::DraggingHandCursor },
                          CursorCase { 22.0f, juce::MouseCursor::NormalCursor } })
    {
        comp.mouseMove(MouseEvents::at(comp, 400.0f, c.y));
        EXPECT_EQ(comp.getMouseCursor(), juce::MouseCursor(c.cursor)) << c.y;
    }

    // The key bar reports the mouse in the content's coordinates; it drags whatever the flag.
    mover.moves.clear();
    comp.mouseDown(MouseEvents::at(comp, 400.0f, 300.0f));
    comp.keyBarMouseDown(150, 10);
    comp.keyBarMouseDrag(140, 30);
    comp.dragging = false;
    comp.keyBarMouseDrag(150, 10);
    EXPECT_EQ(mover.moves, (std::vector<juce::Point<int>> { { -10, 20 }, { 0, 0 } }));

    // Through the real key bar: its mouse goes to the content.
    mover.moves.clear();
    auto& bar = *comp.keyBar;
    bar.mouseDown(MouseEvents::at(bar, 10.0f, 5.0f));
    bar.mouseDrag(MouseEvents::at(bar, 30.0f, 8.0f));
    bar.mouseUp(MouseEvents::at(bar, 30.0f, 8.0f));
    EXPECT_EQ(mover.moves, (std::vector<juce::Point<int>> { { 20, 3 } }));
}

TEST_F(Lib_Manager_CompTest, EscapeDoneAndTheCaptionStripAskToCloseAndNothingElseDoes)
{
    auto& comp = build();
    struct KeyCase { int code; bool command; bool handled; };
    for (const auto c : { KeyCase { 27, false, true }, KeyCase { 27, true, true }, KeyCase { 13, false, false },
                          KeyCase { 30, false, false }, KeyCase { 204, false, false }, KeyCase { 'W', true, false } })
    {
        closes.codes.clear();
        EXPECT_EQ(comp.keyCommand(comp.keyBar->senderId, c.code, false, false, c.command, false), c.handled) << c.code;
        EXPECT_EQ(closes.codes, c.handled ? std::vector<int> { 122 } : std::vector<int> {}) << c.code;
    }

    closes.codes.clear();
    closes.sources.clear();
    auto& bankDone = *comp.presetBankPage->buttons[Plugin_Bank::doneButton];
    bankDone.mouseDown(MouseEvents::at(bankDone, 5.0f, 5.0f));
    pressTab(Lib_Manager_Comp::libraryTab);
    auto& libraryDone = *comp.libraryPage->buttons[LibClass::doneButton];
    libraryDone.mouseDown(MouseEvents::at(libraryDone, 5.0f, 5.0f));
    auto& strip = *comp.captionStrip;
    strip.mouseDown(MouseEvents::at(strip, 5.0f, 5.0f));
    strip.mouseUp(MouseEvents::at(strip, 5.0f, 5.0f));
    EXPECT_EQ(closes.codes, (std::vector<int> { 122, 122, 122 }));
    EXPECT_EQ(closes.sources, (std::vector<WinMovCan*> { &strip, &strip, &strip }));

    // Ids that are not the tabs or DONE change nothing.
    closes.codes.clear();
    comp.libButClicked(nullptr, LibClass::saveId);
    comp.libButClicked(nullptr, 0);
    EXPECT_TRUE(closes.codes.empty());
    EXPECT_EQ(comp.keyBar->senderId, 110);
}

TEST_F(Lib_Manager_CompTest, TheHelpLabelShowsTheTextOfTheButtonUnderTheMouse)
{
    auto& comp = build();
    LibBut button("X", 5);
    button.helpText = "Loads a file";
    comp.libButMouseEnter(&button, 5);
    EXPECT_EQ(comp.helpLabel->getText(), "Loads a file");
    comp.libButMouseExit(&button, 5);
    EXPECT_EQ(comp.helpLabel->getText(), "");
}

TEST_F(Lib_Manager_CompTest, PaintsTheBackgroundTitleStripAndTitle)
{
    auto& comp = build();
    const auto image = paintWidget(comp);
    EXPECT_EQ(image.getPixelAt(500, 2).getARGB(), 0xff373535u);
    EXPECT_EQ(image.getPixelAt(990, 10).getARGB(), 0xff0a0a0au) << "title strip";
    EXPECT_EQ(image.getPixelAt(500, 30).getARGB(), 0xff373535u);

    // Title text lit in the middle of the strip only.
    int lit = 0;
    for (int x = 350; x < 650; ++x)
        for (int y = 4; y < 24; ++y)
            if (image.getPixelAt(x, y).getBrightness() > 0.5f)
                ++lit;
    EXPECT_GT(lit, 50);
}
} // namespace
