#pragma once
// Window-manager hints that Qt's window flags do not cover.

class QWidget;

namespace dayloom {

// Keeps the window off the taskbar and the pager. Qt::Tool alone does not do
// it on X11, and the window manager forgets the state when the window is
// unmapped, so call it after every show.
void setSkipTaskbar(QWidget* window);

} // namespace dayloom
