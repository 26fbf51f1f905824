#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A top-level component that counts as on screen without a display: it sits on the desktop with
// a window of its own that draws nothing and has the keyboard focus (unless a test takes it
// away, as before a window manager gives it), so that isShowing(), the modal state and keyboard
// focus behave in its children as in a real window. The window counts the repaints asked of it.
class OnScreenWindow : public juce::Component
{
public:
    OnScreenWindow(int width, int height)
    {
        setBounds(0, 0, width, height);
        setVisible(true);
        addToDesktop(0);
    }

    ~OnScreenWindow() override { removeFromDesktop(); }

    juce::ComponentPeer* createNewPeer(int styleFlags, void*) override
    {
        return new Peer(*this, styleFlags, repaints, platformFocus);
    }

    // The mouse as the platform moves it, at a position in the window, with the left button held
    // or not: a press goes to the component under the mouse, and while the button is held every
    // position reaches the pressed component in its coordinates of that moment.
    void mouseTo(juce::Point<int> position, bool buttonDown)
    {
        eventTime += 40;
        const auto buttons = buttonDown ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position.toFloat(), buttons,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    eventTime);
    }

    // A press and release at a position in the window.
    void clickAt(juce::Point<int> position)
    {
        mouseTo(position, false);
        mouseTo(position, true);
        mouseTo(position, false);
    }

    // A key as the platform delivers it: to the component with the keyboard focus (or the modal
    // one that blocks it) and on to its parents until one uses it. True when one did.
    bool pressKey(const juce::KeyPress& key) { return getPeer()->handleKeyPress(key); }

    // Areas repainted since the window was made, in window coordinates.
    std::vector<juce::Rectangle<int>> repaints;
    // Whether the platform's keyboard focus is on the window; without it no component in it can
    // take the focus.
    bool platformFocus = true;

private:
    juce::int64 eventTime = 0;

    class Peer : public juce::ComponentPeer
    {
    public:
        Peer(juce::Component& owner, int windowStyle, std::vector<juce::Rectangle<int>>& repaintLog, const bool& focused)
            : juce::ComponentPeer(owner, windowStyle), repaintsAsked(repaintLog), platformFocus(focused)
        {
        }

        using juce::ComponentPeer::globalToLocal;
        using juce::ComponentPeer::localToGlobal;

        void* getNativeHandle() const override { return nullptr; }
        void setVisible(bool) override {}
        void setTitle(const juce::String&) override {}
        void setBounds(const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
        juce::Rectangle<int> getBounds() const override { return bounds; }
        juce::Point<float> localToGlobal(juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
        juce::Point<float> globalToLocal(juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
        void setMinimised(bool) override {}
        bool isMinimised() const override { return false; }
        void setFullScreen(bool) override {}
        bool isFullScreen() const override { return false; }
        void setIcon(const juce::Image&) override {}
        bool contains(juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains(p); }
        OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
        juce::BorderSize<int> getFrameSize() const override { return {}; }
        bool setAlwaysOnTop(bool) override { return true; }
        void toFront(bool) override {}
        void toBehind(juce::ComponentPeer*) override {}
        bool isFocused() const override { return platformFocus; }
        void grabFocus() override {}
        void repaint(const juce::Rectangle<int>& area) override { repaintsAsked.push_back(area); }
        void performAnyPendingRepaintsNow() override {}
        void setAlpha(float) override {}
        juce::StringArray getAvailableRenderingEngines() override { return {}; }
        void textInputRequired(juce::Point<int>, juce::TextInputTarget&) override {}

    private:
        juce::Rectangle<int> bounds;
        std::vector<juce::Rectangle<int>>& repaintsAsked;
        const bool& platformFocus;
    };
};
