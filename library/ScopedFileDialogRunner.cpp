/*
 * Each scope saves the installed runner, installs its own and restores the saved one when
 * destroyed, so nested scopes behave as a stack.
 */
#include "library/ScopedFileDialogRunner.h"

namespace
{
FileDialogRunner* installedRunner = nullptr;
}

ScopedFileDialogRunner::ScopedFileDialogRunner(FileDialogRunner& runner)
    : previous(installedRunner)
{
    installedRunner = &runner;
}

ScopedFileDialogRunner::~ScopedFileDialogRunner()
{
    installedRunner = previous;
}

FileDialogRunner* ScopedFileDialogRunner::current() noexcept
{
    return installedRunner;
}
