/*
 * Tests the envelope graph widget: the outline points it derives from attack, decay, sustain and
 * release, which handle a press lands on, how dragging turns pixels into value steps, the event
 * codes it posts, its painting, and the panel that holds two graphs. The fixture sizes a graph to
 * its own dimensions and attaches a recorder that appends the graph's eventCode each time a posted
 * message is delivered. The codes therefore only appear after deliveredCodes pumps the queue. That
 * call also clears them, so each check sees only the messages since the one before.
 */
#include "PanelTestSupport.h"

#include "panel/EnvPanel.h"
#include "panel/Envel.h"

using namespace MouseEvents;

namespace
{
struct Values { float attack, decay, sustain, release; };

// The graph's outline points and path are read straight after this call, so rebuildPath must
// follow the four writes or the tests would see the outline of the previous values.
void setValues(Envel& graph, Values v)
{
    graph.attack = v.attack;
    graph.decay = v.decay;
    graph.sustain = v.sustain;
    graph.release = v.release;
    graph.rebuildPath();
}

// Copies the four values so a whole graph state can be compared in one expectation.
Values valuesOf(const Envel& graph) { return { graph.attack, graph.decay, graph.sustain, graph.release }; }

// Exact float comparison; every expected set in the tables holds whole numbers.
bool operator==(Values a, Values b)
{
    return a.attack == b.attack && a.decay == b.decay && a.sustain == b.sustain && a.release == b.release;
}

// Lets SCOPED_TRACE and failure messages print a value set as "(a, d, s, r)".
std::ostream& operator<<(std::ostream& out, Values v)
{
    return out << "(" << v.attack << ", " << v.decay << ", " << v.sustain << ", " << v.release << ")";
}
} // namespace

// A graph on its own, 202 x 76, with a recorder of the codes its messages carry.
class EnvelTest : public ::testing::Test
{
protected:
    EnvelTest()
    {
        // Puts the graph at the origin, so the points given to at() are graph coordinates and
        // match x0..x4 and the handle squares.
        graph.setBounds(0, 0, Envel::graphWidth, Envel::graphHeightPixels);
    }

    // Delivers the waiting messages; returns the codes seen since the last call.
    std::vector<int> deliveredCodes()
    {
        // The recorder's callback runs only here, as the queued notifications are delivered.
        MessagePump::dispatchPending();
        auto seen = codes;
        codes.clear();
        return seen;
    }

    KelResor artwork;
    Envel graph { artwork };
    std::vector<int> codes;
    // The lambda reads graph.eventCode when the message is delivered, not when it was posted.
    ChangeRecorder recorder { graph, [this] { codes.push_back(graph.eventCode); } };
};

TEST_F(EnvelTest, OutlineCornersFollowTheFourValues)
{
    // For 30 each, every step is 58/127 px, so 30 steps give 13.7008: x1 = 5 + 13.7008 = 18.7008,
    // x2 adds another 13.7008, the sustain stretch is 54.8031 wide to x3 = 87.2047, release adds
    // 13.7008 again, and ySustain = 68 - 13.7008 = 54.2992. Sustain 250 would land above the top,
    // so ySustain is held at 4, the path's top edge.
    struct Case { Values values; float x1, x2, x3, x4, ySustain; };
    const Case cases[] = {
        { { 30, 30, 30, 30 }, 18.7008f, 32.4016f, 87.2047f, 100.9055f, 54.2992f },
        { { 0, 0, 0, 0 }, 5.0f, 5.0f, 59.8031f, 59.8031f, 68.0f },
        { { 127, 0, 127, 0 }, 63.0f, 63.0f, 117.8031f, 117.8031f, 10.0f },
        { { 0, 127, 64, 127 }, 5.0f, 63.0f, 117.8031f, 175.8031f, 38.7717f },
        // Long times are drawn to a shorter scale so the release end stays grabbable (x 197).
        { { 127, 127, 127, 127 }, 53.6706f, 102.3413f, 148.3286f, 197.0f, 10.0f },
        // Values from outside beyond 127.
        { { 200, 0, 250, 0 }, 96.3386f, 96.3386f, 151.1417f, 151.1417f, 4.0f },
        { { 0, 0, 0, 255 }, 5.0f, 5.0f, 59.8031f, 176.2598f, 68.0f },
        { { 255, 255, 30, 255 }, 60.3220f, 115.6441f, 141.6780f, 197.0f, 54.2992f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.values);
        setValues(graph, c.values);
        EXPECT_FLOAT_EQ(graph.x0, 5.0f);
        EXPECT_NEAR(graph.x1, c.x1, 1e-3);
        EXPECT_NEAR(graph.x2, c.x2, 1e-3);
        EXPECT_NEAR(graph.x3, c.x3, 1e-3);
        EXPECT_NEAR(graph.x4, c.x4, 1e-3);
        EXPECT_FLOAT_EQ(graph.yBase, 68.0f);
        EXPECT_NEAR(graph.ySustain, c.ySustain, 1e-3);
        // The path runs from the base corner at x0 to the release end, so its box must match x0,
        // the top line, x4 and yBase.
        const auto bounds = graph.path.getBounds();
        EXPECT_NEAR(bounds.getX(), 5.0f, 1e-3);
        EXPECT_NEAR(bounds.getY(), 4.0f, 1e-3);
        EXPECT_NEAR(bounds.getRight(), c.x4, 1e-3);
        EXPECT_NEAR(bounds.getBottom(), 68.0f, 1e-3);
        // The outline never reaches past the widget's right edge, whatever the values.
        EXPECT_LE(bounds.getRight(), (float) Envel::graphWidth);
    }
}

// Each handle is a zone reaching 7 px around its point or segment. With 30 each the attack peak
// sits at (18.7, 4), so x 12 is inside and 11.5 outside, and y 10.9 is inside while 11 is not. The
// sustain segment runs from x2 = 32.4 to x3 = 87.2, so x 26 and 94 are inside it but x 25 is not.
TEST_F(EnvelTest, HandlesAreHitInsideTheirSquaresInOrder)
{
    struct Case { Values values; float x, y; int handle; };
    const Case cases[] = {
        { { 30, 30, 30, 30 }, 18.7f, 4.0f, Envel::attackHandle },
        { { 30, 30, 30, 30 }, 12.0f, 4.0f, Envel::attackHandle },
        { { 30, 30, 30, 30 }, 11.5f, 4.0f, Envel::noHandle },
        { { 30, 30, 30, 30 }, 18.7f, 10.9f, Envel::attackHandle },
        { { 30, 30, 30, 30 }, 18.7f, 11.0f, Envel::noHandle },
        { { 30, 30, 30, 30 }, 100.9f, 68.0f, Envel::releaseHandle },
        { { 30, 30, 30, 30 }, 107.5f, 68.0f, Envel::releaseHandle },
        { { 30, 30, 30, 30 }, 108.0f, 68.0f, Envel::noHandle },
        { { 30, 30, 30, 30 }, 60.0f, 54.3f, Envel::sustainHandle },
        { { 30, 30, 30, 30 }, 26.0f, 54.0f, Envel::sustainHandle },
        { { 30, 30, 30, 30 }, 25.0f, 54.0f, Envel::noHandle },
        { { 30, 30, 30, 30 }, 94.0f, 54.0f, Envel::sustainHandle },
        { { 30, 30, 30, 30 }, 60.0f, 47.5f, Envel::sustainHandle },
        { { 30, 30, 30, 30 }, 60.0f, 47.0f, Envel::noHandle },
        { { 30, 30, 30, 30 }, 150.0f, 30.0f, Envel::noHandle },
        // Where they overlap the attack peak wins, then the release end, then the segment.
        { { 0, 0, 0, 0 }, 5.0f, 4.0f, Envel::attackHandle },
        { { 0, 0, 0, 0 }, 59.8f, 68.0f, Envel::releaseHandle },
        { { 0, 0, 0, 0 }, 30.0f, 68.0f, Envel::sustainHandle },
        // The release end of long times stays on the graph.
        { { 127, 127, 127, 127 }, 197.0f, 68.0f, Envel::releaseHandle },
        { { 255, 255, 30, 255 }, 200.0f, 66.0f, Envel::releaseHandle },
    };
    // The graph is reused across cases; setValues rebuilds its outline before each hit test.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.values << " at " << c.x << ", " << c.y);
        setValues(graph, c.values);
        EXPECT_EQ(graph.hitTestHandle(c.x, c.y), c.handle);
    }
}

// One value step per 1.5 px, rounded and held to 0..127. A 3 px move gives +2, and -2 px gives
// -1.33, which becomes -1. The segment takes decay from x and sustain from y with up as positive,
// so moving from (60, 54) to (57, 57) lowers both by 2. Release 250 dragged 1 px right gains about
// 0.67, which rounds to 1, and the result is held at 127.
TEST_F(EnvelTest, DraggingAHandleChangesItsValuesOneStepPerPixelAndAHalf)
{
    struct Case { Values start; int downX, downY, toX, toY; Values expected; };
    const Case cases[] = {
        { { 30, 30, 30, 30 }, 19, 4, 22, 4, { 32, 30, 30, 30 } },      // attack peak, right
        { { 30, 30, 30, 30 }, 19, 4, 19, -20, { 30, 30, 30, 30 } },    // attack moves horizontally only
        { { 30, 30, 30, 30 }, 19, 4, 17, 4, { 29, 30, 30, 30 } },      // -2 px: -1.33 rounds to -1
        { { 30, 30, 30, 30 }, 19, 4, -300, 4, { 0, 30, 30, 30 } },
        { { 30, 30, 30, 30 }, 60, 54, 63, 54, { 30, 32, 30, 30 } },    // segment: decay with x
        { { 30, 30, 30, 30 }, 60, 54, 60, 48, { 30, 30, 34, 30 } },    // ... sustain with y, up raises
        { { 30, 30, 30, 30 }, 60, 54, 57, 57, { 30, 28, 28, 30 } },
        { { 30, 30, 120, 30 }, 60, 13, 60, 7, { 30, 30, 124, 30 } },
        { { 30, 30, 120, 30 }, 60, 13, 60, -17, { 30, 30, 127, 30 } },
        { { 30, 30, 30, 30 }, 101, 68, 98, 68, { 30, 30, 30, 28 } },   // release end
        { { 30, 30, 30, 120 }, 142, 68, 400, 68, { 30, 30, 30, 127 } },
        // Values from outside beyond 127 are pulled into range by a drag.
        { { 30, 30, 30, 250 }, 196, 68, 197, 68, { 30, 30, 30, 127 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.start << " from " << c.downX << ", " << c.downY);
        setValues(graph, c.start);
        graph.mouseDown(at(graph, (float) c.downX, (float) c.downY));
        // Everything after this depends on the press having armed a drag, so a miss ends the case
        // at once.
        ASSERT_TRUE(graph.dragArmed);
        EXPECT_EQ(deliveredCodes(), std::vector<int>({ Envel::handleGrabbed }));
        graph.mouseDrag(at(graph, (float) c.toX, (float) c.toY));
        EXPECT_EQ(valuesOf(graph), c.expected);
        // A drag that leaves the values as they were, such as moving the attack peak straight up,
        // must post no valueChanged.
        const bool changed = ! (c.expected == c.start);
        EXPECT_EQ(deliveredCodes(), changed ? std::vector<int>({ Envel::valueChanged }) : std::vector<int>());
        graph.mouseUp(at(graph, (float) c.toX, (float) c.toY));
        // mouseUp starts the finishing timer, as the 100 ms test shows; stopping it here keeps its
        // dragFinished out of the next case's codes.
        graph.stopTimer();
    }
}

TEST_F(EnvelTest, EachDragStepSendsOneMessageAndBackAgainSendsAnother)
{
    setValues(graph, { 30, 30, 30, 30 });
    graph.mouseDown(at(graph, 19, 4));
    // Discards the handleGrabbed posted by the press.
    deliveredCodes();
    graph.mouseDrag(at(graph, 22, 4));
    EXPECT_EQ(deliveredCodes(), std::vector<int>({ Envel::valueChanged }));
    EXPECT_EQ(graph.attack, 32.0f);
    // The attack handle ignores y, so 22 px still means attack 32 and nothing changes.
    graph.mouseDrag(at(graph, 22, 9)); // the same x: nothing
    EXPECT_TRUE(deliveredCodes().empty());
    // Returning to the press point brings attack back to 30 and posts a second valueChanged, and
    // the outline goes back to the 30-each position.
    graph.mouseDrag(at(graph, 19, 4));
    EXPECT_EQ(deliveredCodes(), std::vector<int>({ Envel::valueChanged }));
    EXPECT_EQ(graph.attack, 30.0f);
    EXPECT_NEAR(graph.x1, 18.7008f, 1e-3) << "the outline follows";
}

// Releasing starts a timer instead of posting at once; after the pump runs for 250 ms exactly one
// dragFinished has arrived and the timer has stopped. The same holds for a press that missed every
// handle, which posts no handleGrabbed.
TEST_F(EnvelTest, TheDragFinishes100MillisecondsAfterTheRelease)
{
    setValues(graph, { 30, 30, 30, 30 });
    for (bool onHandle : { true, false })
    {
        SCOPED_TRACE(onHandle);
        const float x = onHandle ? 19.0f : 150.0f, y = onHandle ? 4.0f : 30.0f;
        graph.mouseDown(at(graph, x, y));
        EXPECT_EQ(deliveredCodes(), onHandle ? std::vector<int>({ Envel::handleGrabbed }) : std::vector<int>());
        graph.mouseUp(at(graph, x, y));
        EXPECT_TRUE(deliveredCodes().empty()) << "nothing at once";
        EXPECT_TRUE(graph.isTimerRunning());
        MessagePump::runFor(250);
        EXPECT_EQ(deliveredCodes(), std::vector<int>({ Envel::dragFinished }));
        EXPECT_FALSE(graph.isTimerRunning());
    }
}

TEST_F(EnvelTest, APopupClickIsReportedAndGrabsNothing)
{
    setValues(graph, { 30, 30, 30, 30 });
    // A ctrl-click with the left button counts as a popup click, just as a right-button press
    // does.
    const juce::ModifierKeys ctrlClick(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    // For either popup click the graph arms no drag, starts no timer, leaves the values untouched
    // and posts only ignoredClick.
    for (const auto& mods : { rightButton, ctrlClick })
    {
        graph.mouseDown(at(graph, 19, 4, mods));
        EXPECT_FALSE(graph.dragArmed);
        graph.mouseDrag(at(graph, 40, 4, mods));
        graph.mouseUp(at(graph, 40, 4, mods));
        EXPECT_EQ(deliveredCodes(), std::vector<int>({ Envel::ignoredClick }));
        EXPECT_FALSE(graph.isTimerRunning());
        EXPECT_EQ(valuesOf(graph), (Values { 30, 30, 30, 30 }));
    }
}

TEST_F(EnvelTest, PaintFillsTheOutlineOverTheBackground)
{
    setValues(graph, { 30, 30, 30, 30 });
    // The expected fill is this translucent colour laid over the black that is painted when there
    // is no background picture.
    const juce::Colour inside = juce::Colours::black.overlaidWith(juce::Colour(0x66cdcdcd));
    auto image = paintWidget(graph);
    // Without a picture in the artwork's slot 5, the area outside the outline stays black.
    EXPECT_EQ(image.getPixelAt(150, 30), juce::Colours::black) << "no background picture: black";
    const auto filled = image.getPixelAt(50, 60);
    EXPECT_NEAR(filled.getRed(), inside.getRed(), 1);
    // Equal red and blue shows the fill is drawn as grey rather than a tinted colour.
    EXPECT_EQ(filled.getRed(), filled.getBlue());

    // A solid background picture the size of the graph is placed in slot 5; it must then show
    // outside the outline, down to the bottom-right pixel.
    juce::Image background(juce::Image::RGB, 202, 76, false);
    background.clear(background.getBounds(), juce::Colour(0xff103050));
    artwork.images[5] = background;
    image = paintWidget(graph);
    EXPECT_EQ(image.getPixelAt(150, 30), juce::Colour(0xff103050));
    EXPECT_EQ(image.getPixelAt(201, 75), juce::Colour(0xff103050));
}

class EnvPanelTest : public PanelTest
{
};

// The panel is 400 x 400. It places the filter graph (id 12) at (40, 18) and the amp graph (id 3)
// at (280, 18), both 202 x 76 and both visible children of the panel. The graphs use the engine's
// artwork, and the amp graph starts at 30 for all four values.
TEST_F(EnvPanelTest, HoldsTheFilterGraphLeftAndTheAmplifierGraphRight)
{
    {
        EnvPanel panel(*processor);
        EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(0, 0, 400, 400));
        EXPECT_EQ(panel.filterEnvel.id, 12);
        EXPECT_EQ(panel.filterEnvel.getBounds(), juce::Rectangle<int>(40, 18, 202, 76));
        EXPECT_EQ(panel.ampEnvel.id, 3);
        EXPECT_EQ(panel.ampEnvel.getBounds(), juce::Rectangle<int>(280, 18, 202, 76));
        EXPECT_TRUE(panel.filterEnvel.isVisible() && panel.ampEnvel.isVisible());
        EXPECT_EQ(panel.filterEnvel.getParentComponent(), &panel);
        EXPECT_EQ(&panel.ampEnvel.artwork, &engine().artwork);
        EXPECT_EQ(valuesOf(panel.ampEnvel), (Values { 30, 30, 30, 30 }));

        // Engine slots that point at the graphs forget them when the panel goes.
        engine().ampEnvel = &panel.ampEnvel;
        engine().filterEnvel = &panel.filterEnvel;
    }
    // Once the inner scope has destroyed the panel, both engine slots report no component.
    EXPECT_EQ(engine().ampEnvel.getComponent(), nullptr);
    EXPECT_EQ(engine().filterEnvel.getComponent(), nullptr);
}
