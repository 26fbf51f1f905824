#pragma once

// Told by the global settings panel (Global_Container) when it wants something of its owner.
class Global_Listener
{
public:
    virtual ~Global_Listener() = default;

    // Code 2222 with value 0: the panel's close icon was pressed and the owner is to close the
    // panel. The call comes from inside the panel's own mouse handler, so the owner must not
    // delete the panel before that handler has returned.
    virtual void globalsPanelEvent(int code, int value) = 0;
};
