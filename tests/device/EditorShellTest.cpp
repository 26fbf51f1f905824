/*
 * Checks the editor shell the processor creates: the size it opens at from the stored size and the
 * display, the limits it shares with its resize corner and with hosts, how its main component
 * keeps filling it, and which change messages it follows. Each test opens a shell through the
 * processor's createEditor and reads its public members mainComp, resizeCorner and sizeLimits
 * directly. Settings written to the engine decide the first size, so they must be set before
 * openEditor is called. The processor's mainComponentFactory lets a test put in its own main
 * component before the open.
 */
#include "ProcessorTestSupport.h"

#include "device/VarnexAudioProcessorEditor.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"

#include <gmock/gmock.h>

namespace
{
using EditorShell = ProcessorTest;
using Shell = VarnexAudioProcessorEditor;

// A main component that announces a change of its own, as the main editor does after a layout.
class AnnouncingComponent : public juce::Component, public juce::ChangeBroadcaster
{
public:
    // Records its own destruction through the caller's flag, so a test can see when the shell lets
    // go of it; the flag must outlive the component.
    explicit AnnouncingComponent(bool* destroyedFlag) : destroyed(destroyedFlag) {}
    ~AnnouncingComponent() override { *destroyed = true; }
    bool* destroyed;
};

// createEditor returns a base editor pointer; the cast gives null, and so an empty unique_ptr, if
// the editor is not a shell, which the tests check before use.
std::unique_ptr<Shell> openEditor(VarnexAudioProcessor& processor)
{
    return std::unique_ptr<Shell>(dynamic_cast<Shell*>(processor.createEditor()));
}

// Builds a left-button drag on the given component that began at from and is now at to, with one
// time for both down and now and the drag flag set.
juce::MouseEvent dragEvent(juce::Component& component, juce::Point<float> from, juce::Point<float> to)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), to, juce::ModifierKeys::leftButtonModifier,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &component, &component, now, from, now, 1, true);
}
} // namespace

TEST(EditorShellSize, FirstSizeFromTheStoredSizeAndTheDisplay)
{
    struct Case
    {
        int storedWidth, storedHeight, displayWidth, displayHeight;
        int width, height;
    };
    // Each case gives the stored size, the display size and the size expected; the cases show 454
    // x 298 as the smallest window and 2426 x 644 as the largest, e.g. a stored 120 x 120 rises to
    // 454 x 298 and a stored width of 3000 falls to 2426.
    const Case cases[] = {
        { 1200, 500, 1440, 900, 1200, 500 },  // the stored size
        { 455, 299, 1440, 900, 455, 299 },    // any stored size of at least 100 x 100 within the limits
        { 120, 120, 1440, 900, 454, 298 },    // a damaged record: the smallest window
        { 300, 150, 1440, 900, 454, 298 },
        { 100, 700, 1440, 900, 454, 644 },
        { 3000, 50, 3840, 2160, 2426, 644 },  // a stored width wider than the largest window
        { 50, 500, 1440, 900, 1000, 500 },    // width too small: both from the fallback
        { 0, 0, 2560, 1440, 2426, 644 },      // a large display
        { 0, 0, 1440, 900, 1000, 644 },
        { 800, 50, 1440, 900, 800, 644 },
        { 0, 0, 1280, 600, 1000, 600 },       // a display lower than the largest window
        { 0, 0, 1280, 200, 1000, 298 },
        { 0, 0, 0, 0, 1000, 644 },            // display unknown
        { 99999, 99999, 1440, 900, 2426, 644 }, // a damaged record
    };
    // The streamed sizes name the failing case in the message.
    for (const auto& c : cases)
        EXPECT_EQ(Shell::initialSize(c.storedWidth, c.storedHeight, c.displayWidth, c.displayHeight), juce::Point<int>(c.width, c.height))
            << c.storedWidth << " x " << c.storedHeight << " on " << c.displayWidth << " x " << c.displayHeight;
}

TEST_F(EditorShell, OpensAtTheStoredSizeWithTheMainComponentFillingIt)
{
    engine().settings.setInt32(SettingsBlock::editorWidth, 1200);
    engine().settings.setInt32(SettingsBlock::editorHeight, 500);
    // The editor is built only when the shell opens, as the later check of editorBuilt shows.
    ASSERT_FALSE(engine().editorBuilt);

    auto shell = openEditor(*processor);
    ASSERT_NE(shell, nullptr);

    EXPECT_TRUE(engine().editorBuilt);
    EXPECT_EQ(shell->getWidth(), 1200);
    EXPECT_EQ(shell->getHeight(), 500);
    ASSERT_EQ(shell->getNumChildComponents(), 2);
    EXPECT_EQ(shell->getChildComponent(0), shell->mainComp.get());
    EXPECT_EQ(shell->getChildComponent(1), shell->resizeCorner.get()); // on top
    EXPECT_TRUE(shell->mainComp->isVisible());
    EXPECT_EQ(shell->mainComp->getBounds(), juce::Rectangle<int>(0, 0, 1200, 500));
    // The corner is the second child, so it lies above the main component; it is 16 pixels square
    // in the bottom-right, at 1200 - 16 = 1184 and 500 - 16 = 484.
    EXPECT_EQ(shell->resizeCorner->getBounds(), juce::Rectangle<int>(1184, 484, 16, 16));
}

TEST_F(EditorShell, FallbackSizeUsesTheDisplayAreaTheMainComponentRecorded)
{
    // A stored width of 50 is too small to use, so the width comes from the fallback, 1000 on the
    // 1440 x 900 display area the engine holds, while the stored height 500 is kept.
    engine().settings.setInt32(SettingsBlock::editorWidth, 50);
    engine().settings.setInt32(SettingsBlock::editorHeight, 500);
    engine().displayArea = { 0, 0, 1440, 900 };

    auto shell = openEditor(*processor);
    EXPECT_EQ(shell->getWidth(), 1000);
    EXPECT_EQ(shell->getHeight(), 500);
}

TEST_F(EditorShell, ADamagedStoredSizeOpensWithinTheLimits)
{
    // 120 x 120 lies below the limits and opens at the smallest window, 454 x 298, with the main
    // component at the same size.
    engine().settings.setInt32(SettingsBlock::editorWidth, 120);
    engine().settings.setInt32(SettingsBlock::editorHeight, 120);

    auto shell = openEditor(*processor);
    EXPECT_EQ(shell->getBounds(), juce::Rectangle<int>(0, 0, 454, 298));
    EXPECT_EQ(shell->mainComp->getBounds(), juce::Rectangle<int>(0, 0, 454, 298));
}

// The plug-in client tells the host that the window can be resized, and limits the host's sizes
// with the editor's constrainer: the corner's.
TEST_F(EditorShell, HostsMayResizeTheWindowWithinTheCornersLimits)
{
    auto shell = openEditor(*processor);
    EXPECT_TRUE(shell->isResizable());
    // The shell's constrainer is sizeLimits itself, so hosts and the corner are held to the same
    // limits.
    EXPECT_EQ(shell->getConstrainer(), &shell->sizeLimits);

    struct Case
    {
        juce::Rectangle<int> asked, taken;
    };
    const Case cases[] = {
        { { 0, 0, 1200, 600 }, { 0, 0, 1200, 600 } },
        { { 0, 0, 300, 200 }, { 0, 0, 454, 298 } },
        { { 0, 0, 3000, 900 }, { 0, 0, 2426, 644 } },
    };
    for (const auto& c : cases)
    {
        // The asked bounds pass through the constrainer: 300 x 200 rises to 454 x 298 and 3000 x
        // 900 falls to 2426 x 644, and the main component follows at the origin.
        shell->setBoundsConstrained(c.asked);
        EXPECT_EQ(shell->getBounds(), c.taken) << c.asked.toString();
        EXPECT_EQ(shell->mainComp->getBounds(), c.taken.withZeroOrigin()) << c.asked.toString();
    }
}

TEST_F(EditorShell, ResizingKeepsTheMainComponentAtItsPositionFillingTheShell)
{
    auto shell = openEditor(*processor);
    // The main component is moved down by 10 first; the shell keeps that offset and gives it the
    // new 900 x 400, while the corner moves to 884, 384.
    shell->mainComp->setTopLeftPosition(0, 10);
    shell->setSize(900, 400);
    EXPECT_EQ(shell->mainComp->getBounds(), juce::Rectangle<int>(0, 10, 900, 400));
    EXPECT_EQ(shell->resizeCorner->getBounds(), juce::Rectangle<int>(884, 384, 16, 16));
}

TEST_F(EditorShell, ResizeCornerKeepsTheShellWithinItsLimits)
{
    engine().settings.setInt32(SettingsBlock::editorWidth, 1000);
    engine().settings.setInt32(SettingsBlock::editorHeight, 500);
    auto shell = openEditor(*processor);
    juce::Component& corner = *shell->resizeCorner; // its mouse handlers are public on Component

    // These are the same limits the size table above relies on.
    EXPECT_EQ(shell->sizeLimits.getMinimumWidth(), 454);
    EXPECT_EQ(shell->sizeLimits.getMaximumWidth(), 2426);
    EXPECT_EQ(shell->sizeLimits.getMinimumHeight(), 298);
    EXPECT_EQ(shell->sizeLimits.getMaximumHeight(), 644);

    struct Case
    {
        float dx, dy;
        int width, height;
    };
    // Each drag starts from a shell reset to 1000 x 500: minus 900, minus 400 would give 100 x 100
    // and is held at 454 x 298, plus 3000 each way is held at 2426 x 644, and plus 100, plus 50
    // gives 1100 x 550 unchanged.
    for (const auto c : { Case { -900, -400, 454, 298 }, Case { 3000, 3000, 2426, 644 }, Case { 100, 50, 1100, 550 } })
    {
        shell->setSize(1000, 500);
        // The press at 8, 8 inside the corner is the drag's start, so the offset of the drag from
        // there is the size change.
        corner.mouseDown(MouseEvents::at(corner, 8, 8));
        corner.mouseDrag(dragEvent(corner, { 8, 8 }, { 8 + c.dx, 8 + c.dy }));
        corner.mouseUp(dragEvent(corner, { 8, 8 }, { 8 + c.dx, 8 + c.dy }));
        EXPECT_EQ(shell->getWidth(), c.width) << c.dx;
        EXPECT_EQ(shell->getHeight(), c.height) << c.dy;
    }
}

TEST_F(EditorShell, PaintsBlackBehindThePlainMainComponent)
{
    auto shell = openEditor(*processor);
    shell->setSize(500, 300);
    // The image starts cleared to transparent, so opaque black pixels near the top-left and at the
    // centre can only come from the shell's painting.
    juce::Image image(juce::Image::ARGB, 500, 300, true);
    {
        juce::Graphics g(image);
        shell->paintEntireComponent(g, false);
    }
    EXPECT_EQ(image.getPixelAt(10, 10).getARGB(), 0xFF000000u);
    EXPECT_EQ(image.getPixelAt(250, 150).getARGB(), 0xFF000000u);
}

TEST_F(EditorShell, FollowsTheWidthTheMainComponentAnnounces)
{
    bool destroyed = false;
    // The factory replaces the default main component with one that can broadcast, and reports
    // through destroyed when the shell frees it.
    processor->mainComponentFactory = [&destroyed](VarnexAudioProcessor&) -> std::unique_ptr<juce::Component>
    {
        return std::make_unique<AnnouncingComponent>(&destroyed);
    };
    engine().settings.setInt32(SettingsBlock::editorWidth, 1000);
    engine().settings.setInt32(SettingsBlock::editorHeight, 500);

    auto shell = openEditor(*processor);
    auto* main = dynamic_cast<AnnouncingComponent*>(shell->mainComp.get());
    ASSERT_NE(main, nullptr);

    // The main component announces 800 x 300; the shell takes only the width, keeps its own height
    // 500 and sets the main component back to that height.
    main->setSize(800, 300);
    main->sendChangeMessage();
    // Change messages are delivered asynchronously, so they are pumped before the sizes are read.
    MessagePump::dispatchPending();
    EXPECT_EQ(shell->getWidth(), 800);
    EXPECT_EQ(shell->getHeight(), 500);
    EXPECT_EQ(main->getHeight(), 500);

    // The processor's own change messages move nothing.
    main->setSize(600, 500);
    // The main component is now 600 wide, but this message comes from the processor, so the shell
    // stays at 800.
    processor->sendChangeMessage();
    MessagePump::dispatchPending();
    EXPECT_EQ(shell->getWidth(), 800);

    // Destroying the shell destroys the main component it owns; the following message must then
    // reach no listener left by the dead shell.
    shell.reset();
    EXPECT_TRUE(destroyed);
    processor->sendChangeMessage(); // the shell has left the processor's listeners
    MessagePump::dispatchPending();
}

TEST_F(EditorShell, EveryOpenBuildsANewMainComponentAndTheProcessorOutlivesIt)
{
    int built = 0;
    processor->mainComponentFactory = [&built](VarnexAudioProcessor&) -> std::unique_ptr<juce::Component>
    {
        ++built;
        return std::make_unique<juce::Component>();
    };

    // The first shell is opened and closed at once and the program changed with no editor open;
    // the second open builds a fresh main component, so the factory runs twice.
    openEditor(*processor).reset();
    processor->setCurrentProgram(5);
    auto shell = openEditor(*processor);

    EXPECT_EQ(built, 2);
    // The program change reaches the engine with no editor open, as hostProgramIndex 5 shows.
    EXPECT_EQ(engine().hostProgramIndex, 5);
    EXPECT_TRUE(engine().editorBuilt);
}

TEST_F(EditorShell, WithoutAFactoryTheShellHoldsAPlainComponent)
{
    // With no factory set, the default main component is a plain component and not a broadcaster,
    // so it sends the shell no size announcements.
    auto component = processor->createMainComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(dynamic_cast<juce::ChangeBroadcaster*>(component.get()), nullptr);

    // A factory that returns null still yields a component: createMainComponent makes one of its
    // own.
    processor->mainComponentFactory = [](VarnexAudioProcessor&) { return std::unique_ptr<juce::Component>(); };
    EXPECT_NE(processor->createMainComponent(), nullptr);
}
