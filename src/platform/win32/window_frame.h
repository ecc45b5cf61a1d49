// The window manager's frame around a top-level window, from
// _NET_FRAME_EXTENTS, so that a form's size and place can be its outer ones.
//
// Does: ask the manager for the extents before the first map
// (_NET_REQUEST_FRAME_EXTENTS, where it supports it) and read them later.
// Does not: guess a frame where the manager tells nothing (then it is 0).
#pragma once

#include <QMargins>
#include <QWidget>

namespace win32 {

// Asks for the frame the manager will give `window` (created, not yet mapped)
// and waits briefly for the answer. Empty margins when nothing answers.
QMargins RequestFrameExtents(QWidget* window);
// The extents the manager has set on `window` now, if any.
bool ReadFrameExtents(QWidget* window, QMargins* extents);

}  // namespace win32
