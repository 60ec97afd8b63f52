#pragma once
// PLACEHOLDER until documents are built: one open document as the variable texts and the
// bookmarks see it, with its title, its path and its body. There is no list of open documents
// yet, so titles are not made unique, and no window to retitle.

class DocumentBody;

class Document
{
public:
    static constexpr int PathCapacity = 273;
    static constexpr int MaxPathBytes = 271;

    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The path (cut on a whole character); the title is its file-name part, "無名" without one.
    void SetPath(const char* path);
    void MakeUntitled() { SetPath(""); }

    const char* GetTitle() const { return title_; }
    const char* GetPath() const { return path_; }
    DocumentBody* GetBody() const { return body_; }

private:
    char title_[PathCapacity];
    char path_[PathCapacity];
    DocumentBody* body_;
};
