#pragma once
// What differs from one operating system to the next, behind one set of
// functions. CMake builds exactly one implementation folder (linux/, or
// dummy/ where the programs have no desktop to fit into); nothing outside
// src/platform/ knows which one it got.

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace dayloom {

// --- Window system -------------------------------------------------------------

// Picks Qt's platform before the application object is made. The programs
// run on X11, also in a Wayland session through XWayland: only there can a
// window stand at a place of its own and keep below the others. The student
// may ask for another platform with DAYLOOM_PLATFORM (e.g. "wayland" with a
// system Qt that has it); a QT_QPA_PLATFORM naming Wayland that the desktop
// set for every program is replaced by xcb; any other value (offscreen for
// tests) stays. Returns a line for the log when it replaced one, else empty.
//
// Native Wayland placement would come here: on Qt 6.6 and later the widget
// can stand on the desktop's bottom layer at its place through the
// layer-shell protocol (zwlr_layer_shell_v1); Qt 6.4 has no way to it.
QString chooseWindowSystem();

// --- Window manager ---------------------------------------------------------

// Keeps the window off the taskbar and the pager. Qt::Tool alone does not do
// it on X11, and the window manager forgets the state when the window is
// unmapped, so call it after every show.
void setSkipTaskbar(QWidget* window);

// Sends queued requests (shape, opacity) to the window system now: Qt keeps
// them until the next event arrives otherwise.
void flushWindowSystem();

// --- See-through windows -----------------------------------------------------

// Whether a compositing manager runs (on X11: the _NET_WM_CM_S<screen>
// selection has an owner, as with every Wayland compositor's XWayland). Only
// then do transparent pixels of a translucent window show what lies behind.
bool compositorRunning();

// Calls onChange from the event loop whenever a compositing manager starts or
// stops, until the returned object is deleted. Null where nobody can tell.
std::unique_ptr<QObject> watchCompositor(std::function<void()> onChange);

// The two shapes of a window: its outline (what it shows and where it takes
// clicks) and its input shape (where it takes clicks, the picture unchanged).
enum class WindowShape { Outline, Input };

// Sets one shape of the shown window from rectangles in its native pixels
// (the device pixel ratio applied), so a scaled screen keeps every pixel
// column; null `rects` takes the shape away (the whole window).
void setWindowShape(QWidget* window, WindowShape shape, const QList<QRect>* rects);

// --- Starting with the session ----------------------------------------------
// The registration names the program folder's "Dayloom", started with the
// argument "Dayloom" and the program folder as its working directory, whatever
// the running file is called.

// Writes (or writes again) the registration. Throws Error when it cannot be
// written, or when the system has no such registration.
void registerAutostart(const QString& programFolder);

// Removes the registration; having none is no error. Throws Error when an
// existing registration cannot be removed.
void unregisterAutostart();

// Where the registration lives; empty where there is none.
QString autostartLocation();

// --- Launchers that follow the folder ---------------------------------------

// A program folder may be copied or moved. Rewrites its own launcher, and the
// registration above when `autostart` is the chosen setting and one exists,
// where they name another folder, so that neither starts the installation the
// folder came from. Entries that name this folder are left alone. Throws Error
// when one cannot be rewritten.
void followProgramFolder(const QString& programFolder, bool autostart);

// --- The user ---------------------------------------------------------------

// A short text that tells the current user apart from the other users of the
// machine, for names in folders that all users share.
QString userKey();

// A folder only the user can enter, for locks and endpoints: the session's
// runtime folder ($XDG_RUNTIME_DIR) when it is one, else a folder of the
// user's own (mode 0700) made in the temporary folder. Empty when there is
// no such folder to be had.
QString privateRuntimeFolder();

// --- A later start reaching the running program -----------------------------
// A local endpoint that only the user can reach, under a name the caller
// makes per program and folder: an absolute path as it is, else a name in the
// temporary folder.

// Listens on the endpoint and calls onRequest, from the event loop, for each
// request that arrives, until the returned object is deleted. Any endpoint
// left there by a program that crashed is taken over. Null when it cannot
// listen: the program then runs without.
std::unique_ptr<QObject> listenForRequests(const QString& name, std::function<void()> onRequest);

// Sends one request to the endpoint. False when nobody took it within the
// timeout.
bool sendRequest(const QString& name, int timeoutMs);

// Whether a program takes connections on the endpoint; it is sent no request.
bool endpointAnswers(const QString& name, int timeoutMs);

} // namespace dayloom
