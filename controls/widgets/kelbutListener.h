#pragma once

class KelBut;

// Told when a KelBut is released inside after a press.
class kelbutListener
{
public:
    virtual ~kelbutListener() = default;
    virtual void buttonClicked(KelBut* button, int buttonId) = 0;
};
