#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Calls a function once, the first time a component is really on screen: visible, in a parent
// chain that is showing in a window on the desktop. A host may build an editor only to learn that
// one exists and release it unseen; what is meant to be seen once waits for this.
class FirstShowingWatcher : private juce::ComponentMovementWatcher
{
public:
    FirstShowingWatcher(juce::Component& componentToWatch, std::function<void()> onFirstShowing);
    ~FirstShowingWatcher() override;

private:
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized(bool wasMoved, bool wasResized) override;
    void componentPeerChanged() override;
    void componentVisibilityChanged() override;
    void callIfShowing();

    juce::Component& watched;
    std::function<void()> callback;
    bool shown = false;

    JUCE_DECLARE_NON_COPYABLE(FirstShowingWatcher)
};
