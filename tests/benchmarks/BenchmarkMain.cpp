// The main() of every benchmark program: the runs get a private settings folder (so they touch
// no real settings; removed at the end) and JUCE set up around them, as the plug-in has it.

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/varnex-benchmark-XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    if (folder != nullptr)
        ::setenv("XDG_CONFIG_HOME", folder, 1);

    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    if (folder != nullptr)
        juce::File(folder).deleteRecursively();
    return 0;
}
