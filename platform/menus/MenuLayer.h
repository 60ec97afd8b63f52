#pragma once
// Plugs menus and MDI into the window manager: the menu loop, menu bars, class menus, the
// popup menu class and the "mdiclient" class. Done once, before the first class lookup.

namespace pn::menus {

void InstallMenuLayer();

}  // namespace pn::menus
