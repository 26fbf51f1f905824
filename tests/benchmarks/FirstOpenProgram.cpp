// Run by the editor benchmark, once per measurement: a fresh process that creates a processor,
// as a host creates an instance, then opens its editor, closes it, opens it again and prints the
// two opening times in milliseconds and the page faults of each on one line. Argument "first": the
// processor's very first editor (the About panel shows).

#include "EditorOpening.h"
#include "support/MessagePump.h"
#include "support/PrivateConfigFolder.h"

#include <chrono>
#include <cstring>
#include <iostream>
#include <sys/resource.h>

namespace
{
long pageFaults()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

struct Measurement
{
    double milliseconds;
    long pageFaults;
};

// Memory the process touches for the first time costs a page fault each, which on some machines
// (virtual ones especially) is a large part of a first open.
template <typename Work>
Measurement measure(Work&& work)
{
    const long faults = pageFaults();
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return { std::chrono::duration<double, std::milli>(end - start).count(), pageFaults() - faults };
}
} // namespace

int main(int argc, char** argv)
{
    PrivateConfigFolder configFolder("varnex-first-open");
    juce::ScopedJuceInitialiser_GUI juce;
    // The window system, which the plug-in's message thread sets up when the host creates the
    // first instance, before any view is opened.
    juce::Desktop::getInstance();

    const bool firstOfProcessor = argc > 1 && std::strcmp(argv[1], "first") == 0;
    auto processor = EditorOpening::editorProcessor(firstOfProcessor);
    processor->engine.drainEvents();

    const auto first = measure([&] { EditorOpening::openAndPaint(*processor).reset(); });
    // The host's message loop runs between the two opens.
    MessagePump::dispatchPending();
    processor->engine.drainEvents();
    const auto second = measure([&] { EditorOpening::openAndPaint(*processor).reset(); });
    MessagePump::dispatchPending();

    std::cout << first.milliseconds << " " << second.milliseconds << " " << first.pageFaults << " " << second.pageFaults
              << std::endl;
    processor.reset();
    juce::DeletedAtShutdown::deleteAll();
    return 0;
}
