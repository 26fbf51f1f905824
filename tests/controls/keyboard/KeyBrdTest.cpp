/*
 * Tests of the keyboard panel KeyBrd: its children and layout at a scale, the notes its keys send,
 * how a press's height picks a velocity, the dragging of the panel by its top strip or its key
 * bar, the wheels' reports to the host and what it paints. The fixture builds each panel inside a
 * plain component and only after the test has stored the settings it wants, so the panel reads
 * them as it is built. Mouse events go straight to the overlay, the panel or a child in that
 * widget's own coordinates. Sent MIDI is read back as bytes from the in-memory device, and the
 * panel's change notifications are counted once pending messages are dispatched.
 */
#include "controls/keyboard/KeyBrd.h"

#include "controls/KeyboardTestSupport.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"
#include "support/RecordingGraphics.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
// A keyboard panel at scale 1 in a main editor of 1000 x 700, with the editor height 500 stored
// (so its resting top is 518 x scale).
class KeyBrdTest : public KeyboardTest
{
protected:
    void SetUp() override
    {
        KeyboardTest::SetUp();
        engine().artwork.loadPictures(); // as the main editor does before it builds the panel
        // The editor size is stored in the settings block, apart from the component's bounds set
        // below.
        engine().settings.setInt32(SettingsBlock::editorWidth, 1000);
        engine().settings.setInt32(SettingsBlock::editorHeight, 500);
        editor.setBounds(0, 0, 1000, 700);
    }

    KeyBrd& makePanel(float scale = 1.0f)
    {
        panel = std::make_unique<KeyBrd>(&engine(), &cable);
        editor.addAndMakeVisible(*panel);
        // The first argument becomes the panel's top, so every drag test starts from y 400.
        panel->setScale(400, 1000, 172, scale);
        // Attached after setScale, so the count starts from the finished panel.
        changes = std::make_unique<ChangeRecorder>(*panel);
        return *panel;
    }

    KeyOverlay& overlay() { return panel->pianoPad->overlay; }
    PianoKey& pianoKey(int index) { return *panel->pianoPad->keys[index]; }

    void pressAt(int x, int y) { overlay().mouseDown(MouseEvents::at(overlay(), (float) x, (float) y)); }
    void dragTo(int x, int y) { overlay().mouseDrag(MouseEvents::at(overlay(), (float) x, (float) y)); }
    void releaseAt(int x, int y) { overlay().mouseUp(MouseEvents::at(overlay(), (float) x, (float) y)); }

    int panelChanges()
    {
        // The count is read only after the message queue is emptied, so notifications posted by a
        // mouse-up are included.
        MessagePump::dispatchPending();
        return changes->calls;
    }

    juce::Component editor;
    RecordingCable cable;
    std::unique_ptr<KeyBrd> panel;
    std::unique_ptr<ChangeRecorder> changes;
};
} // namespace

TEST_F(KeyBrdTest, BuildsItsChildrenFromTheStoredSettings)
{
    setVelocity(200); // -56 signed: shown and stored as 0
    setBase(120);
    makePanel();

    EXPECT_EQ(panel->statusText, "OFF-LINE");
    EXPECT_TRUE(panel->isOpaque());
    EXPECT_EQ(panel->velocitySetter->value, 0);
    EXPECT_EQ(engine().settings.getByte(SettingsBlock::keyVelocity), 0);
    EXPECT_EQ(panel->octaveStrip->baseNote, 120) << "the base the keys play";
    EXPECT_EQ(panel->pitchWheel->value, 64.0f);
    EXPECT_TRUE(panel->pitchWheel->isPitch);
    EXPECT_EQ(panel->modWheel->value, 0.0f);
    EXPECT_FALSE(panel->modWheel->isPitch);

    auto& bar = *panel->keyBar;
    EXPECT_EQ(bar.senderId, 0);
    EXPECT_EQ(bar.listeners.size(), 1);
    EXPECT_EQ(bar.listeners[0], panel.get());
    EXPECT_EQ(bar.getBounds(), juce::Rectangle<int>(400, 4, 200, 12));
    EXPECT_EQ(bar.fontHeight, 10.0f);
    EXPECT_EQ(bar.backgroundColour, 0x000a0a0au);
    EXPECT_EQ(bar.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::UpDownResizeCursor));
    EXPECT_EQ(panel->octaveStrip->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::LeftRightResizeCursor));
    // The panel does not use this key, so it returns false.
    EXPECT_FALSE(panel->keyCommand(0, 'R', false, false, true, false));

    for (auto* child : panel->getChildren())
        EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(panel->pianoPad->keys.size(), 65);
}

TEST_F(KeyBrdTest, KeysAreLaidOutForTheScale)
{
    makePanel(0.8f);
    const auto& pad = *panel->pianoPad;

    // At scale 0.8 the pad is 38 white keys of 20 pixels, 760 wide; the overlay is one pixel
    // taller than the pad.
    EXPECT_EQ(pad.getBounds(), juce::Rectangle<int>(185, 16, 760, 120));
    EXPECT_EQ(overlay().getBounds(), juce::Rectangle<int>(0, 0, 760, 121));
    EXPECT_EQ(overlay().keyCount, 65);

    int whites = 0;
    for (auto* key : pad.keys)
    {
        EXPECT_EQ(key->scale, 0.8f);
        if (key->kind == PianoKey::white)
        {
            EXPECT_EQ(key->getBounds(), juce::Rectangle<int>(20 * whites, 0, 20, 121)) << key->index;
            ++whites;
        }
    }
    EXPECT_EQ(whites, 38);

    // Black keys: offset x 0.8 plus seven white keys an octave.
    EXPECT_EQ(pianoKey(1).getBounds(), juce::Rectangle<int>(12, 0, 12, 80));
    EXPECT_EQ(pianoKey(13).getBounds(), juce::Rectangle<int>(152, 0, 12, 80));
    EXPECT_EQ(pianoKey(10).getBounds(), juce::Rectangle<int>(113, 0, 12, 80));
    // The white key after a black one begins 2 x 0.8 pixels right of it in the upper band.
    EXPECT_FLOAT_EQ(pianoKey(2).upperHitX, 12.0f + 12.0f + 1.6f);
    // F follows E with no black key between, so its upper band starts at its left edge, 3 x 20.
    EXPECT_FLOAT_EQ(pianoKey(5).upperHitX, 60.0f);
}

TEST_F(KeyBrdTest, AStoredVelocityPlaysEveryKeyAlikeWhereverItIsHit)
{
    makePanel();
    engine().midiChannel = 4;
    // The second press comes without a release, so both notes sound until the single release ends
    // them in the order they began.
    pressAt(20, 10);  // C#, upper band
    pressAt(40, 140); // D, lower band
    releaseAt(40, 140);

    EXPECT_THAT(sent(), ElementsAre(noteOnBytes(4, 1, 100), noteOnBytes(4, 2, 100), noteOffBytes(4, 1),
                                    noteOffBytes(4, 2)));
}

TEST_F(KeyBrdTest, AVelocityOfFiveOrLessComesFromTheHeightOfTheHit)
{
    struct Case
    {
        int kind, y, velocity;
    };
    // A y of 153 lies past the foot of either kind of key and gives -1, which later plays nothing.
    const Case cases[] = {
        { PianoKey::white, 152, 127 }, { PianoKey::white, 60, 10 },  { PianoKey::white, 56, 5 },
        { PianoKey::white, 0, 5 },     { PianoKey::black, 50, 63 },  { PianoKey::black, 100, 127 },
        { PianoKey::black, 101, 127 }, { PianoKey::white, 153, -1 }, { PianoKey::black, 153, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PianoKey::velocityFor(c.kind, 5, c.y), c.velocity) << c.kind << " y " << c.y;
    // A stored velocity above five is sent as it is, whatever the height.
    EXPECT_EQ(PianoKey::velocityFor(PianoKey::white, 6, 152), 6);

    makePanel(0.5f);
    setVelocity(0);
    pianoKey(0).pressKey(76); // the bottom of a white key at half size: 24 x 1.27
    pianoKey(1).pressKey(153);
    EXPECT_FALSE(pianoKey(1).pressed);
    // Only key 0 sounded, at velocity 30 from the height of the hit; key 1's press was refused.
    EXPECT_THAT(sent(), ElementsAre(noteOnBytes(1, 0, 30)));
}

TEST_F(KeyBrdTest, KeysWhoseNoteLiesAbove127PlayNothing)
{
    setBase(72);
    makePanel();
    // Base 72 plus index 55 is note 127; indexes 56 to 64 would give 128 to 136, so those keys
    // neither press nor send.
    pianoKey(55).pressKey(100);
    for (int index = 56; index < 65; ++index)
    {
        pianoKey(index).pressKey(100);
        EXPECT_FALSE(pianoKey(index).pressed) << index;
    }
    EXPECT_THAT(sent(), ElementsAre(noteOnBytes(1, 127, 100)));
}

TEST_F(KeyBrdTest, TheUpperBandGivesABlackKeyItsMarginAndTheLowerBandOnlyWhiteKeys)
{
    makePanel();
    // C# covers x 15 to 30; D begins at 33 in the upper band, at 25 in the lower band.
    const std::tuple<int, int, int> cases[] = {
        { 32, 10, 1 }, { 33, 10, 2 }, { 32, 120, 2 }, { 14, 99, 0 }, { 15, 99, 1 }, { 20, 100, 0 }, { 949, 120, 64 },
    };
    for (const auto& [x, y, expected] : cases)
        EXPECT_EQ(overlay().keyAt(x, y), expected) << x << "," << y;
    EXPECT_EQ(overlay().keyAt(950, 120), 64) << "beyond the last key is still the last key";
    // A position left of the first key hits no key.
    EXPECT_EQ(overlay().keyAt(-1, 120), -1);
}

TEST_F(KeyBrdTest, DraggingOverTheKeysPlaysAGlissando)
{
    makePanel();
    pressAt(5, 120);  // C
    dragTo(10, 120);  // still C: nothing
    dragTo(30, 120);  // D reached: C ends
    EXPECT_THAT(sent(), ElementsAre(noteOnBytes(1, 0, 100), noteOffBytes(1, 0)));
    dragTo(31, 120);  // D sounds at the next drag event
    dragTo(55, 120);  // E reached: D ends
    dragTo(56, 120);  // E sounds
    releaseAt(56, 120);

    // Each new note begins one drag event after the previous note ended, never at the same one.
    EXPECT_THAT(sent(), ElementsAre(noteOnBytes(1, 0, 100), noteOffBytes(1, 0), noteOnBytes(1, 2, 100),
                                    noteOffBytes(1, 2), noteOnBytes(1, 4, 100), noteOffBytes(1, 4)));
}

TEST_F(KeyBrdTest, AKeyEndsTheNoteItStartedWhateverChangedWhileItWasHeld)
{
    setBase(60);
    makePanel();
    engine().midiChannel = 3;
    pressAt(5, 120); // note 60 on channel 3

    // The octave strip moves the base, the channel and the velocity change.
    panel->octaveStrip->mouseDown(MouseEvents::at(*panel->octaveStrip, 118.0f, 5.0f));
    // The press at x 118 on the strip raised the base by an octave, from 60 to 72.
    ASSERT_EQ(engine().settings.getSignedByte(SettingsBlock::keyBaseNote), 72);
    engine().midiChannel = 9;
    setVelocity(3);
    pianoKey(64).pressKey(50); // note 136: nothing
    releaseAt(5, 120);

    // The note off uses the channel and note recorded at the press, not the channel 9 and base 72
    // set since.
    EXPECT_THAT(sent(), ElementsAre(noteOnBytes(3, 60, 100), noteOffBytes(3, 60)));
    EXPECT_FALSE(pianoKey(0).pressed);
}

TEST_F(KeyBrdTest, TheKeysPictureFollowsThePressAndTheRelease)
{
    makePanel();
    auto& key = pianoKey(0);
    key.pressKey(100);
    EXPECT_TRUE(key.isTimerRunning());
    // A press starts a 20 ms timer.
    EXPECT_EQ(key.getTimerInterval(), 20);

    const auto drawn = [&] {
        RecordingGraphics recorder;
        {
            juce::Graphics g(recorder);
            key.paint(g);
        }
        return recorder.images.at(0).image;
    };
    // While pressed the key draws artwork picture 7.
    EXPECT_EQ(drawn().getPixelAt(12, 140), engine().artwork.images[7].getPixelAt(12, 140));

    key.releaseKey();
    // The release restarts the timer at 30 ms, and its one callback stops it and brings back
    // picture 6.
    EXPECT_EQ(key.getTimerInterval(), 30);
    key.timerCallback();
    EXPECT_FALSE(key.isTimerRunning());
    EXPECT_EQ(drawn().getPixelAt(12, 140), engine().artwork.images[6].getPixelAt(12, 140));
}

TEST_F(KeyBrdTest, AScaleAbove1WidensThePanelButKeepsItsContents)
{
    makePanel(0.8f);
    panel->setScale(300, 1000, 172, 1.25f);

    // Scale 1.25 widens the panel to 1250 (1000 x 1.25), while its contents keep the earlier scale
    // 0.8.
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 300, 1250, 137));
    EXPECT_EQ(panel->scale, 0.8f);
    EXPECT_EQ(panel->pianoPad->scale, 0.8f);
    EXPECT_EQ(panel->pitchWheel->zoom, 0.8f);
    EXPECT_EQ(panel->pitchWheel->getBounds(), juce::Rectangle<int>(88, 36, 24, 89));
    EXPECT_EQ(panel->modWheel->getBounds(), juce::Rectangle<int>(136, 36, 24, 89));
    EXPECT_FLOAT_EQ(panel->octaveStrip->zoom, 0.56f);
    EXPECT_EQ(panel->octaveStrip->getBounds(), juce::Rectangle<int>(30, 20, 150, 8));
    EXPECT_EQ(panel->velocitySetter->zoom, 0.8f);
    EXPECT_EQ(panel->velocitySetter->getBounds(), juce::Rectangle<int>(28, 30, 56, 96));
    EXPECT_EQ(panel->keyBar->getBounds(), juce::Rectangle<int>(400, 4, 200, 12));
}

TEST_F(KeyBrdTest, DraggingTheTopStripMovesThePanelBetweenTheTopBarAndItsRestingTop)
{
    makePanel();
    // y 10 lies in the top strip, which ends at y 20.
    panel->mouseDown(MouseEvents::at(*panel, 100.0f, 10.0f));
    EXPECT_TRUE(panel->dragging);

    // A drag of 100 pixels up moves the panel from 400 to 300.
    panel->mouseDrag(MouseEvents::at(*panel, 100.0f, -90.0f));
    EXPECT_EQ(panel->getY(), 300);
    panel->mouseDrag(MouseEvents::at(*panel, 100.0f, -1000.0f));
    // Far upward drags stop at 24, below the top bar.
    EXPECT_EQ(panel->getY(), 24);
    panel->mouseDrag(MouseEvents::at(*panel, 100.0f, 1000.0f));
    // Far downward drags stop at the resting top, 518.
    EXPECT_EQ(panel->getY(), 518);
    EXPECT_EQ(panel->getBounds().withY(0), juce::Rectangle<int>(0, 0, 1000, 172));
    // Moves during the drag send no change notification; only the release sends one.
    EXPECT_EQ(panelChanges(), 0);

    panel->mouseUp(MouseEvents::at(*panel, 100.0f, 10.0f));
    EXPECT_EQ(panelChanges(), 1);
}

TEST_F(KeyBrdTest, ThePanelsRestingTopFollowsItsScale)
{
    makePanel(0.8f);
    EXPECT_EQ(panel->restingTop(), 414); // trunc(518 x 0.8)
}

TEST_F(KeyBrdTest, APressBelowTheStripOrADragInItsRightEndMovesNothing)
{
    makePanel();
    panel->mouseDown(MouseEvents::at(*panel, 100.0f, 20.0f));
    // y 20 is just below the strip, so the press starts no drag.
    EXPECT_FALSE(panel->dragging);
    panel->mouseDrag(MouseEvents::at(*panel, 100.0f, -100.0f));
    panel->mouseUp(MouseEvents::at(*panel, 100.0f, -100.0f));
    EXPECT_EQ(panel->getY(), 400);
    EXPECT_EQ(panelChanges(), 0);

    panel->mouseDown(MouseEvents::at(*panel, 970.0f, 10.0f));
    // A press in the right end still starts a drag, but the first drag there ends it, and later
    // drags move nothing.
    EXPECT_TRUE(panel->dragging);
    panel->mouseDrag(MouseEvents::at(*panel, 970.0f, -100.0f));
    EXPECT_FALSE(panel->dragging);
    panel->mouseDrag(MouseEvents::at(*panel, 500.0f, -100.0f));
    EXPECT_EQ(panel->getY(), 400);
}

TEST_F(KeyBrdTest, TheCursorShowsWhereTheStripDrags)
{
    makePanel();
    panel->mouseMove(MouseEvents::at(*panel, 100.0f, 19.0f));
    EXPECT_EQ(panel->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::UpDownResizeCursor));
    panel->mouseMove(MouseEvents::at(*panel, 945.0f, 10.0f));
    // x 945 already lies in the right end, where the cursor is the normal one.
    EXPECT_EQ(panel->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
    panel->mouseMove(MouseEvents::at(*panel, 100.0f, 20.0f));
    EXPECT_EQ(panel->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

TEST_F(KeyBrdTest, DraggingTheKeyBarMovesThePanel)
{
    makePanel();
    auto& bar = *panel->keyBar;
    bar.mouseDown(MouseEvents::at(bar, 10.0f, 5.0f));
    bar.mouseDrag(MouseEvents::at(bar, 10.0f, -45.0f));
    // The drag is 50 pixels above the press point at y 5, so the panel moves from 400 to 350.
    EXPECT_EQ(panel->getY(), 350);
    // The bar has moved with the panel: the next position is relative to it again.
    bar.mouseDrag(MouseEvents::at(bar, 10.0f, -45.0f));
    EXPECT_EQ(panel->getY(), 300);
    bar.mouseUp(MouseEvents::at(bar, 10.0f, 5.0f));
    EXPECT_EQ(panelChanges(), 1);
}

TEST_F(KeyBrdTest, TheWheelsReportToTheHostThePanelWasGiven)
{
    makePanel();
    panel->modWheel->setWheelValue(20, true);
    panel->pitchWheel->setWheelValue(0, true);
    // Each wheel reports under its own internal number, in the order the values were set.
    EXPECT_THAT(cable.reports, ElementsAre(std::pair<int, int> { 160, 20 }, std::pair<int, int> { 415, 0 }));

    KeyBrd controlEdition(&engine(), nullptr);
    controlEdition.modWheel->setWheelValue(30, true);
    // A panel made with a null cable reports nothing, so the count stays at the first panel's two.
    EXPECT_EQ(cable.reports.size(), 2u);
}

TEST_F(KeyBrdTest, PaintShowsTheStripTheWheelWellsAndTheStatusText)
{
    makePanel();
    panel->setStatusText("SEQUENTIAL:  PROPHET~5/10 ON-LINE");

    RecordingGraphics recorder;
    {
        juce::Graphics g(recorder);
        panel->paint(g);
    }
    // Three pictures: the top strip across the panel's full width, then the two wheel wells.
    ASSERT_EQ(recorder.images.size(), 3u);
    EXPECT_EQ(recorder.images[0].destination(), juce::Rectangle<float>(0.0f, 0.0f, 1000.0f, 20.0f));
    EXPECT_EQ(recorder.images[1].destination(), juce::Rectangle<float>(109.0f, 43.0f, 43.0f, 116.0f));
    EXPECT_EQ(recorder.images[2].destination(), juce::Rectangle<float>(169.0f, 43.0f, 43.0f, 116.0f));
    // The status text is read back from the glyphs drawn on the first glyph's baseline.
    EXPECT_EQ(recorder.textOnBaseline(recorder.glyphs.front().origin.y), "SEQUENTIAL:  PROPHET~5/10 ON-LINE");
    EXPECT_EQ(recorder.glyphs.front().colour, juce::Colour(0xfff0e5e5));
}
