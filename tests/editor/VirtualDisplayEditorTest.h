#pragma once

#include "CommandTestSupport.h"

#include "support/BareXServer.h"
#include "support/VirtualDisplay.h"

// A main editor test (see EditorCommandTest) for what only a real X server shows: the test
// starts its program again under xvfb-run with only itself selected, and that child, which has
// the environment variable childMark set, opens the windows and sends real events (xdotool).
class VirtualDisplayEditorTest : public EditorCommandTest
{
protected:
    explicit VirtualDisplayEditorTest(const char* childMarkToUse) : childMark(childMarkToUse) {}

    void SetUp() override
    {
        // Before the editor is built: building it is the first time JUCE opens the display.
        if (VirtualDisplay::isChild(childMark))
            displayReady = prepareBareXServer();
        EditorCommandTest::SetUp();
    }

    void TearDown() override
    {
        if (mainWindow != nullptr)
        {
            mainWindow->removeChildComponent(main.get());
            mainWindow.reset();
        }
        EditorCommandTest::TearDown();
    }

    // The main editor in a window of its own at (100, 50), holding the server's keyboard focus as
    // after the user's last click in it.
    void showMainInWindow()
    {
        ASSERT_TRUE(displayReady);
        mainWindow = std::make_unique<juce::Component>();
        mainWindow->setBounds(100, 50, main->getWidth(), main->getHeight());
        mainWindow->addAndMakeVisible(*main);
        mainWindow->addToDesktop(0);
        mainWindow->setVisible(true);
        MessagePump::runFor(500);
        focusMainWindow();
    }

    void focusMainWindow()
    {
        ASSERT_NE(mainWindow->getPeer(), nullptr);
        mainWindow->getPeer()->grabFocus();
        MessagePump::runFor(300);
    }

    // Runs xdotool with the arguments, then lets JUCE take the events.
    static void xdotool(const juce::String& arguments, int settleMilliseconds = 300)
    {
        juce::StringArray command { "xdotool" };
        command.addTokens(arguments, " ", "");
        VirtualDisplay::run(command);
        MessagePump::runFor(settleMilliseconds);
    }

    const char* const childMark;
    bool displayReady = false;
    std::unique_ptr<juce::Component> mainWindow;
};
