// Real X11 key events, sent by xdotool to a key bar and a program finder on a virtual display:
// what the platform really delivers (lower-case letters with Ctrl or Alt held, the shifted
// character with Shift) must reach the listeners and the search as on every other platform.
//
// The test starts this program again under xvfb-run with only this test selected; that child
// opens the windows and presses the keys. The tests around it stay without a display.

#include "controls/keyboard/KeyPlayClass.h"
#include "controls/pages/ContainerClass.h"

#include "controls/KeyboardTestSupport.h"
#include "support/BareXServer.h"
#include "support/MessagePump.h"
#include "support/VirtualDisplay.h"

#include <gmock/gmock.h>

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
    VirtualDisplay::run({ "xdotool", "mousemove", "300", "160" });
    MessagePump::runFor(300);
}

// Presses the keys through the X server (the XTEST extension, as a real keyboard would), then
// lets JUCE read the events.
void press(const juce::String& keys)
{
    juce::StringArray arguments { "xdotool", "key", "--delay", "30" };
    arguments.addTokens(keys, " ", "");
    VirtualDisplay::run(arguments);
    MessagePump::runFor(400);
}

using X11KeyEvents = KeyboardTest;
} // namespace

TEST_F(X11KeyEvents, RealKeyEventsGiveTheDocumentedCodesAndTypeShiftedCharacters)
{
    if (VirtualDisplay::ranCurrentTestInChild(childVariable, 1024, 768))
        return;

    ASSERT_NE(juce::SystemStats::getEnvironmentVariable("DISPLAY", {}), juce::String());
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
