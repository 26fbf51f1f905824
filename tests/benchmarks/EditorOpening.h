#pragma once

// Opening the main editor the way the editor benchmarks time it; shared by the benchmark program
// and the first-open program it runs.

#include "device/SettingsBlock.h"
#include "device/VarnexAudioProcessor.h"
#include "device/VarnexAudioProcessorEditor.h"
#include "editor/MainComp.h"
#include "support/CountingMidiDevice.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace EditorOpening
{
// A processor whose editor is the main editor, stored at 1000 x 644. Unless it is to be the
// processor's very first editor, no About panel shows over the window.
inline std::unique_ptr<VarnexAudioProcessor> editorProcessor(bool firstEditorOfProcessor = false)
{
    auto processor = std::make_unique<VarnexAudioProcessor>(std::make_shared<CountingMidiDevice>(), 0);
    processor->mainComponentFactory = [](VarnexAudioProcessor& owner) -> std::unique_ptr<juce::Component>
    {
        return std::make_unique<MainComp>(owner);
    };
    processor->engine.aboutShown = ! firstEditorOfProcessor;
    processor->engine.editorBuilt = ! firstEditorOfProcessor;
    processor->engine.settings.setInt32(SettingsBlock::editorWidth, 1000);
    processor->engine.settings.setInt32(SettingsBlock::editorHeight, 644);
    return processor;
}

// Opens the editor as a host does and shows it once: construction, the first layout in the
// shell, the panel host's deferred layout that renders the panel picture (as its timer would)
// and the first paint of the whole window into an image. The editor stays open.
inline std::unique_ptr<juce::AudioProcessorEditor> openAndPaint(VarnexAudioProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> shell(processor.createEditor());
    auto* main = dynamic_cast<MainComp*>(dynamic_cast<VarnexAudioProcessorEditor*>(shell.get())->mainComp.get());
    main->editorPanel->timerCallback();
    juce::Image image(juce::Image::ARGB, shell->getWidth(), shell->getHeight(), true);
    juce::Graphics g(image);
    shell->paintEntireComponent(g, true);
    benchmark::DoNotOptimize(image.getPixelAt(10, 10));
    return shell;
}
} // namespace EditorOpening
