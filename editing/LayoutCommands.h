#pragma once
// PLACEHOLDER until the page and frame commands are built: the document's handler of them,
// which holds nothing yet.

class Document;

class LayoutCommands
{
public:
    explicit LayoutCommands(Document* document) : document_(document) {}
    LayoutCommands(const LayoutCommands&) = delete;
    LayoutCommands& operator=(const LayoutCommands&) = delete;
    virtual ~LayoutCommands() = default;

    Document* GetDocument() const { return document_; }

private:
    Document* document_;
};
