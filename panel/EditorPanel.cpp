/*
 * Hosts the main edit surface, sizing and scrolling it at the zoom read from the settings. A
 * resize only records the size and restarts a short timer; the timer callback then places the
 * scroll bar, the zoom corner and the surface in one pass. The scroll bar's change messages move
 * the surface sideways by its value scaled to the zoom.
 */
#include "panel/EditorPanel.h"

#include "device/VarnexAudioProcessor.h"
#include "look/ZoomScale.h"

#include <algorithm>

EditorPanel::EditorPanel(VarnexAudioProcessor& owner)
    : processor(owner)
{
    // Every editor starts from fresh layout rows, whatever an earlier editor did to them.
    processor.engine.tables.buildControlLayoutTable();

    scrollBar.maximum = EditSurface::panelWidth;
    scrollBar.value = 0;
    scrollBar.setSize(40, stripHeight);
    addChildComponent(scrollBar);
    scrollBar.addChangeListener(this);

    zoomCorner.zoomPercent = 100;
    zoomCorner.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    zoomCorner.setSize(52, stripHeight);
    addAndMakeVisible(zoomCorner);

    setBufferedToImage(true);
    setOpaque(true);

    surface = std::make_unique<EditSurface>(processor, panelZoom());
    surface->shadeColour = juce::Colour(0xaa030403);
    addAndMakeVisible(*surface);
}

EditorPanel::~EditorPanel()
{
    stopTimer();
    scrollBar.removeChangeListener(this);
}

float EditorPanel::panelZoom() const
{
    // Settings hold zoom x 1000, e.g. 750 for 0.75; the result lies between the engine's minimum
    // and 1.
    const float stored = (float) processor.engine.settings.getInt32(SettingsBlock::panelZoom) / 1000.0f;
    const float minimum = processor.engine.minimumZoom;
    if (stored < minimum)
        return minimum;
    return std::min(stored, 1.0f);
}

void EditorPanel::bringToFront(juce::Component& child)
{
    // setAlwaysOnTop does nothing when the flag is unchanged, so clearing it first makes the
    // second call take effect and lift the child above its siblings again.
    child.setAlwaysOnTop(false);
    child.setAlwaysOnTop(true);
}

void EditorPanel::updateScrollBar()
{
    const float z = panelZoom();
    if ((float) getWidth() > (float) EditSurface::panelWidth * z)
    {
        if (scrollBar.isVisible())
            scrollBar.setVisible(false);
        return;
    }

    scrollBar.maximum = EditSurface::panelWidth - getWidth();
    scrollBar.repaint();
    // The width leaves the bottom-right corner free for the zoom corner.
    scrollBar.setBounds(0, getHeight() - stripHeight, std::max(0, getWidth() - 52), stripHeight);
    bringToFront(scrollBar);
    scrollBar.setVisible(true);
}

void EditorPanel::resized()
{
    startTimer(layoutDelayMs);
    if (getWidth() >= smallestStoredWidth)
    {
        processor.engine.settings.setInt32(SettingsBlock::panelWidth, getWidth());
        processor.engine.settings.setInt32(SettingsBlock::panelHeight, getHeight());
    }
}

void EditorPanel::timerCallback()
{
    stopTimer();
    updateScrollBar();

    bringToFront(zoomCorner);
    zoomCorner.setBounds(getWidth() - cornerWidth, getHeight() - stripHeight, cornerWidth, stripHeight);
    zoomCorner.setVisible(true);

    const float z = panelZoom();
    surface->zoom = z;
    const int fullHeight = ZoomScale::scaledBy((float) EditSurface::panelHeight, z);
    // When the strip below would not fit, the surface is cut: at zoom 0.5 the full height is 165,
    // so a 170-high panel gives it 155.
    const int height = getHeight() - stripHeight >= fullHeight ? fullHeight : getHeight() - 15;
    surface->setBounds(0, 0, ZoomScale::scaledBy((float) EditSurface::panelWidth, z), std::max(0, height));

    zoomCorner.startWidth = getWidth();
    zoomCorner.startHeight = getHeight();
}

void EditorPanel::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (source != &scrollBar)
        return;
    const float z = panelZoom();
    surface->zoom = z;
    // The value is in zoom-1 pixels; at zoom 0.5 a value of 400 puts the surface at x -200.
    surface->setTopLeftPosition(-ZoomScale::scaledBy((float) scrollBar.value, z), 0);
}

void EditorPanel::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff141414));
}
