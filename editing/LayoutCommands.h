#pragma once
// PLACEHOLDER until the page and frame commands are built: the document's handler of them
// refuses every command, and their menu items are grayed.
#include "platform/win32/Types.h"

class Document;

class LayoutCommands
{
public:
    explicit LayoutCommands(Document* document) : document_(document) {}
    LayoutCommands(const LayoutCommands&) = delete;
    LayoutCommands& operator=(const LayoutCommands&) = delete;
    virtual ~LayoutCommands() = default;

    Document* GetDocument() const { return document_; }

    int FrameCommand(int id, int code, LPARAM argument);
    int PageCommand(int id, int code, LPARAM argument);

private:
    Document* document_;
};
