#include "device/VarnexAudioProcessor.h"

VarnexAudioProcessor::VarnexAudioProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true))
{
}

VarnexAudioProcessor::~VarnexAudioProcessor() = default;

const juce::String VarnexAudioProcessor::getName() const { return "Prophet 5 Varnex"; }
bool VarnexAudioProcessor::acceptsMidi() const { return true; }
bool VarnexAudioProcessor::producesMidi() const { return true; }
bool VarnexAudioProcessor::isMidiEffect() const { return false; }
double VarnexAudioProcessor::getTailLengthSeconds() const { return 0.0; }

bool VarnexAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    return in == out && (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo());
}

void VarnexAudioProcessor::prepareToPlay(double, int) {}
void VarnexAudioProcessor::releaseResources() {}

void VarnexAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear(channel, 0, buffer.getNumSamples());
}

bool VarnexAudioProcessor::hasEditor() const { return false; }
juce::AudioProcessorEditor* VarnexAudioProcessor::createEditor() { return nullptr; }

int VarnexAudioProcessor::getNumPrograms() { return 1; }
int VarnexAudioProcessor::getCurrentProgram() { return 0; }
void VarnexAudioProcessor::setCurrentProgram(int) {}
const juce::String VarnexAudioProcessor::getProgramName(int) { return {}; }
void VarnexAudioProcessor::changeProgramName(int, const juce::String&) {}

void VarnexAudioProcessor::getStateInformation(juce::MemoryBlock&) {}
void VarnexAudioProcessor::setStateInformation(const void*, int) {}
