#include "library/JuceFileDialogRunner.h"

#include <gtest/gtest.h>

// The system's dialogs are not shown here; what they are asked for is.
TEST(JuceFileDialogRunner, ASaveDialogWarnsBeforeReplacingOnlyWhenTheRequestSaysSo)
{
    using Browser = juce::FileBrowserComponent;
    struct Case
    {
        bool save, warn;
        int flags;
    };
    const Case cases[] = {
        { true, true, Browser::canSelectFiles | Browser::saveMode | Browser::warnAboutOverwriting },
        { true, false, Browser::canSelectFiles | Browser::saveMode },
        { false, false, Browser::canSelectFiles | Browser::openMode },
    };
    for (const auto& c : cases)
    {
        FileDialogRunner::Request request;
        request.save = c.save;
        request.warnBeforeReplacing = c.warn;
        EXPECT_EQ(JuceFileDialogRunner::chooserFlags(request), c.flags) << c.save << c.warn;
    }

    // On Linux zenity and JUCE's own box ask when told to warn and kdialog never does, so the
    // runner is not trusted to ask: the file helper tells it not to warn and its caller asks.
    const JuceFileDialogRunner runner;
   #if JUCE_LINUX || JUCE_BSD
    EXPECT_FALSE(runner.confirmsReplacing());
   #else
    EXPECT_TRUE(runner.confirmsReplacing());
   #endif
}
