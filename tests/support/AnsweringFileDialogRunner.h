#pragma once

#include "library/FileDialogRunner.h"

#include <deque>
#include <utility>
#include <vector>

// A file dialog runner that shows nothing: it records every dialog asked for and keeps its
// callback until the test answers with a file or a cancel, as a user would, later and
// asynchronously. Messages to the user are recorded too. Like the macOS save panel it counts as
// sure to ask before answering with an existing file, unless the test says otherwise.
//
// It does with a save request what the real dialogs do: when the request says to warn and the
// answer is a file that exists, the dialog asked the user first (questionsAsked), unless it is a
// dialog that never asks (asksWhenWarned false, as kdialog). On Linux (asksBeforeReplacing
// false) zenity and JUCE's own box are asksWhenWarned true, kdialog false.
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
        pending.push_back({ request, std::move(onDone) });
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
        auto [request, onDone] = std::move(pending.front());
        pending.pop_front();
        if (request.save && request.warnBeforeReplacing && asksWhenWarned && file.existsAsFile())
            ++questionsAsked;
        if (onDone)
            onDone(file);
        return true;
    }

    bool cancel() { return choose(juce::File()); }

    const Request& lastRequest() const { return requests.back(); }

    std::vector<Request> requests;
    std::vector<Told> told;
    bool asksBeforeReplacing = true;
    bool asksWhenWarned = true;
    // The questions "Replace it?" the dialog itself asked before answering.
    int questionsAsked = 0;

private:
    std::deque<std::pair<Request, std::function<void(const juce::File&)>>> pending;
};
