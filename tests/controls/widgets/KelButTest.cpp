/*
 * Exercises KelBut by calling its mouse handlers directly and by painting it into an image. The
 * helpers in the anonymous namespace build mouse events in the button's own coordinates: a press
 * is always at (5, 5), a release goes wherever the test puts it, and a click is a press followed
 * by a release at the same point. RecordingListener appends its name to a log that several
 * listeners share, so one vector shows the order of calls across all of them. The painting tests
 * call setButtonImage and then swap in hand-built 100-pixel strips, so each painted pixel can be
 * traced to a strip column or an overlay.
 */
#include "controls/widgets/KelBut.h"

#include "controls/WidgetPainting.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Each listener holds a reference to one log owned by the test, so that log must outlive every
// listener writing to it. lastButton and lastId keep only the most recent call.
struct RecordingListener : kelbutListener
{
    RecordingListener(std::string listenerName, std::vector<std::string>& sharedLog)
        : name(std::move(listenerName)), log(sharedLog)
    {
    }

    void buttonClicked(KelBut* button, int buttonId) override
    {
        log.push_back(name);
        lastButton = button;
        lastId = buttonId;
    }

    std::string name;
    std::vector<std::string>& log;
    KelBut* lastButton = nullptr;
    int lastId = 0;
};

// Events go through MouseEvents::at with the button as target, so coordinates are local. A button
// placed at (10, 10) is still pressed at its own (5, 5).
void press(KelBut& button, juce::ModifierKeys mods = MouseEvents::leftButton)
{
    button.mouseDown(MouseEvents::at(button, 5.0f, 5.0f, mods));
}

void release(KelBut& button, float x, float y, juce::ModifierKeys mods = MouseEvents::leftButton)
{
    button.mouseUp(MouseEvents::at(button, x, y, mods));
}

// A click releases where it pressed. That point is inside any button at least 5 by 5, because the
// right and bottom edges count as inside.
void click(KelBut& button)
{
    press(button);
    release(button, 5.0f, 5.0f);
}
} // namespace

TEST(KelBut, ListenersAreCalledOnceEachFromTheLastAddedToTheFirst)
{
    KelBut button("SEND", 701, 0);
    button.setBounds(0, 0, 70, 18);
    std::vector<std::string> log;
    RecordingListener a("A", log), b("B", log), c("C", log);

    // b is added again after a and c. The expected C, B, A order shows that the repeat kept b in
    // its first place; moving it to the end would give B, C, A.
    button.addListener(&a);
    button.addListener(&b);
    button.addListener(&a);
    button.addListener(&c);
    button.addListener(&b);
    click(button);

    EXPECT_EQ(log, (std::vector<std::string> { "C", "B", "A" }));
    // Five adds of three distinct listeners leave three entries, so a repeated add is dropped.
    EXPECT_EQ(button.listeners.size(), 3);
    EXPECT_EQ(a.lastButton, &button);
    EXPECT_EQ(a.lastId, 701);
}

TEST(KelBut, ReleaseCountsAsInsideUpToAndIncludingTheRightAndBottomEdges)
{
    struct Case
    {
        float x, y;
        bool inside;
    };
    // The button is 80 by 18 at (10, 10), but releases use its local coordinates. So (80, 18) is
    // the bottom-right corner, 80.4 still counts as inside, and 81 does not.
    const Case cases[] = {
        { 0.0f, 0.0f, true },   { 40.0f, 9.0f, true },  { 80.0f, 18.0f, true }, { 80.0f, 0.0f, true },
        { 0.0f, 18.0f, true },  { 80.4f, 9.0f, true },  { 81.0f, 9.0f, false }, { 40.0f, 19.0f, false },
        { -1.0f, 9.0f, false }, { 40.0f, -1.0f, false }, { 300.0f, 300.0f, false },
    };

    for (const auto& c : cases)
    {
        // A fresh button and listener per case keeps a click in one case out of the next case's
        // log.
        KelBut button("OK", 1201, 0);
        button.setBounds(10, 10, 80, 18);
        std::vector<std::string> log;
        RecordingListener listener("L", log);
        button.addListener(&listener);

        press(button);
        EXPECT_TRUE(button.isPressed);
        release(button, c.x, c.y);

        EXPECT_EQ(log.size(), c.inside ? 1u : 0u) << "release at " << c.x << ", " << c.y;
        // isPressed is cleared on every release, inside or out, so a release outside ends the
        // press without clicking.
        EXPECT_FALSE(button.isPressed) << "release at " << c.x << ", " << c.y;
    }
}

TEST(KelBut, RightClickPressesAndClicksLikeALeftClick)
{
    KelBut button("FILE", 75, 2);
    button.setBounds(0, 0, 70, 18);
    std::vector<std::string> log;
    RecordingListener listener("L", log);
    button.addListener(&listener);

    // The right button presses and, when released inside, clicks. The listener receives the id
    // given to the constructor.
    press(button, MouseEvents::rightButton);
    EXPECT_TRUE(button.isPressed);
    release(button, 10.0f, 10.0f, MouseEvents::rightButton);

    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(listener.lastId, 75);
}

TEST(KelBut, ReleaseWithoutAPressDoesNothing)
{
    KelBut button("OK", 1, 0);
    button.setBounds(0, 0, 70, 18);
    std::vector<std::string> log;
    RecordingListener listener("L", log);
    button.addListener(&listener);

    // A release with no press before it does not click, so only a press followed by a release
    // inside reaches the listeners.
    release(button, 5.0f, 5.0f);

    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(button.isPressed);
}

TEST(KelBut, AListenerAddedDuringAClickIsCalledFromTheNextClickOn)
{
    KelBut button("OK", 1, 0);
    button.setBounds(0, 0, 70, 18);
    std::vector<std::string> log;
    RecordingListener late("late", log);

    // Adder registers another listener from inside the callback, which changes the listener list
    // while the button is still calling it.
    struct Adder : kelbutListener
    {
        kelbutListener* toAdd = nullptr;
        void buttonClicked(KelBut* b, int) override { b->addListener(toAdd); }
    } adder;
    adder.toAdd = &late;
    button.addListener(&adder);

    click(button);
    // The listener added during the first click is not called by that click, only by the second.
    EXPECT_TRUE(log.empty());
    click(button);
    EXPECT_EQ(log, (std::vector<std::string> { "late" }));
}

TEST(KelBut, AListenerThatDeletesTheButtonEndsTheCall)
{
    auto button = std::make_unique<KelBut>("CANCEL", 1202, 0);
    button->setBounds(0, 0, 70, 18);
    std::vector<std::string> log;
    RecordingListener first("first", log);

    // Closer is added last, so it is called first. It destroys the button through the owning
    // pointer from inside the callback.
    struct Closer : kelbutListener
    {
        std::unique_ptr<KelBut>* owner = nullptr;
        int calls = 0;
        void buttonClicked(KelBut*, int) override
        {
            ++calls;
            owner->reset();
        }
    } closer;
    closer.owner = &button;

    button->addListener(&first);
    button->addListener(&closer);
    click(*button);

    EXPECT_EQ(closer.calls, 1);
    EXPECT_EQ(button, nullptr);
    // first was never called, so the button stops calling listeners once it has been destroyed
    // rather than going on to the next entry.
    EXPECT_TRUE(log.empty());
}

TEST(KelBut, HoverFollowsEnterAndExit)
{
    KelBut button("OK", 1, 0);
    button.setBounds(0, 0, 70, 18);

    // Hover is set by the enter event and cleared by an exit event sent from a point outside the
    // bounds.
    button.mouseEnter(MouseEvents::at(button, 1.0f, 1.0f));
    EXPECT_TRUE(button.isHovered);
    button.mouseExit(MouseEvents::at(button, -5.0f, 1.0f));
    EXPECT_FALSE(button.isHovered);
}

TEST(KelBut, SetButtonImageRecordsTheRectanglePicksTheStripAndLeavesTheBounds)
{
    struct Case
    {
        int height;
        int stripHeight;
    };
    // Height picks the strip: 16 gives a 16-high strip, 18 an 18-high one, and 24 a 22-high one.
    // Every strip is 100 pixels wide.
    for (const auto c : { Case { 16, 16 }, Case { 18, 18 }, Case { 24, 22 } })
    {
        KelBut button("OK", 1, 0);
        button.setBounds(1, 2, 3, 4);
        // These non-default values show that setButtonImage resets the text colours to black and
        // white and the font height to 12.
        button.textColour = 0xff123456;
        button.pressedTextColour = 0xff654321;
        button.fontHeight = 30.0f;

        button.setButtonImage(10, 20, 70, c.height);

        EXPECT_EQ(button.imageHeight, c.height);
        EXPECT_EQ(button.homeBounds, juce::Rectangle<int>(10, 20, 70, c.height));
        ASSERT_TRUE(button.backgroundImage.isValid());
        EXPECT_EQ(button.backgroundImage.getWidth(), 100);
        EXPECT_EQ(button.backgroundImage.getHeight(), c.stripHeight);
        EXPECT_EQ(button.textColour, 0xff000000u);
        EXPECT_EQ(button.pressedTextColour, 0xffffffffu);
        EXPECT_EQ(button.fontHeight, 12.0f);
        // The rectangle passed in lands only in homeBounds. The component keeps the (1, 2, 3, 4)
        // bounds set before the call.
        EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(1, 2, 3, 4));
    }
}

TEST(KelBut, MoveToKeepsTheRecordedSize)
{
    KelBut button("OK", 1, 0);
    button.setButtonImage(10, 20, 70, 18);
    // The bounds were never set, so moveTo takes its size from homeBounds, 70 by 18 here. It also
    // writes the new position back into homeBounds.
    button.moveTo(300, 40);

    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(300, 40, 70, 18));
    EXPECT_EQ(button.homeBounds, juce::Rectangle<int>(300, 40, 70, 18));
}

//==============================================================================
namespace
{
// A strip whose every column has its own colour, so that a painted pixel tells which column of
// the strip it came from: red = 2 x column.
juce::Image columnCodedStrip(int height)
{
    juce::Image strip(juce::Image::ARGB, 100, height, false);
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < height; ++y)
            strip.setPixelAt(x, y, juce::Colour((juce::uint8) (2 * x), 0x40, 0x80));
    return strip;
}

juce::Image solidStrip(juce::Colour colour)
{
    juce::Image strip(juce::Image::ARGB, 100, 18, false);
    strip.clear(strip.getBounds(), colour);
    return strip;
}

// setButtonImage runs first because it loads its own strip, which the given strip then replaces so
// the test controls every pixel. setBounds is still needed because setButtonImage leaves the
// bounds alone.
std::unique_ptr<KelBut> imageButton(int width, juce::Image strip)
{
    auto button = std::make_unique<KelBut>("", 1, 0);
    button->setButtonImage(0, 0, width, 18);
    button->setBounds(0, 0, width, 18);
    button->backgroundImage = std::move(strip);
    return button;
}
} // namespace

TEST(KelBut, NarrowImageButtonShowsTheStripsOwnColumnsThenTheRightCap)
{
    for (const int width : { 60, 99 })
    {
        auto button = imageButton(width, columnCodedStrip(18));
        const auto image = paintWidget(*button);

        for (int x = 0; x < width; ++x)
        {
            // Pixels 0 to width - 3 show the strip column with the same index, and the last two
            // pixels show columns 98 and 99. With width 60, x = 57 shows column 57, x = 58 shows
            // column 98 and x = 59 shows column 99.
            const int column = x < width - 2 ? x : 98 + (x - (width - 2));
            EXPECT_EQ(image.getPixelAt(x, 9), juce::Colour((juce::uint8) (2 * column), 0x40, 0x80))
                << "width " << width << " x " << x;
        }
    }
}

TEST(KelBut, WideImageButtonStretchesTheBodyColumnsUnderBothCaps)
{
    for (const int width : { 100, 150 })
    {
        auto button = imageButton(width, columnCodedStrip(18));
        const auto image = paintWidget(*button);

        // The caps are copied one to one: columns 0 and 1 on the left (red 0 and 2) and columns 98
        // and 99 on the right (red 196 and 198).
        EXPECT_EQ(image.getPixelAt(0, 9).getRed(), 0);
        EXPECT_EQ(image.getPixelAt(1, 9).getRed(), 2);
        EXPECT_EQ(image.getPixelAt(width - 2, 9).getRed(), 196);
        EXPECT_EQ(image.getPixelAt(width - 1, 9).getRed(), 198);

        // Between the caps only columns 2 to 11 (red 4 to 22) may show, blended or not.
        for (int x = 2; x < width - 2; ++x)
        {
            const auto pixel = image.getPixelAt(x, 9);
            EXPECT_EQ(pixel.getAlpha(), 255) << "width " << width << " x " << x;
            EXPECT_GE(pixel.getRed(), 4) << "width " << width << " x " << x;
            EXPECT_LE(pixel.getRed(), 22) << "width " << width << " x " << x;
        }
    }
}

TEST(KelBut, HoverAndPressOverlaysDarkenTheButtonInTurn)
{
    struct Case
    {
        bool hovered, pressed;
        int expected; // the white strip after 0x11000000, then 0x22000000, where they apply
    };
    // Each overlay darkens by its alpha. Hover gives 255 - 0x11 = 238 and press gives 255 - 0x22 =
    // 221. Both give 238 x (255 - 0x22) / 255 = 206.3, which becomes 206 within the tolerance of
    // 1.
    const Case cases[] = { { false, false, 255 }, { true, false, 238 }, { false, true, 221 }, { true, true, 206 } };

    for (const auto& c : cases)
    {
        auto button = imageButton(70, solidStrip(juce::Colours::white));
        button->isHovered = c.hovered;
        button->isPressed = c.pressed;
        const auto pixel = paintWidget(*button).getPixelAt(30, 2);

        EXPECT_NEAR(pixel.getRed(), c.expected, 1) << "hovered " << c.hovered << " pressed " << c.pressed;
        // On a white strip, equal red and blue show that the overlays are grey and add no tint.
        EXPECT_EQ(pixel.getRed(), pixel.getBlue());
    }
}

TEST(KelBut, ImageButtonLabelTakesThePressedColourWhilePressed)
{
    auto button = imageButton(70, solidStrip(juce::Colour(0xff808080)));
    button->label = "WWWW";
    button->textColour = 0xff000000;
    button->pressedTextColour = 0xffffffff;

    // The thresholds leave a margin around the 0x80 grey strip, so antialiased glyph edges count
    // as neither dark nor light.
    const auto dark = [](juce::Colour p) { return p.getRed() < 0x30; };
    const auto light = [](juce::Colour p) { return p.getRed() > 0xd0; };

    const auto idle = paintWidget(*button);
    button->isPressed = true;
    const auto pressed = paintWidget(*button);

    // The same label goes from only dark pixels to only light ones, so a pressed button paints the
    // whole label in pressedTextColour.
    EXPECT_GT(countPixels(idle, dark), 10);
    EXPECT_EQ(countPixels(idle, light), 0);
    EXPECT_GT(countPixels(pressed, light), 10);
    EXPECT_EQ(countPixels(pressed, dark), 0);
}

TEST(KelBut, FlatButtonIsABlackBoxWithAnOutlineThatDarkensWhilePressed)
{
    // With 2 as the third constructor argument and no setButtonImage call, the button paints
    // without an image.
    KelBut button("GROUP U 1", 0, 2);
    button.setBounds(0, 0, 80, 18);

    auto image = paintWidget(button);
    EXPECT_EQ(image.getPixelAt(0, 0), juce::Colour(0xff9f9f9f));
    EXPECT_EQ(image.getPixelAt(79, 17), juce::Colour(0xff9f9f9f));
    EXPECT_EQ(image.getPixelAt(2, 2), juce::Colour(0xff000000));

    button.isPressed = true;
    image = paintWidget(button);
    // When pressed, the outline changes from 0x9f9f9f to 0x555555 while the inside stays black.
    EXPECT_EQ(image.getPixelAt(0, 9), juce::Colour(0xff555555));
    EXPECT_EQ(image.getPixelAt(2, 2), juce::Colour(0xff000000));
}

TEST(KelBut, FlatButtonLabelIsTwelvePointsWhateverTheFontHeightAndLightensOnHover)
{
    KelBut button("PRESETS", 6, 2);
    button.setBounds(0, 0, 70, 18);

    button.fontHeight = 11.0f;
    const auto small = paintWidget(button);
    button.fontHeight = 30.0f;
    const auto large = paintWidget(button);
    button.fontHeight = 12.0f;
    const auto twelve = paintWidget(button);
    button.isHovered = true;
    const auto hovered = paintWidget(button);

    // differing counts pixels where the 11-point or 30-point setting paints differently from 12.
    // The brightest red is taken only inside the outline, so the 0x9f edge cannot be the maximum.
    int brightestIdle = 0, brightestHovered = 0, differing = 0;
    for (int x = 0; x < 70; ++x)
        for (int y = 0; y < 18; ++y)
        {
            differing += small.getPixelAt(x, y) != twelve.getPixelAt(x, y) ? 1 : 0;
            differing += large.getPixelAt(x, y) != twelve.getPixelAt(x, y) ? 1 : 0;
            if (x > 0 && x < 69 && y > 0 && y < 17)
            {
                brightestIdle = std::max(brightestIdle, (int) twelve.getPixelAt(x, y).getRed());
                brightestHovered = std::max(brightestHovered, (int) hovered.getPixelAt(x, y).getRed());
            }
        }

    EXPECT_EQ(differing, 0);
    // Against the black box, idle label text peaks at 0xdd and hovered text at 0xff.
    EXPECT_EQ(brightestIdle, 0xdd);
    EXPECT_EQ(brightestHovered, 0xff);
}
