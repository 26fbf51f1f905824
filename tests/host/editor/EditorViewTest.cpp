// The instrument's editor opened and closed through its VST3 view (IPlugView attached to a real X
// window) the way a host does it, again and again. Needs an X display; ctest runs it under
// xvfb-run. A JUCE assertion or a leaked object in the plug-in fails the run (see CMakeLists).

#include "support/BareXServer.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadInstrument()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, juce::File(VARNEX_INSTRUMENT_BUNDLE).getFullPathName());
    if (found.size() != 1)
        return nullptr;

    juce::String error;
    return format.createInstanceFromDescription(*found.getFirst(), 48000.0, 512, error);
}

// A host's window on screen with the plug-in's view in it: the view is attached to the window's
// native handle as soon as it is inside a window on screen. Going, it closes the view as a host
// does and takes the window off the screen.
struct HostWindow
{
    explicit HostWindow(juce::AudioPluginInstance& plugin) : instance(plugin)
    {
        window.setBounds(0, 0, 1200, 700);
        window.addToDesktop(0);
        window.setVisible(true);
        view.reset(instance.createEditorIfNeeded());
        if (view != nullptr)
            window.addAndMakeVisible(*view);
    }

    ~HostWindow()
    {
        closeView();
        window.removeFromDesktop();
    }

    void closeView()
    {
        if (view != nullptr)
            instance.editorBeingDeleted(view.get());
        view.reset();
    }

    juce::AudioPluginInstance& instance;
    juce::Component window;
    std::unique_ptr<juce::AudioProcessorEditor> view;
};
} // namespace

TEST(InstrumentEditorView, OpensAndClosesTwentyTimesInAHostWindow)
{
    // Before the plug-in's JUCE first opens the display.
    if (! prepareBareXServer())
        GTEST_SKIP() << "needs an X display";

    auto instance = loadInstrument();
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(instance->hasEditor());

    for (int round = 0; round < 20; ++round)
    {
        {
            HostWindow host(*instance);
            ASSERT_NE(host.view, nullptr) << round;
            MessagePump::runFor(round == 0 ? 1500 : 250);

            // The plug-in's own size reaches the host through the view.
            const auto& view = *host.view;
            EXPECT_GE(view.getWidth(), 454) << round;
            EXPECT_GE(view.getHeight(), 298) << round;
            EXPECT_LE(view.getWidth(), 2426) << round;
            EXPECT_LE(view.getHeight(), 644) << round;

            host.closeView();
            MessagePump::runFor(50);
        }
        MessagePump::runFor(20);
    }

    instance.reset();
    MessagePump::runFor(100);
}

TEST(InstrumentEditorView, IsReleasedRightAfterItsViewClosesTwentyTimes)
{
    if (! prepareBareXServer())
        GTEST_SKIP() << "needs an X display";

    // A host that closes the view and releases the plug-in at once (as when a project closes):
    // the plug-in's JUCE shuts down on the host's thread, which is then no longer the plug-in's
    // message thread, so nothing of the editor may leave a timer running behind it.
    for (int round = 0; round < 20; ++round)
    {
        auto instance = loadInstrument();
        ASSERT_NE(instance, nullptr) << round;

        {
            HostWindow host(*instance);
            ASSERT_NE(host.view, nullptr) << round;
            MessagePump::runFor(300);
        }

        // Released between 0 and 147 ms after the view closed.
        MessagePump::runFor((round * 7) % 150);
        instance.reset();
    }
    MessagePump::runFor(100);
}
