#pragma once

// Told when a button of a MsgCont message box is released inside: the box's messageId and the
// button's id (1201 OK, 1202 CANCEL). The box does not close itself: the listener closes it.
class msgListener
{
public:
    virtual ~msgListener() = default;
    virtual void messageClosed(int messageId, int buttonId) = 0;
};
