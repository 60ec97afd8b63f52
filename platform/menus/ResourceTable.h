#pragma once
// The registered menu and accelerator resources, by name.

#include "platform/win32/Menus.h"

#include <string>

namespace pn::menus {

class ResourceTable {
public:
    static bool RegisterMenu(const PnMenuTemplate* menuTemplate);
    static bool UnregisterMenu(LPCSTR name);
    static const PnMenuTemplate* FindMenu(LPCSTR name);
    static bool RegisterAccelerators(const PnAcceleratorTemplate* table);
    static bool UnregisterAccelerators(LPCSTR name);
    static const PnAcceleratorTemplate* FindAccelerators(LPCSTR name);
    // Names compare without case; a numbered name (MAKEINTRESOURCE) is looked up as "#n".
    static std::string Key(LPCSTR name);
};

}  // namespace pn::menus
