#pragma once

#include "library/FileDialogRunner.h"

// While alive, every FileMan built shows its dialogs and messages through the given runner
// instead of the system's (tests answer them this way). Scopes nest; the runner must outlive
// the FileMan objects built meanwhile. Message thread only.
class ScopedFileDialogRunner
{
public:
    explicit ScopedFileDialogRunner(FileDialogRunner& runner);
    ~ScopedFileDialogRunner();

    // The runner of the innermost live scope, or nullptr when there is none.
    static FileDialogRunner* current() noexcept;

    ScopedFileDialogRunner(const ScopedFileDialogRunner&) = delete;
    ScopedFileDialogRunner& operator=(const ScopedFileDialogRunner&) = delete;

private:
    FileDialogRunner* previous;
};
