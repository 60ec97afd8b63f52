#include "editing/PClipboard.h"

namespace {

int clipboardOpen = 0;

} // namespace

void SetClipboardOpenFlag(int open)
{
    clipboardOpen = open;
}

int ClipboardOpenFlag()
{
    return clipboardOpen;
}
