#pragma once

#include "library/FileDialogRunner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The system's native file dialogs, launched asynchronously. One dialog at a time: a second run()
// closes the first one unanswered. Destroying the runner closes an open dialog unanswered.
class JuceFileDialogRunner : public FileDialogRunner
{
public:
    JuceFileDialogRunner();
    ~JuceFileDialogRunner() override;

    void run(const Request& request, std::function<void(const juce::File& chosen)> onDone) override;
    void tell(const juce::String& title, const juce::String& message) override;
    // The macOS and Windows save panels ask before they answer with an existing file. On Linux the
    // dialog is whichever helper program JUCE finds (zenity, kdialog) or JUCE's own box, and not
    // every one is sure to ask, so the caller asks itself.
    bool confirmsReplacing() const override;

    // The chooser's flags for a request: a save dialog warns before replacing only when the
    // request says so (on Linux zenity and JUCE's own box would ask as well as the caller).
    static int chooserFlags(const Request& request);

private:
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(JuceFileDialogRunner)
};
