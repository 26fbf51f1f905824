#pragma once

#include "device/Cable_Listener.h"
#include "device/MidiClockState.h"
#include "device/MidiCntrState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <any>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

// The processor the plug-in client creates for each plug-in instance. It owns the MIDI engine and
// answers the host: identity and buses, the 40 host programs (the slots of the engine's working
// program group, whose current program is the edit buffer), 317 host parameters with change
// gestures, bank and program state, and block processing (MIDI clock, thru with latency
// compensation, program selection from the host's track, the synthesizer's notes back to the
// host). The windows reach the engine and these operations through the processor.
//
// Threads: the host calls the program, parameter and state operations on its message or audio
// thread, processBlock on its audio thread; every write of program data takes the engine lock.
// The host-parameter reports, the drain and the gesture timer run on the message thread.
//
// The host parameters are parameter objects (HostParameter) whose values and changes go through
// the indexed operations below, which JUCE 7 marks deprecated; the programs use JUCE's indexed
// program interface. The warnings are silenced in the source files only.
class VarnexAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeListener,
                             public juce::ChangeBroadcaster,
                             public juce::Timer,
                             public Cable_Listener
{
public:
    // Builds the editor's main component; the plug-in entry installs one that builds the main
    // editor. Without one the editor holds a plain component.
    using MainComponentFactory = std::function<std::unique_ptr<juce::Component>(VarnexAudioProcessor&)>;

    static constexpr int numHostPrograms = 40;
    static constexpr int numHostParameters = 317;
    static constexpr int gestureEndDelayMs = 200;
    static constexpr int numRawValues = 5000;
    // A raw value the host has not set yet: whatever value comes first is sent.
    static constexpr int rawValueNeverSent = -1;

    // The platform's MIDI devices, the host this process runs in. Each plug-in passes its edition.
    explicit VarnexAudioProcessor(Edition edition = Edition::instrument);
    // The given devices and host code (tests).
    VarnexAudioProcessor(std::shared_ptr<MidiDeviceAccess> devices, int hostCode, Edition edition = Edition::instrument);
    // Ends every open gesture, then the engine writes the settings and bank-data files.
    ~VarnexAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
    // The instrument edition's block processing (clock, thru, selections from the host's track,
    // the synthesizer's notes to the host). The control edition's only empties the MIDI buffer
    // and clears the output channels that have no input: it exchanges no MIDI with the host and
    // touches no engine state.
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;
    // The main component for a new editor: the installed factory's, or a plain component.
    std::unique_ptr<juce::Component> createMainComponent();

    //==============================================================================
    // Host programs. An index below 0 counts as 0; one of 40 or more names no program and
    // changes nothing.
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;

    //==============================================================================
    // Bank state (the 40 host programs, the edit buffer and the host program index) and program
    // state (one program); see PluginStateLayout. Input that is not such a state (wrong header,
    // too short, too long) changes nothing.
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation(juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation(const void* data, int sizeInBytes) override;

    //==============================================================================
    // Host parameters: 0 the program number, 1..58 program bytes, 59..186 controllers 0..127,
    // 187..314 polyphonic aftertouch of keys 0..127, 315 pitch bend, 316 channel pressure. Values
    // cross the host interface normalised to 0..1.
    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;
    int getNumParameters() override;
    const juce::String getParameterName(int index) override;
    float getParameter(int index) override;
    const juce::String getParameterText(int index) override;
    // Host automation: changes the edit buffer or the selection and sends the value to the
    // synthesizer. A value outside 0..1 is taken as the nearer end; one that is not a number is
    // ignored.
    void setParameter(int index, float newValue) override;

    const juce::String getInputChannelName(int channelIndex) const override;
    const juce::String getOutputChannelName(int channelIndex) const override;
    bool isInputChannelStereoPair(int index) const override;
    bool isOutputChannelStereoPair(int index) const override;

    //==============================================================================
    // The engine's change message: pairs wait in its host-parameter queue.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void reportParameterToHost(int internalNumber, int value) override;
    void flushParameterQueue() override;
    // Ends the gestures of program-byte parameters, 200 ms after the last program-byte report.
    void timerCallback() override;

    //==============================================================================
    // The host's transport as read at the end of the previous block.
    juce::AudioPlayHead::CurrentPositionInfo hostPosition;
    MidiCntrState engine;
    // One flag per host parameter index: its change gesture is open. Message thread only.
    std::array<juce::uint8, 1200> gestureOpen {};
    // Host parameter indices whose gesture the timer ends. Message thread only.
    juce::Array<juce::uint16> pendingGestures;
    // The last value per internal parameter number; used for 159..416 (controllers, aftertouch,
    // pitch bend, pressure), whose values live nowhere else. rawValueNeverSent until the first.
    std::array<std::atomic<int>, numRawValues> rawValues;
    MidiClockState clock;
    // The clock messages of the current block.
    juce::MidiBuffer clockBuffer;
    // Guards clock and clockBuffer.
    juce::CriticalSection clockLock;

    MainComponentFactory mainComponentFactory;

    // The library changes that the library window's last close could write neither into the
    // library nor beside it (a full disk), for this instance's next library page to take as its
    // own unwritten changes; empty otherwise. The librarian's own type: the processor only keeps
    // it, as it outlives its editors. Message thread only.
    std::any libraryChangesKeptNowhere;
    // Set with them by the librarian: when the instance ends still holding them, the destructor
    // calls it for one more attempt to keep them, as a close makes. It shows nothing.
    std::function<void(std::any& changes)> keepLibraryChangesAtEnd;

private:
    static BusesProperties busLayout();
    void initialise();
    // The host program index, stored back as 0 when negative and as 39 when beyond the programs.
    int claimHostProgramIndex();
    void setProgramByteFromHost(int byte, float normalised);
    void setProgramNumberFromHost(float normalised);
    void setChannelParameterFromHost(int index, float normalised);
    void beginGestureIfClosed(int index);
    void endGesture(int index);
    void collectHostMidi(juce::MidiBuffer& midi, int numSamples);
    void readTransport();

    // One forwarded message of the host's track (or one program selection's pair) on its way to
    // the output, with the block's latency delay; reserved for the longest message forwarded.
    juce::MidiBuffer forwardBuffer;
    // When the last program-byte report came (the millisecond counter). Message thread only.
    double lastProgramByteReportMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VarnexAudioProcessor)
};
