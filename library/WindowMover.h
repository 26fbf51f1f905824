#pragma once

// What the library window's content needs of the window around it: to be moved by a distance.
// The desktop window implements it; tests put a recorder in its place, so the content can be
// driven without a window on a desktop.
class WindowMover
{
public:
    virtual ~WindowMover() = default;
    // Moves the window by (dx, dy) screen pixels and keeps its size.
    virtual void moveWindowBy(int dx, int dy) = 0;
};
