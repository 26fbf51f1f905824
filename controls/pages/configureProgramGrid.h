#pragma once

class KelGrid;

// The look and content both program grids get right after construction (the bank page's and the
// "Write to" dialog's): columns 50, 140, 100 and 0 with clicks attributed to the first two, rows
// of 46 pixels with 14-point text, the row and text colours, a 32-pixel scroll-bar strip, and the
// 40 slots of the given group.
void configureProgramGrid(KelGrid& grid, int group);
