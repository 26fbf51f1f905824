#pragma once

class StBut;

// Told when a category button of a CatContainer is clicked: its index (0..19 a category, 27 "ALL")
// and the button.
class CatListener
{
public:
    virtual ~CatListener() = default;
    virtual void categoryClicked(int index, StBut* button) = 0;
};
