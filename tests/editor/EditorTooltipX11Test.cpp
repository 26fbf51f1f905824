// The editor's tooltips in a real X11 window on a virtual display: the real pointer (xdotool)
// rests on a top-bar button for a second, and the X server then holds exactly one tooltip window,
// mapped, with no JUCE assertion on the way. Which tip shows after how long is JUCE's; that the
// window has one tooltip window is the editor's.
//
// The test starts this program again under xvfb-run with only this test selected; that child
// opens the editor and moves the pointer, and reads the server's view (xwininfo).

#include "EditorTestSupport.h"

#include "support/BareXServer.h"
#include "support/VirtualDisplay.h"

namespace
{
constexpr const char* childVariable = "VARNEX_EDITOR_TOOLTIP_X11_CHILD";

// The windows the X server has that JUCE named as its tooltip windows and that are mapped.
int tooltipWindowsOnScreen()
{
    int count = 0;
    for (const auto& line : juce::StringArray::fromLines(VirtualDisplay::run({ "xwininfo", "-root", "-tree" })))
    {
        if (! line.contains("\"tooltip\""))
            continue;
        const auto id = line.trim().upToFirstOccurrenceOf(" ", false, false);
        if (VirtualDisplay::run({ "xwininfo", "-id", id }).contains("Map State: IsViewable"))
            ++count;
    }
    return count;
}

// JUCE's view of the same: tooltip windows showing on the desktop.
int tooltipWindowsShowing()
{
    auto& desktop = juce::Desktop::getInstance();
    int count = 0;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* tip = dynamic_cast<juce::TooltipWindow*>(desktop.getComponent(i)); tip != nullptr && tip->isVisible())
            ++count;
    return count;
}

class EditorTooltipX11 : public MainEditorTest
{
protected:
    void SetUp() override
    {
        // Before the editor is built: building it is the first time JUCE opens the display.
        if (VirtualDisplay::isChild(childVariable))
            displayReady = prepareBareXServer();
        MainEditorTest::SetUp();
    }

    bool displayReady = false;
};
} // namespace

TEST_F(EditorTooltipX11, RestingOnATopBarButtonShowsOneTooltipWindow)
{
    if (VirtualDisplay::ranCurrentTestInChild(childVariable, 1920, 1080))
        return;

    ASSERT_TRUE(displayReady);
    engine().aboutShown = true; // no About panel over the bar

    // The editor view in a window of the host's, on screen.
    auto& main = openEditor();
    juce::Component hostWindow;
    hostWindow.setBounds(100, 100, shell->getWidth(), shell->getHeight());
    hostWindow.addAndMakeVisible(*shell);
    hostWindow.addToDesktop(0);
    hostWindow.setVisible(true);
    // The window has the keyboard focus, as a window manager gives it to the window clicked last
    // (JUCE shows tips only in the application that has it, or in an embedded view).
    hostWindow.getPeer()->grabFocus();
    MessagePump::runFor(500);
    ASSERT_TRUE(main.isShowing());
    EXPECT_EQ(tooltipWindowsOnScreen(), 0);

    // "BANKS" carries a tip.
    auto& button = *main.appBar->buttons[0];
    ASSERT_TRUE(button.getTooltip().isNotEmpty());
    const auto centre = button.getScreenBounds().getCentre();
    VirtualDisplay::run({ "xdotool", "mousemove", juce::String(centre.x), juce::String(centre.y) });
    MessagePump::runFor(1200);

    EXPECT_EQ(tooltipWindowsOnScreen(), 1);
    EXPECT_EQ(tooltipWindowsShowing(), 1);

    // Out of the window the tip goes.
    VirtualDisplay::run({ "xdotool", "mousemove", "1900", "1060" });
    MessagePump::runFor(600);
    EXPECT_EQ(tooltipWindowsOnScreen(), 0);

    // The view goes before the host's window, as a host does it.
    shell.reset();
    MessagePump::runFor(50);
    hostWindow.removeFromDesktop();
    MessagePump::runFor(20);
}
