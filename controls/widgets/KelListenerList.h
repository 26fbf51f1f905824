#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A widget's list of listeners of its own interface. The widget does not own them and never
// removes one: every listener is the widget's owner or outlives the widget.
//
// add() stores a pointer once, under the list's lock (a recursive critical section). call() holds
// no lock while a listener runs and goes from the listener added last to the one added first; it
// reads the count once and then each element from the array as it is at that moment, so a
// listener added during a call is not called by it. A listener may delete the widget: the call
// stops there.
template <typename ListenerType>
class KelListenerList
{
public:
    void add(ListenerType* listener)
    {
        if (listener != nullptr)
            listeners.addIfNotAlreadyThere(listener);
    }

    // Calls callback(listener) on every listener; widget is the widget that holds this list.
    template <typename Callback>
    void call(juce::Component& widget, Callback&& callback)
    {
        const juce::Component::SafePointer<juce::Component> widgetAlive(&widget);
        const int count = listeners.size();

        for (int i = count; --i >= 0;)
        {
            if (widgetAlive == nullptr)
                return;
            if (auto* listener = listeners[i])
                callback(*listener);
        }
    }

    int size() const noexcept { return listeners.size(); }
    ListenerType* operator[](int index) const noexcept { return listeners[index]; }

private:
    juce::Array<ListenerType*, juce::CriticalSection> listeners;
};
