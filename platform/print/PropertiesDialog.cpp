/*
 * Shows a modal dialog for paper and orientation and hands the choices back through a DEVMODEA.
 * RunPropertiesDialog registers the template once, then runs the dialog on a copy of the settings.
 * That copy travels in a Session: the dialog procedure receives it on WM_INITDIALOG, fills the
 * controls from it and writes them back on OK. The caller's settings change only after OK.
 */
#include "platform/print/PropertiesDialog.h"

#include "platform/win32/Dialogs.h"

namespace pn::print {

namespace {

constexpr int kPaperList = 100;
// The two orientation ids must stay adjacent and in this order, since CheckRadioButton takes them
// as a range.
constexpr int kPortrait = 101;
constexpr int kLandscape = 102;

// WS_GROUP on the portrait button starts the radio group and on the OK button ends it, so a
// control added between them joins the group. Items with id -1 are never looked up.
const PnDialogItem kItems[] = {
    {"static", -1, "用紙(&P):", SS_LEFT, 7, 9, 40, 8, 0},
    {"combobox", kPaperList, "", WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 50, 7, 133, 90, 0},
    {"button", -1, "印刷の向き", BS_GROUPBOX, 7, 25, 176, 28, 0},
    {"button", kPortrait, "縦(&O)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 15, 37, 60, 10, 0},
    {"button", kLandscape, "横(&L)", BS_AUTORADIOBUTTON, 90, 37, 60, 10, 0},
    {"button", IDOK, "○了解", WS_TABSTOP | BS_DEFPUSHBUTTON | WS_GROUP, 79, 62, 50, 14, 0},
    {"button", IDCANCEL, "×取消", WS_TABSTOP | BS_PUSHBUTTON, 133, 62, 50, 14, 0},
};
const PnDialogTemplate kTemplate = {"PnPrinterProperties", "プリンタのプロパティ",
                                    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 0, 190, 83,
                                    "ＭＳ Ｐゴシック", 9, nullptr, nullptr, kItems, int(sizeof kItems / sizeof *kItems)};

// Borrows both pointers; they stay good because the dialog is modal and RunPropertiesDialog does
// not return before it closes.
struct Session {
    const Printer* printer;
    DEVMODEA* settings;
};

void Show(HWND dialog, const Session& session)
{
    SetWindowTextA(dialog, (session.printer->device + " のプロパティ").c_str());
    HWND list = GetDlgItem(dialog, kPaperList);
    for (const PaperSize& paper : session.printer->papers) {
        auto index = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(paper.name.c_str()));
        // The paper's number goes with its entry, so Read needs no knowledge of the list's order.
        SendMessageA(list, CB_SETITEMDATA, WPARAM(index), LPARAM(paper.id));
        // A size of the job's own matches no entry and leaves the list without a selection.
        if (paper.id == session.settings->dmPaperSize) SendMessageA(list, CB_SETCURSEL, WPARAM(index), 0);
    }
    bool landscape = session.settings->dmOrientation == DMORIENT_LANDSCAPE;
    CheckRadioButton(dialog, kPortrait, kLandscape, landscape ? kLandscape : kPortrait);
}

// The choices into the settings.
void Read(HWND dialog, const Session& session)
{
    HWND list = GetDlgItem(dialog, kPaperList);
    auto index = SendMessageA(list, CB_GETCURSEL, 0, 0);
    // With nothing selected the index is negative and the paper number stays as it was, which
    // preserves DMPAPER_USER when only the orientation is changed.
    if (index >= 0) session.settings->dmPaperSize = SHORT(SendMessageA(list, CB_GETITEMDATA, WPARAM(index), 0));
    session.settings->dmOrientation =
        IsDlgButtonChecked(dialog, kLandscape) == BST_CHECKED ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

INT_PTR PropertiesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // Stored for the WM_COMMAND messages, which do not carry the session.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Show(dialog, *reinterpret_cast<Session*>(lParam));
        return TRUE;
    case WM_COMMAND: {
        auto* session = reinterpret_cast<Session*>(GetWindowLongPtrA(dialog, DWLP_USER));
        UINT id = LOWORD(wParam);
        if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        if (id == IDOK) {
            Read(dialog, *session);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        return FALSE;
    }
    default: return FALSE;
    }
}

}  // namespace

bool RunPropertiesDialog(HWND owner, const Printer& printer, DEVMODEA& settings)
{
    // Runs on the first call only, and the result is remembered: a failed registration is not
    // tried again, and each later call returns false.
    static bool registered = PnRegisterDialogTemplate(&kTemplate) != FALSE;
    if (!registered) return false;
    DEVMODEA chosen = settings;
    Session session{&printer, &chosen};
    if (DialogBoxParamA(nullptr, kTemplate.name, owner, &PropertiesProc, reinterpret_cast<LPARAM>(&session)) != IDOK)
        return false;
    settings = chosen;
    return true;
}

}  // namespace pn::print
