#pragma once
// The save dialog of a document: a check box for saving as text, kept in step with the chosen
// type, and a button that edits the memo of the document being saved.

#include "shell/FileDialog.h"

class Document;

class SaveAsDialog : public FileDialog
{
public:
    // The document is the one being saved; its memo is what the memo button edits.
    SaveAsDialog(const char* initialName, const char* filter, bool saveAsText, Document* document = nullptr);
    // True for OK.
    bool Run();
    // The state of the check box when the dialog closed, also after Cancel.
    bool GetTextFlag() const { return textFlag_; }
    void SetTextFlag(bool textFlag) { textFlag_ = textFlag; }
    Document* GetDocument() const { return document_; }

protected:
    void Customize(OPENFILENAMEA* dialog) override;

private:
    bool textFlag_;
    Document* document_;
};

// The procedure of the "SAVEAS" extension.
UINT_PTR SaveAsHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr int SaveAsTextItem = 1040;
constexpr int SaveAsMemoItem = 9;
