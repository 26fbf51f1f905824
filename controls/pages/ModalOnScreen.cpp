#include "controls/pages/ModalOnScreen.h"

ModalOnScreen::ModalOnScreen(juce::Component& overlayToWatch)
    : juce::ComponentMovementWatcher(&overlayToWatch), overlay(overlayToWatch)
{
}

ModalOnScreen::~ModalOnScreen() = default;

void ModalOnScreen::componentMovedOrResized(bool, bool)
{
}

void ModalOnScreen::componentPeerChanged()
{
    enterIfShowing();
}

void ModalOnScreen::componentVisibilityChanged()
{
    enterIfShowing();
}

void ModalOnScreen::enterIfShowing()
{
    if (!waiting || !overlay.isShowing() || overlay.isCurrentlyModal(false))
        return;

    waiting = false;
    overlay.enterModalState(true);
}
