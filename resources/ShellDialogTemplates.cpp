#include "resources/ShellDialogTemplates.h"

#include "platform/win32/CommonDialogs.h"
#include "platform/win32/Dialogs.h"

namespace {

constexpr DWORD PushButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD DefaultButton = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD Label = SS_LEFT;
constexpr DWORD CheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD ModalBox = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Child dialogs laid into the common file dialog; control stc32 marks the standard part's place.
constexpr DWORD Extension = WS_CHILD | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL;
constexpr const char* DialogFace = "ＭＳ Ｐゴシック";

template <int N>
constexpr PnDialogTemplate Box(LPCSTR name, LPCSTR caption, DWORD style, short cx, short cy, int points,
                               const PnDialogItem (&items)[N], LPCSTR className = nullptr)
{
    return {name, caption, style, 0, 0, 0, cx, cy, DialogFace, points, className, nullptr, items, N};
}

const PnDialogItem FileOpenItems[] = {
    {"static", stc32, "", Label, 0, 0, 286, 38, 0},
    {"static", -1, "ﾒﾓ:", Label, 6, 39, 40, 8, 0},
    {"edit", 9, "", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 49, 272, 98, 0},
};

const PnDialogItem SaveAsItems[] = {
    {"static", stc32, "", Label, 0, 0, 286, 38, 0},
    {"button", 1040, "ﾃｷｽﾄﾌｧｲﾙとして保存", CheckBox, 8, 39, 120, 10, 0},
    {"button", 9, "ﾒﾓ >>", PushButton, 227, 38, 50, 14, 0},
};

// The keys on the left; on the right the value of the chosen key (one of the four kinds of
// control, all at the same place), the three reset buttons and the help text.
const PnDialogItem CustomDialogItems[] = {
    {"static", -1, "キーワード", Label, 7, 7, 110, 9, 0},
    {"listbox", 1000, "", LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 18, 110, 124, 0},
    {"static", -1, "設定値", Label, 125, 7, 60, 9, 0},
    {"button", 1005, "Yes", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 125, 20, 40, 10, 0},
    {"button", 1006, "No", BS_AUTORADIOBUTTON, 170, 20, 40, 10, 0},
    {"combobox", 1007, "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_GROUP | WS_TABSTOP, 125, 18, 130, 90, 0},
    {"edit", 1009, "", ES_AUTOHSCROLL | WS_BORDER | WS_GROUP | WS_TABSTOP, 125, 18, 60, 12, 0},
    {"static", 1008, "", Label, 189, 20, 40, 9, 0},
    {"edit", 1010, "", ES_AUTOHSCROLL | WS_BORDER | WS_GROUP | WS_TABSTOP, 125, 18, 130, 12, 0},
    {"button", 1002, "標準値", PushButton | WS_GROUP, 125, 36, 42, 14, 0},
    {"button", 1003, "起動時の値", PushButton, 169, 36, 42, 14, 0},
    {"button", 1004, "現在値", PushButton, 213, 36, 42, 14, 0},
    {"static", -1, "", SS_ETCHEDFRAME, 125, 56, 130, 64, 0},
    {"static", 1001, "", SS_LEFT | SS_NOPREFIX, 130, 61, 120, 54, 0},
    {"button", IDOK, "○了解", DefaultButton | WS_GROUP, 163, 128, 44, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 211, 128, 44, 14, 0},
};

// The period and the confirmation belong to the switch above them, so they stand indented.
const PnDialogItem AutoSaveItems[] = {
    {"button", 304, "自動保存を行なう(&A)", CheckBox, 7, 7, 120, 10, 0},
    {"static", 306, "周期(&F):", Label, 19, 23, 30, 9, 0},
    {"edit", 1200, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 51, 21, 20, 12, 0},
    {"static", 307, "分", Label, 75, 23, 12, 9, 0},
    {"button", 305, "保存ごとに確認(&D)", CheckBox, 19, 39, 110, 10, 0},
    {"button", IDOK, "○了解", DefaultButton, 57, 57, 44, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 105, 57, 44, 14, 0},
};

// Sits in the main window's caption bar: two small fields with their labels, no caption.
const PnDialogItem PageBoxItems[] = {
    {"edit", 256, "", ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP, 2, 1, 22, 9, 0},
    {"static", 258, "頁", Label, 26, 1, 12, 9, 0},
    {"edit", 257, "", ES_RIGHT | ES_AUTOHSCROLL, 38, 1, 22, 9, 0},
    {"static", 259, "行", Label, 62, 1, 12, 9, 0},
};

const PnDialogTemplate Templates[] = {
    Box("FILEOPEN", nullptr, Extension, 286, 154, 9, FileOpenItems),
    Box("SAVEAS", nullptr, Extension, 286, 58, 9, SaveAsItems),
    Box("CustomDialog", "カスタム設定", ModalBox, 262, 149, 10, CustomDialogItems),
    Box("AutoSave", "自動保存", ModalBox, 156, 78, 10, AutoSaveItems),
    Box("PAGEBOX", nullptr, WS_POPUP | WS_BORDER, 75, 11, 9, PageBoxItems),
    // The palette draws its cells itself and sizes itself to them.
    {"PN30ANSI", "欧州文字入力", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 100, 40, DialogFace, 9, "PN30ANSI",
     nullptr, nullptr, 0},
};

} // namespace

bool RegisterShellDialogTemplates()
{
    bool registered = true;
    for (const PnDialogTemplate& dialogTemplate : Templates)
        registered = PnRegisterDialogTemplate(&dialogTemplate) && registered;
    return registered;
}
