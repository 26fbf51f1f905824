/*
 * Checks the pitch and modulation wheels. Setting a value limits it to 0..127 and picks a
 * filmstrip frame from 0 to 33. When asked to send, the wheel emits MIDI and reports the change to
 * its Cable_Listener host if it has one. Dragging moves the value one step per pixel, the pitch
 * wheel springs back to 64 on release, and the mouse wheel steps by one. The pitchBend and
 * modulation helpers build the bytes expected from the engine's output, and a processor host
 * forwards changes to its own listeners as parameter changes.
 */
#include "controls/keyboard/WheelCnt.h"

#include "controls/KeyboardTestSupport.h"
#include "look/PictureStore.h"
#include "support/RecordingGraphics.h"

#include <ArtworkData.h>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Report = std::pair<int, int>;

namespace
{
// MIDI pitch bend: status 0xE0 plus the zero-based channel, then the low and high 7 bits. Wheel
// value 74 becomes 74 x 128 = 9472, sent as 0 and 74.
Bytes pitchBend(int channel, int bend)
{
    return { (juce::uint8) (0xE0 + channel - 1), (juce::uint8) (bend & 0x7F), (juce::uint8) (bend >> 7) };
}

// MIDI controller change on the given channel, with controller number 1 and the value unchanged.
Bytes modulation(int channel, int value)
{
    return { (juce::uint8) (0xB0 + channel - 1), 1, (juce::uint8) value };
}

class WheelCntTest : public KeyboardTest
{
protected:
    // The host may be nullptr; the 31 x 112 bounds matter for the zoomed paint test.
    WheelCnt& makeWheel(bool pitch, int value, Cable_Listener* host)
    {
        wheel = std::make_unique<WheelCnt>(&engine(), value, pitch, host);
        wheel->setBounds(110, 45, 31, 112);
        return *wheel;
    }

    void press(float y) { wheel->mouseDown(MouseEvents::at(*wheel, 15.0f, y)); }
    void drag(float y) { wheel->mouseDrag(MouseEvents::at(*wheel, 15.0f, y)); }
    void release(float y) { wheel->mouseUp(MouseEvents::at(*wheel, 15.0f, y)); }
    // Only deltaY is set; its sign chooses the step direction, and zero does nothing.
    void turn(float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        wheel->mouseWheelMove(MouseEvents::at(*wheel, 15.0f, 50.0f), details);
    }

    RecordingCable cable;
    std::unique_ptr<WheelCnt> wheel;
};
} // namespace

TEST_F(WheelCntTest, StartsAtItsLimitedValueWithoutSendingAnything)
{
    makeWheel(true, 300, &cable);
    // 300 is limited to 127, shown on frame 33.
    EXPECT_EQ(wheel->value, 127.0f);
    EXPECT_EQ(wheel->frame, 33);
    EXPECT_EQ(wheel->minimum, 0.0f);
    EXPECT_EQ(wheel->maximum, 127.0f);
    EXPECT_EQ(wheel->framesPerStep, 0.26771653f);
    EXPECT_EQ(wheel->zoom, 1.0f);
    EXPECT_EQ(wheel->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));

    makeWheel(false, -4, &cable);
    EXPECT_EQ(wheel->value, 0.0f);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_THAT(cable.reports, IsEmpty());
}

TEST_F(WheelCntTest, FramesFollowTheValueUpToTheLastFrameOfTheFilmstrip)
{
    makeWheel(false, 0, nullptr);
    // value x 0.26771653 truncated; 127 x 0.26771653 is just below 34.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 4, 1 }, { 63, 16 }, { 64, 17 }, { 126, 33 }, { 127, 33 } };
    for (const auto& c : cases)
    {
        // false updates value and frame without sending, so the loop leaves no MIDI behind.
        wheel->setWheelValue(c.first, false);
        EXPECT_EQ(wheel->frame, c.second) << "value " << c.first;
    }
}

TEST_F(WheelCntTest, DraggingThePitchWheelBendsAndReleasingSpringsBackToTheMiddle)
{
    makeWheel(true, 64, &cable);
    engine().midiChannel = 2;

    // Each pixel of upward movement adds one: y 55 gives 64 + 5 = 69, sent as 69 x 128 = 8832.
    press(60.0f);
    drag(55.0f);
    drag(50.0f); // 10 pixels up
    EXPECT_EQ(wheel->value, 74.0f);

    // Release returns the pitch wheel to 64 (bend 8192) and sends that too; the host gets every
    // value as index 415 with the 14-bit bend.
    release(50.0f);
    EXPECT_EQ(wheel->value, 64.0f);
    EXPECT_EQ(wheel->frame, 17);
    EXPECT_THAT(sent(), ElementsAre(pitchBend(2, 8832), pitchBend(2, 9472), pitchBend(2, 8192)));
    EXPECT_THAT(cable.reports, ElementsAre(Report { 415, 8832 }, Report { 415, 9472 }, Report { 415, 8192 }));
}

TEST_F(WheelCntTest, TheModulationWheelSendsController1AndStaysWhereItIsLeft)
{
    makeWheel(false, 0, &cable);
    press(100.0f);
    // An unchanged value sends nothing, so the first message comes from y 70, 30 pixels up.
    drag(100.0f); // no move, nothing sent
    drag(70.0f);
    drag(-200.0f); // beyond the top: 127
    // Unlike the pitch wheel, release leaves the value at 127 and sends nothing more.
    release(-200.0f);

    EXPECT_EQ(wheel->value, 127.0f);
    EXPECT_THAT(sent(), ElementsAre(modulation(1, 30), modulation(1, 127)));
    EXPECT_THAT(cable.reports, ElementsAre(Report { 160, 30 }, Report { 160, 127 }));
}

TEST_F(WheelCntTest, TheMouseWheelStepsByOneWithinTheRange)
{
    makeWheel(false, 127, &cable);
    // A positive deltaY steps up, which at 127 changes nothing and sends nothing.
    turn(0.5f);
    EXPECT_THAT(sent(), IsEmpty()) << "already at 127";
    turn(-0.5f);
    // A zero delta leaves the value where the -0.5 turn put it.
    turn(0.0f);
    EXPECT_EQ(wheel->value, 126.0f);

    wheel->setWheelValue(0, false);
    // At 0 a downward turn changes nothing, so the only message is the earlier 126.
    turn(-1.0f);
    EXPECT_EQ(wheel->value, 0.0f);
    EXPECT_THAT(sent(), ElementsAre(modulation(1, 126)));
    EXPECT_THAT(cable.reports, ElementsAre(Report { 160, 126 }));
}

TEST_F(WheelCntTest, TheSynthesizersWheelMovesItWithoutSendingOrReporting)
{
    makeWheel(true, 64, &cable);
    wheel->setWheelValue(100, false);
    // The value is already 100, so even with sending asked for, no change means no MIDI and no
    // report.
    wheel->setWheelValue(100, true); // unchanged: nothing either
    EXPECT_EQ(wheel->value, 100.0f);
    EXPECT_EQ(wheel->frame, 26);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_THAT(cable.reports, IsEmpty());
}

TEST_F(WheelCntTest, WithoutAHostTheWheelStillPlays)
{
    makeWheel(true, 64, nullptr);
    // With no host there is nobody to report to, but the bend of 0 is still sent.
    wheel->setWheelValue(0, true);
    EXPECT_THAT(sent(), ElementsAre(pitchBend(1, 0)));
}

TEST_F(WheelCntTest, TheProcessorReportsTheWheelsToTheHostWithoutSendingThemTwice)
{
    struct Host : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
        {
            changes.emplace_back(index, value);
        }
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
        std::vector<std::pair<int, float>> changes;
    } host;
    processor->addListener(&host);

    // Here the processor is the host; it passes reports on as parameter changes scaled to 0..1,
    // 9472 over 16383 and 64 over 127.
    WheelCnt pitch(&engine(), 64, true, processor.get());
    WheelCnt mod(&engine(), 0, false, processor.get());
    pitch.setWheelValue(74, true);
    mod.setWheelValue(64, true);
    processor->removeListener(&host);

    ASSERT_EQ(host.changes.size(), 2u);
    EXPECT_EQ(host.changes[0].first, 315);
    EXPECT_FLOAT_EQ(host.changes[0].second, 9472.0f / 16383.0f);
    EXPECT_EQ(host.changes[1].first, 60);
    EXPECT_FLOAT_EQ(host.changes[1].second, 64.0f / 127.0f);
    // Each wheel's MIDI appears once, so passing the change to the host does not send it again.
    EXPECT_THAT(sent(), ElementsAre(pitchBend(1, 9472), modulation(1, 64)));
}

TEST_F(WheelCntTest, PaintDrawsTheFrameOfTheValueScaledByTheZoom)
{
    makeWheel(false, 127, nullptr);
    wheel->zoom = 0.5f;

    RecordingGraphics recorder;
    {
        juce::Graphics g(recorder);
        wheel->paint(g);
    }
    ASSERT_EQ(recorder.images.size(), 1u);
    const auto& drawn = recorder.images[0];
    // The destination is the wheel's 31 x 112 bounds times 0.5, with 15.5 dropped to 15.
    EXPECT_EQ(drawn.destination(), juce::Rectangle<float>(0.0f, 0.0f, 15.0f, 56.0f));
    EXPECT_EQ(drawn.colour.getAlpha(), 255);

    // The source is frame 33: 55 x 200 pixels from x 1782.
    const auto strip = PictureStore::get(ArtworkData::wheel_filmstrip_png, ArtworkData::wheel_filmstrip_pngSize);
    ASSERT_EQ(drawn.image.getWidth(), 55);
    ASSERT_EQ(drawn.image.getHeight(), 200);
    // Every third column of every seventh row is compared, enough to tell frames apart.
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 55; x += 3)
            ASSERT_EQ(drawn.image.getPixelAt(x, y), strip.getPixelAt(1782 + x, y)) << x << "," << y;
}
