#pragma once

#include "DeviceTestSupport.h"
#include "device/VarnexAudioProcessor.h"
#include "support/FakePlayHead.h"

#include <mutex>

// What the processor told the host through its listeners, with the time it happened.
struct HostReport
{
    enum Kind { value, gestureBegin, gestureEnd };
    Kind kind;
    int index;
    float normalised;
    double milliseconds;
};

inline bool operator==(const HostReport& a, const HostReport& b)
{
    return a.kind == b.kind && a.index == b.index && (a.kind != HostReport::value || a.normalised == b.normalised);
}

inline void PrintTo(const HostReport& r, std::ostream* out)
{
    const char* kinds[] = { "value", "begin", "end" };
    *out << kinds[r.kind] << "(" << r.index;
    if (r.kind == HostReport::value)
        *out << ", " << r.normalised;
    *out << ")";
}

inline HostReport valueReport(int index, float normalised) { return { HostReport::value, index, normalised, 0.0 }; }
inline HostReport beginReport(int index) { return { HostReport::gestureBegin, index, 0.0f, 0.0 }; }
inline HostReport endReport(int index) { return { HostReport::gestureEnd, index, 0.0f, 0.0 }; }

// A host that records every parameter value and gesture the processor reports.
class RecordingHost : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float newValue) override
    {
        add({ HostReport::value, index, newValue, now() });
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        add({ HostReport::gestureBegin, index, 0.0f, now() });
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        add({ HostReport::gestureEnd, index, 0.0f, now() });
    }

    std::vector<HostReport> reports() const
    {
        const std::lock_guard<std::mutex> sl(lock);
        return recorded;
    }
    void clear()
    {
        const std::lock_guard<std::mutex> sl(lock);
        recorded.clear();
    }

private:
    static double now() { return juce::Time::getMillisecondCounterHiRes(); }
    void add(const HostReport& report)
    {
        const std::lock_guard<std::mutex> sl(lock);
        recorded.push_back(report);
    }

    mutable std::mutex lock;
    std::vector<HostReport> recorded;
};

// A processor on an in-memory device that lists "Synth Out" and "Synth In" (nothing opened), with
// a recording host listening and a fake play head.
class ProcessorTest : public SettingsFolderTest
{
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        listSynthPorts();
        processor = std::make_unique<VarnexAudioProcessor>(device, 0, edition);
        processor->addListener(&host);
        processor->setPlayHead(&playHead);
    }

    void TearDown() override
    {
        processor.reset();
        SettingsFolderTest::TearDown();
    }

    MidiCntrState& engine() { return processor->engine; }

    void connect() { openSynthOutput(engine()); }

    // As the host does before playback: the rate and block size, then prepareToPlay.
    void prepare(double rate, int blockSize)
    {
        processor->setRateAndBufferSizeDetails(rate, blockSize);
        processor->prepareToPlay(rate, blockSize);
    }

    // Runs one block with the given host MIDI; returns the MIDI handed back to the host.
    juce::MidiBuffer runBlock(int numSamples, const juce::MidiBuffer& hostMidi = {})
    {
        juce::AudioBuffer<float> audio(2, numSamples);
        audio.clear();
        juce::MidiBuffer midi(hostMidi);
        processor->processBlock(audio, midi);
        return midi;
    }

    const ByteArray& currentProgram() { return engine().programGroup->currentProgram; }

    RecordingHost host;
    FakePlayHead playHead;
    std::unique_ptr<VarnexAudioProcessor> processor;
};
