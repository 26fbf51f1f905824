/*
 * Prepares the X server that tests run against, loading Xlib at run time instead of linking it. It
 * resolves five functions and gives up, returning false, when DISPLAY is unset or empty, when the
 * library is missing, or when any of the five symbols is missing. It installs a handler that
 * prints each X error's code and request, then opens one display connection that lives as long as
 * the process. On that connection it interns a fixed list of window manager, drag-and-drop and
 * embedding atoms and syncs, so they exist before any window is made.
 */
#include "BareXServer.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <initializer_list>

namespace
{
// The first members of Xlib's XErrorEvent, enough to say which error and which request.
struct ErrorEventStart
{
    // The order must match XErrorEvent's leading members, since the event is read through this
    // layout. Only errorCode and requestCode are used.
    int type;
    void* display;
    unsigned long resourceId;
    unsigned long serial;
    unsigned char errorCode;
    unsigned char requestCode;
    unsigned char minorCode;
};

// Prints to stderr and returns 0, so an X error is reported and the test run goes on.
int reportError(void*, void* event)
{
    const auto* error = static_cast<const ErrorEventStart*>(event);
    std::fprintf(stderr, "X error %d (request %d)\n", (int) error->errorCode, (int) error->requestCode);
    return 0;
}
} // namespace

bool prepareBareXServer()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == 0)
        return false;

    // RTLD_GLOBAL makes Xlib's symbols visible to libraries loaded later in the process.
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (xlib == nullptr)
        return false;

    using InitThreads = int (*)();
    using ErrorHandler = int (*)(void*, void*);
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    using OpenDisplay = void* (*)(const char*);
    using InternAtom = unsigned long (*)(void*, const char*, int);
    using Sync = int (*)(void*, int);

    auto initThreads = reinterpret_cast<InitThreads>(::dlsym(xlib, "XInitThreads"));
    auto setErrorHandler = reinterpret_cast<SetErrorHandler>(::dlsym(xlib, "XSetErrorHandler"));
    auto openDisplay = reinterpret_cast<OpenDisplay>(::dlsym(xlib, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<InternAtom>(::dlsym(xlib, "XInternAtom"));
    auto sync = reinterpret_cast<Sync>(::dlsym(xlib, "XSync"));
    if (initThreads == nullptr || setErrorHandler == nullptr || openDisplay == nullptr || internAtom == nullptr
        || sync == nullptr)
        return false;

    // XInitThreads has to come before any other Xlib call for threaded use to work.
    initThreads();
    setErrorHandler(reportError);
    // Kept where leak checkers see it still in use: it is meant to stay open (see below).
    static void* display = nullptr;
    // Because the pointer is static, later calls reuse the open connection instead of opening
    // another one.
    if (display == nullptr)
        display = openDisplay(nullptr);
    if (display == nullptr)
        return false;

    // The last argument 0 (only_if_exists false) makes the server create each atom that doesn't
    // exist yet.
    for (const char* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                              "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE_SKIP_TASKBAR",
                              "_NET_WM_STATE_ABOVE", "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS", "_NET_WORKAREA",
                              "_NET_WM_ALLOWED_ACTIONS", "XdndAware", "XdndEnter", "XdndLeave", "XdndPosition",
                              "XdndStatus", "XdndDrop", "XdndFinished", "XdndSelection", "XdndTypeList",
                              "XdndActionList", "XdndActionDescription", "XdndActionCopy", "XdndActionPrivate",
                              "_XEMBED", "_XEMBED_INFO" })
        internAtom(display, atom, 0);
    // XSync waits until the server has handled every intern request, without discarding events, so
    // the atoms exist before this returns.
    sync(display, 0);
    // The connection stays open: Xvfb forgets the atoms when its last client leaves.
    return true;
}
