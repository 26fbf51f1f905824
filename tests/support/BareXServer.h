#pragma once

// What a window manager would have done before JUCE talks to a bare X server (Xvfb with no window
// manager): Xlib's thread support (JUCE turns it on only in stand-alone applications), an error
// handler that reports X errors instead of ending the process, and the window-manager atoms that
// JUCE looks up without creating them made to exist. Call it before JUCE first opens the display.
// It keeps its own connection open, so the server keeps the atoms. False when there is no display.
//
// Xlib is loaded the way JUCE loads it, so this needs neither JUCE nor the X11 headers.
bool prepareBareXServer();
