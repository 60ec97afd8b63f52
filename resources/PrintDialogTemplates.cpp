#include "resources/PrintDialogTemplates.h"

#include "resources/CommandDialogTemplates.h"

using namespace dialogtemplates;

namespace {

constexpr DWORD ShortNumberEdit = ES_AUTOHSCROLL | ES_RIGHT | WS_BORDER | WS_TABSTOP;

// The printer on top; the range in its group, each page label left of its edit with the unit
// after it; the copies and the order in the options group; OK and Cancel bottom right.
const PnDialogItem PrintItems[] = {
    {"static", -1, "プリンタ名", Label, 7, 7, 60, 8, 0},
    {"static", 1300, "", SS_LEFT | SS_NOPREFIX | SS_SUNKEN, 7, 18, 206, 12, 0},
    {"button", -1, "印刷範囲", GroupBox, 7, 36, 206, 50, 0},
    {"button", 1320, "選択箇所頁の印刷(&S)", CheckBox | WS_GROUP, 14, 49, 120, 10, 0},
    {"static", 1350, "開始頁(&F):", Label, 14, 68, 40, 8, 0},
    {"edit", 1351, "", ShortNumberEdit, 56, 66, 28, 12, 0},
    {"static", -1, "頁", Label, 87, 68, 12, 8, 0},
    {"static", 1360, "最終頁(&T):", Label, 112, 68, 40, 8, 0},
    {"edit", 1361, "", ShortNumberEdit, 154, 66, 28, 12, 0},
    {"static", -1, "頁", Label, 185, 68, 12, 8, 0},
    {"button", -1, "オプション", GroupBox, 7, 92, 206, 36, 0},
    {"static", -1, "印刷部数(&C)", Label, 14, 108, 42, 8, 0},
    {"edit", 1310, "", ShortNumberEdit, 56, 106, 20, 12, 0},
    {"static", -1, "部", Label, 79, 108, 12, 8, 0},
    {"button", 1362, "逆順に印刷(&R)", CheckBox | WS_GROUP, 112, 107, 90, 10, 0},
    {"button", IDOK, "○了解", DefaultButton | WS_GROUP, 121, 136, 44, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 169, 136, 44, 14, 0},
};

const PnDialogTemplate PrintTemplate = {
    "Print", "印刷", ModalStyle, 0, 0, 0, 220, 157, Face, FacePoints, nullptr, nullptr, PrintItems, Count(PrintItems),
};

// What prints where on two lines, the meter under it, Cancel centred below: the one thing to do.
const PnDialogItem AbortPrintItems[] = {
    {"static", 256, "", SS_LEFT | SS_NOPREFIX, 7, 7, 186, 18, 0},
    {"PNMeter", 257, "", WS_BORDER, 7, 29, 186, 12, 0},
    {"button", IDCANCEL, "×取消", DefaultButton, 78, 48, 44, 14, 0},
};

const PnDialogTemplate AbortPrintTemplate = {
    "AbortPrint", "Pennaril", WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE, 0, 0, 0, 200, 69, Face, FacePoints,
    nullptr, nullptr, AbortPrintItems, Count(AbortPrintItems),
};

// The list under its label; the driver's settings at the left of OK and Cancel.
const PnDialogItem PrinterSetupItems[] = {
    {"static", -1, "プリンタ", Label, 7, 7, 60, 8, 0},
    {"listbox", 2920, "", LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 18, 206, 78, 0},
    {"button", 8, "ﾌﾟﾘﾝﾀ設定", PushButton, 7, 102, 50, 14, 0},
    {"button", IDOK, "○了解", DefaultButton, 121, 102, 44, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 169, 102, 44, 14, 0},
};

const PnDialogTemplate PrinterSetupTemplate = {
    "PrinterSetup", "プリンタ設定", ModalStyle, 0, 0, 0, 220, 123, Face, FacePoints, nullptr, nullptr, PrinterSetupItems,
    Count(PrinterSetupItems),
};

const PnDialogTemplate* const Templates[] = {&PrintTemplate, &AbortPrintTemplate, &PrinterSetupTemplate};

} // namespace

bool RegisterPrintDialogTemplates()
{
    return RegisterAll(Templates, int(sizeof Templates / sizeof Templates[0]));
}
