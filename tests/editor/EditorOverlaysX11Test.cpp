// The main editor in a real X11 window on a virtual display, used with real key presses and mouse
// drags (xdotool): the keys reach the key commands while an overlay holds the keyboard focus, the
// "Write to" dialog's rename field takes what is typed as soon as it opens, and the zoom corner
// keeps at its release the zoom its last drag step showed. Everything else about these is tested
// without a display (MainCompKeysTest, MainCompCommandsTest).
//
// Each test starts this program again under xvfb-run with only itself selected; that child opens
// the window and sends the events.

#include "VirtualDisplayEditorTest.h"

namespace
{
constexpr const char* childVariable = "VARNEX_EDITOR_OVERLAYS_X11_CHILD";

class EditorOverlaysX11 : public VirtualDisplayEditorTest
{
protected:
    EditorOverlaysX11() : VirtualDisplayEditorTest(childVariable) {}

    bool ranInChild() { return VirtualDisplay::ranCurrentTestInChild(childVariable, 1280, 800); }

    // The main editor in a window of its own, with the keyboard focus of the server, and the
    // pointer where a user's hand would be: over the window.
    void showInWindow()
    {
        showMainInWindow();
        xdotool("mousemove 600 300");
    }

    // A point of a component of the editor, on the screen.
    static juce::String screenPoint(juce::Component& component, juce::Point<int> local)
    {
        const auto p = component.localPointToGlobal(local);
        return juce::String(p.x) + " " + juce::String(p.y);
    }
};
} // namespace

TEST_F(EditorOverlaysX11, EscapeAndF6WorkWhileTheAboutPanelIsOpen)
{
    if (ranInChild())
        return;
    // The real FILE menu: as it closes it gives the keyboard focus back to where it was, behind
    // the About panel that has just opened.
    main->menuRunner = asyncMenuRunner();
    showInWindow();
    const auto openAboutFromTheFileMenu = [this] {
        xdotool("mousemove " + screenPoint(*main->appBar->buttons[main->appBar->fileIndex], { 25, 8 }) + " click 1", 600);
        xdotool("mousemove " + screenPoint(*main, { 140, 86 }) + " click 1", 600); // "About"
    };

    openAboutFromTheFileMenu();
    ASSERT_TRUE(main->aboutShown);
    ASSERT_TRUE(main->aboutPanel->isCurrentlyModal(false));
    xdotool("key Escape");
    EXPECT_FALSE(main->aboutShown);
    EXPECT_EQ(main->aboutPanel, nullptr);

    openAboutFromTheFileMenu();
    ASSERT_TRUE(main->aboutShown);
    xdotool("key F6");
    EXPECT_FALSE(main->aboutShown);
    EXPECT_TRUE(main->bankShown);
    EXPECT_TRUE(main->bankComp->isShowing());

    // Opened as on a first opening (no menu), the panel itself holds the keys.
    main->toggleAbout(0);
    MessagePump::runFor(300);
    ASSERT_TRUE(main->aboutPanel->hasKeyboardFocus(false));
    xdotool("key Escape");
    EXPECT_FALSE(main->aboutShown);
}

TEST_F(EditorOverlaysX11, TheRenameFieldTakesWhatIsTypedAsSoonAsItOpens)
{
    if (ranInChild())
        return;
    showInWindow();

    // WRITE's shortcut, then a real click on the name line of the dialog's display.
    xdotool("key ctrl+w");
    ASSERT_TRUE(main->writeShown);
    xdotool("mousemove " + screenPoint(*main->writeSnd->display, { 100, 34 }) + " click 1");
    ASSERT_TRUE(main->writeSnd->renameOpen);
    auto& field = *main->writeSnd->renamePanel->nameEditor;
    EXPECT_TRUE(field.hasKeyboardFocus(false));

    // The whole old name is selected, so what is typed replaces it.
    xdotool("type --delay 40 Brassy");
    EXPECT_EQ(field.getText(), juce::String("Brassy"));
    xdotool("mousemove " + screenPoint(*main->writeSnd->renamePanel->okButton, { 20, 9 }) + " click 1");
    EXPECT_EQ(main->writeSnd->display->programName, juce::String("Brassy          "));

    // Escape, wherever the focus went in the dialog, closes it.
    xdotool("key Escape");
    EXPECT_FALSE(main->writeShown);
}

TEST_F(EditorOverlaysX11, TheZoomCornerKeepsTheZoomOfTheLastDragStepAtItsRelease)
{
    if (ranInChild())
        return;
    showInWindow();

    auto& corner = main->zoomCorner();
    const auto storedZoom = [this] { return engine().settings.getInt32(SettingsBlock::panelZoom); };
    const auto start = corner.localPointToGlobal(juce::Point<int>(45, 7));
    xdotool("mousemove " + juce::String(start.x) + " " + juce::String(start.y) + " mousedown 1");

    // Up in four steps to 60 %, then down again a little; each step is laid out before the next.
    int storedAtLastStep = 0;
    for (const int way : { -30, -70, -110, -130, -120 })
    {
        xdotool("mousemove " + juce::String(start.x) + " " + juce::String(start.y + way), 200);
        storedAtLastStep = storedZoom();
    }
    EXPECT_LT(storedAtLastStep, 700);
    const int shownAtLastStep = corner.zoomPercent;
    xdotool("mouseup 1");

    EXPECT_EQ(storedZoom(), storedAtLastStep);
    EXPECT_EQ(corner.zoomPercent, shownAtLastStep);
}

