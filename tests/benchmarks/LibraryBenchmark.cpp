// Timings of the program library with 10,000 entries: loading the library file, filtering the
// rows by a category, and one paint of the list as the library page shows it; the import of a
// library file of 131,000 entries (close to the 16 MiB that can be read back); the message
// thread's share of one write of the default library (10,000 entries, and the 16 MiB that can be
// read back); the store's check that the file holds exactly what the page last saw, at 16 MiB;
// and merging a page's changes into a library of many equal entries.

#include "library/DefaultLibraryStore.h"
#include "library/KelFile.h"
#include "library/LibraryFile.h"
#include "library/LibraryFileLock.h"
#include "library/LibraryJournal.h"
#include "model/ProgramConstants.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <thread>

namespace
{
constexpr int entryTotal = 10000;
constexpr int importTotal = 131000;

// Entries with names "Program n", categories cycling through the 20 names and varied bytes.
ByteArray largeLibrary(int total = entryTotal)
{
    ByteArray library((size_t) total * programSize);
    for (int k = 0; k < total; ++k)
    {
        auto* entry = library.data() + (size_t) k * programSize;
        for (int i = 0; i < programSize; ++i)
            entry[i] = (uint8_t) ((i * 13 + k * 7) % 120);
        const auto name = ("Program " + juce::String(k)).paddedRight(' ', nameLength);
        for (int i = 0; i < nameLength; ++i)
            entry[nameOffset + i] = (uint8_t) name[i];
        entry[categoryOffset] = (uint8_t) (k % categoryCount);
    }
    return library;
}

// A list laid out as on the library page: 15 rows of 34 in view, rows 302 wide.
void layOut(KelFile& list)
{
    list.listWidth = 302;
    list.rowHeight = 34;
    list.setBounds(20, 10, 334, 510);
}

void LoadLibraryFile(benchmark::State& state)
{
    const auto file = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("varnex-bench", ".p5_l");
    const auto image = LibraryFile::image(largeLibrary());
    file.replaceWithData(image.getData(), image.getSize());

    KelFile list;
    layOut(list);
    DefaultLibraryStore store(file);
    for (auto _ : state)
    {
        store.load(list);
        benchmark::DoNotOptimize(list.rowCount);
    }
    file.deleteFile();
    state.counters["entries"] = list.entryTotal();
}

// "From Library File" on a file of 131,000 distinct entries into an empty library: staging (each
// record once, in file order) and the commit.
void ImportLibraryFile(benchmark::State& state)
{
    const auto image = LibraryFile::image(largeLibrary(importTotal));
    const auto* bytes = static_cast<const uint8_t*>(image.getData());
    const ByteArray fileData(bytes, bytes + image.getSize());

    KelFile list;
    layOut(list);
    for (auto _ : state)
    {
        state.PauseTiming();
        list.replaceLibrary({});
        state.ResumeTiming();
        list.importLibraryFileData(fileData);
        list.commitImport(false);
        benchmark::DoNotOptimize(list.rowCount);
    }
    state.counters["entries"] = list.entryTotal();
}

void FilterByCategory(benchmark::State& state)
{
    KelFile list;
    layOut(list);
    list.library = largeLibrary();
    list.filterCategory = 5;
    for (auto _ : state)
    {
        list.refreshList(1);
        benchmark::DoNotOptimize(list.rowCount);
    }
    state.counters["rows"] = list.rowCount;
}

void PaintList(benchmark::State& state)
{
    KelFile list;
    layOut(list);
    list.library = largeLibrary();
    list.refreshList(0);
    // Scrolled into the middle with a selected row in view, so every kind of row is drawn.
    list.scroll.scrollPosition = list.scroll.firstVisibleRow = 5000;
    list.selectedRow = 5003;
    list.selectedEntry = 5003;

    juce::Image image(juce::Image::ARGB, list.getWidth(), list.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        list.paint(g);
    }
}
// One write of the default library after a rename on the page, as the page's timer starts it:
// only the message thread's share is timed (handing the library and the changes to the store's
// thread, then taking the outcome back); the file work on that thread is not.
void WriteLibraryMessageThreadShare(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const int total = (int) state.range(0);
    const auto file = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("varnex-bench", ".p5_l");
    const auto image = LibraryFile::image(largeLibrary(total));
    file.replaceWithData(image.getData(), image.getSize());

    KelFile list;
    layOut(list);
    {
        DefaultLibraryStore store(file);
        store.load(list);
        int k = 0;
        for (auto _ : state)
        {
            ++k;
            list.renameEntry(k % total, "Renamed " + juce::String(k), -1);

            const auto started = Clock::now();
            store.startWrite();
            const auto handedOver = Clock::now();
            while (! store.writeHasEnded())
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            const auto ended = Clock::now();
            store.completeWrite(0);
            const auto takenBack = Clock::now();

            state.SetIterationTime(std::chrono::duration<double>((handedOver - started) + (takenBack - ended)).count());
        }
        state.counters["entries"] = list.entryTotal();
    }
    file.deleteFile();
    LibraryFileLock::lockFileFor(file).deleteFile();
}

// The store's thread compares the whole file with what the page last read or wrote before each
// write: here a library of 16 MiB that is the same to the last byte, the longest the check takes.
void CompareWithSeenLibrary(benchmark::State& state)
{
    const auto image = LibraryFile::image(largeLibrary(LibraryFile::maxEntries));
    const auto* bytes = static_cast<const uint8_t*>(image.getData());
    const DefaultLibraryStore::SeenContent seen { true, ByteArray(bytes, bytes + image.getSize()) };
    const ByteArray onDisk(bytes, bytes + image.getSize());
    for (auto _ : state)
        benchmark::DoNotOptimize(seen.isExactly(onDisk));
    state.SetBytesProcessed(state.iterations() * (int64_t) onDisk.size());
}

// A page that removes half of 100,000 equal entries, merged into what another instance wrote:
// the removals find the first equal entry left in logarithmic time, not by shifting a list.
void MergeIntoRepeatedEntries(benchmark::State& state)
{
    constexpr int total = 100000;
    const auto one = largeLibrary(1);
    ByteArray library;
    library.reserve((size_t) total * programSize);
    for (int i = 0; i < total; ++i)
        library.insert(library.end(), one.begin(), one.end());
    LibraryJournal journal;
    for (int i = 0; i < total / 2; ++i)
        journal.removed(one.data());

    for (auto _ : state)
    {
        auto merged = journal.applyTo(library);
        benchmark::DoNotOptimize(merged.data());
    }
}
} // namespace

BENCHMARK(LoadLibraryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportLibraryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(FilterByCategory)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintList)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteLibraryMessageThreadShare)->Arg(10000)->Arg(LibraryFile::maxEntries)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CompareWithSeenLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(MergeIntoRepeatedEntries)->Unit(benchmark::kMillisecond);
