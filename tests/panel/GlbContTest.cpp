/*
 * Tests GlbCont, the single control that shows one global-settings row as a knob, a pop-up list or
 * a lamp toggle, and edits it. The fixture builds a control for a row, wires it to a recording
 * menu runner and writes the starting byte into the engine's globalParameters. stored() reads that
 * byte back, and sent() compares what the device received with the NRPN messages expected for the
 * row's number. The cases cover painting, drag, wheel and menu editing, toggles, and a control
 * with no row. They also run sysex dumps from another thread while the control edits and paints.
 */
#include "SettingsWindowTestSupport.h"

#include "panel/GlbCont.h"
#include "panel/GlobalSettingsLayout.h"
#include "support/MessagePump.h"

#include <atomic>
#include <thread>

namespace
{
class GlbContTest : public SettingsEngineTest
{
protected:
    // setIndex comes before the value is written, yet the tests expect the control to show and
    // edit that value.
    std::unique_ptr<GlbCont> control(int row, int value)
    {
        auto c = std::make_unique<GlbCont>(engine.get());
        c->setIndex(row);
        c->menuRunner = menus.runner();
        engine->globalParameters[(size_t) row] = (juce::uint8) value;
        return c;
    }

    // Reads the byte the control is expected to have written for its row.
    int stored(int row) const { return engine->globalParameters[(size_t) row]; }

    RecordingMenuRunner menus;
};

// One knob display case: the row and stored value, the text shown under the knob, and the
// indicator frame index (0 to 60).
struct KnobCase
{
    int row, value;
    const char* text;
    int frame;
};

const KnobCase knobCases[] = {
    { 0, 12, "0", 30 },  { 0, 0, "-12", 0 }, { 0, 24, "12", 60 },  { 0, 13, "1", 33 },
    { 1, 50, "0", 30 },  { 1, 0, "-50", 0 }, { 1, 100, "50", 60 }, { 1, 33, "-17", 20 }, // 19.8 rounds up
    { 0, 30, "18", 60 }, // beyond the maximum (only a dump brings it): the last frame
};
} // namespace

TEST_F(GlbContTest, KnobsShowTheirValueTextAndIndicatorFrame)
{
    for (const auto& c : knobCases)
    {
        SCOPED_TRACE(juce::String(c.row) + " at " + juce::String(c.value));
        auto knob = control(c.row, c.value);
        // Paints the knob into a recorder, so the drawn text and images can be checked by
        // position.
        const auto recorder = recordPaintOf(*knob);

        EXPECT_EQ(knob->knobFrame, c.frame);
        EXPECT_EQ(textIn(*recorder, { 0.0f, 48.0f, 64.0f, 18.0f }), c.text);
        // Body, shadow disc and the indicator frame drawn 56 x 56 from where the strip holds it.
        ASSERT_EQ(recorder->images.size(), 2u);
        // The indicator is a 56-pixel-wide frame cut from the strip.
        EXPECT_EQ(recorder->images[1].image.getBounds().getWidth(), 56);
        EXPECT_EQ(recorder->images[1].destination(), juce::Rectangle<float>(13.0f, 10.0f, 56.0f, 55.0f));
    }
}

// The horizontal move plus the upward move counts, so (6, 6) cancels out to no change. Row 0, with
// its 25 values, steps once per 6 px: 5 px does nothing and -12 px upward gives +2. Row 1 steps
// once per 1.5 px: +3 px gives +2, +2 px gives +1 and -2 px gives -2. Results are held inside the
// row's range.
TEST_F(GlbContTest, KnobDragStepsBySixPixelsForFewValuesElseByOneAndAHalf)
{
    struct Drag
    {
        int row, start, dx, dy, expected;
    };
    const Drag drags[] = {
        { 0, 12, 6, 0, 13 },  { 0, 12, 5, 0, 12 },  { 0, 12, -6, 0, 11 }, { 0, 12, 0, -12, 14 },
        { 0, 12, 6, 6, 12 },  { 0, 22, 30, 0, 24 }, // clamped to the maximum
        { 1, 50, 0, -3, 52 }, { 1, 50, 3, 0, 52 },  { 1, 50, 2, 0, 51 },  { 1, 50, -2, 0, 48 }, // the sum is truncated
        { 1, 2, -60, 0, 0 },
    };

    for (const auto& d : drags)
    {
        SCOPED_TRACE(juce::String(d.row) + ": " + juce::String(d.dx) + ", " + juce::String(d.dy));
        auto knob = control(d.row, d.start);
        // Clears the device log, so sent() holds only this drag's messages.
        device->clearSent();
        knob->mouseDown(MouseEvents::at(*knob, 30.0f, 30.0f));
        knob->mouseDrag(MouseEvents::at(*knob, 30.0f + (float) d.dx, 30.0f + (float) d.dy));
        knob->mouseUp(MouseEvents::at(*knob, 30.0f + (float) d.dx, 30.0f + (float) d.dy));

        EXPECT_EQ(stored(d.row), d.expected);
        const int nrpn = GlobalSettingsLayout::rows[(size_t) d.row].nrpn;
        // A drag that ends on the starting value sends nothing; otherwise exactly one NRPN message
        // set for the final value goes out.
        EXPECT_EQ(sent(), d.expected == d.start ? std::vector<Bytes>() : nrpnMessages(nrpn, d.expected));
        // mouseUp must end the drag.
        EXPECT_FALSE(knob->dragging);
    }
}

// A right-button press arms no drag, so neither the right-button drag nor the plain drag after it
// changes or sends anything.
TEST_F(GlbContTest, PopupClickOnAKnobStartsNoDrag)
{
    auto knob = control(0, 12);
    knob->mouseDown(MouseEvents::at(*knob, 30.0f, 30.0f, MouseEvents::rightButton));
    knob->mouseDrag(MouseEvents::at(*knob, 60.0f, 30.0f, MouseEvents::rightButton));
    knob->mouseDrag(MouseEvents::at(*knob, 60.0f, 30.0f));

    EXPECT_EQ(stored(0), 12);
    EXPECT_TRUE(sent().empty());
}

// Menu item ids are the value plus one, so id 6 stores channel value 5. The four controller
// messages on channel 1 form a standard NRPN write: parameter 8 * 128 + 2 = 1026, the number for
// row 2, then the data bytes 0 and 5. All four must share one block.
TEST_F(GlbContTest, ChoosingMidiChannelFiveSendsTheNrpnAsOneBlock)
{
    auto list = control(2, 0);
    clickAt(*list, 50.0f, 9.0f);

    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus.back().target, list.get());
    const auto items = menus.back().items();
    ASSERT_EQ(items.size(), 17u);
    EXPECT_EQ(items[0], (MenuItem { 1, "All Channels" }));
    EXPECT_EQ(items[5], (MenuItem { 6, "Channel 5" }));
    EXPECT_EQ(items[16], (MenuItem { 17, "Channel 16" }));

    menus.answerLast(6);

    EXPECT_EQ(stored(2), 5);
    const auto messages = device->sent();
    ASSERT_EQ(messages.size(), 4u);
    const std::vector<Bytes> expected { { 0xB0, 99, 8 }, { 0xB0, 98, 2 }, { 0xB0, 6, 0 }, { 0xB0, 38, 5 } };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(messages[i].bytes, expected[i]);
        EXPECT_EQ(messages[i].block, messages[0].block) << "message " << i << " went out in another block";
    }
}

// Id 0 means the menu was dismissed: nothing is stored or sent. Choosing the current value sends
// it again, and an id past the list stores the row's maximum; row 17 choosing 17 stores 16.
TEST_F(GlbContTest, ListMenuChoices)
{
    struct Choice
    {
        int row, start, chosenId, expected;
        bool sends;
    };
    const Choice choices[] = {
        { 2, 5, 6, 5, true },   // the value already set is sent again
        { 2, 5, 0, 5, false },  // dismissed
        { 3, 0, 4, 3, true },   // MIDI CLOCK MODE "Slave Thru"
        { 3, 0, 9, 3, true },   // beyond the list: the maximum
        { 17, 0, 17, 16, true },
    };

    for (const auto& c : choices)
    {
        SCOPED_TRACE(juce::String(c.row) + " choosing " + juce::String(c.chosenId));
        auto list = control(c.row, c.start);
        device->clearSent();
        clickAt(*list, 20.0f, 5.0f);
        menus.answerLast(c.chosenId);

        EXPECT_EQ(stored(c.row), c.expected);
        const int nrpn = GlobalSettingsLayout::rows[(size_t) c.row].nrpn;
        EXPECT_EQ(sent(), c.sends ? nrpnMessages(nrpn, c.expected) : std::vector<Bytes>());
    }
}

// The menu opens only when a left-button press and its release both land on the box: y 17 counts,
// 18 does not. Either way popupArmed is cleared after the release.
TEST_F(GlbContTest, ListMenuOpensOnlyForAPressAndReleaseOnTheBox)
{
    struct Press
    {
        float downY, upY;
        juce::ModifierKeys mods;
        bool opens;
    };
    const Press presses[] = {
        { 17.0f, 17.0f, MouseEvents::leftButton, true },
        { 18.0f, 5.0f, MouseEvents::leftButton, false },
        { 5.0f, 18.0f, MouseEvents::leftButton, false },
        { 5.0f, 5.0f, MouseEvents::rightButton, false },
        { 5.0f, 5.0f, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier), false },
    };

    for (const auto& p : presses)
    {
        SCOPED_TRACE(juce::String(p.downY) + " to " + juce::String(p.upY));
        auto list = control(4, 0);
        menus.clear();
        list->mouseDown(MouseEvents::at(*list, 50.0f, p.downY, p.mods));
        list->mouseUp(MouseEvents::at(*list, 50.0f, p.upY, p.mods));
        EXPECT_EQ(menus.size(), p.opens ? 1u : 0u);
        EXPECT_FALSE(list->popupArmed);
    }
}

TEST_F(GlbContTest, ListMenuOffersEveryValueByName)
{
    // A value without a name is listed by its number.
    auto list = control(9, 0); // MIDI OUT SELECT: four values, the fourth without a name
    clickAt(*list, 50.0f, 9.0f);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus.back().items(), (std::vector<MenuItem> { { 1, "MIDI" }, { 2, "USB" }, { 3, "MIDI/USB" }, { 4, "3" } }));
}

// After the control is destroyed, a late menu answer leaves the stored value alone and sends
// nothing.
TEST_F(GlbContTest, AnswerAfterTheControlIsGoneIsIgnored)
{
    auto list = control(2, 0);
    clickAt(*list, 50.0f, 9.0f);
    list.reset();
    menus.answerLast(6);
    EXPECT_EQ(stored(2), 0);
    EXPECT_TRUE(sent().empty());
}

// Row 10 toggles only for presses with x below 25, where its lamp is drawn (x 4, 20 wide); x 24
// toggles and x 25 does not.
TEST_F(GlbContTest, LocalControlTogglesOnlyLeftOfX25)
{
    struct Press
    {
        float x;
        int expected;
    };
    const Press presses[] = { { 10.0f, 1 }, { 0.0f, 1 }, { 24.0f, 1 }, { 25.0f, 0 }, { 30.0f, 0 }, { 99.0f, 0 } };

    for (const auto& p : presses)
    {
        SCOPED_TRACE(p.x);
        auto toggle = control(10, 0);
        device->clearSent();
        clickAt(*toggle, p.x, 10.0f);
        EXPECT_EQ(stored(10), p.expected);
        EXPECT_EQ(sent(), p.expected == 1 ? nrpnMessages(1035, 1) : std::vector<Bytes>());
    }
}

// A click turns 1 into 0, and a stored 5 goes to 0 as well; both send the new value.
TEST_F(GlbContTest, ToggleFlipsBackAndTurnsOddValuesOff)
{
    auto toggle = control(7, 1);
    clickAt(*toggle, 10.0f, 10.0f);
    EXPECT_EQ(stored(7), 0);
    EXPECT_EQ(sent(), nrpnMessages(1031, 0));

    engine->globalParameters[7] = 5; // only a dump can bring such a value
    device->clearSent();
    clickAt(*toggle, 10.0f, 10.0f);
    EXPECT_EQ(stored(7), 0);
    EXPECT_EQ(sent(), nrpnMessages(1031, 0));
}

// A positive wheel delta raises the value by one and a negative one lowers it. At the end of the
// range the value stays and nothing is sent; row 2 tops out at 16.
TEST_F(GlbContTest, WheelStepsWithinTheRangeAndSendsNothingBeyondIt)
{
    struct Step
    {
        int row, start;
        float delta;
        int expected;
    };
    const Step steps[] = {
        { 0, 23, 0.2f, 24 }, { 0, 24, 0.2f, 24 }, { 0, 0, -0.2f, 0 }, { 1, 50, -0.2f, 49 }, { 2, 16, 0.2f, 16 },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE(juce::String(s.row) + " from " + juce::String(s.start));
        auto c = control(s.row, s.start);
        device->clearSent();
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = s.delta;
        c->mouseWheelMove(MouseEvents::at(*c, 10.0f, 10.0f), wheel);

        EXPECT_EQ(stored(s.row), s.expected);
        const int nrpn = GlobalSettingsLayout::rows[(size_t) s.row].nrpn;
        EXPECT_EQ(sent(), s.expected == s.start ? std::vector<Bytes>() : nrpnMessages(nrpn, s.expected));
    }
}

// Sets each row to 1 and checks the NRPN number sent for it.
TEST_F(GlbContTest, EachRowSendsTheSynthesizersNumberForIt)
{
    // Not in row order: the synthesizer's own numbering.
    const int numbers[GlobalSettingsLayout::numRows] = { 1025, 1024, 1026, 1027, 1028, 1029, 1030, 1031, 1032,
                                                         1033, 1035, 1039, 1037, 1040, 1041, 1042, 1043, 1044 };
    for (int row = 0; row < GlobalSettingsLayout::numRows; ++row)
    {
        SCOPED_TRACE(row);
        auto c = control(row, 0);
        device->clearSent();
        c->setGlobalValue(1);
        EXPECT_EQ(sent(), nrpnMessages(numbers[row], 1));
    }
}

TEST_F(GlbContTest, WithoutAnOpenOutputTheValueIsStoredButNotSent)
{
    // With the selected output closed, the control still stores the value but sends nothing.
    engine->ports->closeDevice(false, engine->ports->selectedOutput);
    auto c = control(1, 50);
    c->setGlobalValue(60);
    EXPECT_EQ(stored(1), 60);
    EXPECT_TRUE(sent().empty());
}

TEST_F(GlbContTest, ListsAndLampsPaintTheirArtworkAndText)
{
    const auto listBox = PictureStore::get(ArtworkData::list_box_png, ArtworkData::list_box_pngSize);
    const auto lamps = PictureStore::get(ArtworkData::lamp_strip_png, ArtworkData::lamp_strip_pngSize);
    // Compares two images pixel by pixel, failing early if their sizes differ.
    auto samePixels = [](const juce::Image& a, const juce::Image& b) {
        if (a.getBounds() != b.getBounds())
            return false;
        for (int x = 0; x < a.getWidth(); ++x)
            for (int y = 0; y < a.getHeight(); ++y)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return false;
        return true;
    };

    {
        // The box is drawn from the list-box picture clipped to the control's width. Then the
        // 4-pixel slice at x 196 of the picture is drawn at the right edge. Value 3 of row 17
        // reads "Meantone".
        auto list = control(17, 3); // 140 wide
        const auto recorder = recordPaintOf(*list);
        ASSERT_EQ(recorder->images.size(), 2u);
        EXPECT_EQ(recorder->images[0].destination(), juce::Rectangle<float>(0.0f, 0.0f, 140.0f, 18.0f));
        EXPECT_TRUE(samePixels(recorder->images[0].image, listBox.getClippedImage({ 0, 0, 140, 18 })));
        EXPECT_EQ(recorder->images[1].destination(), juce::Rectangle<float>(136.0f, 0.0f, 4.0f, 18.0f));
        EXPECT_TRUE(samePixels(recorder->images[1].image, listBox.getClippedImage({ 196, 0, 4, 18 })));
        EXPECT_EQ(textIn(*recorder, { 0.0f, 0.0f, 140.0f, 18.0f }), "Meantone");
    }

    struct Lamp
    {
        int value, sourceX; // -1: nothing drawn
    };
    // Value 0 draws the lamp strip from x 0 and value 1 from x 20; value 2 draws no lamp.
    for (const auto& l : { Lamp { 0, 0 }, Lamp { 1, 20 }, Lamp { 2, -1 } })
    {
        SCOPED_TRACE(l.value);
        auto toggle = control(10, l.value);
        const auto recorder = recordPaintOf(*toggle);
        if (l.sourceX < 0)
        {
            EXPECT_TRUE(recorder->images.empty());
            continue;
        }
        ASSERT_EQ(recorder->images.size(), 1u);
        EXPECT_EQ(recorder->images[0].destination(), juce::Rectangle<float>(4.0f, 4.0f, 20.0f, 12.0f));
        EXPECT_TRUE(samePixels(recorder->images[0].image, lamps.getClippedImage({ l.sourceX, 0, 20, 12 })));
    }
}

TEST_F(GlbContTest, AControlWithoutARowShowsAndDoesNothing)
{
    GlbCont c(engine.get());
    // 18 is past the last row; after it, setIndex(-1) must leave the control without a row.
    c.setIndex(18);
    c.setIndex(-1);
    EXPECT_EQ(c.row, -1);
    c.setBounds(0, 0, 50, 50);
    c.menuRunner = menus.runner();

    clickAt(c, 10.0f, 10.0f);
    c.setGlobalValue(3);
    c.toggleGlobalValue();
    EXPECT_TRUE(menus.empty());
    EXPECT_TRUE(sent().empty());
    // With no row the control ignores clicks, value calls and toggles, opens no menu, sends
    // nothing and paints neither text nor images.
    EXPECT_EQ(recordPaintOf(c)->glyphCount + (int) recordPaintOf(c)->images.size(), 0);
}

TEST_F(GlbContTest, DumpsArrivingOnTheInputThreadWhileThePanelEditsAndPaints)
{
    // The input thread writes the array while the message thread reads and writes single bytes of
    // it; every access is atomic, so a sanitizer build sees no race and no value is ever torn.
    auto coarse = control(0, 12);
    std::atomic<bool> stop { false };
    std::thread input([this, &stop] {
        for (int n = 0; !stop; ++n)
        {
            // Each dump is this four-byte header, one byte per row and 0xF7. Rows take (n + i) %
            // 25, so values stay in 0..24, and row 2 stays 0.
            Bytes dump { 0xF0, 0x01, 0x32, 0x0F };
            for (int i = 0; i < GlobalSettingsLayout::numRows; ++i)
                dump.push_back(i == 2 ? 0 : (juce::uint8) ((n + i) % 25));
            dump.push_back(0xF7);
            engine->parseSysEx(dump.data(), (int) dump.size());
        }
    });

    for (int i = 0; i < 2000; ++i)
    {
        coarse->setGlobalValue(i % 25);
        (void) recordPaintOf(*coarse);
        EXPECT_GE(coarse->knobFrame, 0);
        // Whatever the input thread wrote in between, the frame never leaves 0..60.
        EXPECT_LE(coarse->knobFrame, 60);
    }
    // Stops the input thread and waits for it before the final byte is read.
    stop = true;
    input.join();

    const int last = stored(0);
    EXPECT_GE(last, 0);
    // The last dump or edit left row 0 inside its 0..24 range.
    EXPECT_LE(last, 24);
}
