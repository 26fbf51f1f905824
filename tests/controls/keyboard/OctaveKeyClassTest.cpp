/*
 * Checks the octave strip, which maps a click or drag to a base note in steps of 12, stores it in
 * the settings block, and shades the notes outside the keyCount keys that start at that base.
 * makeStrip sizes the strip as the panel does at zoom 0.7. So every painted rectangle is a picture
 * position times 0.7, dropped to a whole pixel. The helpers read back the stored base and the
 * fills made by one paint.
 */
#include "controls/keyboard/OctaveKeyClass.h"

#include "controls/KeyboardTestSupport.h"
#include "support/RecordingGraphics.h"

namespace
{
class OctaveKeyClassTest : public KeyboardTest
{
protected:
    // As the keyboard panel places it at scale 1.
    OctaveKeyClass& makeStrip()
    {
        strip = std::make_unique<OctaveKeyClass>(&engine());
        strip->zoom = 0.7f;
        strip->setBounds(38, 25, 188, 11);
        return *strip;
    }

    std::vector<RecordingGraphics::Fill> shading()
    {
        RecordingGraphics recorder;
        {
            juce::Graphics g(recorder);
            strip->paint(g);
        }
        return recorder.fills;
    }

    int storedBase() { return engine().settings.getSignedByte(SettingsBlock::keyBaseNote); }

    std::unique_ptr<OctaveKeyClass> strip;
};
} // namespace

TEST_F(OctaveKeyClassTest, StartsAtTheLowestOctaveWithTheStripSize)
{
    OctaveKeyClass fresh(&engine());
    EXPECT_EQ(fresh.getBounds(), juce::Rectangle<int>(0, 0, 269, 18));
    EXPECT_EQ(fresh.baseNote, 0);
    EXPECT_EQ(fresh.keyCount, 65);
    EXPECT_EQ(fresh.zoom, 1.0f);
    EXPECT_TRUE(fresh.isOpaque());
    EXPECT_EQ(fresh.stripImage.getBounds(), juce::Rectangle<int>(0, 0, 269, 18));
}

TEST_F(OctaveKeyClassTest, AClickOrDragChoosesTheOctaveUnderThePointerAndStoresIt)
{
    makeStrip();
    // Pairs of strip x and expected base; the boundaries fall at x 30, 48, 65, 83, 100 and 118.
    // Every x from 118 to the right edge at 188 gives 72, the highest base a click gives.
    const std::pair<int, int> cases[] = { { 0, 0 },   { 29, 0 },  { 30, 12 },  { 47, 12 }, { 48, 24 },
                                          { 65, 36 }, { 83, 48 }, { 100, 60 }, { 117, 60 }, { 118, 72 },
                                          { 188, 72 } };
    for (const auto& c : cases)
    {
        // Set to 99 first, a base no click here produces, so each case proves the click wrote a
        // fresh value.
        setBase(99);
        strip->mouseDown(MouseEvents::at(*strip, (float) c.first, 5.0f));
        EXPECT_EQ(strip->baseNote, c.second) << "x " << c.first;
        EXPECT_EQ(storedBase(), c.second) << "x " << c.first;
    }

    strip->mouseDrag(MouseEvents::at(*strip, 31.0f, 5.0f));
    EXPECT_EQ(storedBase(), 12);
}

TEST_F(OctaveKeyClassTest, APointerOffTheStripIsIgnored)
{
    makeStrip();
    setBase(36);
    // x 189 is one past the right edge and -1 is left of the left edge; neither changes the stored
    // base.
    strip->mouseDown(MouseEvents::at(*strip, 189.0f, 5.0f));
    strip->mouseDrag(MouseEvents::at(*strip, -1.0f, 5.0f));
    EXPECT_EQ(storedBase(), 36);
}

TEST_F(OctaveKeyClassTest, TheNotesTheKeysDoNotPlayAreShaded)
{
    makeStrip();
    strip->mouseDown(MouseEvents::at(*strip, 100.0f, 5.0f)); // base 60: keys 60..124

    const auto fills = shading();
    ASSERT_EQ(fills.size(), 2u);
    // From note 125 (x 261 in the picture) on, and below note 60 (x 125).
    EXPECT_EQ(fills[0].bounds, juce::Rectangle<float>(182.0f, 0.0f, 189.0f, 12.0f));
    EXPECT_EQ(fills[1].bounds, juce::Rectangle<float>(0.0f, 0.0f, 87.0f, 12.0f));
    EXPECT_EQ(fills[0].colour, juce::Colour(0x66000000));
}

TEST_F(OctaveKeyClassTest, TheStripShowsTheBaseTheKeysReallyPlay)
{
    // The computer keys move the base up to 120, beyond the strip's own choices.
    makeStrip();
    setBase(120);
    strip->setBaseNote(120);
    EXPECT_EQ(strip->baseNote, 120);
    EXPECT_EQ(storedBase(), 120);

    const auto fills = shading();
    ASSERT_EQ(fills.size(), 2u);
    // At base 120 the lower shade ends at 250 x 0.7 = 175; setBaseNote accepts a base no click on
    // the strip could choose.
    EXPECT_EQ(fills[1].bounds, juce::Rectangle<float>(0.0f, 0.0f, 175.0f, 12.0f)) << "below note 120, x 250";
    EXPECT_GE(fills[0].bounds.getX(), 188.0f) << "nothing played lies above";
}

TEST_F(OctaveKeyClassTest, NotePositionsFollowThePicturesOctaves)
{
    // Notes below 0 clamp to x 0, and each octave spans 25 picture pixels. So 60 gives 5 x 25 =
    // 125, and 65 and 125 both sit 11 pixels past the start of their octave.
    EXPECT_EQ(OctaveKeyClass::noteX(-5), 0);
    EXPECT_EQ(OctaveKeyClass::noteX(0), 0);
    EXPECT_EQ(OctaveKeyClass::noteX(60), 125);
    EXPECT_EQ(OctaveKeyClass::noteX(65), 136);
    EXPECT_EQ(OctaveKeyClass::noteX(125), 261);
}
