/*
 * Wraps JUCE's VST3 hosting for the bundle tests. load scans a bundle, instantiates its single
 * plug-in and prepares it, and runBlock then drives it with one silent block. componentState and
 * hostRecord convert in opposite directions between the host's XML record, an IComponent child
 * holding base64 text, and the plug-in's raw state bytes, so a record built by hostRecord from
 * componentState's bytes has the same shape as the host's own.
 */
#include "HostedBundle.h"

namespace HostedBundle
{
std::unique_ptr<juce::AudioPluginInstance> load(const char* bundle)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, juce::File(bundle).getFullPathName());
    if (found.size() != 1)
        return nullptr;

    juce::String error;
    auto instance = format.createInstanceFromDescription(*found.getFirst(), 48000.0, 512, error);
    if (instance != nullptr)
    {
        // Buses are enabled before prepareToPlay, so the plug-in is prepared with its full bus
        // layout.
        instance->enableAllBuses();
        instance->prepareToPlay(48000.0, 512);
    }
    return instance;
}

void runBlock(juce::AudioPluginInstance& instance)
{
    // At least two channels, even when the plug-in reports fewer outputs, so the block always has
    // a stereo buffer.
    juce::AudioBuffer<float> audio(juce::jmax(2, instance.getTotalNumOutputChannels()), 512);
    audio.clear();
    juce::MidiBuffer midi;
    instance.processBlock(audio, midi);
}

Bytes componentState(juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation(block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary(block.getData(), (int) block.getSize());
    // An empty result when the record is not JUCE's binary XML or has no IComponent child; callers
    // check the size before indexing.
    if (xml == nullptr || xml->getChildByName("IComponent") == nullptr)
        return {};

    juce::MemoryBlock component;
    component.fromBase64Encoding(xml->getChildByName("IComponent")->getAllSubText());
    const auto* data = static_cast<const juce::uint8*>(component.getData());
    return Bytes(data, data + component.getSize());
}

juce::MemoryBlock hostRecord(const void* component, size_t size)
{
    juce::XmlElement record("VST3PluginState");
    // The record holds only the IComponent child; the bytes are copied into a MemoryBlock and
    // base64-encoded.
    record.createNewChildElement("IComponent")->addTextElement(juce::MemoryBlock(component, size).toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(record, block);
    return block;
}
} // namespace HostedBundle
