#pragma once

#include "controls/widgets/KelListenerList.h"
#include "controls/widgets/KelWidget.h"
#include "library/LibBut.h"
#include "library/LibButListener.h"
#include "library/textmsgListener.h"
#include "panel/MenuRunner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The question overlay of the library window's pages: a message, a one-line text field, an
// optional category chooser and up to three buttons (confirm 1201, "NO" 1200, cancel 1202). The
// owner shows its question with show() together with a request code and id, and hears the answer
// through textmsgListener with the same code and id. The overlay never hides itself, and it puts
// no limit on the typed text: both are the owner's. Message thread only.
class TextInputCont : public KelWidget, public LibButListener, public juce::ChangeBroadcaster
{
public:
    static constexpr int confirmId = 1201;
    static constexpr int noId = 1200;
    static constexpr int cancelId = 1202;

    TextInputCont();
    ~TextInputCont() override;

    // Adds the listener once.
    void addListener(textmsgListener* listener);

    // A page's overlay, ready for show(): made at the page's first question (a hidden child of the
    // page, heard by the listener), then laid over the whole page, shown in front, with its text
    // field shown or hidden.
    static TextInputCont& openOver(std::unique_ptr<TextInputCont>& overlay, juce::Component& page,
                                   textmsgListener& listener, bool withTextField);

    // Sets the message and the field's text, keeps the request code and id, shows the category
    // chooser with that category's name when category >= 0 (hides it when below), shows each
    // button whose text is not empty with that text as caption (an empty text hides the button,
    // which keeps its caption), and lays the overlay out. The field's visibility is the owner's;
    // a shown field takes the keyboard focus when the overlay is on screen.
    void show(const juce::String& message, const juce::String& fieldText, const juce::String& cancelText,
              const juce::String& confirmText, const juce::String& noText, int categoryIndex, int code, int id);

    // A press strictly inside the category box, while the chooser is shown, opens the category
    // menu at the text field (ids 1..20 the category names, 21..26 "*/*"); the answer goes to
    // categoryChosen.
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    // Menu item 1..26 chose category id - 1 (the names of 20 and above read "*/*"); 0 (dismissed)
    // changes nothing.
    void categoryChosen(int menuId);

    void libButClicked(LibBut* button, int id) override;
    void libButMouseEnter(LibBut* button, int id) override;
    void libButMouseExit(LibBut* button, int id) override;

    KelListenerList<textmsgListener> listeners;
    juce::TextEditor textField;
    juce::uint32 backgroundColour = 0xff191919;
    juce::Rectangle<int> categoryBox { 0, 0, 150, 30 };
    bool chooserShown = false;
    juce::String categoryText;
    int category = -1;
    float categoryFontHeight = 15.0f;
    int requestCode = 0;
    int requestId = 0;
    LibBut confirmButton { "OK", confirmId };
    LibBut cancelButton { "Cancel", cancelId };
    LibBut noButton { "NO", noId };
    juce::Label messageLabel;

    // Shows the category menu; tests put a runner of their own in place.
    MenuRunner menuRunner = asyncMenuRunner();

    // The height the message takes for each of its lines.
    static constexpr int messageLineHeight = 30;

private:
    // The number of lines the message needs at the given width.
    int messageLines(int width) const;
    // The category box centred across the overlay, where paint draws it.
    juce::Rectangle<int> chooserBounds() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TextInputCont)
};
