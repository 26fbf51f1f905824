/*
 * Checks the velocity setter. setValue reads the velocity from the settings, limits it to 0..127
 * and writes it back. A press left of the bar arms dragging, and a drag then sets and stores the
 * velocity from the pointer's height. paint fills the track, darkens the part above the value and
 * prints the number. makeSetter places the setter and calls setValue, so tests start from the
 * stored velocity.
 */
#include "controls/keyboard/VelIndClass.h"

#include "controls/KeyboardTestSupport.h"
#include "support/RecordingGraphics.h"

namespace
{
class VelIndClassTest : public KeyboardTest
{
protected:
    VelIndClass& makeSetter()
    {
        setter = std::make_unique<VelIndClass>(&engine());
        setter->setBounds(35, 38, 70, 120);
        setter->setValue();
        return *setter;
    }

    void dragFrom(float x, float y)
    {
        setter->mouseDown(MouseEvents::at(*setter, x, 60.0f));
        setter->mouseDrag(MouseEvents::at(*setter, x, y));
    }

    int storedVelocity() { return engine().settings.getSignedByte(SettingsBlock::keyVelocity); }

    std::unique_ptr<VelIndClass> setter;
};
} // namespace

TEST_F(VelIndClassTest, StartsWithoutAValue)
{
    VelIndClass fresh(&engine());
    EXPECT_EQ(fresh.value, -1);
    EXPECT_EQ(fresh.zoom, 1.0f);
    EXPECT_EQ(fresh.getBounds(), juce::Rectangle<int>(0, 0, 70, 118));
    EXPECT_EQ(fresh.iconImage.getBounds(), juce::Rectangle<int>(0, 0, 27, 13));
}

TEST_F(VelIndClassTest, SetValueShowsTheStoredVelocityLimitedAndWritesItBack)
{
    const std::pair<int, int> cases[] = { { 100, 100 }, { 0, 0 }, { 200, 0 }, { 127, 127 } }; // 200: -56 signed
    for (const auto& c : cases)
    {
        // Each case rebuilds the setter so setValue runs on the newly stored byte; 200 reads back
        // negative and is limited to 0.
        setVelocity(c.first);
        makeSetter();
        EXPECT_EQ(setter->value, c.second) << c.first;
        EXPECT_EQ(storedVelocity(), c.second) << c.first;
    }
}

TEST_F(VelIndClassTest, DraggingOnTheBarSetsTheVelocityFromTheHeight)
{
    makeSetter();
    // Velocity is 127 minus the y dragged to, limited to 0..127: y 27 gives 100, y -30 stays 127
    // and y 200 stays 0.
    const std::pair<float, int> cases[] = { { 27.0f, 100 }, { 0.0f, 127 }, { -30.0f, 127 }, { 127.0f, 0 }, { 200.0f, 0 } };
    for (const auto& c : cases)
    {
        dragFrom(5.0f, c.first);
        EXPECT_EQ(setter->value, c.second) << "y " << c.first;
        EXPECT_EQ(storedVelocity(), c.second) << "y " << c.first;
    }
}

TEST_F(VelIndClassTest, APressRightOfTheBarDoesNotArmTheDrag)
{
    makeSetter();
    setter->zoom = 0.5f;
    dragFrom(20.0f, 27.0f); // 40 x 0.5 = 20: not left of it
    EXPECT_FALSE(setter->armed);
    EXPECT_EQ(setter->value, 100);

    dragFrom(19.0f, 27.0f);
    EXPECT_TRUE(setter->armed);
    EXPECT_EQ(setter->value, 100);
    // Once armed, the drag follows the pointer even at x 19: y 77 gives 127 - 77 = 50.
    setter->mouseDrag(MouseEvents::at(*setter, 19.0f, 77.0f));
    EXPECT_EQ(setter->value, 50);
}

TEST_F(VelIndClassTest, PaintLightsTheBarFromTheBottomUpToTheValue)
{
    setVelocity(27);
    makeSetter();
    RecordingGraphics recorder;
    {
        juce::Graphics g(recorder);
        setter->paint(g);
    }
    // The track, then its unlit top part: (127 - 27) x 103 / 127 high.
    ASSERT_GE(recorder.fills.size(), 2u);
    // The first fill is the track, the second the unlit part above the value; the number is read
    // from the glyphs on the first glyph's baseline.
    EXPECT_EQ(recorder.fills[0].colour, juce::Colour(0x66374c53));
    EXPECT_EQ(recorder.fills[1].colour, juce::Colour(0xff101010));
    EXPECT_NEAR(recorder.fills[1].bounds.getHeight(), 100.0f * 103.0f / 127.0f, 0.01f);
    EXPECT_EQ(recorder.textOnBaseline(recorder.glyphs.front().origin.y), "27");
}
