#pragma once
// PLACEHOLDER until the document is built: its body and its place in the list of open documents.
// No mouse-mode context exists yet.

class DocumentBody;
class MouseModeContext;

class Document
{
public:
    // Joins the front of the list of open documents with a new, empty body.
    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document();

    DocumentBody* GetBody() const { return body_; }
    // The next open document.
    Document* NextLink() const { return next_; }
    MouseModeContext* GetMouseModeContext() const { return nullptr; }

private:
    DocumentBody* body_;
    Document* next_;
};
