#include "shell/DocumentWindow.h"

#include <cstring>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "editing/Again.h"
#include "editing/EditController.h"
#include "editing/SelectionList.h"
#include "shell/ViewMapping.h"
#include "editing/TypingHandler.h"
#include "foundation/RecordStream.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Ime.h"
#include "platform/win32/Strings.h"
#include "shell/Application.h"
#include "shell/DocumentList.h"
#include "shell/MainFrame.h"
#include "shell/MdiClientWindow.h"
#include "shell/Settings.h"
#include "shell/WindowList.h"

namespace {

const char DocumentIconName[] = "DocumentIcon";

bool TitleTaken(const DocumentWindow* self, const char* title)
{
    char other[300];
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
        for (DocumentWindow* window = document->GetWindowList()->GetFirstWindow(); window; window = window->NextWindow())
            if (window != self && window->GetHwnd() && GetWindowTextA(window->GetHwnd(), other, int(sizeof other)) &&
                std::strcmp(other, title) == 0)
                return true;
    return false;
}

} // namespace

bool DocumentWindow::RegisterWindowClass(HINSTANCE instance)
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = MdiChildWindowCallback;
    windowClass.cbWndExtra = ObjectWindowExtraBytes;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, DocumentIconName);
    windowClass.lpszClassName = DocumentWindowClass;
    return RegisterClassA(&windowClass) != 0;
}

DocumentWindow::DocumentWindow(Document* document) : document_(document), editor_(new EditController(this)) {}

DocumentWindow::DocumentWindow(WindowList* list) : document_(list->GetDocument()), list_(list)
{
    WarnTooManyWindows();
    editor_ = new EditController(this);
}

DocumentWindow::DocumentWindow(WindowList* list, const char* title, bool maximise) : DocumentWindow(list)
{
    CreateMdiChild(title, maximise && NewMaxed ? WS_MAXIMIZE : 0, nullptr);
}

DocumentWindow* DocumentWindow::DocumentWindowFromChunk(WindowList* list, const char* title, RecordStream* stream)
{
    DocumentWindow* window = new DocumentWindow(list);
    uint16_t version = 0;
    stream->EnterChunk(ChunkTag, &version);
    if (stream->Error())
        return window;
    window->zoom_ = stream->ReadUInt16();
    const int showState = stream->ReadUInt16();
    RECT restore;
    restore.left = stream->ReadInt16();
    restore.top = stream->ReadInt16();
    restore.right = stream->ReadInt16();
    restore.bottom = stream->ReadInt16();
    if (stream->Error())
        return window;
    EditController* editor = EditController::Load(window, stream);
    if (!editor)
        return window;
    delete window->editor_;
    window->editor_ = editor;
    stream->LeaveChunk();
    if (stream->Error())
        return window;
    const DWORD style = showState == ShowMinimised ? WS_MINIMIZE : showState == ShowMaximised ? WS_MAXIMIZE : 0;
    window->CreateMdiChild(title, style, RestoreWindowPosition ? &restore : nullptr);
    return window;
}

DocumentWindow::~DocumentWindow()
{
    if (CurrentDocumentWindow == this)
    {
        CurrentDocumentWindow = nullptr;
        RefreshToolWindows();
    }
    if (list_)
        list_->Unlink(this);
    MdiChildWindow::Destroy();
    delete editor_;
}

void DocumentWindow::CreateMdiChild(const char* title, DWORD style, const RECT* restore)
{
    MessageBarPrintf("");
    list_->Append(this);
    MDICREATESTRUCTA create = {};
    create.szClass = DocumentWindowClass;
    create.szTitle = title;
    create.x = restore ? restore->left : CW_USEDEFAULT;
    create.y = restore ? restore->top : CW_USEDEFAULT;
    create.cx = restore ? restore->right : CW_USEDEFAULT;
    create.cy = restore ? restore->bottom : CW_USEDEFAULT;
    create.style = WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL | style;
    if (!Create(&create))
    {
        list_->Unlink(this);
        MessageBeep(MB_OK);
        return;
    }
    SetTitle(title);
    ShowWindow(GetHwnd(), SW_SHOW);
    SetFocus(GetHwnd());
    GetMdiClient()->Send(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetHwnd()), 0);
}

void DocumentWindow::SetTitle(const char* title)
{
    char unique[300];
    lstrcpynA(unique, title, int(sizeof unique));
    for (int n = 2; TitleTaken(this, unique); ++n)
        wnsprintfA(unique, int(sizeof unique), "%s[%d]", title, n);
    SetWindowTextA(GetHwnd(), unique);
}

void DocumentWindow::Activate()
{
    if (!GetHwnd())
        return;
    if (IsIconic(GetHwnd()))
        GetMdiClient()->Send(WM_MDIRESTORE, reinterpret_cast<WPARAM>(GetHwnd()), 0);
    GetMdiClient()->Send(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetHwnd()), 0);
}

void DocumentWindow::Write(RecordStream* stream)
{
    stream->BeginChunkTagged(ChunkTag);
    stream->WriteUInt16(uint32_t(zoom_));
    stream->WriteUInt16(uint32_t(showState_));
    stream->WriteInt16(restore_.left);
    stream->WriteInt16(restore_.top);
    stream->WriteInt16(restore_.right);
    stream->WriteInt16(restore_.bottom);
    editor_->Save(stream);
    stream->EndChunk();
}

int DocumentWindow::HandleCommand(int id, int code, LPARAM argument)
{
    return editor_->Command(id, code, argument);
}

void DocumentWindow::SendSystemCommand(WPARAM wParam, LPARAM lParam)
{
    if (GetHwnd())
        SendMessageA(GetHwnd(), WM_SYSCOMMAND, wParam, lParam);
}

void DocumentWindow::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(GetHwnd(), &paint);
    FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EndPaint(GetHwnd(), &paint);
}

LRESULT DocumentWindow::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_CLOSE:
        if (list_)
            list_->CloseWindow(this);
        return 0;
    case WM_CHAR:
    case WM_IME_REPORT:
        if (mouseButtonHeld_)
            return 0;
        if (showState_ == ShowMinimised)
            break;
        return editor_->GetTypingHandler()->CharInput(message, wParam, lParam);
    case WM_SIZE:
        showState_ = wParam == SIZE_MINIMIZED ? ShowMinimised : wParam == SIZE_MAXIMIZED ? ShowMaximised : ShowNormal;
        break;
    case WM_MOVE:
        if (showState_ == ShowNormal && GetHwnd())
        {
            RECT window;
            GetWindowRect(GetHwnd(), &window);
            POINT corner = {window.left, window.top};
            ScreenToClient(GetMdiClient()->GetHwnd(), &corner);
            restore_ = {corner.x, corner.y, window.right - window.left, window.bottom - window.top};
        }
        break;
    case WM_MDIACTIVATE:
        if (reinterpret_cast<HWND>(lParam) == GetHwnd())
        {
            CurrentDocumentWindow = this;
            CurrentDocument = document_;
            RefreshToolWindows();
        }
        else if (reinterpret_cast<HWND>(wParam) == GetHwnd())
        {
            ResetAgainText();
        }
        break;
    default:
        break;
    }
    return MdiChildWindow::WndProc(message, wParam, lParam);
}

int DocumentWindow::GetCaretPageNumber() const
{
    DocumentBody* body = document_->GetBody();
    TextPos* caret = editor_->GetSelectionList()->GetCaret(nullptr);
    Page* page = caret ? PageOfPosition(caret) : nullptr;
    return page ? body->PageNumberOf(page) : body->GetFirstPageNumber();
}

bool DocumentWindow::GetCaretLocation(int* page, int* line) const
{
    TextPos* caret = editor_->GetSelectionList()->GetCaret(nullptr);
    TextLine* caretLine = caret ? LineOfPosition(caret) : nullptr;
    if (caretLine == nullptr || caretLine->IsSentinel() || PageOfPosition(caret) == nullptr)
        return false;
    int count = 1;
    for (TextLine* each = caretLine->Frame()->FirstLine(); each != nullptr && each != caretLine; each = each->Next())
        ++count;
    *page = GetCaretPageNumber();
    *line = count;
    return true;
}

bool DocumentWindow::GoToPage(int number)
{
    DocumentBody* body = document_->GetBody();
    const int count = body->CountPages();
    if (count <= 0)
        return false;
    const int first = body->GetFirstPageNumber();
    const int shown = number < first ? first : number > first + count - 1 ? first + count - 1 : number;
    Page* page = body->PageByNumber(uint16_t(shown));
    if (page == nullptr)
        return false;
    ScrollToPage(page);
    return true;
}

TextFlow* DocumentWindow::GetCaretFlow() const
{
    TextPos* caret = editor_->GetSelectionList()->GetCaret(nullptr);
    return caret ? caret->Flow() : nullptr;
}

ViewMapping* DocumentWindow::GetView()
{
    return &ScreenMapping;
}
