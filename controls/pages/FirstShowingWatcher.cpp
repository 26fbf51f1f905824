/*
 * Runs the callback once, from the first peer or visibility change that finds the watched
 * component showing; moves and resizes never check.
 */
#include "controls/pages/FirstShowingWatcher.h"

FirstShowingWatcher::FirstShowingWatcher(juce::Component& componentToWatch, std::function<void()> onFirstShowing)
    : juce::ComponentMovementWatcher(&componentToWatch), watched(componentToWatch), callback(std::move(onFirstShowing))
{
}

FirstShowingWatcher::~FirstShowingWatcher() = default;

void FirstShowingWatcher::componentMovedOrResized(bool, bool) {}

void FirstShowingWatcher::componentPeerChanged()
{
    callIfShowing();
}

void FirstShowingWatcher::componentVisibilityChanged()
{
    callIfShowing();
}

void FirstShowingWatcher::callIfShowing()
{
    if (shown || ! watched.isShowing())
        return;

    // Set before the call, so a change raised from inside the callback cannot run it again.
    shown = true;
    if (callback)
        callback();
}
