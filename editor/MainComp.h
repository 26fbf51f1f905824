#pragma once

#include "device/stateListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VarnexAudioProcessor;

// The content of the plug-in window. It listens to the engine's events and fills the editor
// shell; the bars, the bank browser, the panel and the keyboard are built into it as they arrive.
class MainComp : public juce::Component,
                 public juce::ChangeBroadcaster,
                 public stateListener,
                 private juce::AsyncUpdater
{
public:
    explicit MainComp(VarnexAudioProcessor& processor);
    // Leaves the engine's listeners first, so no event reaches a half-destroyed window.
    ~MainComp() override;

    // Any thread, under the engine lock: only schedules the update.
    void stateChanged() override;

    // Tells the shell (through a change message) that the window's layout changed; nothing while
    // the first main component of a processor is being built.
    void resized() override;

    // Not owned; the engine is reached through it.
    VarnexAudioProcessor* processor;

private:
    // Takes the engine's waiting events; none of them has anything to show yet.
    void handleAsyncUpdate() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainComp)
};
