/*
 * Supplies empty bodies for three functions of the document list.
 */
#include "shell/DocumentList.h"

void OpenDocumentByPath(const char* path)
{
    (void)path;
}

void GoToBookmark(int index)
{
    (void)index;
}

void RebuildRecentFileMenu() {}
