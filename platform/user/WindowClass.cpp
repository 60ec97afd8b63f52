/*
 * Holds the process-wide table of window classes and looks them up by name or atom. The first Find
 * registers the layer's own classes before it searches, and Register calls Find for its duplicate
 * test, so those names are taken before an application can claim them. Windows point straight at
 * the class objects, and a count of live windows keeps a class in the table while it is in use.
 */
#include "platform/user/WindowClass.h"

#include "platform/controls/StandardClasses.h"
#include "platform/menus/MenuLayer.h"

#include <memory>
#include <strings.h>

namespace pn::user {

namespace {

struct ClassTable {
    // Held by pointer so that a class keeps its address as the vector grows; windows store that
    // address.
    std::vector<std::unique_ptr<WindowClass>> classes;
    std::vector<WindowClass::SystemClassRegistrar> registrars;
    bool systemDone = false;
    ATOM nextAtom = 0xC000;
};

ClassTable& Table()
{
    static ClassTable table;
    return table;
}

void RegisterSystemClasses()
{
    ClassTable& table = Table();
    if (table.systemDone) return;
    // Set before the registrations, since each Register call comes back here through Find and
    // would otherwise recurse.
    table.systemDone = true;
    pn::controls::RegisterStandardClasses();
    pn::menus::InstallMenuLayer();
    for (WindowClass::SystemClassRegistrar registrar : table.registrars) registrar();
}

// Class names may also be given as atoms.
bool NameMatches(const WindowClass& windowClass, LPCSTR name)
{
    if (IS_INTRESOURCE(name)) return windowClass.Atom() == LOWORD(reinterpret_cast<ULONG_PTR>(name));
    return strcasecmp(windowClass.Name().c_str(), name) == 0;
}

}  // namespace

WindowClass::WindowClass(const WNDCLASSA& description, ATOM atom)
    : style(description.style), proc(description.lpfnWndProc), windowExtra(description.cbWndExtra),
      instance(description.hInstance), icon(description.hIcon), cursor(description.hCursor),
      background(description.hbrBackground), classExtra(description.cbClsExtra > 0 ? description.cbClsExtra : 0),
      atom_(atom), name_(description.lpszClassName)
{
    if (description.lpszMenuName) {
        // A numeric menu id of 101 is stored as the text "101"; the flag tells it from a menu
        // really named that.
        menuIsId = IS_INTRESOURCE(description.lpszMenuName);
        if (!menuIsId) menuName = description.lpszMenuName;
        else menuName = std::to_string(LOWORD(reinterpret_cast<ULONG_PTR>(description.lpszMenuName)));
    }
}

WNDCLASSA WindowClass::Describe() const
{
    WNDCLASSA out{};
    out.style = style;
    out.lpfnWndProc = proc;
    out.cbClsExtra = int(classExtra.size());
    out.cbWndExtra = windowExtra;
    out.hInstance = instance;
    out.hIcon = icon;
    out.hCursor = cursor;
    out.hbrBackground = background;
    out.lpszMenuName = menuName.empty() ? nullptr : menuName.c_str();
    out.lpszClassName = name_.c_str();
    return out;
}

WindowClass* WindowClass::Find(LPCSTR name)
{
    if (!name) return nullptr;
    RegisterSystemClasses();
    for (auto& windowClass : Table().classes)
        if (NameMatches(*windowClass, name)) return windowClass.get();
    return nullptr;
}

ATOM WindowClass::Register(const WNDCLASSA& description)
{
    // The first character is read last, once the name is known to be neither null nor an atom.
    if (!description.lpszClassName || IS_INTRESOURCE(description.lpszClassName) || !description.lpfnWndProc ||
        description.cbWndExtra < 0 || description.cbWndExtra > 40000 || description.cbClsExtra < 0 ||
        description.cbClsExtra > 40000 || !*description.lpszClassName)
        return 0;
    if (Find(description.lpszClassName)) return 0;
    ClassTable& table = Table();
    table.classes.push_back(std::make_unique<WindowClass>(description, table.nextAtom++));
    return table.classes.back()->Atom();
}

bool WindowClass::Unregister(LPCSTR name)
{
    auto& classes = Table().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (!NameMatches(**it, name)) continue;
        // Erasing deletes the class, which would leave its windows with a dangling pointer.
        if ((*it)->liveWindows > 0) return false;
        classes.erase(it);
        return true;
    }
    return false;
}

void WindowClass::AddSystemRegistrar(SystemClassRegistrar registrar)
{
    ClassTable& table = Table();
    table.registrars.push_back(registrar);
    // A registrar added after the first lookup has missed the loop that runs them, so it runs at
    // once.
    if (table.systemDone) registrar();
}

}  // namespace pn::user
