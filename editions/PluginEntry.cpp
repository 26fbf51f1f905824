// The creation hook the plug-in client calls for every new instance. This file is compiled once per
// edition; VARNEX_CONTROL_EDITION picks the processor that edition is made of. Both editions use
// the instrument edition's processor until the control edition's own arrives.

#include "device/VarnexAudioProcessor.h"
#include "editor/MainComp.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new VarnexAudioProcessor();
    // The processor lives below the editor's layer; the main editor is handed to it from here.
    processor->mainComponentFactory = [](VarnexAudioProcessor& owner) -> std::unique_ptr<juce::Component>
    {
        return std::make_unique<MainComp>(owner);
    };
    return processor;
}
