#include "panel/EditSurface.h"

#include "controls/widgets/TruncToInt.h"
#include "device/VarnexAudioProcessor.h"
#include "look/PictureStore.h"
#include "panel/EnvPanel.h"
#include "panel/Envel.h"
#include "panel/paintFrontPanel.h"

#include <ArtworkData.h>

namespace
{
constexpr int lastByteWithControl = 126;
constexpr int firstPanelSection = 1, lastPanelSection = 15;
constexpr int knobYOffset = 4;

// The list positions of the switches that get a frame; a narrow pair (38/39, 41/42) shares the
// frame of its left member.
constexpr int framedSwitches[] = { 3, 4, 5, 6, 7, 10, 11, 12, 19, 20, 23, 24, 25,
                                   27, 28, 29, 30, 31, 34, 35, 36, 38, 41, 51, 52 };

// Where the location display sits, at zoom 1.
const juce::Rectangle<int> locationDisplayBounds { 838, 242, 80, 40 };

// A layout-table entry read as an unsigned 16-bit value (0 past the end of the table), as the
// layout is defined: the table's -1 rows land far below the panel.
int unsignedEntry(const juce::Array<juce::int16>& table, int i)
{
    return (int) (juce::uint16) table[i];
}
} // namespace

EditSurface::EditSurface(VarnexAudioProcessor& owner, float initialZoom)
    : processor(owner),
      locationDisplay(owner),
      darkCap(PictureStore::get(ArtworkData::button_cap_dark_png, ArtworkData::button_cap_dark_pngSize)),
      redCap(PictureStore::get(ArtworkData::button_cap_red_png, ArtworkData::button_cap_red_pngSize)),
      lightCap(PictureStore::get(ArtworkData::button_cap_light_png, ArtworkData::button_cap_light_pngSize))
{
    zoom = initialZoom;

    auto& tables = processor.engine.tables;
    tables.buildSectionGeometry();

    // The switches share one copy of each picture.
    const auto ledCells = PictureStore::get(ArtworkData::led_cells_png, ArtworkData::led_cells_pngSize);

    for (int i = 0; i <= lastByteWithControl; ++i)
    {
        const int section = tables.panelSection[i];
        if (section < firstPanelSection || section > lastPanelSection)
            continue;

        auto* control = controls.add(new KelCont(processor));
        addChildComponent(control);

        control->index = i;
        control->knobWidth = unsignedEntry(tables.controlWidth, i);
        control->knobHeight = unsignedEntry(tables.controlHeight, i);
        control->kind = unsignedEntry(tables.controlKind, i);

        const int x = unsignedEntry(tables.controlX, i) + tables.sectionX[section];
        const int y = unsignedEntry(tables.controlY, i) + tables.sectionY[section]
                    + (control->kind == ControlKind::knob ? knobYOffset : 0);
        control->unscaledX = (float) x;
        control->unscaledY = (float) y;
        control->unscaledWidth = (float) control->knobWidth;
        control->unscaledHeight = (float) control->knobHeight;
        control->displayType = (int) (juce::int8) tables.displayType[i];
        control->frame = 0;
        control->setBounds(x, y, control->knobWidth, control->knobHeight);

        if (KelCont::isSwitchKind(control->kind))
        {
            control->capImage = darkCap;
            control->ledImage = ledCells;
        }

        control->setVisible(true);
        control->addChangeListener(this);
    }

    locationDisplay.zoom = 1.0f;
    addAndMakeVisible(locationDisplay);

    artwork = juce::Image(juce::Image::ARGB, 10, 10, true);
    setSize(400, 400);
}

EditSurface::~EditSurface()
{
    for (auto* control : controls)
        control->removeChangeListener(this);
    // The controls go first, the last one first; the location display and the pictures follow
    // with the members.
    controls.clear(true);
}

void EditSurface::renderArtwork()
{
    const int width = juce::jmax(1, scaled((float) panelWidth));
    const int height = juce::jmax(1, scaled((float) panelHeight));
    artwork = juce::Image(juce::Image::ARGB, width, height, true);

    std::vector<juce::Point<int>> switchPositions;
    for (const int position : framedSwitches)
        if (auto* control = controls[position])
            switchPositions.emplace_back((int) control->unscaledX, (int) control->unscaledY);

    juce::Graphics g(artwork);
    paintFrontPanel(g, zoom, darkCap, redCap, lightCap, switchPositions);
    artworkZoom = zoom;
}

void EditSurface::resized()
{
    // The picture depends on the zoom alone; a surface whose height the panel host cuts keeps it.
    if (zoom != artworkZoom)
        renderArtwork();

    for (auto* control : controls)
    {
        control->zoom = zoom;
        control->setBounds(scaled(control->unscaledX), scaled(control->unscaledY), scaled(control->unscaledWidth),
                           scaled(control->unscaledHeight));
    }

    locationDisplay.zoom = zoom;
    locationDisplay.setBounds(scaled((float) locationDisplayBounds.getX()),
                              scaled((float) locationDisplayBounds.getY()),
                              scaled((float) locationDisplayBounds.getWidth()),
                              scaled((float) locationDisplayBounds.getHeight()));
}

void EditSurface::paint(juce::Graphics& g)
{
    g.setOpacity(1.0f);
    g.drawImageAt(artwork, 0, 0);

    g.setColour(juce::Colour(0xff444444));
    g.drawRect(0, 0, getWidth() - 1, getHeight() - 1, 1);

    // The shading's end points stay where they are at every zoom.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0x1ac3c3c3), 40.0f, 232.0f, shadeColour, 1168.0f, 616.0f,
                                           false));
    g.fillRect(getLocalBounds());
}

float* EditSurface::envelopeField(Envel& display, int byte)
{
    switch ((byte - KelCont::firstEnvelopeByte) / 2)
    {
        case 0: return &display.attack;
        case 1: return &display.decay;
        case 2: return &display.sustain;
        default: return &display.release;
    }
}

Envel* EditSurface::envelopeForByte(int byte) const
{
    auto& engine = processor.engine;
    // Odd bytes belong to the filter envelope, even ones to the amplifier envelope.
    return (byte % 2 != 0) ? engine.filterEnvel.getComponent() : engine.ampEnvel.getComponent();
}

void EditSurface::showOnEnvelope(int byte, float value)
{
    if (byte < KelCont::firstEnvelopeByte || byte > KelCont::lastEnvelopeByte)
        return;
    if (auto* display = envelopeForByte(byte))
    {
        *envelopeField(*display, byte) = value;
        display->rebuildPath();
        display->repaint();
    }
}

void EditSurface::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // The surface listens to its own controls alone.
    auto* control = dynamic_cast<KelCont*>(source);
    if (control == nullptr || control->kind == ControlKind::pushSwitch || control->eventCode == KelCont::ignoredClick)
        return;
    showOnEnvelope(control->index, (float) control->value);
}

void EditSurface::setParameterValue(int byte, int value)
{
    for (auto* control : controls)
        if (control->index == byte)
            control->showValue(value);

    // The graph shows the value as it came, even beyond the byte's range.
    showOnEnvelope(byte, (float) value);
}

void EditSurface::applyEnvelope(const Envel& display)
{
    if (display.eventCode != Envel::valueChanged)
        return;

    int firstByte;
    if (display.id == EnvPanel::filterId)
        firstByte = KelCont::firstEnvelopeByte;
    else if (display.id == EnvPanel::amplifierId)
        firstByte = KelCont::firstEnvelopeByte + 1;
    else
        return;

    const float values[4] = { display.attack, display.decay, display.sustain, display.release };
    for (auto* control : controls)
    {
        const int step = control->index - firstByte;
        if (step < 0 || step > 6 || step % 2 != 0)
            continue;
        const int v = control->clampToRange(truncToInt((double) values[step / 2]));
        control->value = v;
        control->setValue(v, true);
    }
}
