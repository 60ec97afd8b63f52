#include "document/Page.h"

PageFrame* Page::FindPageFrame(TextFrame*) const
{
    return nullptr;
}
