#include "resources/DialogTemplates.h"

#include "platform/win32/Dialogs.h"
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
    {"static", 1000, "", SS_LEFT | SS_NOPREFIX, 52, 8, 106, 52, 0},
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

const PnDialogTemplate* const Templates[] = {&PennMsgTemplate, &CrashTemplate};

} // namespace

bool RegisterDialogTemplates()
{
    bool registered = true;
    for (const PnDialogTemplate* dialogTemplate : Templates)
        registered = PnRegisterDialogTemplate(dialogTemplate) && registered;
    return RegisterSmallDialogTemplates() && registered;
}
