#include "platform/controls/StandardClasses.h"

#include "platform/controls/ButtonControl.h"
#include "platform/controls/ComboBoxControl.h"
#include "platform/controls/EditControl.h"
#include "platform/controls/ListBoxControl.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/controls/StaticControl.h"
#include "platform/win32/Dialogs.h"

namespace pn::controls {

namespace {

bool registered = false;

void Register(LPCSTR name, WNDPROC proc, UINT style, int extra, LPCSTR cursor)
{
    WNDCLASSA description{};
    description.style = style | CS_GLOBALCLASS;
    description.lpfnWndProc = proc;
    description.cbWndExtra = extra;
    description.hCursor = LoadCursorA(nullptr, cursor);
    description.lpszClassName = name;
    RegisterClassA(&description);
}

}  // namespace

void RegisterStandardClasses()
{
    if (registered) return;
    registered = true;
    const int pointer = int(sizeof(void*));
    Register(WC_DIALOG, &DefDlgProcA, CS_SAVEBITS | CS_DBLCLKS, DLGWINDOWEXTRA, IDC_ARROW);
    Register("button", &ButtonControl::WndProc, CS_DBLCLKS, pointer, IDC_ARROW);
    Register("static", &StaticControl::WndProc, CS_PARENTDC, pointer, IDC_ARROW);
    Register("edit", &EditControl::WndProc, CS_DBLCLKS, pointer, IDC_IBEAM);
    Register("listbox", &ListBoxControl::WndProc, CS_DBLCLKS, pointer, IDC_ARROW);
    Register("ComboLBox", &ComboBoxControl::ListWndProc, CS_DBLCLKS | CS_SAVEBITS, pointer, IDC_ARROW);
    Register("combobox", &ComboBoxControl::WndProc, CS_DBLCLKS, pointer, IDC_ARROW);
    Register("scrollbar", &ScrollBarControl::WndProc, CS_DBLCLKS, pointer, IDC_ARROW);
}

}  // namespace pn::controls
