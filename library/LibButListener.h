#pragma once

class LibBut;

// Told of presses on a library button and of the mouse entering and leaving it; id is the
// button's LibBut::id.
class LibButListener
{
public:
    virtual ~LibButListener() = default;

    virtual void libButClicked(LibBut* button, int id) = 0;
    virtual void libButMouseEnter(LibBut* button, int id) = 0;
    virtual void libButMouseExit(LibBut* button, int id) = 0;
};
