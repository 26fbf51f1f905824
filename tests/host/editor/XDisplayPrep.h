#pragma once

// Makes a bare X server (Xvfb, no window manager) usable by JUCE windows in this process: Xlib
// in thread-safe mode, X errors reported instead of ending the process, and the window-manager
// atoms that JUCE looks up (only if they exist) made to exist. Call it before JUCE starts; it
// keeps its own connection open, so the server keeps the atoms. False when there is no display.
bool prepareXDisplay();
