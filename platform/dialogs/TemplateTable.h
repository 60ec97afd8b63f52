#pragma once
// The registered dialog templates, by name.

#include "platform/win32/Dialogs.h"

#include <string>

namespace pn::dialogs {

class TemplateTable {
public:
    static bool Register(const PnDialogTemplate* dialogTemplate);
    static bool Unregister(LPCSTR name);
    // Names compare without case; a numbered name (MAKEINTRESOURCE) is looked up as "#n".
    static const PnDialogTemplate* Find(LPCSTR name);
    static std::string Key(LPCSTR name);
};

}  // namespace pn::dialogs
