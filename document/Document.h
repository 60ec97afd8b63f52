#pragma once
// PLACEHOLDER until documents are built: one open document as the variable texts, the bookmarks
// and the body see it, with its title, its path, its body and its place in the list of open
// documents. Titles are not made unique yet; there is no window, mouse-mode context or save.

class DocumentBody;
class DocumentWindow;
class MouseModeContext;

class Document
{
public:
    static constexpr int PathCapacity = 273;
    static constexpr int MaxPathBytes = 271;

    // Joins the front of the list of open documents with a new, empty body.
    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document();

    // The path (cut on a whole character); the title is its file-name part, "無名" without one.
    void SetPath(const char* path);
    void MakeUntitled() { SetPath(""); }

    const char* GetTitle() const { return title_; }
    const char* GetPath() const { return path_; }
    DocumentBody* GetBody() const { return body_; }
    // The next open document.
    Document* NextLink() const { return next_; }
    MouseModeContext* GetMouseModeContext() const { return nullptr; }
    DocumentWindow* GetFirstWindow() const { return nullptr; }
    bool IsSaveAsText() const { return saveAsText_; }
    void SetSaveAsText(bool saveAsText) { saveAsText_ = saveAsText; }

private:
    char title_[PathCapacity];
    char path_[PathCapacity];
    DocumentBody* body_;
    Document* next_;
    bool saveAsText_ = false;
};
