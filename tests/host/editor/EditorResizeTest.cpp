// A host built on JUCE's VST3 hosting resizes the instrument's view: its window asks the view
// whether it can be resized, lets the view limit the size it wants (checkSizeConstraint), then
// gives it that size (onSize). The view takes any size within the editor's limits and the nearest
// such size for any other; the plug-in's own window, as the X server has it, follows, and the next
// view opens at the size the window was left at. Needs an X display; ctest runs it under xvfb-run.

#include "host/HostedBundle.h"
#include "support/BareXServer.h"
#include "support/MessagePump.h"
#include "support/VirtualDisplay.h"

#include <gmock/gmock.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// The size of the plug-in's own window as the X server has it: the innermost window inside the
// host's window (the host embeds it in a frame of its own).
std::vector<juce::Point<int>> pluginWindowSizes(juce::Component& hostWindow)
{
    const auto id = (juce::uint64) (juce::pointer_sized_uint) hostWindow.getPeer()->getNativeHandle();
    const auto tree = VirtualDisplay::run({ "xwininfo", "-tree", "-id", juce::String(id) });

    // "        0x400014 (has no name): ()  1200x600+0+0  +0+0", indented by its depth.
    std::vector<juce::Point<int>> sizes;
    int deepest = 0;
    for (const auto& line : juce::StringArray::fromLines(tree))
    {
        if (! line.trim().startsWith("0x"))
            continue;
        const int depth = line.indexOf("0x");
        if (depth < deepest)
            continue;
        if (depth > deepest)
            sizes.clear();
        deepest = depth;
        const auto geometry = line.fromLastOccurrenceOf(")", false, false).trim().upToFirstOccurrenceOf("+", false, false);
        sizes.emplace_back(geometry.upToFirstOccurrenceOf("x", false, false).getIntValue(),
                           geometry.fromFirstOccurrenceOf("x", false, false).getIntValue());
    }
    return sizes;
}
} // namespace

TEST(InstrumentEditorResize, TheHostResizesTheViewWithinTheEditorsLimits)
{
    // Before the plug-in's JUCE first opens the display.
    if (! prepareBareXServer())
        GTEST_SKIP() << "needs an X display";
    ASSERT_TRUE(VirtualDisplay::isInstalled("xwininfo")) << "xwininfo (x11-utils) is missing (./setup.sh test installs it)";

    auto instance = HostedBundle::load(VARNEX_INSTRUMENT_BUNDLE);
    ASSERT_NE(instance, nullptr);

    juce::Component window;
    window.setBounds(0, 0, 1900, 1000);
    window.addToDesktop(0);
    window.setVisible(true);

    // The host's view of the plug-in, attached to the window's native handle as soon as it is in
    // the window on screen; it goes before the window does.
    std::unique_ptr<juce::AudioProcessorEditor> view;
    const auto openView = [&]
    {
        view.reset(instance->createEditorIfNeeded());
        if (view == nullptr)
            return false;
        window.addAndMakeVisible(*view);
        MessagePump::runFor(1000);
        return true;
    };
    const auto closeView = [&]
    {
        instance->editorBeingDeleted(view.get());
        view.reset();
        MessagePump::runFor(50);
    };

    ASSERT_TRUE(openView());

    struct Case
    {
        int askedWidth, askedHeight;
        int width, height;
    };
    const Case cases[] = {
        { 300, 200, 454, 298 },
        { 3000, 900, 2426, 644 },
        { 1200, 600, 1200, 600 },
    };
    for (const auto& c : cases)
    {
        // The host's window gets a new size, as when the user drags its frame.
        view->setSize(c.askedWidth, c.askedHeight);
        MessagePump::runFor(300);

        const juce::Point<int> expected(c.width, c.height);
        EXPECT_EQ(juce::Point<int>(view->getWidth(), view->getHeight()), expected) << c.askedWidth << " x " << c.askedHeight;
        EXPECT_THAT(pluginWindowSizes(window), ::testing::ElementsAre(expected)) << c.askedWidth << " x " << c.askedHeight;
    }

    closeView();

    // The main editor followed the window and stored its size: the next view opens at it.
    ASSERT_TRUE(openView());
    EXPECT_EQ(view->getWidth(), 1200);
    EXPECT_EQ(view->getHeight(), 600);
    EXPECT_THAT(pluginWindowSizes(window), ::testing::ElementsAre(juce::Point<int>(1200, 600)));

    closeView();
    window.removeFromDesktop();
    instance.reset();
    MessagePump::runFor(100);
}
