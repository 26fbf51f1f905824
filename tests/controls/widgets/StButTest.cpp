/*
 * Checks StBut, a labelled button with an id that reports to StButListener objects.
 * setBoundsAndImage places it, records homeBounds, picks a background strip by height and resets
 * the text colours and font height. A press reports code 1215; a release inside reports 1216 and
 * sends a change message. Each code goes once to each distinct listener, last added first. paint
 * stretches only the upper half of the strip over the button and darkens it when hovered and
 * pressed.
 */
#include "controls/widgets/StBut.h"

#include "controls/WidgetPainting.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
struct LoggingListener : StButListener
{
    LoggingListener(std::string listenerName, std::vector<std::string>& sharedLog)
        : name(std::move(listenerName)), log(sharedLog)
    {
    }

    void stButEvent(int code, int buttonId) override
    {
        log.push_back(name + " " + std::to_string(code) + " " + std::to_string(buttonId));
    }

    std::string name;
    std::vector<std::string>& log;
};
} // namespace

TEST(StBut, SetBoundsAndImagePicksTheStripByHeightAndPlacesTheButton)
{
    struct Case
    {
        int height, stripHeight;
    };
    // Heights 10 and 18 take the 18-high strip, 19 and 20 the 20-high one, and 21 and 24 the
    // 22-high one.
    for (const auto c : { Case { 10, 18 }, Case { 18, 18 }, Case { 19, 20 }, Case { 20, 20 }, Case { 21, 22 },
                          Case { 24, 22 } })
    {
        StBut button("ALL", 27);
        // Values set beforehand are overwritten: black text, white pressed text and a font height
        // of 12.
        button.textColour = 0xff123456;
        button.fontHeight = 30.0f;

        button.setBoundsAndImage(110, 46, 100, c.height);

        EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(110, 46, 100, c.height));
        EXPECT_EQ(button.homeBounds, button.getBounds());
        EXPECT_EQ(button.imageHeight, c.height);
        ASSERT_TRUE(button.backgroundImage.isValid());
        EXPECT_EQ(button.backgroundImage.getWidth(), 100);
        EXPECT_EQ(button.backgroundImage.getHeight(), c.stripHeight) << "height " << c.height;
        EXPECT_EQ(button.textColour, 0xff000000u);
        EXPECT_EQ(button.pressedTextColour, 0xffffffffu);
        EXPECT_EQ(button.fontHeight, 12.0f);
    }
}

TEST(StBut, APressAlwaysReports1215AndOnlyAReleaseInsideSendsTheMessageAnd1216)
{
    struct Case
    {
        float releaseX, releaseY;
        bool inside;
    };
    // The release bounds include their edges, so (100, 18) and (0, 0) count as inside on a 100 by
    // 18 button.
    const Case cases[] = { { 50.0f, 9.0f, true }, { 100.0f, 18.0f, true }, { 0.0f, 0.0f, true },
                           { 101.0f, 9.0f, false }, { 50.0f, -1.0f, false } };

    for (const auto& c : cases)
    {
        StBut button("OK", 1201);
        button.setBoundsAndImage(0, 0, 100, 18);
        std::vector<std::string> log;
        LoggingListener a("A", log), b("B", log);
        button.addListener(&a);
        button.addListener(&b);
        // A is added twice but still hears each event once.
        button.addListener(&a);
        int messages = 0;
        ChangeRecorder owner(button, [&] { ++messages; });

        // A right-button press still presses the button.
        button.mouseDown(MouseEvents::at(button, 5.0f, 5.0f, MouseEvents::rightButton));
        EXPECT_EQ(log, (std::vector<std::string> { "B 1215 1201", "A 1215 1201" }));
        EXPECT_TRUE(button.isPressed);

        button.mouseUp(MouseEvents::at(button, c.releaseX, c.releaseY));
        MessagePump::dispatchPending();

        EXPECT_FALSE(button.isPressed);
        const auto expected = c.inside
                                  ? std::vector<std::string> { "B 1215 1201", "A 1215 1201", "B 1216 1201", "A 1216 1201" }
                                  : std::vector<std::string> { "B 1215 1201", "A 1215 1201" };
        EXPECT_EQ(log, expected) << "release at " << c.releaseX << ", " << c.releaseY;
        EXPECT_EQ(messages, c.inside ? 1 : 0);
    }
}

TEST(StBut, AListenerThatDeletesTheButtonOnThePressEndsThePress)
{
    // Held by a unique_ptr so the listener can destroy the button during its own press.
    auto button = std::make_unique<StBut>("CANCEL", 1202);
    button->setBoundsAndImage(0, 0, 70, 18);

    struct Closer : StButListener
    {
        std::unique_ptr<StBut>* owner = nullptr;
        void stButEvent(int, int) override { owner->reset(); }
    } closer;
    closer.owner = &button;
    button->addListener(&closer);

    button->mouseDown(MouseEvents::at(*button, 5.0f, 5.0f));

    EXPECT_EQ(button, nullptr);
}

TEST(StBut, DrawsOnlyTheUpperHalfOfItsStrip)
{
    for (const int width : { 60, 100, 140 })
    {
        StBut button("", 0);
        button.setBoundsAndImage(0, 0, width, 18);
        // Upper half red, lower half green: the button must show no green.
        juce::Image strip(juce::Image::ARGB, 100, 18, false);
        strip.clear({ 0, 0, 100, 9 }, juce::Colour(0xffff0000));
        strip.clear({ 0, 9, 100, 9 }, juce::Colour(0xff00ff00));
        button.backgroundImage = strip;

        const auto image = paintWidget(button);

        EXPECT_EQ(countPixels(image, [](juce::Colour p) { return p.getGreen() > 0; }), 0) << "width " << width;
        // No blue either, for any width: only strip colours appear.
        EXPECT_EQ(countPixels(image, [](juce::Colour p) { return p.getBlue() > 0; }), 0) << "width " << width;
        // Row 17, the bottom row, is red, so the 9-row upper half is stretched over the full 18
        // rows.
        EXPECT_EQ(image.getPixelAt(width / 2, 17), juce::Colour(0xffff0000));
    }
}

TEST(StBut, HoverAndPressDarkenAndThePressedLabelTakesItsColour)
{
    StBut button("WWWW", 3);
    button.setBoundsAndImage(0, 0, 70, 18);
    juce::Image grey(juce::Image::ARGB, 100, 18, false);
    grey.clear(grey.getBounds(), juce::Colour(0xff808080));
    button.backgroundImage = grey;

    const auto idle = paintWidget(button);
    button.isHovered = true;
    button.isPressed = true;
    const auto pressed = paintWidget(button);

    EXPECT_EQ(idle.getPixelAt(2, 1), juce::Colour(0xff808080));
    // Hover and press together scale grey 0x80 by 0xee and then by 0xdd: 128 becomes 119, then
    // 103.
    EXPECT_NEAR(pressed.getPixelAt(2, 1).getRed(), 0x80 * 0xee / 0xff * 0xdd / 0xff, 2);
    // The idle label text is dark, and the pressed label turns light.
    EXPECT_GT(countPixels(idle, [](juce::Colour p) { return p.getRed() < 0x30; }), 10);
    EXPECT_EQ(countPixels(idle, [](juce::Colour p) { return p.getRed() > 0xd0; }), 0);
    EXPECT_GT(countPixels(pressed, [](juce::Colour p) { return p.getRed() > 0xd0; }), 10);
}
