#pragma once
// The recent-file submenu kept within the screen: a path too wide for the room beside the File
// menu shows with its folders shortened and its file name whole, or the file name shortened in
// its middle where it alone is too wide.

#include <functional>
#include <string>

#include "platform/win32/Types.h"

// The path when `fits` takes it; else its start, "...\" and its file name, with as much of the
// start as `fits` takes. Where "...\" and the file name alone do not fit, the name's middle gives
// way: as much of its start as fits, "..." and its extension. Characters are never cut in two.
std::string ElidePath(const std::string& path, const std::function<bool(const std::string&)>& fits);

// At WM_INITMENUPOPUP of the recent-file submenu: every entry's label fits the wider side of the
// screen beside the File menu's item that opens it. Any other popup is left alone.
void FitRecentFileMenu(HMENU popup);
