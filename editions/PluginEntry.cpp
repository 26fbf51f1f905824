// The creation hook the plug-in client calls for every new instance. This file is compiled once per
// edition; VARNEX_CONTROL_EDITION fixes the edition the processor is built for, and the processor
// passes it on to everything that differs between the two.

#include "device/VarnexAudioProcessor.h"
#include "editor/MainComp.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    constexpr auto edition = VARNEX_CONTROL_EDITION ? Edition::control : Edition::instrument;
    auto* processor = new VarnexAudioProcessor(edition);
    // The processor lives below the editor's layer; the main editor is handed to it from here.
    processor->mainComponentFactory = [](VarnexAudioProcessor& owner) -> std::unique_ptr<juce::Component>
    {
        return std::make_unique<MainComp>(owner);
    };
    return processor;
}
