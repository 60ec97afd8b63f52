#pragma once
// Dialog windows: creation from a template in Win32's order, the modal loop, the dialog keyboard
// and the focus rules of dialogs.

#include "platform/dialogs/DialogState.h"

namespace pn::dialogs {

class DialogManager {
public:
    // The state of a dialog window, none for other windows. A window being made by Create takes
    // its state with its first message.
    static DialogState* StateOf(HWND hwnd);
    static void Forget(HWND hwnd);

    // Creates the dialog and its controls and sends WM_INITDIALOG; shows it when the template asks
    // (or `forceShow`). None when the window cannot be made.
    static HWND Create(const PnDialogTemplate& dialogTemplate, HINSTANCE instance, HWND owner, DLGPROC proc,
                       LPARAM param, bool modal);
    static INT_PTR RunModal(HWND dialog, HWND owner);

    // The keyboard handling of IsDialogMessageA after the message filter; false when the message is
    // not for this dialog.
    static bool HandleMessage(HWND dialog, MSG* msg);

    static HWND NextTabItem(HWND dialog, HWND control, bool previous);
    static HWND NextGroupItem(HWND dialog, HWND control, bool previous);
    // The focus to a control as dialogs move it: edits select all, push buttons take the default look.
    static void MoveFocus(HWND dialog, HWND control);
    // The default look follows the focus: a push button with the focus is the default one; otherwise
    // the dialog's default id is.
    static void UpdateDefaultLook(HWND dialog, HWND focus);
    // The child of `dialog` that holds `hwnd` (itself when a direct child), none when outside.
    static HWND DirectChild(HWND dialog, HWND hwnd);
    static HWND DefaultButton(HWND dialog);

    // Every state forgotten (tests start from an empty screen).
    static void Reset();
};

}  // namespace pn::dialogs
