#include "editor/MainComp.h"

#include "device/VarnexAudioProcessor.h"

MainComp::MainComp(VarnexAudioProcessor& owner) : processor(&owner)
{
    auto& engine = processor->engine;
    engine.addStateListener(this);

    // The shell sizes the window from the usable area of the display it opens on.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        engine.displayArea = display->userArea;
}

MainComp::~MainComp()
{
    processor->engine.removeStateListener(this);
    cancelPendingUpdate();
}

void MainComp::stateChanged()
{
    triggerAsyncUpdate();
}

void MainComp::resized()
{
    if (processor->engine.editorBuilt)
        sendChangeMessage();
}

void MainComp::handleAsyncUpdate()
{
    processor->engine.drainEvents();
}
