#include "library/JuceFileDialogRunner.h"

JuceFileDialogRunner::JuceFileDialogRunner() = default;

JuceFileDialogRunner::~JuceFileDialogRunner() = default;

void JuceFileDialogRunner::run(const Request& request, std::function<void(const juce::File& chosen)> onDone)
{
    // Replacing the chooser closes a dialog still open, whose callback then never runs.
    chooser = std::make_unique<juce::FileChooser>(request.title, request.initialFile, request.filter,
                                                  true /* native */, false /* packages are files */, nullptr);

    // The chooser is kept until the next dialog or the runner's end: the callback runs from
    // inside it, so it must not be deleted there.
    chooser->launchAsync(chooserFlags(request), [onDone = std::move(onDone)](const juce::FileChooser& finished) {
        if (onDone)
            onDone(finished.getResult());
    });
}

int JuceFileDialogRunner::chooserFlags(const Request& request)
{
    using Browser = juce::FileBrowserComponent;
    if (! request.save)
        return Browser::canSelectFiles | Browser::openMode;
    return Browser::canSelectFiles | Browser::saveMode | (request.warnBeforeReplacing ? Browser::warnAboutOverwriting : 0);
}

void JuceFileDialogRunner::tell(const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, title, message);
}

bool JuceFileDialogRunner::confirmsReplacing() const
{
   #if JUCE_MAC || JUCE_WINDOWS
    return true;
   #else
    return false;
   #endif
}
