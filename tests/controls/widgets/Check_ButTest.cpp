/*
 * Checks the checkbox widget: its default 30 by 30 size and three loaded pictures, how it toggles
 * on press, and how queued change messages merge. It also checks which picture it paints for each
 * press and check state, and whether it draws its label in paint or leaves it to the parent's
 * paintLabel call. Paint output is captured with RecordingGraphics, which keeps the drawn images,
 * fills and glyphs for inspection.
 */
#include "controls/widgets/Check_But.h"

#include "controls/WidgetPainting.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

TEST(Check_But, IsA30By30BoxWithItsPicturesLoaded)
{
    Check_But box;

    EXPECT_EQ(box.getWidth(), 30);
    EXPECT_EQ(box.getHeight(), 30);
    EXPECT_FALSE(box.isChecked);
    EXPECT_FALSE(box.drawsOwnLabel);
    EXPECT_EQ(box.fontHeight, 14.0f);
    for (const auto* picture : { &box.checkedImage, &box.uncheckedImage, &box.pressedImage })
    {
        ASSERT_TRUE(picture->isValid());
        // All three pictures are 20 by 11, the size they are drawn at from point (2, 2).
        EXPECT_EQ(picture->getBounds(), juce::Rectangle<int>(0, 0, 20, 11));
    }
}

TEST(Check_But, APressTogglesAtOnceAndTheOwnerReadsTheStateAfterTheLastPress)
{
    struct Case
    {
        int presses;
        bool releaseOutside;
        bool checkedAfter;
    };
    // Each case gives the number of presses, whether every release lands far outside the 300-pixel
    // width, and the expected final state. For example, three presses released outside end
    // checked, because each press toggles and the release position never undoes it.
    const Case cases[] = { { 1, false, true }, { 1, true, true }, { 2, false, false }, { 3, true, true } };

    for (const auto& c : cases)
    {
        Check_But box;
        box.setBounds(10, 10, 300, 15);
        std::vector<bool> seen;
        // The owner reads isChecked inside its callback, so seen records the state when the queued
        // message is handled, not the state after each press.
        ChangeRecorder owner(box, [&] { seen.push_back(box.isChecked); });

        for (int i = 0; i < c.presses; ++i)
        {
            box.mouseDown(MouseEvents::at(box, 5.0f, 5.0f));
            // isPressed holds only between mouseDown and mouseUp.
            EXPECT_TRUE(box.isPressed);
            box.mouseUp(MouseEvents::at(box, c.releaseOutside ? 900.0f : 5.0f, 5.0f));
            EXPECT_FALSE(box.isPressed);
        }
        EXPECT_EQ(box.isChecked, c.checkedAfter) << c.presses << " presses";
        // Pending change messages reach the owner only now, after every press has already
        // happened.
        MessagePump::dispatchPending();

        // Presses before the owner's callback fall together into one callback.
        EXPECT_EQ(seen, std::vector<bool> { c.checkedAfter }) << c.presses << " presses";
    }
}

TEST(Check_But, PaintsThePressedThenTheCheckedOrUncheckedPictureAtTwoTwo)
{
    struct Case
    {
        bool pressed, checked;
        // A pointer to member selects which of the box's own pictures the recorded image must
        // equal.
        const juce::Image Check_But::*picture;
    };
    const Case cases[] = {
        { false, false, &Check_But::uncheckedImage },
        { false, true, &Check_But::checkedImage },
        { true, true, &Check_But::pressedImage },
        { true, false, &Check_But::pressedImage },
    };

    for (const auto& c : cases)
    {
        Check_But box;
        box.setBounds(0, 0, 100, 15);
        box.isPressed = c.pressed;
        box.isChecked = c.checked;
        box.labelColour = 0x40ffffff; // a translucent label must not dim the box

        RecordingGraphics recorder;
        juce::Graphics g(recorder);
        box.paint(g);

        ASSERT_EQ(recorder.images.size(), 1u);
        // A pressed box shows the pressed picture whatever isChecked holds.
        EXPECT_TRUE(recorder.images[0].image == box.*(c.picture));
        EXPECT_EQ(recorder.images[0].destination(), juce::Rectangle<float>(2.0f, 2.0f, 20.0f, 11.0f));
        EXPECT_EQ(recorder.images[0].colour.getAlpha(), 255);
    }
}

TEST(Check_But, DrawsItsLabelItselfOrLeavesItToTheParentThirtyPixelsRightOfTheBox)
{
    Check_But box;
    box.setBounds(40, 60, 300, 15);
    box.label = "Clock";
    box.labelColour = 0xffffffff;
    box.fontHeight = 13.0f;

    // With drawsOwnLabel set, paint draws the text at x 30 in the box's own coordinates and
    // paintLabel draws nothing.
    box.drawsOwnLabel = true;
    {
        RecordingGraphics own, parent;
        juce::Graphics ownG(own), parentG(parent);
        box.paint(ownG);
        box.paintLabel(parentG);

        EXPECT_EQ(own.textOnBaseline(own.glyphs.at(0).origin.y), "Clock");
        EXPECT_FLOAT_EQ(own.glyphs.at(0).origin.x, 30.0f);
        EXPECT_TRUE(parent.glyphs.empty());
    }

    // Otherwise paint draws no text, and paintLabel draws it in the parent's coordinates. The
    // box's x of 40 plus the 30-pixel offset gives 70, with the baseline inside the box's rows 60
    // to 75, in the label colour and font height.
    box.drawsOwnLabel = false;
    {
        RecordingGraphics own, parent;
        juce::Graphics ownG(own), parentG(parent);
        box.paint(ownG);
        box.paintLabel(parentG);

        EXPECT_TRUE(own.glyphs.empty());
        ASSERT_FALSE(parent.glyphs.empty());
        EXPECT_EQ(parent.textOnBaseline(parent.glyphs[0].origin.y), "Clock");
        EXPECT_FLOAT_EQ(parent.glyphs[0].origin.x, 70.0f);
        EXPECT_GT(parent.glyphs[0].origin.y, 60.0f);
        EXPECT_LT(parent.glyphs[0].origin.y, 75.0f);
        EXPECT_EQ(parent.glyphs[0].colour, juce::Colour(0xffffffff));
        EXPECT_EQ(parent.glyphs[0].font.getHeight(), 13.0f);
    }
}
