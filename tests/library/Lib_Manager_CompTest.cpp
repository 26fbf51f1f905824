#include "LibraryTestSupport.h"
#include "controls/OnScreenWindow.h"
#include "controls/WidgetPainting.h"
#include "device/ProcessorTestSupport.h"
#include "device/SettingsBlock.h"
#include "library/LibClass.h"
#include "library/Lib_Manager_Comp.h"
#include "library/LibraryFile.h"
#include "library/Plugin_Bank.h"
#include "library/WindowMover.h"
#include "support/FakeKeyDownQuery.h"
#include "support/MessagePump.h"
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

// Stands in for the main editor on the key bar: records each key offered, with the sender id, and
// takes Up, Down and Escape as the editor's key commands do.
struct KeyRecorder : KeyPlayListener
{
    struct Heard
    {
        int senderId, keyCode;
        bool operator==(const Heard& other) const { return senderId == other.senderId && keyCode == other.keyCode; }
    };

    bool keyCommand(juce::int32 senderId, juce::int32 keyCode, bool, bool, bool, bool) override
    {
        heard.push_back({ senderId, keyCode });
        return keyCode == 27 || keyCode == 30 || keyCode == 31;
    }
    void spareCallback() override {}
    void keyBarMouseDown(juce::int32, juce::int32) override {}
    void keyBarMouseUp(juce::int32, juce::int32) override {}
    void keyBarMouseDrag(juce::int32, juce::int32) override {}

    std::vector<Heard> heard;
};

void PrintTo(const KeyRecorder::Heard& h, std::ostream* out)
{
    *out << "(" << h.senderId << ", " << h.keyCode << ")";
}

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

TEST_F(Lib_Manager_CompTest, KeysThatTheFocusedListOrOverlayDoesNotUseReachTheKeyBarWithTheShownPagesSenderId)
{
    // The keys go where the platform sends them: to the component with the keyboard focus, and up
    // from it when it does not use them.
    libtest::writeFile(defaultLibraryFile(), libtest::libraryImage(libtest::entries(3)));
    auto& comp = build();
    OnScreenWindow screen(Lib_Manager_Comp::contentWidth, Lib_Manager_Comp::contentHeight);
    screen.addAndMakeVisible(comp);
    KeyRecorder keys;
    comp.keyBar->addListener(&keys);
    using Heard = std::vector<KeyRecorder::Heard>;

    const auto clickOn = [&screen](juce::Component& c, juce::Point<int> at) {
        screen.clickAt(screen.getLocalPoint(&c, at));
        MessagePump::dispatchPending();
    };
    const auto clickButton = [&clickOn](LibBut& button) { clickOn(button, { 20, 10 }); };
    // What a key press reached: the key bar's listeners and the close requests.
    const auto press = [&](const juce::KeyPress& key) {
        keys.heard.clear();
        closes.codes.clear();
        screen.pressKey(key);
        MessagePump::dispatchPending();
        return keys.heard;
    };
    const juce::KeyPress up(juce::KeyPress::upKey), down(juce::KeyPress::downKey), escape(juce::KeyPress::escapeKey),
        f6(juce::KeyPress::F6Key), letterQ('q', 0, 'q');

    // PRESET BANK: a press on a row gives the list the focus; the keys it does not use reach the
    // key bar's listeners with 111, each once, and Escape asks to close the window.
    auto& bank = *comp.presetBankPage;
    auto& presets = *bank.list;
    clickOn(presets, { 100, 2 * presets.rowHeight + 10 });
    ASSERT_EQ(presets.selectedRow, 2);
    ASSERT_TRUE(presets.hasKeyboardFocus(false));
    EXPECT_EQ(press(down), (Heard { { 111, 31 } }));
    EXPECT_EQ(press(up), (Heard { { 111, 30 } }));
    EXPECT_EQ(press(escape), (Heard { { 111, 27 } }));
    EXPECT_EQ(closes.codes, std::vector<int> { 122 });

    // The key bar with the focus offers its keys once, not again from the window.
    comp.keyBar->grabKeyboardFocus();
    EXPECT_EQ(press(down), (Heard { { 111, 31 } }));

    // The import dialog: its name field takes the focus and keeps what it uses (typing, the
    // arrows, Escape); a key it does not use goes on.
    clickButton(*bank.buttons[Plugin_Bank::setCurrentButton]);
    ASSERT_TRUE(bank.importDialog->isVisible());
    auto& nameField = bank.importDialog->nameField;
    ASSERT_TRUE(nameField.hasKeyboardFocus(false));
    EXPECT_EQ(press(letterQ), Heard {});
    EXPECT_TRUE(nameField.getText().containsChar('q'));
    EXPECT_EQ(press(down), Heard {});
    EXPECT_EQ(press(escape), Heard {});
    EXPECT_TRUE(closes.codes.empty());
    EXPECT_EQ(press(f6), (Heard { { 111, 205 } }));

    // CANCEL: the focus goes back to the list, whose keys reach the key bar again.
    clickButton(bank.importDialog->cancelButton);
    ASSERT_FALSE(bank.importDialog->isVisible());
    EXPECT_TRUE(presets.hasKeyboardFocus(false));
    EXPECT_EQ(press(down), (Heard { { 111, 31 } }));
    EXPECT_EQ(press(escape), (Heard { { 111, 27 } }));
    EXPECT_EQ(closes.codes, std::vector<int> { 122 });

    // RENAME's question: the field keeps its keys; CANCEL gives the keys back to the list.
    clickButton(*bank.buttons[Plugin_Bank::renameButton]);
    ASSERT_TRUE(bank.inputOverlay->isVisible());
    ASSERT_TRUE(bank.inputOverlay->textField.hasKeyboardFocus(false));
    EXPECT_EQ(press(up), Heard {});
    EXPECT_EQ(press(escape), Heard {});
    clickButton(bank.inputOverlay->cancelButton);
    ASSERT_FALSE(bank.inputOverlay->isVisible());
    EXPECT_TRUE(presets.hasKeyboardFocus(false));
    EXPECT_EQ(press(up), (Heard { { 111, 30 } }));

    // A notice over the list (no field): the list beneath keeps its row, the other keys go on.
    bank.showNotice("A notice");
    ASSERT_TRUE(bank.inputOverlay->isVisible());
    EXPECT_TRUE(screen.pressKey(down)) << "used by the page";
    EXPECT_EQ(press(down), Heard {});
    EXPECT_EQ(press(escape), (Heard { { 111, 27 } }));
    clickButton(bank.inputOverlay->confirmButton);
    ASSERT_FALSE(bank.inputOverlay->isVisible());
    EXPECT_EQ(press(down), (Heard { { 111, 31 } }));

    // LIBRARY: the same with 110, from its list and its question overlay.
    clickButton(*comp.tabs[Lib_Manager_Comp::libraryTab]);
    ASSERT_NE(comp.libraryPage, nullptr);
    auto& page = *comp.libraryPage;
    auto& library = *page.list;
    ASSERT_EQ(library.rowCount, 3);
    // The hidden page's focus went to the key bar.
    EXPECT_TRUE(comp.keyBar->hasKeyboardFocus(false));
    EXPECT_EQ(press(down), (Heard { { 110, 31 } }));
    clickOn(library, { 100, library.rowHeight + 10 });
    ASSERT_EQ(library.selectedRow, 1);
    ASSERT_TRUE(library.hasKeyboardFocus(false));
    EXPECT_EQ(press(down), (Heard { { 110, 31 } }));
    EXPECT_EQ(press(up), (Heard { { 110, 30 } }));
    EXPECT_EQ(press(escape), (Heard { { 110, 27 } }));
    EXPECT_EQ(closes.codes, std::vector<int> { 122 });

    clickButton(*page.buttons[LibClass::renameButton]);
    ASSERT_TRUE(page.inputOverlay->isVisible());
    auto& renameField = page.inputOverlay->textField;
    ASSERT_TRUE(renameField.hasKeyboardFocus(false));
    EXPECT_EQ(press(letterQ), Heard {});
    EXPECT_EQ(press(down), Heard {});
    EXPECT_EQ(press(escape), Heard {});
    EXPECT_EQ(press(f6), (Heard { { 110, 205 } }));
    clickButton(page.inputOverlay->cancelButton);
    ASSERT_FALSE(page.inputOverlay->isVisible());
    EXPECT_TRUE(library.hasKeyboardFocus(false));
    EXPECT_EQ(press(down), (Heard { { 110, 31 } }));

    // DELETE's question: the list beneath keeps the row the question names until it is answered.
    clickButton(*page.buttons[LibClass::deleteButton]);
    ASSERT_TRUE(page.inputOverlay->isVisible());
    ASSERT_FALSE(page.inputOverlay->textField.isVisible());
    EXPECT_EQ(press(down), Heard {});
    EXPECT_EQ(press(up), Heard {});
    EXPECT_EQ(press(escape), (Heard { { 110, 27 } }));
    clickButton(page.inputOverlay->cancelButton);
    ASSERT_FALSE(page.inputOverlay->isVisible());
    EXPECT_EQ(library.entryTotal(), 3);
    EXPECT_EQ(press(up), (Heard { { 110, 30 } }));

    // The key state reaches the key bar too: the computer-key player ends the note of a key let go.
    auto keyboard = std::make_shared<FakeKeyDownQuery>();
    engine().keyPlayer.keyDown = keyboard;
    connect();
    engine().settings.setByte(SettingsBlock::computerKeysOn, 1);
    ASSERT_TRUE(library.hasKeyboardFocus(false));
    keyboard->press('X');
    EXPECT_TRUE(screen.pressKey(juce::KeyPress('X', juce::ModifierKeys::shiftModifier, 'X')));
    ASSERT_EQ(device->sentBytes().size(), 1u) << "the note";
    EXPECT_EQ(device->sentBytes()[0][0] & 0xf0, 0x90);
    keyboard->release('X');
    EXPECT_TRUE(screen.getPeer()->handleKeyUpOrDown(false));
    ASSERT_EQ(device->sentBytes().size(), 2u) << "its end";
    EXPECT_EQ(device->sentBytes()[1][0] & 0xf0, 0x80);

    screen.removeChildComponent(&comp);
}
