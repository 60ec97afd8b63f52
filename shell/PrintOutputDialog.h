#pragma once
// The file a printer that writes files prints into, asked as any save dialog asks: the
// document's name with ".pdf" in the document's folder (an untitled one's in the document
// folder), and the question before an existing file is replaced.

#include "shell/FileDialog.h"

class Document;

class PrintOutputDialog : public FileDialog
{
public:
    explicit PrintOutputDialog(const Document* document);
    // True for OK; the name then holds the chosen path.
    bool Run() { return FileDialog::Run(true); }

    // The name the dialog proposes for a document's output.
    static void ProposedName(const Document* document, char* name, int capacity);
};
