// The main() of every benchmark program: the runs get a private settings folder (so they touch
// no real settings; removed at the end) and JUCE set up around them, as the plug-in has it.

#include "support/PrivateConfigFolder.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    PrivateConfigFolder configFolder("varnex-benchmark");
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
