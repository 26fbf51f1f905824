// Timings of the processor: one block of processBlock at 48 kHz (64 and 512 samples) with the
// clock running and a busy host track, building and destroying an instance (also beside 10,000
// other files in the settings folder), saving and restoring its bank state, and the resident
// memory of ten instances that never open an editor.

#include "device/SettingsFiles.h"
#include "device/VarnexAudioProcessor.h"
#include "support/CountingMidiDevice.h"
#include "support/FakePlayHead.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace
{
std::unique_ptr<VarnexAudioProcessor> connectedProcessor(std::shared_ptr<CountingMidiDevice> device)
{
    auto processor = std::make_unique<VarnexAudioProcessor>(std::move(device), 0);
    processor->engine.ports->updateDeviceList(false);
    processor->engine.openDevice(false, 0);
    processor->engine.clockOn = true;
    return processor;
}

void ProcessBlock(benchmark::State& state)
{
    const int blockSize = (int) state.range(0);
    auto device = std::make_shared<CountingMidiDevice>();
    auto processor = connectedProcessor(device);
    FakePlayHead playHead;
    processor->setPlayHead(&playHead);
    processor->setRateAndBufferSizeDetails(48000.0, blockSize);
    processor->prepareToPlay(48000.0, blockSize);

    juce::AudioBuffer<float> audio(2, blockSize);
    audio.clear();
    juce::MidiBuffer track;
    track.ensureSize(4096);
    const double quartersPerBlock = blockSize * 2.0 / 48000.0;
    double position = 0.0;
    int k = 0;

    for (auto _ : state)
    {
        playHead.playAt(position);
        position += quartersPerBlock;
        // A note on and off, a controller and a bend per block; a program change every 16 blocks.
        track.clear();
        track.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100), 0);
        track.addEvent(juce::MidiMessage::controllerEvent(1, 7, k % 128), blockSize / 4);
        track.addEvent(juce::MidiMessage::pitchWheel(1, (k * 64) % 16384), blockSize / 2);
        track.addEvent(juce::MidiMessage::noteOff(1, 60), blockSize - 1);
        if (k % 16 == 0)
            track.addEvent(juce::MidiMessage::programChange(1, (k / 16) % 40), blockSize / 2);
        ++k;
        processor->engine.drainEvents();

        // Only processBlock is timed; preparing the host's track is not.
        const auto start = std::chrono::high_resolution_clock::now();
        processor->processBlock(audio, track);
        const auto end = std::chrono::high_resolution_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["messages"] = benchmark::Counter((double) device->messages(), benchmark::Counter::kAvgIterations);
}

void ProcessBlockIdle(benchmark::State& state)
{
    const int blockSize = (int) state.range(0);
    auto processor = connectedProcessor(std::make_shared<CountingMidiDevice>());
    FakePlayHead playHead;
    playHead.playAt(0.0);
    processor->setPlayHead(&playHead);
    processor->setRateAndBufferSizeDetails(48000.0, blockSize);
    processor->prepareToPlay(48000.0, blockSize);
    juce::AudioBuffer<float> audio(2, blockSize);
    audio.clear();
    juce::MidiBuffer track;
    for (auto _ : state)
        processor->processBlock(audio, track);
}

void Construction(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto processor = std::make_unique<VarnexAudioProcessor>(std::make_shared<CountingMidiDevice>(), 0);
        benchmark::DoNotOptimize(processor.get());
        state.PauseTiming();
        processor.reset(); // writes the settings and bank-data files, timed below
        state.ResumeTiming();
    }
}

// The same with the given number of other files in the settings folder, as a user's may hold:
// building an instance must not list them.
void ConstructionBesideOtherFiles(benchmark::State& state)
{
    const auto folder = settingsFolder();
    folder.createDirectory();
    const int others = (int) state.range(0);
    for (int i = 0; i < others; ++i)
        folder.getChildFile("other file " + juce::String(i) + ".dat").create();

    for (auto _ : state)
    {
        auto processor = std::make_unique<VarnexAudioProcessor>(std::make_shared<CountingMidiDevice>(), 0);
        benchmark::DoNotOptimize(processor.get());
        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }

    for (int i = 0; i < others; ++i)
        folder.getChildFile("other file " + juce::String(i) + ".dat").deleteFile();
}

void Destruction(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto processor = std::make_unique<VarnexAudioProcessor>(std::make_shared<CountingMidiDevice>(), 0);
        state.ResumeTiming();
        processor.reset();
    }
}

void SaveBankState(benchmark::State& state)
{
    auto processor = connectedProcessor(std::make_shared<CountingMidiDevice>());
    processor->setCurrentProgram(7);
    for (auto _ : state)
    {
        juce::MemoryBlock block;
        processor->getStateInformation(block);
        benchmark::DoNotOptimize(block.getData());
    }
}

void RestoreBankState(benchmark::State& state)
{
    auto processor = connectedProcessor(std::make_shared<CountingMidiDevice>());
    processor->setCurrentProgram(7);
    juce::MemoryBlock block;
    processor->getStateInformation(block);
    for (auto _ : state)
    {
        processor->setStateInformation(block.getData(), (int) block.getSize());
        processor->engine.drainEvents();
    }
}

void SaveAndRestoreProgramState(benchmark::State& state)
{
    auto processor = connectedProcessor(std::make_shared<CountingMidiDevice>());
    processor->setCurrentProgram(3);
    for (auto _ : state)
    {
        juce::MemoryBlock block;
        processor->getCurrentProgramStateInformation(block);
        processor->setCurrentProgramStateInformation(block.getData(), (int) block.getSize());
        processor->engine.drainEvents();
    }
}
// A "Vm...:" line of /proc/self/status in MiB (0 where there is none).
double processStatusMiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size(), field) == 0)
            return std::stod(line.substr(field.size())) / 1024.0;
    return 0.0;
}

// Builds ten instances, as a host project with ten tracks of the plug-in and no editor open does,
// and reads the process's resident memory before and after, and its peak. The peak is the whole
// process's: run this case alone in a fresh process (--benchmark_filter=TenInstances).
void TenInstancesWithoutEditor(benchmark::State& state)
{
    for (auto _ : state)
    {
        const double before = processStatusMiB("VmRSS:");
        std::vector<std::unique_ptr<VarnexAudioProcessor>> instances;
        for (int i = 0; i < 10; ++i)
            instances.push_back(std::make_unique<VarnexAudioProcessor>(std::make_shared<CountingMidiDevice>(), 0));
        state.counters["rssBeforeMiB"] = before;
        state.counters["rssAfterMiB"] = processStatusMiB("VmRSS:");
        state.counters["peakMiB"] = processStatusMiB("VmHWM:");
        state.PauseTiming();
        instances.clear();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(ProcessBlock)->Arg(64)->Arg(512)->UseManualTime();
BENCHMARK(ProcessBlockIdle)->Arg(64)->Arg(512);
BENCHMARK(Construction)->Unit(benchmark::kMillisecond);
BENCHMARK(ConstructionBesideOtherFiles)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Destruction)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveBankState);
BENCHMARK(RestoreBankState);
BENCHMARK(SaveAndRestoreProgramState);
BENCHMARK(TenInstancesWithoutEditor)->Iterations(1)->Unit(benchmark::kMillisecond);
