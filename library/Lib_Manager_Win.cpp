#include "library/Lib_Manager_Win.h"

#include "library/Lib_Manager_Comp.h"

namespace
{
// Tab moves as anywhere; what the window gives the focus to when it is given the focus itself is
// the content's focus target.
class ContentFocusTraverser : public juce::KeyboardFocusTraverser
{
public:
    explicit ContentFocusTraverser(Lib_Manager_Win& windowToUse) : window(windowToUse) {}

    juce::Component* getDefaultComponent(juce::Component* parent) override
    {
        if (parent == &window && window.content != nullptr)
            if (auto* target = window.content->keyboardFocusTarget())
                return target;
        return juce::KeyboardFocusTraverser::getDefaultComponent(parent);
    }

private:
    Lib_Manager_Win& window;
};

// A press on the window brings it to the front, gives it the focus and then puts the focus where it
// pressed: the focus is the user's then.
bool pressInProgress()
{
    return juce::Desktop::getInstance().getNumDraggingMouseSources() > 0;
}
} // namespace

Lib_Manager_Win::Lib_Manager_Win(bool addToDesktop)
    : juce::DocumentWindow({}, juce::Colour(0xff000000), 0, addToDesktop)
{
    setTitleBarHeight(0);
    setUsingNativeTitleBar(false);
    // A top-level window takes the focus for itself when JUCE gives it the focus (as it does when
    // the platform's focus arrives with nothing to give back inside, or at toFront): the keys
    // would then reach only the window, which uses none. The focus goes on to the content instead.
    setWantsKeyboardFocus(false);
}

Lib_Manager_Win::~Lib_Manager_Win()
{
    // The content and its pages go while the window still exists around them.
    content = nullptr;
    clearContentComponent();
}

void Lib_Manager_Win::setLibraryContent(std::unique_ptr<Lib_Manager_Comp> newContent)
{
    content = newContent.get();
    if (content != nullptr)
        content->window = this;
    setContentOwned(newContent.release(), true);
}

void Lib_Manager_Win::centreOnScreen(int width, int height)
{
    if (desktopAvailable())
        centreWithSize(width, height);
    else
        setSize(width, height);
}

void Lib_Manager_Win::moveWindowBy(int dx, int dy)
{
    setBounds(getBounds().translated(dx, dy));
}

bool Lib_Manager_Win::desktopAvailable()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

void Lib_Manager_Win::giveKeysToContent()
{
    keysWhenFocusArrives = ! focusContentTarget();
}

bool Lib_Manager_Win::focusContentTarget()
{
    auto* target = content != nullptr ? content->keyboardFocusTarget() : nullptr;
    auto* peer = getPeer();
    if (target == nullptr || peer == nullptr || ! target->isShowing())
        return false;

    // Asks the platform for the window's focus as well; the server gives it only to a mapped window.
    target->grabKeyboardFocus();
    if (! target->hasKeyboardFocus(false))
        return false;

    // The platform's focus-in for the window may still be on its way: on a bare X server it follows
    // the request above, and it can wait in the event queue until the next X event comes in (the
    // first key typed, say). JUCE's peer then gives the focus to the component it remembers from
    // the window's last focus-out, wherever the focus has gone since, and tells the window nothing.
    // It remembers at a focus-out only, so a focus-out and back makes the target the one it
    // remembers.
    auto* remembered = peer->getLastFocusedSubcomponent();
    if (remembered != &peer->getComponent() && remembered != target)
    {
        peer->handleFocusLoss();
        target->grabKeyboardFocus();
    }
    return true;
}

std::unique_ptr<juce::ComponentTraverser> Lib_Manager_Win::createKeyboardFocusTraverser()
{
    return std::make_unique<ContentFocusTraverser>(*this);
}

void Lib_Manager_Win::focusOfChildComponentChanged(FocusChangeType cause)
{
    juce::DocumentWindow::focusOfChildComponentChanged(cause);

    // The focus has come into the window after an opening that could not give the keys: from the
    // platform (its focus-in, which gives the focus to whatever the peer remembers) they go to the
    // target; a press or Tab leaves it where the user put it.
    if (! keysWhenFocusArrives || ! hasKeyboardFocus(true))
        return;
    keysWhenFocusArrives = false;
    if (cause == focusChangedDirectly && ! pressInProgress())
        focusContentTarget();
}

void Lib_Manager_Win::broughtToFront()
{
    juce::DocumentWindow::broughtToFront();

    // Mapped now (or raised): the focus can be had, where no window manager has given it yet.
    if (! keysWhenFocusArrives || ! isShowing() || pressInProgress())
        return;
    keysWhenFocusArrives = ! focusContentTarget();
}
