/*
 * Makes the overlay modal, once, when it first shows, unless already modal.
 */
#include "controls/pages/ModalOnScreen.h"

ModalOnScreen::ModalOnScreen(juce::Component& overlay)
    : watcher(overlay, [&overlay] {
          if (! overlay.isCurrentlyModal(false))
              overlay.enterModalState(true);
      })
{
}
