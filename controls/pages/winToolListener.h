#pragma once

class WinMovCan;

// Told when the caption strip of the library window reports a code: 122 asks to close the window.
class winToolListener
{
public:
    virtual ~winToolListener() = default;
    virtual void windowToolClicked(WinMovCan* source, int code) = 0;
};
