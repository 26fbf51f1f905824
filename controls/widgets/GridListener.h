#pragma once

class KelGrid;

// Told when a KelGrid reports a click: the listener reads the grid's eventCode, selectedSlot and
// selectedGroup.
class GridListener
{
public:
    virtual ~GridListener() = default;
    virtual void gridCellEvent(KelGrid* grid) = 0;
};
