#pragma once

#include "look/EmbeddedFontLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Base of the program's own widgets, in place of juce::Component. It keeps the embedded fonts in
// force while any widget exists (so "Arial" draws with the same face on every machine) and holds
// the mouse rules all widgets share.
//
// The other conventions a widget follows:
// - Configuration and results are public fields that the owner writes after construction and
//   reads when told; a changed field shows at the next repaint, which the owner asks for.
// - A widget that reports by change message also derives from juce::ChangeBroadcaster: it stores
//   its code or value in its public fields and calls sendChangeMessage. Messages are asynchronous
//   and coalesced, so the owner reads the fields as they are when its callback runs.
// - A widget with a listener interface of its own keeps a KelListenerList of it.
// - A widget whose artwork follows the editor's zoom also derives from ZoomScale.
// - Artwork comes from ArtworkData through PictureStore::get: decoded once per process and shared
//   by every instance, so a widget only reads it (it draws into a copy if it must draw into one).
//   Never through juce::ImageCache, whose purge timer cannot be stopped once the plug-in is
//   released on a host thread.
class KelWidget : public juce::Component
{
public:
    KelWidget();
    ~KelWidget() override;

    // A release counts as inside when 0 <= x <= width and 0 <= y <= height, with the event's
    // integer position as delivered to this widget: the right and bottom edges count.
    bool isInside(const juce::MouseEvent& event) const noexcept;

    // A click with the right button or with Ctrl held.
    static bool isPopupClick(const juce::MouseEvent& event) noexcept;

private:
    juce::SharedResourcePointer<EmbeddedFontLook> fonts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KelWidget)
};
