#pragma once
// A registered window class. Registration is per process; names compare without case.

#include "platform/win32/User.h"

#include <string>
#include <vector>

namespace pn::user {

class WindowClass {
public:
    WindowClass(const WNDCLASSA& description, ATOM atom);

    ATOM Atom() const { return atom_; }
    const std::string& Name() const { return name_; }
    UINT style = 0;
    WNDPROC proc = nullptr;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    bool menuIsId = false;
    std::vector<BYTE> classExtra;
    int liveWindows = 0;
    // Windows of a class that takes no text (buttons, lists, dialogs themselves) are made
    // without the input context: their keys arrive plain.
    bool takesText = true;

    WNDCLASSA Describe() const;

    // Registration table.
    static WindowClass* Find(LPCSTR name);
    static ATOM Register(const WNDCLASSA& description);
    static bool Unregister(LPCSTR name);
    // Classes the layer itself registers, created before any other lookup.
    typedef void (*SystemClassRegistrar)();
    static void AddSystemRegistrar(SystemClassRegistrar registrar);

private:
    ATOM atom_;
    std::string name_;
};

}  // namespace pn::user
