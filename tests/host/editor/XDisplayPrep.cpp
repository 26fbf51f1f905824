// No JUCE here: the X11 headers' macros (None, Bool, Status) clash with JUCE's names.
#include "XDisplayPrep.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace
{
// Installed below as Xlib's error handler: it prints the error and request codes to stderr and
// returns 0, so an X error no longer ends the process.
int reportError(Display*, XErrorEvent* event)
{
    std::fprintf(stderr, "X error %d (request %d)\n", (int) event->error_code, (int) event->request_code);
    return 0;
}
} // namespace

bool prepareXDisplay()
{
    // An unset or empty DISPLAY means there is no server to prepare, so the function answers false
    // before touching Xlib.
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == 0)
        return false;

    // XInitThreads must come before every other Xlib call in the process to take effect, so it
    // precedes both the handler and the connection.
    XInitThreads();
    XSetErrorHandler(reportError);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;

    // XInternAtom with onlyIfExists set to False creates each name on the server, so later lookups
    // that pass True find it.
    const char* atoms[] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                            "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                            "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE_SKIP_TASKBAR",
                            "_NET_WM_STATE_ABOVE", "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS", "_NET_WORKAREA",
                            "_NET_WM_ALLOWED_ACTIONS", "XdndAware", "XdndEnter", "XdndLeave", "XdndPosition",
                            "XdndStatus", "XdndDrop", "XdndFinished", "XdndSelection", "XdndTypeList", "XdndActionList",
                            "XdndActionDescription", "XdndActionCopy", "XdndActionPrivate", "_XEMBED", "_XEMBED_INFO" };
    for (const char* atom : atoms)
        XInternAtom(display, atom, False);
    // XSync waits until the server has handled every queued XInternAtom request before the
    // function reports success.
    XSync(display, False);
    // The connection stays open: Xvfb forgets the atoms when its last client leaves.
    return true;
}
