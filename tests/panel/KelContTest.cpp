/*
 * Tests the panel control that edits one byte of the current program, using the makeControl,
 * setStored, stored and mouse helpers from PanelTestSupport. Each test builds a control for a byte
 * picked for its display kind and seeds the stored byte. It then acts through setValue, showValue,
 * mouse or wheel events. It checks the stored byte, the frame and text shown, host reports, NRPN
 * bytes sent and change messages. Paint tests render into an image or a paint recorder and read
 * single pixels, drawn images or glyphs at fixed spots.
 */
#include "PanelTestSupport.h"

#include "model/ParameterValueText.h"

#include <algorithm>

using namespace MouseEvents;

namespace
{
constexpr int knobByte = 9;        // a 0..120 knob shown as a plain number
constexpr int volumeByte = 89;     // the 0..127 knob
constexpr int noteKnobByte = 0;    // a 0..120 knob shown as a note name
constexpr int narrowLeftByte = 38; // kind 102
constexpr int pushByte = 3;        // kind 103
constexpr int narrowRightByte = 39; // kind 104
constexpr int revByte = 20;        // kind 110
constexpr int keyboardByte = 19;   // kind 111, 0..2
constexpr int inertByte = 53;      // no control
} // namespace

// Adds nothing to PanelTest, whose helpers supply the control, the stored bytes, the host and the
// sent MIDI used below.
class KelContTest : public PanelTest
{
};

TEST_F(KelContTest, KnobFrameFollowsTheStoredValueWithHalvesRoundedToEven)
{
    // The frame is value × 60 / range, with halves rounded to even. On 0..120: 61 gives 30.5 → 30,
    // 63 gives 31.5 → 32, 3 gives 1.5 → 2, 5 gives 2.5 → 2. The volume knob's 64 gives 64 × 60 /
    // 127 = 30.24 → 30. 200 is clamped to 120 first, giving 60.
    struct Case { int byte; int value; int frame; };
    const Case cases[] = {
        { knobByte, 0, 0 },   { knobByte, 1, 0 },    { knobByte, 3, 2 },    { knobByte, 5, 2 },
        { knobByte, 61, 30 }, { knobByte, 63, 32 },  { knobByte, 119, 60 }, { knobByte, 120, 60 },
        { knobByte, 200, 60 }, { volumeByte, 64, 30 }, { volumeByte, 127, 60 }, { volumeByte, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "byte " << c.byte << " value " << c.value);
        auto control = makeControl(c.byte);
        // Seeding 255 makes every case value differ from the stored byte, so setValue really
        // changes it and redraws the frame.
        setStored(c.byte, 255);
        control->setValue(c.value, false);
        EXPECT_EQ(control->frame, c.frame);
        // Cross-checks against the static knobFrame, with the value clamped by hand to the byte's
        // top and the range starting at 0.
        EXPECT_EQ(control->frame, KelCont::knobFrame(std::min(c.value, c.byte == volumeByte ? 127 : 120), 0,
                                                     c.byte == volumeByte ? 127.0f : 120.0f));
    }
    EXPECT_EQ(KelCont::knobFrame(5, 5, 5.0f), 0) << "an empty range must not divide by zero";
}

TEST_F(KelContTest, SetValueClampsStoresAndShowsTheTextOfTheStoredValue)
{
    struct Case { int byte; int value; int stored; };
    // Values are clamped into the byte's range: 0..120 for both plain and note knobs, 0..127 for
    // volume, 0..2 for the keyboard switch, and -5 rises to 0.
    const Case cases[] = {
        { knobByte, 64, 64 }, { knobByte, 121, 120 }, { knobByte, 255, 120 }, { noteKnobByte, 500, 120 },
        { keyboardByte, 2, 2 }, { keyboardByte, 7, 2 }, { volumeByte, 130, 127 }, { knobByte, -5, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "byte " << c.byte << " value " << c.value);
        auto control = makeControl(c.byte);
        // Seeds a value different from the expected result, so both the store and the redraw of
        // the text are observed.
        setStored(c.byte, c.stored == 0 ? 1 : 0);
        control->setValue(c.value, false);
        EXPECT_EQ(stored(c.byte), c.stored);
        EXPECT_EQ(control->value, c.stored);
        // The text belongs to the value the knob shows, never to the value asked for.
        EXPECT_EQ(control->valueText, parameterValueText((unsigned) engine().tables.displayType[c.byte], c.stored));
    }
    // With notify false, no case sent NRPN bytes or reported to the host.
    EXPECT_TRUE(sentMidi().empty());
    EXPECT_TRUE(host.reports().empty());
}

// With notify true, the host report and the full NRPN go out even though the byte already holds
// 64. The redraw is skipped because nothing changed.
TEST_F(KelContTest, SetValueWithNotifyReportsAndSendsEvenWhenTheByteAlreadyHoldsTheValue)
{
    auto control = makeControl(knobByte);
    setStored(knobByte, 64);
    // A sentinel text reveals whether setValue redrew the value text.
    control->valueText = "unchanged";

    control->setValue(64, true);

    EXPECT_EQ(control->valueText, "unchanged") << "an unchanged byte is not redrawn";
    EXPECT_EQ(hostValuesOf(knobByte), std::vector<int>({ 64 }));
    EXPECT_EQ(sentMidi(), fullNrpn(knobByte, 64));
}

// showValue displays a value from outside the control. 200 is shown clamped as frame 60 and text
// "120", while the stored 200 is kept and nothing is sent or reported.
TEST_F(KelContTest, ShowingAValueFromOutsideShowsItClampedAndLeavesTheProgramAlone)
{
    auto control = makeControl(knobByte);
    setStored(knobByte, 200);

    control->showValue(200);

    EXPECT_EQ(stored(knobByte), 200);
    EXPECT_EQ(control->frame, 60);
    EXPECT_EQ(control->valueText, "120");
    EXPECT_TRUE(sentMidi().empty());
    EXPECT_TRUE(host.reports().empty());
}

TEST_F(KelContTest, KnobDragMovesOneStepPerPixelAndAHalfRightOrUp)
{
    struct Case { int start; int dx; int dy; int expected; };
    // Each pixel right or up adds two thirds of a step, each pixel left or down subtracts it, and
    // the result is rounded down. For example, +3 px gives 66, +2 px gives 65.33 → 65, +1 px gives
    // 64.67 → 64, −2 px gives 62.67 → 62. Equal moves right and down cancel. Results are clamped
    // to 0..120.
    const Case cases[] = {
        { 64, 3, 0, 66 },   { 64, -3, -3, 64 }, { 64, 0, -3, 66 }, { 64, 2, 0, 65 },  { 64, 1, 0, 64 },
        { 64, -2, 0, 62 },  { 64, 0, 3, 62 },  { 64, -1, -1, 64 },   { 119, 10, 0, 120 }, { 1, -10, 0, 0 }, { 64, 300, -300, 120 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.start << " by (" << c.dx << ", " << c.dy << ")");
        auto control = makeControl(knobByte);
        setStored(knobByte, c.start);
        // The press at (30, 30) arms the drag; every case checks that the release disarms it.
        control->mouseDown(at(*control, 30, 30));
        control->mouseDrag(at(*control, 30.0f + (float) c.dx, 30.0f + (float) c.dy));
        control->mouseUp(at(*control, 30.0f + (float) c.dx, 30.0f + (float) c.dy));
        EXPECT_EQ(stored(knobByte), c.expected);
        EXPECT_FALSE(control->dragArmed);
    }
}

TEST_F(KelContTest, KnobDragReportsOnlyWhenTheValueChanges)
{
    auto control = makeControl(knobByte);
    setStored(knobByte, 64);
    control->mouseDown(at(*control, 30, 30));
    control->mouseDrag(at(*control, 31, 30)); // 64.67: still 64
    EXPECT_TRUE(sentMidi().empty());
    EXPECT_TRUE(host.reports().empty());

    control->mouseDrag(at(*control, 33, 30)); // 66
    // A second drag to the same point still computes 66, so no second report or send follows.
    control->mouseDrag(at(*control, 33, 30));
    EXPECT_EQ(hostValuesOf(knobByte), std::vector<int>({ 66 }));
    EXPECT_EQ(sentMidi(), fullNrpn(knobByte, 66));
}

TEST_F(KelContTest, WheelStepsByOneAndStopsAtTheRangeEnds)
{
    struct Case { int byte; int start; float deltaX; float deltaY; int expected; };
    // Any vertical wheel delta moves one step in its sign, however small (0.2 or 0.1); horizontal
    // delta moves nothing. The range ends hold. On the push switch the wheel sets 1 going up and 0
    // going down.
    const Case cases[] = {
        { knobByte, 64, 0.0f, 0.2f, 65 },  { knobByte, 64, 0.0f, -0.2f, 63 }, { knobByte, 64, 0.5f, 0.0f, 64 },
        { knobByte, 120, 0.0f, 1.0f, 120 }, { knobByte, 0, 0.0f, -1.0f, 0 },  { volumeByte, 126, 0.0f, 0.1f, 127 },
        { keyboardByte, 2, 0.0f, 1.0f, 2 }, { pushByte, 0, 0.0f, 1.0f, 1 },   { pushByte, 1, 0.0f, -1.0f, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "byte " << c.byte << " from " << c.start);
        auto control = makeControl(c.byte);
        setStored(c.byte, c.start);
        control->mouseWheelMove(at(*control, 10, 10), wheelBy(c.deltaX, c.deltaY));
        EXPECT_EQ(stored(c.byte), c.expected);
    }
}

TEST_F(KelContTest, AKnobShowingAClampedValueMovesFromTheValueShown)
{
    // A program from elsewhere can hold a byte above the knob's range; the knob shows 120.
    struct Case { int stored; const char* move; int dy; float wheel; int expected; };
    // The knob moves from the shown 120, not from the stored 127 or 200. Dragging 3 px down gives
    // 120 − 2 = 118, dragging 1 px down gives 119.33 → 119, and wheel down gives 119. Wheel up
    // stays at 120 but still stores and reports 120, since that differs from the stored byte.
    const Case cases[] = {
        { 127, "drag 3 px down", 3, 0.0f, 118 },  { 200, "drag 3 px down", 3, 0.0f, 118 },
        { 127, "drag 1 px down", 1, 0.0f, 119 },  { 127, "wheel down", 0, -1.0f, 119 },
        { 200, "wheel down", 0, -1.0f, 119 },     { 200, "wheel up", 0, 1.0f, 120 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", " << c.move);
        auto control = makeControl(knobByte);
        setStored(knobByte, c.stored);
        control->showValue(c.stored);
        // The test asserts that showValue's text is the display text of 120 before the move is
        // made.
        ASSERT_EQ(control->valueText, parameterValueText((unsigned) engine().tables.displayType[knobByte], 120));
        // Clears reports from the setup, so hostValuesOf holds only the move's report.
        host.clear();

        if (c.wheel != 0.0f)
        {
            control->mouseWheelMove(at(*control, 10, 10), wheelBy(0.0f, c.wheel));
        }
        else
        {
            control->mouseDown(at(*control, 30, 30));
            control->mouseDrag(at(*control, 30.0f, 30.0f + (float) c.dy));
            control->mouseUp(at(*control, 30.0f, 30.0f + (float) c.dy));
        }
        EXPECT_EQ(stored(knobByte), c.expected);
        EXPECT_EQ(hostValuesOf(knobByte), std::vector<int>({ c.expected }));
    }

    // A press on the knob, or a drag that keeps the value shown, leaves the stored byte alone.
    auto control = makeControl(knobByte);
    // A 1 px drag right computes 120.67 → 120, the value already shown, so the out-of-range 127 is
    // kept.
    setStored(knobByte, 127);
    control->mouseDown(at(*control, 30, 30));
    control->mouseDrag(at(*control, 31, 30));
    control->mouseUp(at(*control, 31, 30));
    EXPECT_EQ(stored(knobByte), 127);
}

TEST_F(KelContTest, WheelAtTheTopReportsTheSameValueAgainButSendsNoMoreMidi)
{
    auto control = makeControl(knobByte);
    setStored(knobByte, 119);

    // The first step moves 119 to 120, storing the value and sending the full NRPN.
    control->mouseWheelMove(at(*control, 10, 10), wheelBy(0.0f, 1.0f));
    const auto afterFirst = sentMidi();
    // A sentinel proves the second wheel step does not redraw.
    control->valueText = "not redrawn";
    control->mouseWheelMove(at(*control, 10, 10), wheelBy(0.0f, 1.0f));

    EXPECT_EQ(stored(knobByte), 120);
    // The second step, blocked at the top, still reports 120 to the host a second time.
    EXPECT_EQ(hostValuesOf(knobByte), std::vector<int>({ 120, 120 }));
    EXPECT_EQ(afterFirst, fullNrpn(knobByte, 120));
    EXPECT_EQ(sentMidi(), afterFirst) << "the running NRPN already holds the value";
    EXPECT_EQ(control->valueText, "not redrawn");
}

TEST_F(KelContTest, SwitchesCycleThroughTheirStates)
{
    struct Case { int byte; int storedBefore; int valueBefore; int expected; };
    // Two-state switches go from 0 to 1 and from any other value (1, 2, 5) to 0. The keyboard
    // switch cycles 0 → 1 → 2 → 0. Byte 53 has no control, so its 4 stays.
    const Case cases[] = {
        { narrowLeftByte, 0, 0, 1 }, { narrowLeftByte, 1, 0, 0 }, { narrowLeftByte, 2, 0, 0 },
        { pushByte, 0, 0, 1 },       { pushByte, 1, 0, 0 },       { pushByte, 5, 0, 0 },
        { narrowRightByte, 0, 0, 1 }, { narrowRightByte, 1, 0, 0 },
        { revByte, 0, 0, 1 },        { revByte, 1, 0, 0 },
        { keyboardByte, 0, 0, 1 },   { keyboardByte, 1, 0, 2 },   { keyboardByte, 2, 0, 0 },
        // Out of its range the three-state switch re-applies the last value it set.
        { keyboardByte, 9, 2, 2 },   { keyboardByte, 9, 1, 1 },
        { inertByte, 4, 0, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "byte " << c.byte << " from " << c.storedBefore);
        auto control = makeControl(c.byte);
        setStored(c.byte, c.storedBefore);
        // The value field holds the last value the control set. The keyboard switch falls back to
        // it when the stored byte is outside 0..2.
        control->value = c.valueBefore;
        // A plain left press and release with no movement is a click that advances the switch.
        control->mouseDown(at(*control, 5, 5));
        control->mouseUp(at(*control, 5, 5));
        EXPECT_EQ(stored(c.byte), c.expected);
    }
}

TEST_F(KelContTest, LedsShowTheStoredValueOfEverySwitchKind)
{
    using namespace PanelColours;
    // Where no LED is lit or drawn, the sampled pixel shows the cap colour.
    const juce::Colour none = cap;
    struct Case { int byte; int value; int leftX; juce::Colour left; int rightX; juce::Colour right; };
    // The x values are LED cell left edges, and -1 means the control has a single LED. Single-LED
    // switches show nothing for values other than 0 and 1. The rev switch lights amber only on 1
    // and treats every other value, such as 4, as 0. The keyboard switch lights red on 1 and amber
    // on 2, and shows neither LED drawn for 3.
    const Case cases[] = {
        { narrowLeftByte, 0, 3, redOff, -1, none },   { narrowLeftByte, 1, 3, redOn, -1, none },
        { narrowLeftByte, 2, 3, none, -1, none },
        { pushByte, 0, 10, redOff, -1, none },        { pushByte, 1, 10, redOn, -1, none },
        { pushByte, 3, 10, none, -1, none },
        { narrowRightByte, 0, 3, amberOff, -1, none }, { narrowRightByte, 1, 3, amberOn, -1, none },
        { narrowRightByte, 7, 3, none, -1, none },
        { revByte, 0, 3, redOn, 15, amberOff },       { revByte, 1, 3, redOff, 15, amberOn },
        { revByte, 4, 3, redOn, 15, amberOff },
        { keyboardByte, 0, 3, redOff, 15, amberOff }, { keyboardByte, 1, 3, redOn, 15, amberOff },
        { keyboardByte, 2, 3, redOff, 15, amberOn },  { keyboardByte, 3, 3, none, 15, none },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "byte " << c.byte << " value " << c.value);
        auto control = makeControl(c.byte);
        setStored(c.byte, c.value);
        const auto image = paintWidget(*control);
        // The LED cell is drawn 7 x 7 at y 3; its middle pixel carries the cell's colour.
        EXPECT_EQ(image.getPixelAt(c.leftX + 3, 6), c.left);
        if (c.rightX >= 0)
        {
            EXPECT_EQ(image.getPixelAt(c.rightX + 3, 6), c.right);
        }
        EXPECT_EQ(image.getPixelAt(control->getWidth() / 2, 25), cap) << "the cap covers the control";
    }
}

TEST_F(KelContTest, LedsScaleWithTheZoom)
{
    auto control = makeControl(revByte);
    // The zoom is set before setBounds, so the 52 × 70 bounds match the doubled layout.
    control->zoom = 2.0f;
    control->setBounds(0, 0, 52, 70);
    setStored(revByte, 1);
    const auto image = paintWidget(*control);
    // At zoom 2 the LEDs are 15 x 15 at x 6 and 30, y 7.
    EXPECT_EQ(image.getPixelAt(6 + 7, 7 + 7), PanelColours::redOff);
    EXPECT_EQ(image.getPixelAt(30 + 7, 7 + 7), PanelColours::amberOn);
}

TEST_F(KelContTest, OnlyThePushSwitchIsShadedWhileHeld)
{
    // Every switch kind is pressed from 0. Only the push switch darkens its cap while the button
    // is down, and all of them show the plain cap after release.
    for (int byte : { pushByte, narrowLeftByte, narrowRightByte, revByte, keyboardByte })
    {
        SCOPED_TRACE(byte);
        auto control = makeControl(byte);
        setStored(byte, 0);
        control->mouseDown(at(*control, 5, 5));
        const auto held = paintWidget(*control);
        const auto middle = held.getPixelAt(control->getWidth() / 2, 25);
        if (byte == pushByte)
        {
            // The shading is detected as a red channel lower than the plain cap's.
            EXPECT_LT(middle.getRed(), PanelColours::cap.getRed()) << "held: shaded";
        }
        else
        {
            EXPECT_EQ(middle, PanelColours::cap);
        }
        control->mouseUp(at(*control, 5, 5));
        EXPECT_EQ(paintWidget(*control).getPixelAt(control->getWidth() / 2, 25), PanelColours::cap);
    }
}

TEST_F(KelContTest, MissingPicturesDrawNothing)
{
    auto control = makeControl(pushByte);
    control->capImage = {};
    control->ledImage = {};
    // Any pixel that differs from this ground colour counts as drawn.
    const juce::Colour ground(0xff0000ff);
    const auto image = paintWidget(*control, ground);
    EXPECT_EQ(countPixels(image, [&](juce::Colour c) { return c != ground; }), 0);

    // The byte with no control draws nothing even at a drawable 36 × 36 size.
    auto inert = makeControl(inertByte);
    inert->setSize(36, 36);
    EXPECT_EQ(countPixels(paintWidget(*inert, ground), [&](juce::Colour c) { return c != ground; }), 0);
}

TEST_F(KelContTest, PopupClicksChangeNothingAndReportCode100Once)
{
    const juce::ModifierKeys ctrlClick(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    // Right presses and ctrl+left presses are tried on knobs, switches, the control-less byte 53
    // and envelope byte 44. The drag and release that follow them must not edit either.
    for (int byte : { knobByte, pushByte, narrowLeftByte, revByte, keyboardByte, inertByte, 44 })
        for (const auto& mods : { rightButton, ctrlClick })
        {
            SCOPED_TRACE(byte);
            auto control = makeControl(byte);
            setStored(byte, 1);
            ChangeRecorder recorder(*control);
            control->mouseDown(at(*control, 5, 5, mods));
            control->mouseDrag(at(*control, 50, 5, mods));
            control->mouseUp(at(*control, 50, 5, mods));
            // Change messages arrive asynchronously, so they are pumped before being counted.
            MessagePump::dispatchPending();
            EXPECT_EQ(recorder.calls, 1);
            // The single change message from the ignored press carries ignoredClick in eventCode.
            EXPECT_EQ(control->eventCode, KelCont::ignoredClick);
            EXPECT_EQ(stored(byte), 1);
            EXPECT_FALSE(control->dragArmed);
        }
    EXPECT_TRUE(sentMidi().empty());
    EXPECT_TRUE(host.reports().empty());
}

TEST_F(KelContTest, AnIgnoredClickNoLongerHidesTheNextEditFromTheEnvelope)
{
    // The listener reads eventCode when the message arrives; after an ignored click, the next
    // accepted edit must arrive with code 0 or the envelope graph never follows that knob again.
    for (int road = 0; road < 3; ++road)
    {
        SCOPED_TRACE(road);
        auto control = makeControl(44);
        setStored(44, 30);
        int codeSeen = -1;
        // The callback samples eventCode at delivery time, which is when the listener reads it.
        ChangeRecorder recorder(*control, [&] { codeSeen = control->eventCode; });
        control->mouseDown(at(*control, 5, 5, rightButton));
        MessagePump::dispatchPending();
        ASSERT_EQ(codeSeen, KelCont::ignoredClick);

        // Road 0 is a drag of +3 px (to 32), road 1 is a wheel step up, and road 2 is setValue
        // with notify. Each must leave eventCode at 0 for its message.
        if (road == 0)
        {
            control->mouseDown(at(*control, 30, 30));
            control->mouseDrag(at(*control, 33, 30));
        }
        else if (road == 1)
            control->mouseWheelMove(at(*control, 30, 30), wheelBy(0.0f, 1.0f));
        else
            control->setValue(40, true);
        MessagePump::dispatchPending();
        EXPECT_EQ(codeSeen, 0);
        EXPECT_EQ(recorder.calls, 2);
    }
}

TEST_F(KelContTest, OnlyTheEnvelopeBytesSendOneChangeMessagePerNotifiedEdit)
{
    // The test walks bytes 40 to 52. Only 43 to 50 send a change message, and only for the
    // notified edit; the second setValue of the same value without notify adds none.
    for (int byte = 40; byte <= 52; ++byte)
    {
        SCOPED_TRACE(byte);
        auto control = makeControl(byte);
        setStored(byte, 0);
        ChangeRecorder recorder(*control);
        control->setValue(1, true);
        MessagePump::dispatchPending();
        control->setValue(1, false);
        MessagePump::dispatchPending();
        EXPECT_EQ(recorder.calls, byte >= 43 && byte <= 50 ? 1 : 0);
    }
}

TEST_F(KelContTest, AShortEditBufferGrowsSoTheByteLandsInItsPlace)
{
    {
        // The buffer is shrunk under engine().lock, the same lock held while reading the result
        // below.
        const juce::ScopedLock sl(engine().lock);
        engine().programGroup->currentProgram.resize(10);
    }
    auto control = makeControl(knobByte + 40); // byte 49
    // A byte past the end of the short buffer reads as 0 rather than failing.
    EXPECT_EQ(control->storedValue(), 0);
    // Writing byte 49 grows the buffer to 128 bytes and then stores 77 in place.
    control->setValue(77, false);
    const juce::ScopedLock sl(engine().lock);
    ASSERT_EQ(engine().programGroup->currentProgram.size(), 128u);
    EXPECT_EQ(engine().programGroup->currentProgram[49], 77);
}

TEST_F(KelContTest, AKnobDrawsItsFrameAndValueTextAtTheZoom)
{
    // A stand-in indicator strip whose columns carry the number of the frame they belong to.
    juce::Image strip(juce::Image::ARGB, 3655, 56, true);
    // Column x of the strip gets red value x / 60, so a column's red channel names the frame whose
    // 60 px band it lies in.
    for (int x = 0; x < strip.getWidth(); ++x)
        strip.clear({ x, 0, 1, 56 }, juce::Colour((juce::uint8) (x / 60), 0, 0, (juce::uint8) 255));
    // The knob's indicator image comes from artwork image 1.
    engine().artwork.images[1] = strip;

    // At zoom 1 the indicator is drawn 56 × 56 at (14, 10), and zoom 0.5 halves both the position
    // and the size. The value 119 gives 59.5, which rounds to even as 60.
    struct Case { float zoom; int value; int frame; juce::Rectangle<float> indicator; };
    const Case cases[] = {
        { 1.0f, 60, 30, { 14, 10, 56, 56 } },
        { 0.5f, 119, 60, { 7, 5, 28, 28 } },
        { 1.0f, 5, 2, { 14, 10, 56, 56 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        auto control = makeControl(knobByte);
        control->zoom = c.zoom;
        setStored(knobByte, 255);
        control->setValue(c.value, false);
        const auto recorder = recordPaint(*control);

        // The indicator is the one drawn image 56 px high; other drawn images are ignored.
        const auto indicator = std::find_if(recorder->images.begin(), recorder->images.end(),
                                            [](const auto& d) { return d.image.getHeight() == 56; });
        ASSERT_NE(indicator, recorder->images.end());
        EXPECT_EQ(indicator->destination(), c.indicator);
        // The middle pixel of the image handed to the draw must carry the expected frame number in
        // its red channel.
        EXPECT_EQ(indicator->image.getPixelAt(28, 28).getRed(), c.frame);

        ASSERT_FALSE(recorder->glyphs.empty());
        // Every glyph of the value text must use colour 0xffcccccc at height 11 × zoom. Its origin
        // must lie in x 0..66 and y 46..64, both scaled by the zoom.
        for (const auto& glyph : recorder->glyphs)
        {
            EXPECT_EQ(glyph.colour, juce::Colour(0xffcccccc));
            EXPECT_FLOAT_EQ(glyph.font.getHeight(), 11.0f * c.zoom);
            EXPECT_GE(glyph.origin.x, 0.0f);
            EXPECT_LE(glyph.origin.x, 66.0f * c.zoom);
            EXPECT_GE(glyph.origin.y, 46.0f * c.zoom);
            EXPECT_LE(glyph.origin.y, 64.0f * c.zoom);
        }
    }
}
