// How a top-level window sits on the desktop: kept above other windows, and
// whether it has a taskbar button. On X11 both become the window manager's
// _NET_WM_STATE hints; neither call recreates the native window.
#pragma once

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

}  // namespace vintora
