// Timings of the front panel: drawing its cached picture at a zoom (what a zoom change costs) and
// one full repaint of the panel from that picture with its 57 controls and the location display
// (what every repaint costs). Budgets: a repaint well under a 60 Hz frame (16 ms), a full render
// under 100 ms.

#include "device/VarnexAudioProcessor.h"
#include "look/PictureStore.h"
#include "panel/EditSurface.h"
#include "support/CountingMidiDevice.h"

#include <ArtworkData.h>
#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// A processor set up as the main editor sets it up before it builds the panel: the knob
// pictures in the artwork set and the control layout.
std::unique_ptr<VarnexAudioProcessor> editorReadyProcessor()
{
    auto processor = std::make_unique<VarnexAudioProcessor>(std::make_shared<CountingMidiDevice>(), 0);
    auto& images = processor->engine.artwork.images;
    images[1] = PictureStore::get(ArtworkData::knob_indicator_strip_png, ArtworkData::knob_indicator_strip_pngSize);
    images[2] = PictureStore::get(ArtworkData::knob_body_0_png, ArtworkData::knob_body_0_pngSize);
    processor->engine.tables.buildControlLayoutTable();
    return processor;
}

float zoomOf(const benchmark::State& state)
{
    return (float) state.range(0) / 100.0f;
}

juce::Rectangle<int> panelBounds(float zoom)
{
    return { 0, 0, ZoomScale::scaledBy((float) EditSurface::panelWidth, zoom),
             ZoomScale::scaledBy((float) EditSurface::panelHeight, zoom) };
}

// A zoom change: the whole picture drawn again at the zoom, the controls placed. Between the timed
// layouts the surface goes back to the other zoom (untimed), so each timed one draws in full.
void RenderPanelPicture(benchmark::State& state)
{
    auto processor = editorReadyProcessor();
    const float zoom = zoomOf(state);
    const float otherZoom = zoom == 1.0f ? 0.5f : 1.0f;
    EditSurface surface(*processor, otherZoom);
    surface.setBounds(panelBounds(otherZoom));
    for (auto _ : state)
    {
        surface.zoom = zoom;
        surface.setBounds(panelBounds(zoom));
        benchmark::DoNotOptimize(surface.artwork.getPixelData());

        state.PauseTiming();
        surface.zoom = otherZoom;
        surface.setBounds(panelBounds(otherZoom));
        state.ResumeTiming();
    }
}

// One repaint of the laid-out panel: the cached picture, its edge and shading, every control and
// the location display.
void RepaintPanelFromCache(benchmark::State& state)
{
    auto processor = editorReadyProcessor();
    const float zoom = zoomOf(state);
    EditSurface surface(*processor, zoom);
    surface.setBounds(panelBounds(zoom));
    const auto program = processor->engine.programGroup->currentProgram;
    for (int byte = 0; byte < (int) program.size(); ++byte)
        surface.setParameterValue(byte, program[(size_t) byte]);

    juce::Image screen(juce::Image::ARGB, surface.getWidth(), surface.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g(screen);
        surface.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(screen.getPixelData());
    }
}
} // namespace

BENCHMARK(RenderPanelPicture)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(RepaintPanelFromCache)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);
