/*
 * Writes the shared column, row, font, colour and scroll-bar settings into the grid and then fills
 * it with the given group's content. It is called once for each grid, right after the grid is
 * constructed.
 */
#include "controls/pages/configureProgramGrid.h"

#include "controls/widgets/KelGrid.h"

void configureProgramGrid(KelGrid& grid, int group)
{
    grid.setColumnWidths({ 50, 140, 100, 0 });
    grid.rowCount = 40;
    grid.columnCount = 2;
    grid.rowHeight = 46;
    grid.fontHeight = 14;
    grid.rowFillColour = 0x00000000;
    grid.selectedFillColour = 0x22038fbe;
    grid.locationColour = 0xffd6d6d6;
    grid.nameColour = 0xffd6d6d6;
    grid.categoryColour = 0xff35c5f4;
    grid.selectedLocationColour = 0xffffffff;
    grid.selectedNameColour = 0xffffffff;
    grid.selectedCategoryColour = 0xff76d8f8;
    grid.scrollBarWidth = 32;
    grid.setContent(0, group);
}
