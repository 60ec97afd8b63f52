// PLACEHOLDER until the small setting dialogs are built: the message-bar and screen
// customisation dialogs have no template yet, so they cannot be shown and their runs answer
// -1 (neither OK nor Cancel), which changes nothing.
#include "shell/MessageDialog.h"
#include "shell/ScreenCust.h"

MessageDialog::MessageDialog(const MessageBarRecord& record) : ImeOffDialog("MessageDialog"), record_(record) {}

LRESULT MessageDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ImeOffDialog::WndProc(message, wParam, lParam);
}

ScreenCust::ScreenCust(bool customizable) : ImeOffDialog("ScreenCust"), customizable_(customizable ? 1 : 0) {}

LRESULT ScreenCust::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ImeOffDialog::WndProc(message, wParam, lParam);
}
