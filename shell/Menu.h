#pragma once
// The list dialog of a dynamic menu: every entry, the fixed ones first, with the current one
// selected; OK (or a double click) gives the chosen entry's value.

#include "shell/DialogBase.h"

struct DynamicMenu;

constexpr char MenuTemplate[] = "Menu";
constexpr char WideMenuTemplate[] = "WIDEMENU";
constexpr int MenuListItem = 1000;

class Menu : public StdDialog
{
public:
    // The query answers an entry's menu state (the check bit 8 marks the current one).
    using StateQuery = int (*)(int menuNumber, int value);

    Menu(LPCSTR templateName, int menuNumber, const char* caption, StateQuery query);

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The chosen value; -1 when cancelled or nothing was chosen.
    int Run();

private:
    void Fill();
    void ReadSelection();

    int menuNumber_;
    DynamicMenu* menu_;
    const char* caption_;
    StateQuery query_;
    int selected_ = -1;
    bool filling_ = false;
};
