// Timings of the main editor: opening it (construction, the first layout in the shell, the panel
// host's deferred layout that renders the panel picture, and the first paint of the whole window
// into an image), the first time in a process and again later, and draining 1,000 parameter events.

#include "EditorOpening.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using EditorOpening::editorProcessor;
using EditorOpening::openAndPaint;

// An editor opened again and again in one process: every open after the first.
void OpenEditor(benchmark::State& state)
{
    auto processor = editorProcessor();
    for (auto _ : state)
    {
        auto shell = openAndPaint(*processor);
        state.PauseTiming();
        shell.reset();
        processor->engine.drainEvents();
        state.ResumeTiming();
    }
}

// The first editor opened in a process, and the second one after it was closed: each iteration
// runs the first-open program, a fresh process that creates a processor and then opens its editor
// twice. Whatever the process decodes, loads and caches for editors (pictures, fonts, glyphs) and
// the memory it touches for the first time are paid at the first open. Argument 0: a processor
// whose editor was open before (no About panel), as in OpenEditor; 1: the processor's very first
// editor (the About panel shows).
void OpenEditorFirstInProcess(benchmark::State& state)
{
    const juce::StringArray command { VARNEX_FIRST_OPEN_PROGRAM, state.range(0) == 1 ? "first" : "later" };
    double second = 0.0, firstFaults = 0.0, secondFaults = 0.0;
    for (auto _ : state)
    {
        juce::ChildProcess program;
        juce::StringArray figures;
        if (program.start(command, juce::ChildProcess::wantStdOut))
            figures.addTokens(program.readAllProcessOutput(), " \n", "");
        figures.removeEmptyStrings();
        if (figures.size() != 4 || program.getExitCode() != 0)
        {
            state.SkipWithError("the first-open program did not report");
            break;
        }
        state.SetIterationTime(figures[0].getDoubleValue() / 1000.0);
        second += figures[1].getDoubleValue();
        firstFaults += figures[2].getDoubleValue();
        secondFaults += figures[3].getDoubleValue();
    }
    const auto average = [](double sum) { return benchmark::Counter(sum, benchmark::Counter::kAvgIterations); };
    state.counters["secondOpenMs"] = average(second);
    state.counters["firstOpenPageFaults"] = average(firstFaults);
    state.counters["secondOpenPageFaults"] = average(secondFaults);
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

BENCHMARK(OpenEditorFirstInProcess)->Arg(0)->Arg(1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(DrainParameterEvents)->Unit(benchmark::kMillisecond);
