#pragma once
// The "mdiclient" system class: the window that holds a frame's document windows, activates
// them, arranges them, keeps their list in the window menu and, while one is maximised, puts
// its system menu and buttons on the frame's menu bar and its title in the frame's caption.

#include "platform/win32/Mdi.h"

#include <string>
#include <vector>

namespace pn::controls {

class MdiClient {
public:
    static void RegisterClass();
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // The client a child lives in, or none for a window that is no MDI child.
    static MdiClient* OfChild(HWND child);
    static MdiClient* OfClient(HWND client);
    // A press in a window inside an MDI child that is not the active one activates it.
    static void ActivateChildOf(HWND pressed);

    HWND client = nullptr;
    HWND frame = nullptr;
    HMENU windowMenu = nullptr;
    UINT firstChildId = 0;
    std::vector<HWND> children;  // in the order of their ids
    HWND active = nullptr;
    HWND maximised = nullptr;
    HMENU barWithChildItems = nullptr;
    std::string frameTitle;  // the frame's own caption while a child is maximised
    bool titleSaved = false;
    bool listSeparator = false;
    int cascadeSlot = 0;

    void Activate(HWND child);
    HWND Create(const MDICREATESTRUCTA* description);
    void DestroyChild(HWND child);
    // Drops a child that is going away; the next one is activated unless the client goes too.
    void Forget(HWND child);
    void Next(HWND from, bool previous);
    void Cascade();
    void Tile(UINT how);
    void ArrangeIcons();
    HMENU SetMenus(HMENU frameMenu, HMENU newWindowMenu);
    void ChildSized(HWND child, WPARAM type);
    void ChildRetitled(HWND child);
    void FrameRetitled(LPCSTR text);
    void UpdateWindowMenu();
    void FitMaximised();
    // The list of every child in a dialog; the chosen one is activated.
    void ChooseFromAll();

private:
    void ClearWindowList();
    void InsertChildItems(HWND child);
    void RemoveChildItems();
    void UpdateFrameTitle();
    std::vector<HWND> Arrangeable(bool includeIconic) const;
    RECT ArrangeArea() const;
};

}  // namespace pn::controls
