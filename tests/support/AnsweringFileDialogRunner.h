#pragma once

#include "library/FileDialogRunner.h"

#include <deque>
#include <utility>
#include <vector>

// A file dialog runner that shows nothing: it records every dialog asked for and keeps its
// callback until the test answers with a file or a cancel, as a user would, later and
// asynchronously. Messages to the user are recorded too. Like the macOS save panel it counts as
// having asked before answering with an existing file, unless the test says otherwise.
class AnsweringFileDialogRunner : public FileDialogRunner
{
public:
    struct Told
    {
        juce::String title, message;
    };

    void run(const Request& request, std::function<void(const juce::File&)> onDone) override
    {
        requests.push_back(request);
        pending.push_back(std::move(onDone));
    }

    void tell(const juce::String& title, const juce::String& message) override
    {
        told.push_back({ title, message });
    }

    bool confirmsReplacing() const override { return asksBeforeReplacing; }

    bool hasPending() const { return ! pending.empty(); }
    size_t pendingCount() const { return pending.size(); }

    // Answers the oldest open dialog; returns false when none is open.
    bool choose(const juce::File& file)
    {
        if (pending.empty())
            return false;
        auto onDone = std::move(pending.front());
        pending.pop_front();
        if (onDone)
            onDone(file);
        return true;
    }

    bool cancel() { return choose(juce::File()); }

    const Request& lastRequest() const { return requests.back(); }

    std::vector<Request> requests;
    std::vector<Told> told;
    bool asksBeforeReplacing = true;

private:
    std::deque<std::function<void(const juce::File&)>> pending;
};
