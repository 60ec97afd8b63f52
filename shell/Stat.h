#pragma once
// PLACEHOLDER until the document dialogs are built: the document information dialog shows
// nothing and answers Cancel.

class Document;

class Stat
{
public:
    explicit Stat(Document* document) : document_(document) {}
    // 1 for OK, 0 otherwise.
    int Run() { (void)document_; return 0; }

private:
    Document* document_;
};
