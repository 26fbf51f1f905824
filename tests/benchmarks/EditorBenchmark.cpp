// Timings of the main editor: opening it (construction, the first layout in the shell, the panel
// host's deferred layout that renders the panel picture, and the first paint of the whole window
// into an image) and draining 1,000 parameter events.

#include "device/SettingsFiles.h"
#include "device/VarnexAudioProcessor.h"
#include "device/VarnexAudioProcessorEditor.h"
#include "editor/MainComp.h"
#include "support/CountingMidiDevice.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
std::unique_ptr<VarnexAudioProcessor> editorProcessor()
{
    auto processor = std::make_unique<VarnexAudioProcessor>(std::make_shared<CountingMidiDevice>(), 0);
    processor->mainComponentFactory = [](VarnexAudioProcessor& owner) -> std::unique_ptr<juce::Component>
    {
        return std::make_unique<MainComp>(owner);
    };
    // Not the first opening: no About panel over the window.
    processor->engine.aboutShown = true;
    processor->engine.editorBuilt = true;
    processor->engine.settings.setInt32(SettingsBlock::editorWidth, 1000);
    processor->engine.settings.setInt32(SettingsBlock::editorHeight, 644);
    return processor;
}

void OpenEditor(benchmark::State& state)
{
    auto processor = editorProcessor();
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> shell(processor->createEditor());
        // The panel host's deferred layout, which renders the panel picture, as its timer would.
        auto* main = dynamic_cast<MainComp*>(dynamic_cast<VarnexAudioProcessorEditor*>(shell.get())->mainComp.get());
        main->editorPanel->timerCallback();
        juce::Image image(juce::Image::ARGB, shell->getWidth(), shell->getHeight(), true);
        juce::Graphics g(image);
        shell->paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(10, 10));

        state.PauseTiming();
        shell.reset();
        processor->engine.drainEvents();
        state.ResumeTiming();
    }
}

void DrainParameterEvents(benchmark::State& state)
{
    auto processor = editorProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> shell(processor->createEditor());
    auto* main = dynamic_cast<MainComp*>(dynamic_cast<VarnexAudioProcessorEditor*>(shell.get())->mainComp.get());
    auto& engine = processor->engine;
    // Bytes of every panel section, as host automation of several parameters brings them.
    const int bytes[] = { 0, 3, 9, 13, 17, 22, 26, 32, 37, 40, 43, 46, 51, 89 };
    int k = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        engine.drainEvents();
        for (int i = 0; i < 1000; ++i, ++k)
            engine.postEvent(EventCode::programByte(bytes[k % 14], k % 100));
        state.ResumeTiming();

        main->handleAsyncUpdate();
    }
    main->cancelPendingUpdate();
}
} // namespace

BENCHMARK(OpenEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(DrainParameterEvents)->Unit(benchmark::kMillisecond);
