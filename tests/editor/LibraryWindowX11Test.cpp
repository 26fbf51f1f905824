// The library window as a real X11 window on a virtual display: opened by the main editor, moved
// by a real drag of its title strip, hidden by a real Escape, opened again as the same window,
// and gone from the X server when the main editor goes with the window open; its keys after
// real presses on the rows of both pages' lists and after their overlays close; and its keys as it
// opens from the main editor's window, by a real click on the library button or a real F5, with
// no press in it. Everything else about the window is tested without a display
// (MainCompLibraryTest, Lib_Manager_CompTest, Lib_Manager_WinTest, MainCompKeysTest).
//
// Each test starts this program again under xvfb-run with only itself selected; that child opens
// the windows and sends the events (xdotool) and reads the server's view (xwininfo, xprop).

#include "VirtualDisplayEditorTest.h"

#include "library/LibClass.h"
#include "library/LibraryTestSupport.h"
#include "library/Lib_Manager_Comp.h"
#include "library/Lib_Manager_Win.h"
#include "library/Plugin_Bank.h"

namespace
{
constexpr const char* childVariable = "VARNEX_LIBRARY_WINDOW_X11_CHILD";

// What the X server says of a window: whether it is mapped, where, how large, and whether it asks
// window managers to keep it above the others.
struct ServerView
{
    bool exists = false, viewable = false, keptAbove = false;
    juce::Rectangle<int> bounds;
};

int valueAfter(const juce::String& text, const juce::String& label)
{
    return text.fromFirstOccurrenceOf(label, false, false).trim().getIntValue();
}

ServerView serverView(juce::uint64 windowId)
{
    const auto info = VirtualDisplay::run({ "xwininfo", "-id", juce::String(windowId) });
    ServerView view;
    view.exists = info.contains("Map State:");
    view.viewable = info.contains("Map State: IsViewable");
    view.keptAbove = VirtualDisplay::run({ "xprop", "-id", juce::String(windowId), "_NET_WM_STATE" })
                         .contains("_NET_WM_STATE_ABOVE");
    view.bounds = { valueAfter(info, "Absolute upper-left X:"), valueAfter(info, "Absolute upper-left Y:"),
                    valueAfter(info, "Width:"), valueAfter(info, "Height:") };
    return view;
}

class LibraryWindowX11 : public VirtualDisplayEditorTest
{
protected:
    LibraryWindowX11() : VirtualDisplayEditorTest(childVariable) {}

    // The editor's window comes from showMainInWindow; the library window opens centred on the
    // screen, beside the editor's library button, so the pointer stays off it.

    // Opens the library window as a user does, by a real click on the editor's library button or a
    // real F5 to the editor's window, and leaves it the time a user would take to start typing.
    Lib_Manager_Win& openByButton()
    {
        clickOn(*main->appBar->settingsButton, { 18, 18 });
        return shownLibraryWindow();
    }

    Lib_Manager_Win& openByF5()
    {
        xdotool("key F5");
        return shownLibraryWindow();
    }

    Lib_Manager_Win& shownLibraryWindow()
    {
        MessagePump::runFor(500);
        auto* window = main->libraryWindow();
        if (window == nullptr || window->content == nullptr || ! window->isShowing())
            throw std::runtime_error("the library window did not open");
        return *window;
    }

    // A real click at a point of a component of the window.
    static void clickOn(juce::Component& component, juce::Point<int> local)
    {
        const auto p = component.localPointToGlobal(local);
        xdotool("mousemove " + juce::String(p.x) + " " + juce::String(p.y) + " click 1");
    }

    // Opens the library window as F5 does and waits until it is on the screen.
    Lib_Manager_Win& openLibraryWindow()
    {
        main->openPresetManager();
        MessagePump::runFor(500);
        auto* window = main->libraryWindow();
        if (window == nullptr || window->content == nullptr || ! window->isShowing())
            throw std::runtime_error("the library window did not open");
        return *window;
    }
};
} // namespace

TEST_F(LibraryWindowX11, TheRealWindowOpensMovesHidesReopensAndGoesWithTheEditor)
{
    if (VirtualDisplay::ranCurrentTestInChild(childVariable, 1920, 1080))
        return;

    ASSERT_TRUE(displayReady);
    ASSERT_TRUE(Lib_Manager_Win::desktopAvailable());

    // The first opening: a window of its own on the desktop, centred, on top, without a frame.
    main->openPresetManager();
    MessagePump::runFor(500);
    auto* window = main->libraryWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isOnDesktop());
    ASSERT_NE(window->getPeer(), nullptr);
    const auto windowId = (juce::uint64) (juce::pointer_sized_uint) window->getPeer()->getNativeHandle();
    EXPECT_TRUE(window->isShowing());

    auto view = serverView(windowId);
    EXPECT_TRUE(view.viewable);
    EXPECT_TRUE(view.keptAbove);
    EXPECT_EQ(view.bounds, juce::Rectangle<int>(460, 230, 1000, 620));

    // A real drag by the title strip moves the window by the mouse's way; one that starts just
    // below the strip (y 20) moves nothing.
    xdotool("mousemove 960 240 mousedown 1");
    xdotool("mousemove 1000 270");
    xdotool("mousemove 1010 290 mouseup 1");
    view = serverView(windowId);
    EXPECT_EQ(view.bounds.getPosition(), juce::Point<int>(510, 280));
    EXPECT_EQ(window->getScreenPosition(), juce::Point<int>(510, 280));

    xdotool("mousemove 1010 300 mousedown 1");
    xdotool("mousemove 1060 340 mouseup 1");
    EXPECT_EQ(serverView(windowId).bounds.getPosition(), juce::Point<int>(510, 280));

    // A real Escape, with the window holding the keyboard focus, hides it.
    window->getPeer()->grabFocus();
    window->content->keyBar->grabKeyboardFocus();
    MessagePump::runFor(200);
    xdotool("key Escape");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(serverView(windowId).viewable);

    // Opened again: the same window and content, where it was, on top, with the keys.
    auto* content = window->content;
    main->openPresetManager();
    MessagePump::runFor(500);
    EXPECT_EQ(main->libraryWindow(), window);
    EXPECT_EQ(window->content, content);
    ASSERT_NE(window->getPeer(), nullptr);
    const auto reopenedId = (juce::uint64) (juce::pointer_sized_uint) window->getPeer()->getNativeHandle();
    view = serverView(reopenedId);
    EXPECT_TRUE(view.viewable);
    EXPECT_TRUE(view.keptAbove);
    EXPECT_EQ(view.bounds, juce::Rectangle<int>(510, 280, 1000, 620));

    // The main editor goes with the window open: the window goes first and leaves the server.
    main.reset();
    MessagePump::runFor(300);
    EXPECT_FALSE(serverView(reopenedId).exists);
}

TEST_F(LibraryWindowX11, DownUpAndEscapeWorkAfterAPressOnARowAndAfterAnOverlayCloses)
{
    if (VirtualDisplay::ranCurrentTestInChild(childVariable, 1920, 1080))
        return;

    ASSERT_TRUE(displayReady);
    libtest::writeFile(defaultLibraryFile(), libtest::libraryImage(libtest::entries(3)));
    engine().hostProgramIndex = 5;

    // Opened by F5 with the import dialog, whose name field has the keys: it keeps the arrows.
    auto& window = openLibraryWindow();
    auto& content = *window.content;
    auto& bank = *content.presetBankPage;
    auto& presets = *bank.list;
    ASSERT_NE(bank.importDialog, nullptr);
    ASSERT_TRUE(bank.importDialog->isShowing());
    clickOn(bank.importDialog->nameField, { 10, 10 });
    ASSERT_TRUE(bank.importDialog->nameField.hasKeyboardFocus(false));
    xdotool("key Down");
    EXPECT_EQ(presets.selectedRow, 5);

    // CANCEL, then Down, Up and Escape: the selection moves and the window closes.
    clickOn(bank.importDialog->cancelButton, { 20, 10 });
    ASSERT_FALSE(bank.importDialog->isVisible());
    xdotool("key Down");
    EXPECT_EQ(presets.selectedRow, 6);
    EXPECT_EQ(engine().hostProgramIndex.load(), 6);
    xdotool("key Up");
    xdotool("key Up");
    EXPECT_EQ(presets.selectedRow, 4);
    xdotool("key Escape");
    EXPECT_FALSE(window.isVisible());

    // Opened again (the import dialog with it): CANCEL, a press on a row, Down and Escape.
    openLibraryWindow();
    clickOn(bank.importDialog->cancelButton, { 20, 10 });
    // The third row in view.
    const int pressedRow = presets.scroll.firstVisibleRow + 2;
    clickOn(presets, { 100, 2 * presets.rowHeight + 10 });
    ASSERT_EQ(presets.selectedRow, pressedRow);
    xdotool("key Down");
    EXPECT_EQ(presets.selectedRow, pressedRow + 1);
    xdotool("key Escape");
    EXPECT_FALSE(window.isVisible());

    // The LIBRARY page: a press on a row of its list, then the arrows and Escape.
    openLibraryWindow();
    clickOn(*content.tabs[Lib_Manager_Comp::libraryTab], { 20, 10 });
    ASSERT_NE(content.libraryPage, nullptr);
    auto& page = *content.libraryPage;
    auto& library = *page.list;
    ASSERT_EQ(library.rowCount, 3);
    clickOn(library, { 100, 10 });
    ASSERT_EQ(library.selectedRow, 0);
    xdotool("key Down");
    xdotool("key Down");
    EXPECT_EQ(library.selectedRow, 2);
    xdotool("key Up");
    EXPECT_EQ(library.selectedRow, 1);

    // Its question overlay: RENAME's field takes what is typed and keeps the arrows; after CANCEL
    // the list has the keys again.
    clickOn(*page.buttons[LibClass::renameButton], { 20, 10 });
    auto& field = page.inputOverlay->textField;
    ASSERT_TRUE(field.hasKeyboardFocus(false));
    field.setText({}, false);
    xdotool("type --delay 40 Pad");
    EXPECT_EQ(field.getText(), juce::String("Pad"));
    xdotool("key Down");
    EXPECT_EQ(library.selectedRow, 1);
    clickOn(page.inputOverlay->cancelButton, { 20, 10 });
    ASSERT_FALSE(page.inputOverlay->isVisible());
    xdotool("key Down");
    EXPECT_EQ(library.selectedRow, 2);
    xdotool("key Escape");
    EXPECT_FALSE(window.isVisible());
}

// The window takes the keys as it opens, with no click in it and no focus given by the test: on
// the PRESET BANK page the import dialog's name field takes what is typed after the name it shows,
// whether the window was hidden or still open behind the editor's focus with a list row holding
// the focus inside it.
TEST_F(LibraryWindowX11, TheImportDialogTakesWhatIsTypedAsTheWindowOpens)
{
    if (VirtualDisplay::ranCurrentTestInChild(childVariable, 1920, 1080))
        return;

    ASSERT_TRUE(displayReady);
    showMainInWindow();

    auto& window = openByButton();
    auto& bank = *window.content->presetBankPage;
    ASSERT_NE(bank.importDialog, nullptr);
    auto& field = bank.importDialog->nameField;
    ASSERT_TRUE(field.isShowing());
    auto name = field.getText();
    xdotool("type --delay 40 Pad");
    EXPECT_EQ(field.getText(), name + "Pad");
    EXPECT_TRUE(field.hasKeyboardFocus(false));

    // Closed, then opened by F5 from the editor.
    window.setVisible(false);
    focusMainWindow();
    openByF5();
    name = field.getText();
    xdotool("type --delay 40 Bass");
    EXPECT_EQ(field.getText(), name + "Bass");

    // Left open with a preset row holding the focus while the user works in the editor, then
    // opened again by the button: the dialog's field, not the row, has the keys.
    clickOn(bank.importDialog->cancelButton, { 20, 10 });
    ASSERT_FALSE(bank.importDialog->isVisible());
    clickOn(*bank.list, { 100, 10 });
    ASSERT_TRUE(bank.list->hasKeyboardFocus(false));
    focusMainWindow();
    openByButton();
    ASSERT_TRUE(field.isShowing());
    name = field.getText();
    xdotool("type --delay 40 Lead");
    EXPECT_EQ(field.getText(), name + "Lead");
    EXPECT_TRUE(field.hasKeyboardFocus(false));
}

// The window reopened on its LIBRARY page, by the button and by F5, takes Escape (it hides) and
// the arrows with no click in it.
TEST_F(LibraryWindowX11, TheLibraryPageTakesTheKeysAsTheWindowOpens)
{
    if (VirtualDisplay::ranCurrentTestInChild(childVariable, 1920, 1080))
        return;

    ASSERT_TRUE(displayReady);
    libtest::writeFile(defaultLibraryFile(), libtest::libraryImage(libtest::entries(3)));
    showMainInWindow();

    // The first opening, on the PRESET BANK page; the user turns to the LIBRARY page and closes.
    auto& window = openByButton();
    auto& content = *window.content;
    clickOn(*content.tabs[Lib_Manager_Comp::libraryTab], { 20, 10 });
    ASSERT_NE(content.libraryPage, nullptr);
    auto& library = *content.libraryPage->list;
    ASSERT_EQ(library.rowCount, 3);
    xdotool("key Escape");
    ASSERT_FALSE(window.isVisible());

    focusMainWindow();
    openByButton();
    ASSERT_TRUE(content.libraryPage->isShowing());
    const int row = library.selectedRow;
    xdotool("key Down");
    EXPECT_EQ(library.selectedRow, row + 1);
    xdotool("key Escape");
    EXPECT_FALSE(window.isVisible());

    focusMainWindow();
    openByF5();
    ASSERT_TRUE(content.libraryPage->isShowing());
    xdotool("key Down");
    EXPECT_EQ(library.selectedRow, row + 2);
    xdotool("key Escape");
    EXPECT_FALSE(window.isVisible());

    // F6, from the library window, shows the editor's program banks.
    focusMainWindow();
    openByF5();
    xdotool("key F6");
    EXPECT_TRUE(main->bankShown);
}
