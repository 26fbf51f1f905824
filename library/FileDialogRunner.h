#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Shows the open and save dialogs of the file helper and the few messages it gives about a file.
// Plug-ins have no modal loops, so a dialog runs asynchronously: run() returns at once and the
// answer arrives later through the callback. The system's dialogs come from JuceFileDialogRunner;
// tests install a runner of their own (ScopedFileDialogRunner) and answer with a file or a cancel.
class FileDialogRunner
{
public:
    struct Request
    {
        bool save = false;          // a save dialog, else an open dialog
        // Save dialogs: the dialog itself asks before it answers with an existing file, where it
        // can. The file helper asks for it only from a runner that confirmsReplacing.
        bool warnBeforeReplacing = false;
        juce::String title;
        juce::String filter;        // wildcard patterns joined by ";"
        juce::File initialFile;     // save dialogs: the proposed file; open dialogs: none
    };

    virtual ~FileDialogRunner() = default;

    // Shows the dialog and later calls onDone once with the chosen file, or with juce::File()
    // when the user cancelled. When the runner is destroyed first, onDone is never called.
    virtual void run(const Request& request, std::function<void(const juce::File& chosen)> onDone) = 0;

    // Tells the user something about a file (a refused read); shown without waiting.
    virtual void tell(const juce::String& title, const juce::String& message) = 0;

    // Whether a save dialog of this runner that is told to warn (Request::warnBeforeReplacing) is
    // sure to have asked the user before answering with a file that exists. When it is not, the
    // file helper tells it not to warn and its caller asks instead (FileMan::replacesUnconfirmedFile),
    // so the user is asked once, whichever dialog shows.
    virtual bool confirmsReplacing() const { return false; }
};
