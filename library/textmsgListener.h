#pragma once

// Told which button of the question overlay (TextInputCont) was pressed, with the request code
// and id that the question was shown with. The listener hides the overlay; it reads the typed
// text and the chosen category from the overlay itself.
class textmsgListener
{
public:
    virtual ~textmsgListener() = default;

    virtual void textMsgConfirmed(int requestCode, int requestId) = 0;  // the confirm button
    virtual void textMsgDeclined(int requestCode, int requestId) = 0;   // the "NO" button
    virtual void textMsgCancelled(int requestCode, int requestId) = 0;  // the cancel button
};
