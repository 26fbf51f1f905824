// Real X11 key events, sent by xdotool to a key bar and a program finder on a virtual display:
// what the platform really delivers (lower-case letters with Ctrl or Alt held, the shifted
// character with Shift) must reach the listeners and the search as on every other platform.
//
// The test starts this program again under xvfb-run with only this test selected; that child
// opens the windows and presses the keys. The tests around it stay without a display.

#include "controls/keyboard/KeyPlayClass.h"
#include "controls/pages/ContainerClass.h"

#include "controls/KeyboardTestSupport.h"
#include "support/MessagePump.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <dlfcn.h>

namespace
{
constexpr const char* childVariable = "VARNEX_X11_KEY_EVENTS_CHILD";

struct Command
{
    int senderId, keyCode;
    bool shift, alt, ctrl;

    bool operator==(const Command& other) const
    {
        return senderId == other.senderId && keyCode == other.keyCode && shift == other.shift && alt == other.alt
               && ctrl == other.ctrl;
    }
};

void PrintTo(const Command& c, std::ostream* out)
{
    *out << "(" << c.senderId << ", " << c.keyCode << ", shift " << c.shift << ", alt " << c.alt << ", ctrl " << c.ctrl << ")";
}

class CommandLog : public KeyPlayListener
{
public:
    void spareCallback() override {}
    bool keyCommand(juce::int32 senderId, juce::int32 keyCode, bool shift, bool alt, bool, bool ctrl) override
    {
        commands.push_back({ senderId, keyCode, shift, alt, ctrl });
        return true;
    }
    void keyBarMouseDown(juce::int32, juce::int32) override {}
    void keyBarMouseUp(juce::int32, juce::int32) override {}
    void keyBarMouseDrag(juce::int32, juce::int32) override {}

    std::vector<Command> commands;
};

// What a window manager would have done before JUCE talks to a bare X server: Xlib's thread
// support (JUCE turns it on only in stand-alone applications), an error handler that does not end
// the process, and the window-manager atoms JUCE looks up without creating them. The connection
// stays open, so the server keeps the atoms. Xlib is loaded the way JUCE loads it.
bool prepareBareXServer()
{
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (xlib == nullptr)
        return false;

    using InitThreads = int (*)();
    using ErrorHandler = int (*)(void*, void*);
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    using OpenDisplay = void* (*)(const char*);
    using InternAtom = unsigned long (*)(void*, const char*, int);
    using Sync = int (*)(void*, int);

    auto initThreads = reinterpret_cast<InitThreads>(::dlsym(xlib, "XInitThreads"));
    auto setErrorHandler = reinterpret_cast<SetErrorHandler>(::dlsym(xlib, "XSetErrorHandler"));
    auto openDisplay = reinterpret_cast<OpenDisplay>(::dlsym(xlib, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<InternAtom>(::dlsym(xlib, "XInternAtom"));
    auto sync = reinterpret_cast<Sync>(::dlsym(xlib, "XSync"));
    if (initThreads == nullptr || setErrorHandler == nullptr || openDisplay == nullptr || internAtom == nullptr || sync == nullptr)
        return false;

    initThreads();
    setErrorHandler([](void*, void*) { return 0; });
    void* display = openDisplay(nullptr);
    if (display == nullptr)
        return false;

    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                              "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE_SKIP_TASKBAR",
                              "_NET_WM_STATE_ABOVE", "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS", "_NET_WORKAREA",
                              "_NET_WM_ALLOWED_ACTIONS" })
        internAtom(display, name, 0);
    sync(display, 0);
    return true;
}

juce::String run(const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    if (! process.start(arguments))
        return "could not start " + arguments[0];
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(10000);
    return output;
}

bool isInstalled(const juce::String& program)
{
    return run({ "sh", "-c", "command -v " + program }).trim().isNotEmpty();
}

// Puts the component on the virtual screen with the keyboard focus, the pointer over it.
void showFocused(juce::Component& component)
{
    component.setBounds(100, 100, 400, 120);
    component.addToDesktop(0);
    component.setVisible(true);
    MessagePump::runFor(300);
    component.toFront(true);
    if (auto* peer = component.getPeer())
        peer->grabFocus();
    component.grabKeyboardFocus();
    run({ "xdotool", "mousemove", "300", "160" });
    MessagePump::runFor(300);
}

// Presses the keys through the X server (the XTEST extension, as a real keyboard would), then
// lets JUCE read the events.
void press(const juce::String& keys)
{
    juce::StringArray arguments { "xdotool", "key", "--delay", "30" };
    arguments.addTokens(keys, " ", "");
    run(arguments);
    MessagePump::runFor(400);
}

using X11KeyEvents = KeyboardTest;
} // namespace

TEST_F(X11KeyEvents, RealKeyEventsGiveTheDocumentedCodesAndTypeShiftedCharacters)
{
    if (std::getenv(childVariable) == nullptr)
    {
        ASSERT_TRUE(isInstalled("xvfb-run")) << "xvfb-run is missing (./setup.sh test installs it)";
        ASSERT_TRUE(isInstalled("xdotool")) << "xdotool is missing (./setup.sh test installs it)";

        const auto self = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName();
        const auto output = run({ "env", juce::String(childVariable) + "=1", "xvfb-run", "-a", "-s", "-screen 0 1024x768x24",
                                  self, "--gtest_filter=X11KeyEvents.*" });
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output;
        EXPECT_FALSE(output.contains("JUCE Assertion failure")) << output;
        return;
    }

    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    ASSERT_TRUE(prepareBareXServer());
    setComputerKeys(false);

    {
        KeyPlayClass bar(&engine(), 7);
        CommandLog editor;
        bar.addListener(&editor);
        showFocused(bar);
        ASSERT_TRUE(bar.hasKeyboardFocus(false));

        press("ctrl+r");
        press("alt+b");
        press("ctrl+shift+s");
        EXPECT_THAT(editor.commands, ::testing::ElementsAre(Command { 7, 'R', false, false, true },
                                                            Command { 7, 'B', false, true, false },
                                                            Command { 7, 'S', true, false, true }));
        bar.removeFromDesktop();
    }

    {
        engine().groups[4]->setSlotName(3, "(Strings)");
        engine().groups[6]->setSlotName(0, "!Lead");
        ContainerClass finder(processor.get());
        showFocused(finder);
        ASSERT_TRUE(finder.hasKeyboardFocus(false));

        press("alt+shift+9");
        EXPECT_EQ(finder.typedText, "(");
        press("alt+s");
        EXPECT_EQ(finder.typedText, "(S");
        EXPECT_EQ(finder.nameField.getText(), "(S");

        press("BackSpace BackSpace alt+shift+1");
        EXPECT_EQ(finder.typedText, "!");
        finder.removeFromDesktop();
    }
    MessagePump::runFor(100);
}
