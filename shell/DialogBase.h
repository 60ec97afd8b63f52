#pragma once
// The dialogs' class family: every dialog object is bound to its window on the window's first
// message through one shared dialog procedure, and modal runs nest.

#include "shell/WindowObject.h"

#include <initializer_list>

class DialogBase : public WindowObject
{
public:
    explicit DialogBase(LPCSTR templateName);
    // Unlinked before the window is destroyed.
    ~DialogBase() override;

    // The value passed to EndDialog; -1 when the template cannot be loaded.
    INT_PTR RunModal();
    // Answers 0; the window is bound when its first message arrives.
    INT_PTR ShowModeless();
    void SetPending();
    void Unlink();

    void End(INT_PTR result);
    HWND GetItem(int id);
    // The low 16 bits of the number in the item's text; *parsed tells whether it was one.
    int GetItemNumber(int id, bool* parsed);
    void SetItemNumber(int id, int value);
    UINT GetItemText(int id, char* buffer, int size);
    void SetItemText(int id, LPCSTR text);
    void SetCaption(LPCSTR caption) { SetWindowTextA(GetHwnd(), caption); }
    LRESULT SendItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT SendItemMessageWParam(int id, UINT message, WPARAM wParam) { return SendItemMessage(id, message, wParam, 0); }
    LRESULT SendItemMessageNoParams(int id, UINT message) { return SendItemMessage(id, message, 0, 0); }
    bool IsChecked(int id);
    void Check(int id);
    // Edits that take only numbers: their keys arrive plain, the input method composes nothing
    // there.
    void MarkNumberItems(std::initializer_list<int> ids);

    LPCSTR GetTemplateName() const { return templateName_; }
    DialogBase* GetNextLive() const { return nextLive_; }

private:
    friend LRESULT DispatchDialogMessage(HWND, UINT, WPARAM, LPARAM);
    DialogBase* nextLive_ = nullptr;
    LPCSTR templateName_;
};

// OK ends with IDOK, Cancel and closing with 0; WM_INITDIALOG answers 1.
class StdDialog : public DialogBase
{
public:
    using DialogBase::DialogBase;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Closes the IME while the object lives and reopens it afterwards when it was open.
class ImeGuard
{
public:
    ImeGuard();
    ~ImeGuard();
    ImeGuard(const ImeGuard&) = delete;
    ImeGuard& operator=(const ImeGuard&) = delete;

private:
    bool wasOpen_;
};

// The base of most dialogs: the IME is closed from before the window exists until after the
// run.
class ImeOffDialog : public StdDialog
{
public:
    using StdDialog::StdDialog;

private:
    ImeGuard imeGuard_;
};

class ModelessDialog : public DialogBase
{
public:
    using DialogBase::DialogBase;
};

// The procedure of every dialog window the program makes.
INT_PTR DialogCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DispatchDialogMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool IsModalDialogRunning();
// The innermost running modal dialog, or none.
DialogBase* GetTopModalDialog();
DialogBase* GetFirstLiveDialog();
