#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Listens to a change broadcaster as a widget's owner would: counts the callbacks and runs an
// optional reader in each, where the owner reads the widget's fields. Declare it after the
// broadcaster so that it stops listening first.
class ChangeRecorder : public juce::ChangeListener
{
public:
    explicit ChangeRecorder(juce::ChangeBroadcaster& source, std::function<void()> reader = {})
        : broadcaster(source), onCallback(std::move(reader))
    {
        broadcaster.addChangeListener(this);
    }

    ~ChangeRecorder() override { broadcaster.removeChangeListener(this); }

    void changeListenerCallback(juce::ChangeBroadcaster*) override
    {
        ++calls;
        if (onCallback)
            onCallback();
    }

    int calls = 0;

private:
    juce::ChangeBroadcaster& broadcaster;
    std::function<void()> onCallback;
};
