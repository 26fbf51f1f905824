/*
 * Exercises EditorPanel, the host that wraps the processor's surface with a scroll bar and a zoom
 * corner. Each test stores a zoom in the engine's settings block as thousandths, builds a panel
 * from the shared processor, resizes it and pumps the message loop so the panel's timer lays out
 * its children. The expectations then read the children's bounds, visibility, offsets and the
 * settings record. MoveCounter watches a child to prove that several quick resizes collapse into
 * one layout.
 */
#include "PanelTestSupport.h"

#include "panel/EditorPanel.h"

namespace
{
// Counts the moves and resizes of a component.
class MoveCounter : public juce::ComponentListener
{
public:
    // Registers here and unregisters in the destructor, so a counter must not outlive the
    // component it watches.
    explicit MoveCounter(juce::Component& c) : component(c) { component.addComponentListener(this); }
    ~MoveCounter() override { component.removeComponentListener(this); }
    void componentMovedOrResized(juce::Component&, bool, bool) override { ++calls; }
    int calls = 0;

private:
    juce::Component& component;
};
} // namespace

class EditorPanelTest : public PanelTest
{
protected:
    // Stored as thousandths: 500 gives the surface a zoom of 0.5 in the construction test.
    void setStoredZoom(int zoomTimes1000) { engine().settings.setInt32(SettingsBlock::panelZoom, zoomTimes1000); }

    std::unique_ptr<EditorPanel> makeHost(int storedZoom)
    {
        setStoredZoom(storedZoom);
        // The zoom must be stored before construction, since the new surface starts at that zoom.
        return std::make_unique<EditorPanel>(*processor);
    }

    // Resizes the host and lets its layout timer fire.
    static void layOut(EditorPanel& panel, int width, int height)
    {
        panel.setSize(width, height);
        // setSize alone lays nothing out; pumping 120 ms lets the layout timer fire.
        MessagePump::runFor(120);
    }
};

TEST_F(EditorPanelTest, ConstructionBuildsTheStripAndItsSurface)
{
    // A layout row spoilt by an earlier editor is built afresh.
    engine().tables.controlKind.set(0, 0);
    // Construction rewrites layout row 0, so the 0 planted here must come back as 3.
    auto panel = makeHost(500);

    EXPECT_EQ(engine().tables.controlKind[0], 3);
    // Before any layout the maximum is the full 1764-wide surface and the bar stays hidden.
    EXPECT_EQ(panel->scrollBar.maximum, 1764);
    EXPECT_EQ(panel->scrollBar.value, 0);
    EXPECT_EQ(panel->scrollBar.getBounds().getWidth(), 40);
    EXPECT_EQ(panel->scrollBar.getParentComponent(), panel.get());
    EXPECT_FALSE(panel->scrollBar.isVisible());
    // The corner reports 100 percent even though the surface starts at 0.5.
    EXPECT_EQ(panel->zoomCorner.zoomPercent, 100);
    EXPECT_EQ(panel->zoomCorner.getBounds().getWidth(), 52);
    EXPECT_TRUE(panel->zoomCorner.isVisible());
    EXPECT_EQ(panel->zoomCorner.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::UpDownResizeCursor));
    ASSERT_NE(panel->surface, nullptr);
    EXPECT_EQ(panel->surface->getParentComponent(), panel.get());
    EXPECT_TRUE(panel->surface->isVisible());
    EXPECT_EQ(panel->surface->shadeColour, juce::Colour(0xaa030403));
    EXPECT_FLOAT_EQ(panel->surface->zoom, 0.5f);
    EXPECT_EQ(panel->surface->controls[0]->kind, 3);
    EXPECT_TRUE(panel->isOpaque());
}

TEST_F(EditorPanelTest, LayoutPlacesScrollBarCornerAndSurfaceByZoomAndSize)
{
    struct Case
    {
        int storedZoom, width, height;
        bool scrollShown;
        juce::Rectangle<int> scrollBounds;
        int scrollMaximum;
        juce::Rectangle<int> surfaceBounds;
    };
    // The surface is 1764 x 330 scaled by the clamped zoom: 750 gives 1323 x 247, while 300 and 0
    // both give 670 x 125 and 1500 gives 1764 x 330. The scroll maximum is 1764 minus the host
    // width, e.g. 1764 - 1200 = 564, and the bar is 14 high and 52 narrower than the host. A width
    // equal to the surface width (882) still shows the bar. At height 200 the surface is cut to
    // 185.
    const Case cases[] = {
        { 1000, 1200, 344, true, { 0, 330, 1148, 14 }, 564, { 0, 0, 1764, 330 } },
        { 500, 1200, 179, false, {}, 0, { 0, 0, 882, 165 } },
        { 500, 882, 179, true, { 0, 165, 830, 14 }, 882, { 0, 0, 882, 165 } },
        { 300, 600, 139, true, { 0, 125, 548, 14 }, 1164, { 0, 0, 670, 125 } },
        { 0, 1000, 139, false, {}, 0, { 0, 0, 670, 125 } },
        { 1500, 1800, 344, false, {}, 0, { 0, 0, 1764, 330 } },
        { 1000, 1200, 200, true, { 0, 186, 1148, 14 }, 564, { 0, 0, 1764, 185 } },
        { 750, 1300, 261, true, { 0, 247, 1248, 14 }, 464, { 0, 0, 1323, 247 } },
        { 750, 1400, 261, false, {}, 0, { 0, 0, 1323, 247 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "zoom " << c.storedZoom << ", " << c.width << " x " << c.height);
        auto panel = makeHost(c.storedZoom);
        layOut(*panel, c.width, c.height);

        EXPECT_EQ(panel->scrollBar.isVisible(), c.scrollShown);
        if (c.scrollShown)
        {
            EXPECT_EQ(panel->scrollBar.getBounds(), c.scrollBounds);
            EXPECT_EQ(panel->scrollBar.maximum, c.scrollMaximum);
            EXPECT_TRUE(panel->scrollBar.isAlwaysOnTop());
        }
        // The corner is always 50 x 14 in the bottom-right and records the host size it was laid
        // out at.
        EXPECT_EQ(panel->zoomCorner.getBounds(), juce::Rectangle<int>(c.width - 50, c.height - 14, 50, 14));
        EXPECT_TRUE(panel->zoomCorner.isVisible());
        EXPECT_TRUE(panel->zoomCorner.isAlwaysOnTop());
        EXPECT_EQ(panel->zoomCorner.startWidth, c.width);
        EXPECT_EQ(panel->zoomCorner.startHeight, c.height);
        EXPECT_EQ(panel->surface->getBounds(), c.surfaceBounds);
        // The surface takes the panel's clamped zoom, not the raw stored value.
        EXPECT_FLOAT_EQ(panel->surface->zoom, panel->panelZoom());
    }
}

TEST_F(EditorPanelTest, AWiderHostHidesTheScrollBarAgain)
{
    auto panel = makeHost(1000);
    layOut(*panel, 1200, 344);
    ASSERT_TRUE(panel->scrollBar.isVisible());
    layOut(*panel, 1800, 344);
    // Once the host is wider than the 1764-wide surface the bar hides again.
    EXPECT_FALSE(panel->scrollBar.isVisible());
}

TEST_F(EditorPanelTest, TheScrollBarMovesTheSurfaceByItsValueAtTheZoom)
{
    struct Case { int storedZoom; int value; int surfaceX; };
    // The surface moves left by value times zoom: 351 x 0.5 = 175.5 gives -175, and a stored 380
    // gives 564 x 0.38, about 214.
    const Case cases[] = { { 500, 351, -175 }, { 1000, 351, -351 }, { 1000, 0, 0 }, { 380, 564, -214 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.storedZoom << " " << c.value);
        auto panel = makeHost(c.storedZoom);
        layOut(*panel, 600, 344);
        const auto size = panel->surface->getBounds().withZeroOrigin();
        panel->scrollBar.value = c.value;
        panel->scrollBar.sendChangeMessage();
        // sendChangeMessage is delivered asynchronously, so the queue must be drained before
        // checking.
        MessagePump::dispatchPending();
        EXPECT_EQ(panel->surface->getPosition(), juce::Point<int>(c.surfaceX, 0));
        EXPECT_EQ(panel->surface->getBounds().withZeroOrigin(), size);

        // Another broadcaster does not move it; the next layout brings it back to x 0.
        panel->changeListenerCallback(&panel->zoomCorner);
        EXPECT_EQ(panel->surface->getX(), c.surfaceX);
        // A fresh layout puts the surface back at x 0 but leaves the bar's value as it was.
        layOut(*panel, 700, 344);
        EXPECT_EQ(panel->surface->getX(), 0);
        EXPECT_EQ(panel->scrollBar.value, c.value);
    }
}

TEST_F(EditorPanelTest, TheHostStoresItsSizeFromAWidthOf100)
{
    struct Case { int width, height; bool stored; };
    // Widths under 100 leave the record alone, so 99 and 0 keep the -7 sentinel; height has no
    // such floor, as 200 is stored.
    const Case cases[] = { { 99, 344, false }, { 100, 200, true }, { 1200, 344, true }, { 0, 0, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        auto panel = makeHost(1000);
        engine().settings.setInt32(SettingsBlock::panelWidth, -7);
        engine().settings.setInt32(SettingsBlock::panelHeight, -7);
        panel->setSize(c.width, c.height);
        EXPECT_EQ(engine().settings.getInt32(SettingsBlock::panelWidth), c.stored ? c.width : -7);
        EXPECT_EQ(engine().settings.getInt32(SettingsBlock::panelHeight), c.stored ? c.height : -7);
        MessagePump::dispatchPending();
    }
    // Big-endian in the record.
    auto panel = makeHost(1000);
    // Each value is a 32-bit big-endian field, so width 0x1234 puts 0x12 and 0x34 in its last two
    // bytes.
    panel->setSize(0x1234, 0x0156);
    EXPECT_EQ(engine().settings.getByte(SettingsBlock::panelWidth + 2), 0x12);
    EXPECT_EQ(engine().settings.getByte(SettingsBlock::panelWidth + 3), 0x34);
    EXPECT_EQ(engine().settings.getByte(SettingsBlock::panelHeight + 3), 0x56);
}

TEST_F(EditorPanelTest, SeveralResizesWithin10MillisecondsGiveOneLayout)
{
    auto panel = makeHost(1000);
    layOut(*panel, 1200, 344);
    MoveCounter cornerMoves(panel->zoomCorner);
    MoveCounter surfaceMoves(*panel->surface);

    // Layout reads the stored zoom again, so this change still shows up: the surface ends 882 wide
    // at 0.5.
    setStoredZoom(500);
    panel->setSize(1300, 300);
    panel->setSize(1000, 250);
    panel->setSize(1100, 200);
    EXPECT_EQ(cornerMoves.calls, 0) << "nothing is laid out before the timer";
    EXPECT_TRUE(panel->isTimerRunning());

    // One timer firing moves each child once, straight to the last size, 1100 x 200: the corner
    // lands at 1100 - 50, 200 - 14.
    MessagePump::runFor(150);
    EXPECT_EQ(cornerMoves.calls, 1);
    EXPECT_EQ(surfaceMoves.calls, 1);
    EXPECT_EQ(panel->zoomCorner.getBounds(), juce::Rectangle<int>(1050, 186, 50, 14));
    EXPECT_EQ(panel->surface->getBounds(), juce::Rectangle<int>(0, 0, 882, 165));
    // The surface's artwork follows its new width.
    EXPECT_EQ(panel->surface->artwork.getWidth(), 882);
    EXPECT_FALSE(panel->isTimerRunning());
}

TEST_F(EditorPanelTest, PaintFillsTheStripDark)
{
    auto panel = makeHost(1000);
    panel->setSize(300, 100);
    const auto image = paintWidget(*panel);
    // The panel is opaque, so its own fill must cover the whole area with the single dark colour.
    EXPECT_EQ(countPixels(image, [](juce::Colour c) { return c != juce::Colour(0xff141414); }), 0);
    MessagePump::dispatchPending();
}
