// How a top-level window sits on the desktop: kept above other windows, and
// whether it has a taskbar button, and how the window manager moves it. On
// X11 the first two become the window manager's _NET_WM_STATE hints; no call
// recreates the native window.
#pragma once

#include <QPoint>

class QWidget;

namespace vintora {

// Keeps window above other windows, or not, at once (mapped or not).
void SetStayOnTop(QWidget* window, bool on);

// Hides or shows window's taskbar button (_NET_WM_STATE_SKIP_TASKBAR): the
// window manager is asked for a mapped window, the hint is written on the
// window for an unmapped one, and the native window is created when it has
// none yet. Does nothing on platforms other than X11. Cheap enough for every
// clock tick: it talks to the X server only when the wanted state differs
// from what it last did for this native window, or the window has been
// hidden or shown since (a window manager drops the hint when a window is
// withdrawn).
void SetSkipTaskbar(QWidget* window, bool hidden);

// Hands the move of window to the window manager while the left button is
// held, measured from pressGlobal, where the button went down (Qt's global
// coordinates): the window stays under the pointer however far the pointer
// travelled before this call. X11 window managers with _NET_WM_MOVERESIZE
// only; false, and nothing done, elsewhere. (Qt's own startSystemMove()
// measures from the pointer's position now, so the window would trail the
// pointer by that distance.)
bool StartWindowMove(QWidget* window, QPoint pressGlobal);

}  // namespace vintora
