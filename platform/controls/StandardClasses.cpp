/*
 * Registers the dialog class and the system control classes, each with its own window procedure,
 * class style, extra bytes and cursor. The work runs once per process and has to come before the
 * first window of one of these classes is made, so DialogManager::Create calls in here first. A
 * class registered as taking no text is looked up again straight afterwards to clear its takesText
 * flag.
 */
#include "platform/controls/StandardClasses.h"

#include "platform/controls/ButtonControl.h"
#include "platform/controls/ComboBoxControl.h"
#include "platform/controls/EditControl.h"
#include "platform/controls/ListBoxControl.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/controls/StaticControl.h"
#include "platform/user/WindowClass.h"
#include "platform/win32/Dialogs.h"

namespace pn::controls {

namespace {

bool registered = false;

enum class Text { Taken, NotTaken };

void Register(LPCSTR name, WNDPROC proc, UINT style, int extra, LPCSTR cursor, Text text)
{
    WNDCLASSA description{};
    description.style = style | CS_GLOBALCLASS;
    description.lpfnWndProc = proc;
    description.cbWndExtra = extra;
    description.hCursor = LoadCursorA(nullptr, cursor);
    description.lpszClassName = name;
    // The lookup needs a class that was really registered, so a failed registration leaves the
    // flag of a class already under that name alone.
    if (RegisterClassA(&description) && text == Text::NotTaken)
        pn::user::WindowClass::Find(name)->takesText = false;
}

}  // namespace

void RegisterStandardClasses()
{
    if (registered) return;
    registered = true;
    const int pointer = int(sizeof(void*));
    // Only edits take text; a combo box that can be typed into has an edit of its own.
    Register(WC_DIALOG, &DefDlgProcA, CS_SAVEBITS | CS_DBLCLKS, DLGWINDOWEXTRA, IDC_ARROW, Text::NotTaken);
    Register("button", &ButtonControl::WndProc, CS_DBLCLKS, pointer, IDC_ARROW, Text::NotTaken);
    Register("static", &StaticControl::WndProc, CS_PARENTDC, pointer, IDC_ARROW, Text::NotTaken);
    Register("edit", &EditControl::WndProc, CS_DBLCLKS, pointer, IDC_IBEAM, Text::Taken);
    Register("listbox", &ListBoxControl::WndProc, CS_DBLCLKS, pointer, IDC_ARROW, Text::NotTaken);
    Register("ComboLBox", &ComboBoxControl::ListWndProc, CS_DBLCLKS | CS_SAVEBITS, pointer, IDC_ARROW, Text::NotTaken);
    Register("combobox", &ComboBoxControl::WndProc, CS_DBLCLKS, pointer, IDC_ARROW, Text::NotTaken);
    Register("scrollbar", &ScrollBarControl::WndProc, CS_DBLCLKS, pointer, IDC_ARROW, Text::NotTaken);
}

}  // namespace pn::controls
