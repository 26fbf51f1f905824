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
};
