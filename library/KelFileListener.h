#pragma once

// Told what happens in a KelFile (the program library list). The library page is the only one.
class KelFileListener
{
public:
    // Codes of kelFileChanged.
    static constexpr int selectionChanged = 201; // value: the selected entry (-1 none)
    static constexpr int rowsRebuilt = 202;      // the library or the filter changed; value 100

    virtual ~KelFileListener() = default;
    virtual void kelFileChanged(int code, int value) = 0;
    // A double click anywhere on the list, scroll bar included; always (0, 0).
    virtual void kelFileDoubleClicked(int, int) = 0;
};
