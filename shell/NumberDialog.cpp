#include "shell/NumberDialog.h"

namespace {

NumberDialogResponder responder = nullptr;

} // namespace

int NumberDialog::RunModal()
{
    if (!responder || responder(this) != 1)
        return 0;
    return value_ >= minimum_ && value_ <= maximum_ ? 1 : 0;
}

NumberDialogResponder SetNumberDialogResponder(NumberDialogResponder newResponder)
{
    NumberDialogResponder old = responder;
    responder = newResponder;
    return old;
}
