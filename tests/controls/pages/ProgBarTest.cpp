/*
 * Tests the ProgBar progress overlay: a box centred in the editor holding a track, a fill drawn
 * over it, a status label and a cancel button. setProgress clamps the count to the range 0 to 40
 * and widens the fill nine pixels per unit. It also copies the text to the status label. Other
 * tests cover the painted grounds, the deletion of the children with the box, and taking the modal
 * state once on screen.
 */
#include "controls/pages/ProgBar.h"

#include "controls/OnScreenWindow.h"
#include "support/MessagePump.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

TEST(ProgBar, PlacesTheTrackStatusLineAndCancelAroundTheEditorsMiddle)
{
    ProgBar box(1000, 644);

    EXPECT_EQ(box.getBounds(), juce::Rectangle<int>(0, 0, 1000, 644));
    // The box is centred: (1000 - 400) / 2 = 300 and (644 - 40) / 2 = 302.
    EXPECT_EQ(box.boxX, 300);
    EXPECT_EQ(box.boxY, 302);
    EXPECT_EQ(box.boxWidth, 400);
    EXPECT_EQ(box.boxHeight, 40);
    EXPECT_EQ(box.value, 0);
    EXPECT_EQ(box.minimum, 0);
    EXPECT_EQ(box.maximum, 40);
    EXPECT_TRUE(box.statusText.isEmpty());

    EXPECT_EQ(box.track->getBounds(), juce::Rectangle<int>(300, 302, 384, 24));
    EXPECT_EQ(box.track->getName(), "new button");
    EXPECT_TRUE(box.track->getButtonText().isEmpty());
    EXPECT_EQ(box.track->findColour(juce::TextButton::buttonColourId), juce::Colour(0xff767681));
    EXPECT_EQ(box.track->findColour(juce::TextButton::buttonOnColourId), juce::Colour(0xff9b9ba6));

    // The fill starts at the track's left edge with zero width, matching value 0.
    EXPECT_EQ(box.fill->getBounds(), juce::Rectangle<int>(300, 302, 0, 24));
    EXPECT_EQ(box.fill->getConnectedEdgeFlags(), 2);
    EXPECT_EQ(box.fill->findColour(juce::TextButton::buttonColourId), juce::Colour(0xff37a6c8));
    EXPECT_EQ(box.fill->findColour(juce::TextButton::buttonOnColourId), juce::Colour(0xff113f48));

    // The status line and the cancel button sit 40 pixels below the track (342 = 302 + 40).
    EXPECT_EQ(box.statusLabel->getBounds(), juce::Rectangle<int>(300, 342, 220, 24));
    EXPECT_EQ(box.statusLabel->getText(), "-");
    EXPECT_EQ(box.statusLabel->getName(), "-");
    EXPECT_TRUE(box.statusLabel->getFont().isBold());
    EXPECT_EQ(box.statusLabel->getFont().getHeight(), 18.0f);
    EXPECT_EQ(box.statusLabel->findColour(juce::Label::textColourId), juce::Colour(0xfffcf5f5));

    EXPECT_EQ(box.cancelButton->getBounds(), juce::Rectangle<int>(619, 342, 60, 24));
    EXPECT_EQ(box.cancelButton->label, "CANCEL");
    EXPECT_EQ(box.cancelButton->buttonId, 999);
    EXPECT_EQ(box.cancelButton->style, 0);
    EXPECT_EQ(box.cancelButton->backgroundImage.getHeight(), 22);
}

TEST(ProgBar, TheFillGrowsNinePixelsAProgramWithinTheRange)
{
    struct Case
    {
        int count, value, fillWidth;
    };
    ProgBar box(1000, 644);
    // Worked cases: 17 gives 17 * 9 = 153; 45 is clamped to the maximum 40, giving 360; -3 is
    // clamped to 0. All cases run on the same box, so the -3 case also checks that a fill left
    // wide by the previous case shrinks back.
    for (const auto c : { Case { 17, 17, 153 }, Case { 45, 40, 360 }, Case { -3, 0, 0 }, Case { 40, 40, 360 } })
    {
        const juce::String text = "Receiving " + juce::String(c.count);
        box.setProgress(c.count, text);

        EXPECT_EQ(box.value, c.value) << c.count;
        EXPECT_EQ(box.fill->getBounds(), juce::Rectangle<int>(300, 302, c.fillWidth, 24)) << c.count;
        EXPECT_EQ(box.statusText, text);
        EXPECT_EQ(box.statusLabel->getText(), text);
    }
}

TEST(ProgBar, PaintsTheVeilAndTheDarkGroundsUnderItsChildren)
{
    ProgBar box(1000, 644);
    RecordingGraphics recorder;
    juce::Graphics g(recorder);
    box.paint(g);

    // Five fills: the veil, then dark grounds under the track, the status label and the track
    // again, then a black ground under the cancel button.
    ASSERT_EQ(recorder.fills.size(), 5u);
    EXPECT_EQ(recorder.fills[0].colour, juce::Colour(0xaa000000));
    EXPECT_EQ(recorder.fills[1].bounds, juce::Rectangle<float>(300.0f, 302.0f, 384.0f, 24.0f));
    EXPECT_EQ(recorder.fills[2].bounds, juce::Rectangle<float>(300.0f, 342.0f, 220.0f, 24.0f));
    EXPECT_EQ(recorder.fills[3].bounds, juce::Rectangle<float>(300.0f, 302.0f, 384.0f, 24.0f));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(recorder.fills[(size_t) i].colour, juce::Colour(0xff050606));
    EXPECT_EQ(recorder.fills[4].bounds, juce::Rectangle<float>(619.0f, 342.0f, 60.0f, 24.0f));
    EXPECT_EQ(recorder.fills[4].colour, juce::Colour(0xff000000));
}

TEST(ProgBar, DeletesItsFourChildrenWithItself)
{
    auto box = std::make_unique<ProgBar>(1000, 644);
    juce::Component::SafePointer<juce::Component> children[] = { box->track, box->fill, box->statusLabel,
                                                                 box->cancelButton };
    // Destroying the box must delete all four children, and their SafePointers show that each has
    // gone.
    box.reset();
    for (const auto& child : children)
        EXPECT_EQ(child, nullptr);
}

TEST(ProgBar, TakesTheModalStateAndTheFocusOnceOnScreen)
{
    OnScreenWindow window(1000, 644);
    auto box = std::make_unique<ProgBar>(1000, 644);
    EXPECT_FALSE(box->isCurrentlyModal(false));

    window.addAndMakeVisible(*box);
    EXPECT_TRUE(box->isCurrentlyModal(false));
    EXPECT_TRUE(box->hasKeyboardFocus(false));

    // The box leaves the modal state before it is destroyed, and pending messages are dispatched
    // while the window still exists.
    box->exitModalState(0);
    box.reset();
    MessagePump::dispatchPending();
}
