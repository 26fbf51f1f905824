#pragma once

// Told when a StBut is pressed (code 1215) and when it is released inside after a press (1216).
class StButListener
{
public:
    virtual ~StButListener() = default;
    virtual void stButEvent(int code, int buttonId) = 0;
};
