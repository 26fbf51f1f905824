#pragma once

// Told how the SET CURRENT dialog (TextSetCurCont) was answered: OK with the chosen slot
// (0..39), or CANCEL. The listener reads the typed name from the dialog and hides it.
class textSetCurListener
{
public:
    virtual ~textSetCurListener() = default;

    virtual void textSetCurConfirmed(int slot) = 0;
    virtual void textSetCurCancelled() = 0;
};
