/*
 * Runs the MDI child windows through which a document is seen and edited. Creation links a window
 * into its WindowList, makes the Windows window and activates it; WndProc then takes its messages,
 * passing typing to the editor, scrolling and mouse input to the view handlers, and commands it
 * does not know to the editor as well. The view's origin, size and zoom decide which run of pages
 * is visible, and Paint draws from that run. The window owns its EditController but not its
 * document. CurrentDocumentWindow and CurrentDocument follow activation and tell painting which
 * window is the current one.
 */
#include "shell/DocumentWindow.h"

#include <cstring>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "editing/SelectionList.h"
#include "document/Page.h"
#include "editing/Again.h"
#include "editing/CommandRouter.h"
#include "editing/EditController.h"
#include "editing/TypingHandler.h"
#include "foundation/RecordStream.h"
#include "platform/win32/Ime.h"
#include "platform/win32/Strings.h"
#include "shell/Application.h"
#include "shell/Cursors.h"
#include "shell/DocumentList.h"
#include "shell/MainFrame.h"
#include "shell/MdiClientWindow.h"
#include "shell/PageBox.h"
#include "shell/Settings.h"
#include "shell/TextCaret.h"
#include "editing/MouseModeContext.h"
#include "editing/MouseModeTable.h"
#include "platform/win32/User.h"
#include "shell/NumberDialog.h"
#include "shell/OffscreenBitmap.h"
#include "shell/PagePainting.h"
#include "shell/PennMsg.h"
#include "shell/Print.h"
#include "shell/SharedGdiResources.h"
#include "shell/WindowList.h"

namespace {

const char DocumentIconName[] = "DocumentIcon";
// The two mouse modes whose selections are painted in the current window only.
constexpr int FrameSelectModeNumber = 2;
constexpr int LineMoveModeNumber = 6;

// GetWindowTextA answers 0 for an empty caption, so a window without a title never counts as a
// match. The comparison is by bytes, so titles that differ in case are different.
bool TitleTakenIn(const Document* document, const DocumentWindow* self, const char* title)
{
    char other[300];
    for (DocumentWindow* window = document->GetWindowList()->GetFirstWindow(); window; window = window->NextWindow())
        if (window != self && window->GetHwnd() && GetWindowTextA(window->GetHwnd(), other, int(sizeof other)) &&
            std::strcmp(other, title) == 0)
            return true;
    return false;
}

bool TitleTaken(const DocumentWindow* self, const char* title)
{
    // Records whether the walk met the window's own document. If it did not, the last line checks
    // that document separately; otherwise two windows of a document still being read could get the
    // same title.
    bool listed = false;
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
    {
        listed = listed || document == self->GetDocument();
        if (TitleTakenIn(document, self, title))
            return true;
    }
    // A document being read joins the document list only after its windows are made.
    return !listed && self->GetDocument() && TitleTakenIn(self->GetDocument(), self, title);
}

} // namespace

bool DocumentWindow::RegisterWindowClass(HINSTANCE instance)
{
    // CS_DBLCLKS is needed for the double-click messages handled in WndProc. No background brush
    // is set, so the system erases nothing before WM_PAINT and Paint has to cover the update
    // region itself. No class cursor is set either; WM_SETCURSOR chooses one.
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = MdiChildWindowCallback;
    windowClass.cbWndExtra = ObjectWindowExtraBytes;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, DocumentIconName);
    windowClass.lpszClassName = DocumentWindowClass;
    return RegisterClassA(&windowClass) != 0;
}

DocumentWindow::DocumentWindow(Document* document) : document_(document)
{
    // The editor may already ask the window for its caret while it is made.
    editor_ = new EditController(this);
}

DocumentWindow::DocumentWindow(WindowList* list) : document_(list->GetDocument()), list_(list)
{
    // Neither the list nor Windows knows the object yet: CreateUnshown only appends it, while
    // CreateMdiChild appends it and makes the window.
    WarnTooManyWindows();
    editor_ = new EditController(this);
}

DocumentWindow::DocumentWindow(WindowList* list, const char* title, bool maximise) : DocumentWindow(list)
{
    // The window starts maximised only if the caller asks for it and the NewMaxed setting allows
    // it.
    CreateMdiChild(title, maximise && NewMaxed ? WS_MAXIMIZE : 0, nullptr);
}

DocumentWindow* DocumentWindow::CreateUnshown(WindowList* list)
{
    DocumentWindow* window = new DocumentWindow(list);
    list->Append(window);
    return window;
}

DocumentWindow* DocumentWindow::DocumentWindowFromChunk(WindowList* list, const char* title, RecordStream* stream)
{
    // A window object is returned on every path, even when reading fails. On such an early return
    // it has no Windows window and has not been appended to the list, so the caller has to look at
    // the stream's error state to tell the cases apart.
    DocumentWindow* window = new DocumentWindow(list);
    uint16_t version = 0;
    stream->EnterChunk(ChunkTag, &version);
    if (stream->Error())
        return window;
    // The fields must be read in the order in which Write puts them: zoom, show state, four signed
    // 16-bit numbers, then the editor.
    const int zoom = stream->ReadUInt16();
    const int showState = stream->ReadUInt16();
    // Here right and bottom hold the width and height, not edges. A window reaching from x = 100
    // to x = 700 is stored with left 100 and right 600, and CreateMdiChild passes these on as cx
    // and cy.
    RECT restore;
    restore.left = stream->ReadInt16();
    restore.top = stream->ReadInt16();
    restore.right = stream->ReadInt16();
    restore.bottom = stream->ReadInt16();
    if (stream->Error())
        return window;
    // A zoom the view cannot show comes back at 100 %.
    window->zoom_ = zoom >= 25 && zoom <= 300 ? zoom : 100;
    EditController* editor = EditController::Load(window, stream);
    if (!editor)
        return window;
    // The editor made by the constructor is replaced only after the stored one has loaded, so
    // editor_ is usable on the failure paths too. The exchange comes before CreateMdiChild because
    // messages sent during creation may already need the editor.
    delete window->editor_;
    window->editor_ = editor;
    stream->LeaveChunk();
    if (stream->Error())
        return window;
    // A show state outside the three known ones is the normal state.
    const DWORD style = showState == ShowMinimised ? WS_MINIMIZE : showState == ShowMaximised ? WS_MAXIMIZE : 0;
    window->CreateMdiChild(title, style, RestoreWindowPosition ? &restore : nullptr);
    return window;
}

DocumentWindow::~DocumentWindow()
{
    // A mouse-mode gesture draws its feedback into the window it started in: it ends while this
    // window can still take the erasing, and the context no longer points here. (Only a window of
    // a list is sure to go before its document.)
    if (MouseModeContext* context = list_ && document_ ? document_->GetMouseModeContext() : nullptr)
        if (context->GetWindow() == this)
        {
            context->CancelPending();
            context->SetWindow(nullptr);
        }
    // A window of a list goes before its document, so its selections still have their text.
    if (list_ && editor_ && editor_->GetSelectionList())
        editor_->GetSelectionList()->Unhighlight();
    // The pointer is cleared before the tool windows are refreshed, so that they do not pick up a
    // window that is going away.
    if (CurrentDocumentWindow == this)
    {
        CurrentDocumentWindow = nullptr;
        RefreshToolWindows();
    }
    if (list_)
        list_->Unlink(this);
    // The caret and the DC depend on the window handle and go before the window is destroyed. The
    // editor goes last: OnActivate and the WM_CHAR case use editor_ without testing it, so it must
    // outlive the window's messages.
    DestroyCaretOf(hwnd_);
    view_.ReleaseOwnedDC();
    MdiChildWindow::Destroy();
    delete editor_;
}

// Links the object into the list, makes the MDI child and activates it. A null restore leaves
// position and size to Windows. If creation fails, the link is undone and the object stays alive
// without a handle, still owned by whoever holds it.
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
    scrollingFlag_ = true;
    if (!Create(&create))
    {
        scrollingFlag_ = false;
        list_->Unlink(this);
        MessageBeep(MB_OK);
        return;
    }
    scrollingFlag_ = false;
    SetScrollRange(GetHwnd(), SB_HORZ, 0, 1024, FALSE);
    SetScrollRange(GetHwnd(), SB_VERT, 0, 1024, FALSE);
    UpdateScrollBars();
    // The title is set again after creation because SetTitle may have to add a number; the caption
    // given to Create was not checked against other windows.
    SetTitle(title);
    ShowWindow(GetHwnd(), SW_SHOW);
    ScrollTo(0, 0);
    SetFocus(GetHwnd());
    // Activation comes back through WM_MDIACTIVATE to OnActivate, which makes this the current
    // window.
    GetMdiClient()->Send(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetHwnd()), 0);
}

void DocumentWindow::SetTitle(const char* title)
{
    char unique[300];
    lstrcpynA(unique, title, int(sizeof unique));
    // The first window keeps the plain title and later ones count from 2: with "Report" and
    // "Report[2]" open, the next becomes "Report[3]". The window itself is left out of the
    // comparison, so setting its present title again adds no number.
    for (int n = 2; TitleTaken(this, unique); ++n)
        wnsprintfA(unique, int(sizeof unique), "%s[%d]", title, n);
    SetWindowTextA(GetHwnd(), unique);
}

void DocumentWindow::Activate()
{
    if (!GetHwnd())
        return;
    // Activation alone would leave a minimised child as an icon, so it is restored first.
    if (IsIconic(GetHwnd()))
        GetMdiClient()->Send(WM_MDIRESTORE, reinterpret_cast<WPARAM>(GetHwnd()), 0);
    GetMdiClient()->Send(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetHwnd()), 0);
}

// Must stay in step with DocumentWindowFromChunk, which reads the same fields in the same order.
// restore_ is the last rectangle of the normal state, so a maximised or minimised window still
// saves the place it would return to.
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

void DocumentWindow::SendSystemCommand(WPARAM wParam, LPARAM lParam)
{
    if (GetHwnd())
        SendMessageA(GetHwnd(), WM_SYSCOMMAND, wParam, lParam);
}

bool DocumentWindow::ShowsModeSelection() const
{
    MouseModeContext* context = document_ ? document_->GetMouseModeContext() : nullptr;
    if (!context)
        return false;
    // The mode alone is not enough: with an empty selection nothing differs between the current
    // and another window, and OnActivate can spare the full repaint.
    const int mode = GetMouseMode();
    return (mode == FrameSelectModeNumber && context->FrameSelection()->Count() > 0) ||
           (mode == LineMoveModeNumber && context->LineSelection()->Count() > 0);
}

void DocumentWindow::OnActivate(bool activated)
{
    SelectionList* selections = editor_->GetSelectionList();
    // Selected frames and lines are painted only in the current window: they move with it.
    const bool repaint = ShowsModeSelection();
    if (activated)
    {
        // The current pointers are set before anything is highlighted or refreshed, because Paint
        // compares CurrentDocumentWindow with this window. Deactivation leaves them as they are;
        // they change when another window is activated or this one is deleted.
        CurrentDocumentWindow = this;
        CurrentDocument = document_;
        if (selections)
            selections->Highlight();
        if (repaint)
            InvalidateAll();
        RefreshCurrentCaret();
        UpdateCurrentImeWindow();
        SetFocus(GetHwnd());
        if (PageBox* box = GetPageBox())
            box->ForgetReadout();
        RefreshToolWindows();
        return;
    }
    if (selections)
        selections->Unhighlight();
    if (repaint)
        InvalidateAll();
    ShowCaret();
    // The typed text of the repeat command belongs to the window it was typed in.
    ResetAgainText();
}

LRESULT DocumentWindow::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A case that clears this flag has done its own part but still wants the base class to see the
    // message; otherwise result is returned and the base class is skipped.
    bool handled = true;
    switch (message)
    {
    case WM_CREATE:
        // The view gets its handle during WM_CREATE, before Create returns, so that size and
        // scroll messages arriving while the window is made find a working mapping.
        AttachWindow(GetHwnd());
        // MDI children are made visible; the window shows at the end of its creation.
        ShowWindow(GetHwnd(), SW_HIDE);
        handled = false;
        break;
    case WM_DESTROY:
        DestroyCaretOf(hwnd_);
        view_.ReleaseOwnedDC();
        // With the handle cleared, later calls to Paint, InvalidateAll or Activate return or do
        // nothing instead of using a dead window.
        hwnd_ = nullptr;
        view_.SetWindow(nullptr);
        handled = false;
        break;
    case WM_PAINT:
        Paint();
        break;
    case WM_CLOSE:
        // Closing may delete this window with its document: nothing of it is touched afterwards.
        view_.ReleaseOwnedDC();
        if (list_)
            list_->CloseWindow(this);
        return 0;
    case WM_CHAR:
    case WM_IME_REPORT:
        // Typing during a mouse drag is swallowed: the message counts as handled, so neither the
        // editor nor the base class gets it. In a minimised window it goes to the base class
        // instead.
        if (mouseButtonHeld_)
            break;
        if (showState_ == ShowMinimised)
        {
            handled = false;
            break;
        }
        result = editor_->GetTypingHandler()->CharInput(message, wParam, lParam);
        break;
    case WM_SIZE:
        showState_ = wParam == SIZE_MINIMIZED ? ShowMinimised : wParam == SIZE_MAXIMIZED ? ShowMaximised : ShowNormal;
        if (showState_ != ShowMinimised)
        {
            // The view size is brought up to date first, since the search for visible pages
            // depends on viewHeight_.
            UpdateViewSize();
            ScrollTo(view_.originX, view_.originY);
            UpdateVisiblePages();
        }
        [[fallthrough]];
    case WM_MOVE:
        // Only the normal state is recorded, so maximising or minimising keeps the earlier
        // rectangle. WM_SIZE falls through to here because sizing changes it as well as moving.
        if (showState_ == ShowNormal && GetHwnd() && GetMdiClient())
        {
            RECT window;
            GetWindowRect(GetHwnd(), &window);
            // GetWindowRect answers in screen coordinates, while an MDI child is placed relative
            // to the client window. With that client's corner at (50, 80), a child at (150, 200)
            // on screen is stored at (100, 120); width and height need no conversion.
            POINT corner = {window.left, window.top};
            ScreenToClient(GetMdiClient()->GetHwnd(), &corner);
            restore_ = {corner.x, corner.y, window.right - window.left, window.bottom - window.top};
        }
        ShowCaretKeepScroll();
        UpdateImeWindow();
        handled = false;
        break;
    case WM_SETFOCUS:
        ShowCaretKeepScroll();
        UpdateImeWindow();
        handled = false;
        break;
    case WM_KILLFOCUS:
        HideCaret();
        handled = false;
        break;
    case WM_SETCURSOR:
        if (ApplyCursor(LOWORD(lParam) == HTCLIENT, LOWORD(lParam)))
        {
            UnderMouseChild = GetHwnd();
            result = TRUE;
            break;
        }
        handled = false;
        break;
    case WM_KEYDOWN:
        // Page Up and Page Down become scroll-bar messages, so keys and scroll bar share
        // HandleScroll. The key still goes on to the base class afterwards.
        if (showState_ != ShowMinimised && (wParam == VK_PRIOR || wParam == VK_NEXT))
            SendMessageA(GetHwnd(), WM_VSCROLL, wParam == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
        handled = false;
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The thumb position is taken as a signed 16-bit number, which is wide enough for the
        // scroll range of 0 to 1024.
        HandleScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam), short(HIWORD(wParam)));
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        if (showState_ != ShowMinimised)
            HandleMouse(message, wParam, lParam);
        break;
    case WM_MDIACTIVATE:
        // Both windows of a change get this message: wParam names the one losing activation and
        // lParam the one gaining it.
        if (reinterpret_cast<HWND>(lParam) == GetHwnd())
            OnActivate(true);
        else if (reinterpret_cast<HWND>(wParam) == GetHwnd())
            OnActivate(false);
        handled = false;
        break;
    default:
        handled = false;
        break;
    }
    // Every handled message gives back the DC the view made for it.
    view_.ReleaseOwnedDC();
    return handled ? result : MdiChildWindow::WndProc(message, wParam, lParam);
}

// Serves both menu state queries and execution. For a query nothing may be changed; the return
// value only says whether the command is enabled. Commands not listed here fall to the editor with
// their arguments unchanged.
int DocumentWindow::HandleCommand(int id, int code, LPARAM argument)
{
    const bool query = IsStateQuery(code);
    switch (id)
    {
    case WindowZoom:
        if (!query)
            RunZoomDialog();
        return CommandEnabled;
    case WindowZoomIn:
    case WindowZoomOut:
    {
        const int direction = id == WindowZoomIn ? 1 : -1;
        // The second argument makes StepZoom only test whether a further step exists, so the menu
        // item is grayed at the end of the range.
        if (query)
            return StepZoom(direction, true) ? CommandEnabled : CommandGrayed;
        SetAgainReverseCommand(id == WindowZoomIn ? WindowZoomOut : WindowZoomIn);
        if (!StepZoom(direction, false))
            MessageBeep(MB_OK);
        return 0;
    }
    case NewWindowCommand:
        if (!query)
            NewWindow();
        return CommandEnabled;
    case NextWindowCommand:
    case PreviousWindowCommand:
        if (!query)
            SendSystemCommand(id == NextWindowCommand ? SC_NEXTWINDOW : SC_PREVWINDOW, 0);
        return CommandEnabled;
    case RefreshCommand:
        if (!query)
            Refresh(false);
        return CommandEnabled;
    default:
        return editor_->Command(id, code, argument);
    }
}

bool DocumentWindow::NewWindow()
{
    // Every other window goes to an icon, so that the two views of this document share the
    // client area between them.
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
        for (DocumentWindow* window = document->GetWindowList()->GetFirstWindow(); window; window = window->NextWindow())
            if (window != this && window->GetHwnd() && !IsIconic(window->GetHwnd()))
                ShowWindow(window->GetHwnd(), SW_MINIMIZE);
    DocumentWindow* window = list_ ? list_->AddNewWindow(false) : nullptr;
    if (!window)
    {
        ShowMessage("ウィンドウを作成できませんでした。", MB_ICONEXCLAMATION);
        return false;
    }
    // The new window starts at the same place in the document as this one. Tiling comes last, when
    // the other windows are icons, which WM_MDITILE leaves out of the arrangement.
    window->ScrollTo(view_.originX, view_.originY);
    SetFocus(window->GetHwnd());
    GetMdiClient()->Send(WM_MDITILE, 0, 0);
    return true;
}

void DocumentWindow::RunZoomDialog()
{
    if (RunShiftCtrlVariant(WindowZoomIn, WindowZoomOut))
        return;
    int percent = 0;
    // A replay takes the recorded percentage without showing the dialog. A fresh run records the
    // value for later replays, and Cancel drops the record, so that no command without a value is
    // repeated.
    if (IsAgainReplaying())
    {
        percent = GetAgainValue(0);
    }
    else
    {
        NumberDialog dialog("Zoom", 25, 300, zoom_);
        if (!dialog.RunModal())
        {
            CancelAgainRecord();
            return;
        }
        percent = dialog.GetValue();
        SetAgainValue(percent, 0);
    }
    SetZoom(percent);
}

// Has to be called before a page is deleted, or the cached pointers would dangle. The two ends of
// the visible run are cleared together because one is meaningless without the other; the next
// UpdateVisiblePages starts again at the first page of the document.
void DocumentWindow::ForgetPage(Page* page)
{
    if (currentPage_ == page)
        currentPage_ = nullptr;
    if (firstVisiblePage_ == page || afterLastVisiblePage_ == page)
    {
        firstVisiblePage_ = nullptr;
        afterLastVisiblePage_ = nullptr;
    }
}

Page* DocumentWindow::GetCurrentPage()
{
    // The choice is kept once made: the first visible page if known, else the first page of the
    // document. Null is possible when there is no document or no body.
    if (!currentPage_)
    {
        currentPage_ = firstVisiblePage_;
        if (!currentPage_ && document_ && document_->GetBody())
            currentPage_ = document_->GetBody()->FirstPage();
    }
    return currentPage_;
}

// ---- the view

void DocumentWindow::AttachWindow(HWND hwnd)
{
    // An owned DC belongs to the old handle, so it is released before the handle changes.
    view_.ReleaseOwnedDC();
    hwnd_ = hwnd;
    view_.SetWindow(hwnd);
    if (hwnd_)
    {
        ::SetScrollRange(hwnd_, SB_HORZ, 0, 1024, FALSE);
        ::SetScrollRange(hwnd_, SB_VERT, 0, 1024, FALSE);
    }
    ApplyZoom(zoom_);
}

void DocumentWindow::ApplyZoom(int percent)
{
    // A zoom the view refuses changes nothing, so zoom_ stays at the last accepted value. Without
    // a window only the visible pages are worked out again.
    if (!view_.SetZoom(percent))
        return;
    zoom_ = percent;
    if (hwnd_)
    {
        view_.GetDC();
        UpdateViewSize();
        view_.ReleaseOwnedDC();
    }
    RecomputeVisiblePages();
}

IntRect DocumentWindow::GetVisibleRect() const
{
    // In document units, as the page rectangles are, so the two can be compared without
    // conversion.
    return IntRect(view_.originX, view_.originY, view_.originX + viewWidth_, view_.originY + viewHeight_);
}

bool DocumentWindow::IsPageVisible(Page* page)
{
    const IntRect rect = page->GetRect();
    const IntRect visible = GetVisibleRect();
    // The comparisons are strict, so touching is not enough: a page ending at 360 is not visible
    // when the view starts at 360.
    return rect.left < visible.right && visible.left < rect.right && rect.top < visible.bottom &&
           visible.top < rect.bottom;
}

void DocumentWindow::RecomputeVisiblePages()
{
    // Forgetting the first page makes the search start at the beginning of the document.
    // UpdateVisiblePages called directly starts from the previous result, which is quicker after a
    // small scroll.
    firstVisiblePage_ = nullptr;
    afterLastVisiblePage_ = nullptr;
    UpdateVisiblePages();
}

void DocumentWindow::UpdateVisiblePages()
{
    DocumentBody* body = document_ ? document_->GetBody() : nullptr;
    Page* page = firstVisiblePage_ ? firstVisiblePage_ : body ? body->FirstPage() : nullptr;
    if (!page)
        return;
    // The page edge and its shadow reach one pixel above and two below the paper.
    auto topInView = [this](Page* p) { return view_.DocToDeviceY(p->GetSheetRect().top) - 1; };
    auto bottomInView = [this](Page* p) { return view_.DocToDeviceY(p->GetSheetRect().bottom) + 2; };
    // Goes back until a page starts at or above the window's top, then forward past pages that end
    // above it. If a page starts at pixel 40 and the one before ends at -5, the first loop steps
    // back (39 > 0) and the second returns (-3 <= 0), making the page at 40 the first visible one.
    while (topInView(page) > 0 && page->PreviousInDocument())
        page = page->PreviousInDocument();
    while (bottomInView(page) <= 0 && page->NextInDocument())
        page = page->NextInDocument();
    firstVisiblePage_ = page;
    const int clientBottom = view_.DocToDeviceLengthY(viewHeight_);
    Page* next = page->NextInDocument();
    while (next && topInView(next) < clientBottom)
        next = next->NextInDocument();
    // The first page wholly below the window, or null when the visible run reaches the end of the
    // document.
    afterLastVisiblePage_ = next;
    SetScrollThumbs();
}

void DocumentWindow::InvalidateAll()
{
    // No erasing is requested, since Paint fills the grey around the pages itself and this avoids
    // flicker.
    if (hwnd_)
        ::InvalidateRect(hwnd_, nullptr, FALSE);
}

// ---- painting

namespace {

void FillGrey(HDC dc, HRGN region, int left, int top, int right, int bottom)
{
    RECT band = {left, top, right, bottom};
    // Empty bands and bands outside the update region are skipped, so callers may pass edges that
    // have crossed.
    if (band.left < band.right && band.top < band.bottom && RectInRegion(region, &band))
        FillRect(dc, &band, HBRUSH(GetStockObject(GRAY_BRUSH)));
}

void FillWith(HDC dc, int stock, int left, int top, int right, int bottom)
{
    RECT r = {left, top, right, bottom};
    FillRect(dc, &r, HBRUSH(GetStockObject(stock)));
}

// The black edge of the sheet, its shadow and the two light pixels where the shadow starts.
void DrawSheetEdge(HDC dc, const RECT& s)
{
    // The right and bottom edges of a RECT lie just outside it. For a sheet from x = 10 to 110 the
    // black edge is pixel column 110 and the shadow column 111, which is why Paint reserves two
    // extra pixels on those sides and one above.
    FillWith(dc, BLACK_BRUSH, s.left, s.top - 1, s.right, s.top);
    FillWith(dc, BLACK_BRUSH, s.left, s.bottom, s.right, s.bottom + 1);
    FillWith(dc, BLACK_BRUSH, s.right, s.top - 1, s.right + 1, s.bottom + 2);
    FillWith(dc, BLACK_BRUSH, s.left + 1, s.bottom + 1, s.right, s.bottom + 2);
    FillWith(dc, BLACK_BRUSH, s.right + 1, s.top, s.right + 2, s.bottom + 2);
    FillWith(dc, LTGRAY_BRUSH, s.left, s.bottom + 1, s.left + 1, s.bottom + 2);
    FillWith(dc, LTGRAY_BRUSH, s.right + 1, s.top - 1, s.right + 2, s.top);
}

} // namespace

void DocumentWindow::Paint()
{
    if (!hwnd_)
        return;
    const bool current = CurrentDocumentWindow == this;
    // The update region must be fetched before BeginPaint, which empties it.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ::GetUpdateRgn(hwnd_, region, FALSE);
    view_.ReleaseOwnedDC();
    PAINTSTRUCT ps;
    HDC windowDC = ::BeginPaint(hwnd_, &ps);
    view_.AttachDC(windowDC);
    RECT client;
    ::GetClientRect(hwnd_, &client);
    HRGN clientRegion = CreateRectRgnIndirect(&client);
    const int kind = CombineRgn(region, region, clientRegion, RGN_AND);
    DeleteObject(clientRegion);

    if (!PrintingInProgress && kind != NULLREGION && kind != ERROR)
    {
        HDC dc = windowDC;
        HDC memoryDC = nullptr;
        ViewMapping offscreenView(true);
        ViewMapping* view = &view_;
        // Drawing goes to a bitmap shared between windows and is copied over in one step to avoid
        // flicker. If no bitmap can be had, view and dc stay on the window and the same code
        // paints directly.
        HBITMAP bitmap = EnsureOffscreenBitmap(windowDC, client.right, client.bottom);
        HGDIOBJ oldBitmap = nullptr;
        if (bitmap)
        {
            memoryDC = CreateCompatibleDC(windowDC);
            oldBitmap = SelectObject(memoryDC, bitmap);
            offscreenView.AttachDC(memoryDC);
            offscreenView.originX = view_.originX;
            offscreenView.originY = view_.originY;
            offscreenView.unitsPerInch = view_.unitsPerInch;
            view = &offscreenView;
            dc = memoryDC;
        }
        PaintingCurrentWindow = current;
        SelectClipRgn(dc, region);
        RECT box;
        GetRgnBox(region, &box);
        // The y down to which the background is finished. With an update box from 0 to 600 and a
        // sheet from 20 to 500, grey covers 0 to 19, the sheet with its side strips 19 to 502, and
        // the last fill 502 to 600.
        int filled = box.top;
        Page* end = afterLastVisiblePage_ ? afterLastVisiblePage_->NextInDocument() : nullptr;
        for (Page* page = firstVisiblePage_; page && page != end; page = page->NextInDocument())
        {
            const RECT sheet = view->DocToDeviceRect(page->GetSheetRect());
            if (sheet.bottom + 2 <= box.top)
                continue;
            FillGrey(dc, region, box.left, filled, box.right, sheet.top - 1);
            if (sheet.top - 1 > filled)
                filled = sheet.top - 1;
            if (box.bottom <= sheet.top - 1)
                break;
            RECT shadowed = {sheet.left, sheet.top - 1, sheet.right + 2, sheet.bottom + 2};
            if (RectInRegion(region, &shadowed))
            {
                FillGrey(dc, region, box.left, sheet.top - 1, sheet.left, sheet.bottom + 2);
                FillGrey(dc, region, sheet.right + 2, sheet.top - 1, box.right, sheet.bottom + 2);
                DrawSheetEdge(dc, sheet);
                if (box.bottom > sheet.top)
                {
                    PaintPage(page, view, region);
                    // The clip is set again so that the edges and grey drawn next stay within the
                    // update region, whatever PaintPage selected.
                    SelectClipRgn(dc, region);
                }
            }
            if (sheet.bottom + 2 > filled)
                filled = sheet.bottom + 2;
        }
        FillGrey(dc, region, box.left, filled, box.right, box.bottom);
        // A mode's feedback lines are drawn again over the fresh pixels, so that a repaint keeps
        // what the mode's state says.
        if (GetMouseMode() != SelectTextMode && document_ && document_->GetMouseModeContext())
        {
            document_->GetMouseModeContext()->PaintOverlay(view);
            SelectClipRgn(dc, region);
        }
        PaintingCurrentWindow = false;
        if (memoryDC)
        {
            // The paint DC is clipped to the update region, so the parts of the shared bitmap
            // that belong to other windows never reach this one.
            BitBlt(windowDC, 0, 0, client.right, client.bottom, memoryDC, 0, 0, SRCCOPY);
            // The shared bitmap is taken out of the DC before the DC goes, as a bitmap can be
            // selected into only one DC at a time.
            SelectObject(memoryDC, oldBitmap);
            offscreenView.ForgetDC();
            DeleteDC(memoryDC);
        }
    }
    // The DC came from BeginPaint and goes back through EndPaint, so the view must drop it without
    // releasing it. EndPaint is reached even when nothing was drawn.
    view_.ForgetDC();
    ::EndPaint(hwnd_, &ps);
    DeleteObject(region);
}

int DocumentWindow::GetCaretPageNumber() const
{
    DocumentBody* body = document_->GetBody();
    TextPos* caret = editor_->GetSelectionList()->GetCaret(nullptr);
    Page* page = caret ? PageOfPosition(caret) : nullptr;
    // Without a caret, or with one that lies on no page, the number of the document's first page
    // is given.
    return page ? body->PageNumberOf(page) : body->GetFirstPageNumber();
}

TextFlow* DocumentWindow::GetCaretFlow() const
{
    TextPos* caret = editor_->GetSelectionList()->GetCaret(nullptr);
    // Null when the selection list has no caret, so callers have to test the result.
    return caret ? caret->Flow() : nullptr;
}
