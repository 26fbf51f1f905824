// The creation hook the plug-in client calls for every new instance. This file is compiled once per
// edition; VARNEX_CONTROL_EDITION picks the processor that edition is made of.

#include "device/VarnexAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VarnexAudioProcessor();
}
