#pragma once

// Told of presses and selection steps in the preset list (Plugin_File): code 65 a row was
// pressed or the selection was stepped; 90 (inside a column) or 88 (outside both) a second
// notice after a press with the right button or Ctrl. The value is always 0.
class PlugFileListener
{
public:
    static constexpr int rowSelected = 65;
    static constexpr int popupOutsideColumns = 88;
    static constexpr int popupInColumn = 90;

    virtual ~PlugFileListener() = default;

    virtual void plugFileChanged(int code, int value) = 0;
    virtual void plugFileDoubleClicked() = 0;
};
