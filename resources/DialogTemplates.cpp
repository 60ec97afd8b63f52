#include "resources/DialogTemplates.h"

#include "platform/win32/Controls.h"
#include "platform/win32/Dialogs.h"
#include "resources/FrameDialogTemplates.h"
#include "resources/ShellDialogTemplates.h"
#include "resources/SmallDialogTemplates.h"

namespace {

constexpr DWORD PushButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD DefaultButton = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr const char* DialogFace = "ＭＳ Ｐゴシック";

// The buttons wait off the box until the box lays out those its style asks for. The frame and
// the rules come first, so the text and the icon lie over them.
const PnDialogItem PennMsgItems[] = {
    {"static", 1020, "", SS_ETCHEDFRAME, 4, 4, 158, 60, 0},
    {"static", 1030, "", SS_ETCHEDVERT, 48, 4, 1, 60, 0},
    {"static", -1, "", SS_ETCHEDHORZ, 0, 68, 166, 1, 0},
    {"button", 1, "○了解", DefaultButton, 200, 72, 40, 14, 0},
    {"button", 6, "はい(&Y)", PushButton, 200, 72, 40, 14, 0},
    {"button", 7, "いいえ(&N)", PushButton, 200, 72, 40, 14, 0},
    {"button", 2, "×取消", PushButton, 200, 72, 40, 14, 0},
    {"static", 1000, "", SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 52, 8, 106, 52, 0},
    {"button", 1010, "", BS_OWNERDRAW, 16, 20, 24, 28, 0},
};

const PnDialogTemplate PennMsgTemplate = {
    "PennMsg", "", WS_POPUP | WS_DLGFRAME, 0, 0, 0, 166, 90, nullptr, 0, nullptr, nullptr,
    PennMsgItems, int(sizeof PennMsgItems / sizeof PennMsgItems[0]),
};

// The report above, the choices below it at the right: go on, break into a debugger, end. No
// close box: ending the program must be a choice of its own.
const PnDialogItem CrashItems[] = {
    {"static", -1, "", SS_ETCHEDFRAME, 7, 7, 206, 50, 0},
    {"static", -1, "", SS_ETCHEDHORZ, 0, 64, 220, 1, 0},
    {"static", 1200, "Diagnostic", SS_LEFT | SS_NOPREFIX, 14, 14, 192, 36, 0},
    {"button", 1, "○了解", DefaultButton, 57, 72, 48, 14, 0},
    {"button", 1400, "Debugger", PushButton, 111, 72, 48, 14, 0},
    {"button", 2, "×取消", PushButton, 165, 72, 48, 14, 0},
};

const PnDialogTemplate CrashTemplate = {
    "Crash", "重大エラー発生", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 220, 93, DialogFace, 10,
    nullptr, nullptr, CrashItems, int(sizeof CrashItems / sizeof CrashItems[0]),
};

// The list of a dynamic menu's entries, OK and Cancel below it at the right.
const PnDialogItem MenuItems[] = {
    {"listbox", 1000, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 8, 8, 126, 80, 0},
    {"button", 1, "○了解", DefaultButton, 50, 96, 40, 14, 0},
    {"button", 2, "×取消", PushButton, 94, 96, 40, 14, 0},
};

const PnDialogTemplate MenuTemplate = {
    "Menu", "", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 142, 118, DialogFace, 10,
    nullptr, nullptr, MenuItems, int(sizeof MenuItems / sizeof MenuItems[0]),
};

// The recent files' paths need the width.
const PnDialogItem WideMenuItems[] = {
    {"listbox", 1000, "", LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP, 4, 4, 192, 88, 0},
    {"button", 1, "○了解", DefaultButton, 112, 98, 40, 14, 0},
    {"button", 2, "×取消", PushButton, 156, 98, 40, 14, 0},
};

const PnDialogTemplate WideMenuTemplate = {
    "WIDEMENU", "", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 200, 118, DialogFace, 10,
    nullptr, nullptr, WideMenuItems, int(sizeof WideMenuItems / sizeof WideMenuItems[0]),
};

// A floating toolbox: a small caption and the buttons, drawn by the toolbox itself.
const PnDialogTemplate ToolboxTemplate = {
    "PN30TOOLBOX", "", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW, 0, 0, 40, 40, nullptr, 0, "PN30TOOLBOX",
    nullptr, nullptr, 0,
};

constexpr DWORD SizeEdit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD Label = SS_LEFT;

// The width (and height) of a bar in buttons; the layout buttons at the left of OK and Cancel.
const PnDialogItem RibbonSettingItems[] = {
    {"static", -1, "太さ(&W):", Label, 7, 9, 36, 8, 0},
    {"edit", 1000, "", SizeEdit, 45, 7, 40, 12, 0},
    {"static", -1, "ボタン", Label, 89, 9, 30, 8, 0},
    {"button", 1002, "標準構成(&D)", PushButton, 7, 27, 56, 14, 0},
    {"button", 1003, "起動時の構成(&S)", PushButton, 67, 27, 64, 14, 0},
    {"button", 1, "○了解", DefaultButton, 139, 27, 40, 14, 0},
    {"button", 2, "×取消", PushButton, 183, 27, 40, 14, 0},
};

const PnDialogTemplate RibbonSettingTemplate = {
    "RibbonSettingDialog", "リボン設定", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 230, 48,
    DialogFace, 10, nullptr, nullptr, RibbonSettingItems, int(sizeof RibbonSettingItems / sizeof RibbonSettingItems[0]),
};

const PnDialogItem ToolboxSettingItems[] = {
    {"static", -1, "幅(&W):", Label, 7, 9, 36, 8, 0},
    {"edit", 1000, "", SizeEdit, 45, 7, 40, 12, 0},
    {"static", -1, "ボタン", Label, 89, 9, 30, 8, 0},
    {"static", -1, "高さ(&H):", Label, 7, 25, 36, 8, 0},
    {"edit", 1001, "", SizeEdit, 45, 23, 40, 12, 0},
    {"static", -1, "ボタン", Label, 89, 25, 30, 8, 0},
    {"button", 1002, "標準構成(&D)", PushButton, 7, 43, 56, 14, 0},
    {"button", 1003, "起動時の構成(&S)", PushButton, 67, 43, 64, 14, 0},
    {"button", 1, "○了解", DefaultButton, 139, 43, 40, 14, 0},
    {"button", 2, "×取消", PushButton, 183, 43, 40, 14, 0},
};

const PnDialogTemplate ToolboxSettingTemplate = {
    "ToolboxSettingDialog", "ツールボックス設定", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 230,
    64, DialogFace, 10, nullptr, nullptr, ToolboxSettingItems,
    int(sizeof ToolboxSettingItems / sizeof ToolboxSettingItems[0]),
};

// Text and size above, the command by name and by description below, the menu choice at the
// bottom left.
const PnDialogItem TextButtonItems[] = {
    {"static", -1, "文字(&T):", Label, 7, 9, 34, 8, 0},
    {"edit", 1003, "", SizeEdit, 44, 7, 120, 12, 0},
    {"static", -1, "幅(&W):", Label, 7, 25, 34, 8, 0},
    {"edit", 1004, "", SizeEdit, 44, 23, 32, 12, 0},
    {"static", -1, "高さ(&H):", Label, 84, 25, 30, 8, 0},
    {"edit", 1005, "", SizeEdit, 116, 23, 32, 12, 0},
    {"button", 1006, "縦書き(&V)", BS_AUTOCHECKBOX | WS_TABSTOP, 160, 24, 60, 10, 0},
    {"static", -1, "コマンド(&C):", Label, 7, 41, 60, 8, 0},
    {"listbox", 1000, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 51, 110, 92, 0},
    {"listbox", 1001, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 121, 51, 132, 92, 0},
    {"button", 1002, "メニューから選択(&M)...", PushButton, 7, 149, 90, 14, 0},
    {"button", 1, "○了解", DefaultButton, 169, 149, 40, 14, 0},
    {"button", 2, "×取消", PushButton, 213, 149, 40, 14, 0},
};

const PnDialogTemplate TextButtonTemplate = {
    "TextButtonDialog", "文字ボタン設定", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 260, 170,
    DialogFace, 10, nullptr, nullptr, TextButtonItems, int(sizeof TextButtonItems / sizeof TextButtonItems[0]),
};

// The main menu on the dialog: choosing an item chooses its command.
const PnDialogItem MenuSelectItems[] = {
    {"static", -1, "メニューを選択してください。", Label, 7, 11, 120, 8, 0},
    {"button", 2, "×取消", PushButton, 133, 8, 40, 14, 0},
};

const PnDialogTemplate MenuSelectTemplate = {
    "MenuSelectDialog", "文字ボタンのコマンド選択", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 180,
    30, DialogFace, 10, nullptr, "VizOvoMenu", MenuSelectItems, int(sizeof MenuSelectItems / sizeof MenuSelectItems[0]),
};

const PnDialogTemplate* const Templates[] = {
    &PennMsgTemplate,        &CrashTemplate,      &MenuTemplate,       &WideMenuTemplate,
    &ToolboxTemplate,        &RibbonSettingTemplate, &ToolboxSettingTemplate, &TextButtonTemplate,
    &MenuSelectTemplate,
};

} // namespace

bool RegisterDialogTemplates()
{
    bool registered = true;
    for (const PnDialogTemplate* dialogTemplate : Templates)
        registered = PnRegisterDialogTemplate(dialogTemplate) && registered;
    registered = RegisterFrameDialogTemplates() && registered;
    registered = RegisterShellDialogTemplates() && registered;
    return RegisterSmallDialogTemplates() && registered;
}
