/*
 * Runs a box that outlives its use: clicks on form buttons are remembered in form_, and a click on
 * an element button passes its id with that form to the current document window's edit controller.
 */
#include "shell/VTTime.h"

#include "editing/EditController.h"
#include "shell/DocumentWindow.h"

namespace {

// The initial form, 512, is 0x200, the first id of this range.
bool IsForm(int id)
{
    return id >= 0x200 && id <= 0x2FF;
}

bool IsElement(int id)
{
    return id >= 0x100 && id <= 0x1FF;
}

} // namespace

void VTTime::Show()
{
    if (!Exists())
        ShowModeless();
    // Making the box can fail; then there is no window to raise.
    if (!Exists())
        return;
    BringToTop();
    ShowNormal();
}

LRESULT VTTime::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message)
    {
    case WM_INITDIALOG:
        Check(form_);
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (IsForm(id))
        {
            form_ = id;
            return 0;
        }
        if (IsElement(id))
        {
            if (CurrentDocumentWindow == nullptr)
                MessageBeep(MB_OK);
            else
                CurrentDocumentWindow->GetEditController()->InsertDateTime(id, form_);
            return 0;
        }
        if (id == IDOK || id == IDCANCEL)
        {
            // Hiding keeps the window, so WM_INITDIALOG does not run again at the next Show.
            Hide();
            return 1;
        }
        return 0;
    }
    case WM_CLOSE:
        Hide();
        return 1;
    default:
        return 0;
    }
}
