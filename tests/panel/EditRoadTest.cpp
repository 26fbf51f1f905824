// The edit road end to end: a real processor and engine on the in-memory MIDI device, the panel
// controls driven by the mouse.
#include "PanelTestSupport.h"

#include <algorithm>

using namespace MouseEvents;

// Adds nothing to PanelTest; the name only groups the end-to-end edit cases.
class EditRoadTest : public PanelTest
{
};

TEST_F(EditRoadTest, OneDragStepReportsTheHostParameterAndSendsTheNrpn)
{
    constexpr int cutoffByte = 40;
    auto control = makeControl(cutoffByte);
    setStored(cutoffByte, 64);
    // The byte must map to a host parameter, or the host reports checked below would have nothing
    // to name.
    const int hostIndex = engine().tables.hostIndexOfByte[cutoffByte];
    ASSERT_GT(hostIndex, 0);

    control->mouseDown(at(*control, 30, 30));
    // A 3-pixel drag to the right moves the stored 64 to 66.
    control->mouseDrag(at(*control, 33, 30));

    EXPECT_EQ(stored(cutoffByte), 66);
    // The host receives a gesture begin first, then the value scaled over 0..120: 66 / 120 = 0.55.
    EXPECT_EQ(host.reports(), std::vector<HostReport>({ beginReport(hostIndex), valueReport(hostIndex, 66.0f / 120.0f) }));
    EXPECT_EQ(sentMidi(), fullNrpn(cutoffByte, 66));

    // The synthesizer still has the byte selected: the next step sends the value's low part only.
    device->clearSent();
    control->mouseDrag(at(*control, 35, 30));
    // Control 38 is the MIDI data-entry low part; the parameter selection and the high part from
    // the previous step are not sent again.
    EXPECT_EQ(sentMidi(), std::vector<Bytes>({ bytes({ 0xB0, 38, 67 }) }));
    EXPECT_EQ(hostValuesOf(cutoffByte), std::vector<int>({ 66, 67 }));

    // Another byte selects afresh, on the engine's channel.
    engine().midiChannel = 3;
    device->clearSent();
    auto other = makeControl(cutoffByte + 1);
    setStored(cutoffByte + 1, 0);
    other->mouseDown(at(*other, 5, 5));
    // 0xB2 is a control change on the third channel, matching midiChannel 3: it sends both NRPN
    // select controls for byte 41, then both data-entry parts.
    EXPECT_EQ(sentMidi(), std::vector<Bytes>({ bytes({ 0xB2, 99, 0 }), bytes({ 0xB2, 98, 41 }),
                                               bytes({ 0xB2, 6, 0 }), bytes({ 0xB2, 38, 1 }) }));

    // The gesture ends once the reports pause.
    control->mouseUp(at(*control, 35, 30));
    // Gives the pause-detection time to run out so the gesture-end report gets sent.
    MessagePump::runFor(400);
    const auto reports = host.reports();
    EXPECT_NE(std::find(reports.begin(), reports.end(), endReport(hostIndex)), reports.end());
}

TEST_F(EditRoadTest, NothingLeavesWhileTheOutputIsClosed)
{
    // With the output closed, the edit must still be stored and reported to the host; only the
    // MIDI is suppressed.
    engine().ports->closeDevice(false, 0);
    device->clearSent();
    auto control = makeControl(9);
    setStored(9, 10);
    // One wheel notch up raises 10 to 11.
    control->mouseWheelMove(at(*control, 10, 10), wheelBy(0.0f, 1.0f));
    EXPECT_EQ(stored(9), 11);
    EXPECT_TRUE(sentMidi().empty());
    EXPECT_EQ(hostValuesOf(9), std::vector<int>({ 11 }));
}

// The main surface and the editor's envelope panel, wired as the main editor wires them.
class SurfaceRoadTest : public SurfaceWithEnvelopesTest
{
};

// A value from a loaded program: 200 shows as "120" on a knob, and byte 19's value 2 reads "FULL".
TEST_F(SurfaceRoadTest, AValueFromOutsideIsShownButNeitherSentNorReported)
{
    struct Case { int byte; int value; int frame; juce::String text; };
    const Case cases[] = { { 40, 99, 50, "99" }, { 9, 200, 60, "120" }, { 44, 200, 60, "120" }, { 19, 2, 0, "FULL" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.byte);
        setStored(c.byte, c.value);
        surface->setParameterValue(c.byte, c.value);
        MessagePump::dispatchPending();
        EXPECT_EQ(stored(c.byte), c.value) << "showing a program does not change it";
        EXPECT_EQ(control(c.byte).valueText, c.text);
        // Only knobs (kind 3) have an animation frame to check; frame 60 is the top of the range.
        if (control(c.byte).kind == 3)
        {
            EXPECT_EQ(control(c.byte).frame, c.frame);
        }
    }
    EXPECT_TRUE(sentMidi().empty());
    EXPECT_TRUE(host.reports().empty());
    // The graph keeps 200 unclamped, while x4 is checked to stay at or below 197.
    EXPECT_EQ(envelopes->ampEnvel.attack, 200.0f) << "the graph takes the value as it came";
    EXPECT_LE(envelopes->ampEnvel.x4, 197.0f);
}

TEST_F(SurfaceRoadTest, AnEnvelopeDragOnTheAmplifierGraphSendsItsFourBytesInOrder)
{
    auto& graph = envelopes->ampEnvel;
    // Forwards each change of the graph to applyEnvelope, the way the main editor would.
    ChangeRecorder mainEditor(graph, [&] { surface->applyEnvelope(graph); });

    graph.mouseDown(MouseEvents::at(graph, 19, 4));
    MessagePump::dispatchPending();
    EXPECT_TRUE(sentMidi().empty()) << "grabbing sends nothing";

    graph.mouseDrag(MouseEvents::at(graph, 22, 4));
    MessagePump::dispatchPending();

    // Dragging 3 pixels moves attack from the fixture's 30 to 32.
    EXPECT_EQ(stored(44), 32);
    // All four amplifier bytes go out, attack first, and the three unchanged ones are resent at
    // 30.
    EXPECT_EQ(selectedNrpnNumbers(sentMidi()), std::vector<int>({ 44, 46, 48, 50 }));
    EXPECT_EQ(hostValuesOf(44), std::vector<int>({ 32 }));
    for (int byte : { 46, 48, 50 })
        EXPECT_EQ(hostValuesOf(byte), std::vector<int>({ 30 }));
    // The odd bytes belong to the filter graph and must not be reported.
    EXPECT_TRUE(hostValuesOf(43).empty()) << "the filter envelope is left alone";

    graph.mouseUp(MouseEvents::at(graph, 22, 4));
    device->clearSent();
    // Gives any delayed sending time to run, so a late message would be caught.
    MessagePump::runFor(200);
    EXPECT_TRUE(sentMidi().empty()) << "the end of the drag sends nothing";
}

TEST_F(SurfaceRoadTest, AKnobEditAfterAnIgnoredClickStillMovesTheEnvelopeGraph)
{
    auto& sustainKnob = control(48);
    // A right click opens no edit and must not disturb the next one.
    sustainKnob.mouseDown(MouseEvents::at(sustainKnob, 30, 30, MouseEvents::rightButton));
    MessagePump::dispatchPending();

    sustainKnob.mouseWheelMove(MouseEvents::at(sustainKnob, 30, 30), wheelBy(0.0f, 1.0f));
    MessagePump::dispatchPending();
    // One wheel notch raises sustain from 30 to 31, and the graph follows the knob.
    EXPECT_EQ(envelopes->ampEnvel.sustain, 31.0f);

    auto& filterAttack = control(43);
    filterAttack.mouseDown(MouseEvents::at(filterAttack, 30, 30, MouseEvents::rightButton));
    filterAttack.mouseUp(MouseEvents::at(filterAttack, 30, 30, MouseEvents::rightButton));
    filterAttack.mouseDown(MouseEvents::at(filterAttack, 30, 30));
    // A 6-pixel drag after the ignored right click raises filter attack from 30 to 34.
    filterAttack.mouseDrag(MouseEvents::at(filterAttack, 36, 30));
    MessagePump::dispatchPending();
    EXPECT_EQ(stored(43), 34);
    EXPECT_EQ(envelopes->filterEnvel.attack, 34.0f);
}
