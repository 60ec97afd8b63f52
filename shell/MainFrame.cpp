/*
 * Registers, creates and lays out the frame window and answers its messages. The constructor loads
 * the accelerators, makes the window, then the MDI client inside it, and the destructor undoes
 * this in reverse. WndProc hands longer work to the On... methods, sends WM_COMMAND to
 * RouteCommand, and leaves messages it has no case for to DefFrameProcA through DefWndProc.
 * File-level variables hold the accelerator table, the last size type and the last message text,
 * which the free functions give to the rest of the program. RegisterFrameClass has to succeed
 * before a MainFrame is constructed with an instance.
 */
#include "shell/MainFrame.h"

#include <cstdarg>

#include "editing/CommandRouter.h"
#include "editing/ImeControl.h"
#include "foundation/SjisText.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Mdi.h"
#include "platform/win32/Strings.h"
#include "resources/MainMenu.h"
#include "shell/Application.h"
#include "shell/Bars.h"
#include "shell/DocumentList.h"
#include "shell/DocumentWindow.h"
#include "shell/MdiClientWindow.h"
#include "shell/PageBox.h"
#include "shell/PopupMessage.h"
#include "shell/PrinterDescription.h"
#include "shell/RecentFileMenu.h"
#include "shell/RecoveryCopies.h"
#include "shell/Settings.h"
#include "shell/SettingsFile.h"
#include "shell/SharedGdiResources.h"

namespace {

char LastText[256];
HACCEL AcceleratorTable = nullptr;
// Holds the type from before the current WM_SIZE until OnSize stores the new one, which is how
// OnSize notices that the frame leaves the minimised state.
UINT MainFrameSizeType = SIZE_RESTORED;
// The person answered the question of the session's end and let it end.
bool SessionEndAgreed = false;

const char IconName[] = "vKoruIcon";
const char PrinterSection[] = "devices";

// The messages of the dynamic data exchange, which the program takes part in no more.
constexpr UINT DdeTerminate = 0x03E1;
constexpr UINT DdeAck = 0x03E4;
constexpr UINT DdeData = 0x03E5;

// Longer texts (paths in them) are cut on a character boundary, never written past the buffer.
void Show(bool persistent, const char* format, va_list arguments)
{
    // Formatting goes to a local buffer first, so an argument may itself point into LastText. The
    // byte-wise cut of wvnsprintfA can split a double-byte character, but only near byte 511.
    // CopyBoundedSjis then cuts again: a 600-byte text becomes 511 bytes here and at most 255 in
    // LastText.
    char formatted[2 * sizeof LastText];
    wvnsprintfA(formatted, int(sizeof formatted), format, arguments);
    CopyBoundedSjis(LastText, formatted, int(sizeof LastText));
    ShowStatusText(LastText, persistent);
}

bool IsRightButtonMessage(UINT message)
{
    return message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK || message == WM_NCRBUTTONDOWN ||
           message == WM_NCRBUTTONDBLCLK;
}

} // namespace

MainFrame* MainFrameObject = nullptr;

MainFrame* TheMainFrame()
{
    // This object never gets a window, so its destructor returns at the Exists test and leaves the
    // shared accelerator table and client alone.
    static MainFrame windowless;
    return MainFrameObject ? MainFrameObject : &windowless;
}

HACCEL GetAcceleratorTable()
{
    return AcceleratorTable;
}

UINT GetMainFrameSizeType()
{
    return MainFrameSizeType;
}

const char* MessageBarText()
{
    // The pointer is to the shared buffer: the next message overwrites the text, so a caller that
    // needs it longer must copy it.
    return LastText;
}

void MessageBarPrintf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Show(false, format, arguments);
    va_end(arguments);
}

void MessageBarPrintfSticky(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Show(true, format, arguments);
    va_end(arguments);
}

void ClosePopupMessage()
{
    if (PopupMessageReady)
        GetMessagePopup()->Clear();
}

bool MainFrame::RegisterFrameClass(HINSTANCE instance)
{
    WNDCLASSA frameClass = {};
    frameClass.lpfnWndProc = ObjectWindowCallback;
    // The extra bytes give each window room for the link to its object, which
    // MdiChildWindow::Destroy clears through ObjectWindowLong.
    frameClass.cbWndExtra = ObjectWindowExtraBytes;
    frameClass.hInstance = instance;
    frameClass.hIcon = LoadIconA(instance, IconName);
    frameClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    frameClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    frameClass.lpszMenuName = MainMenuName;
    frameClass.lpszClassName = MainFrameClass;
    return RegisterClassA(&frameClass) != 0;
}

MainFrame::MainFrame(HINSTANCE instance)
{
    AcceleratorTable = LoadAcceleratorsA(instance, AcceleratorTableName);
    CreateFrameWindow(instance);
    // The client needs the frame's handle and menu, so the frame comes first. Messages sent while
    // the frame is being created find MdiClientObject still null, which is why LayoutClient,
    // DefWndProc and IsChildMaximized test it.
    MdiClientObject = new MdiClientWindow(GetHwnd());
    LayoutClient();
    ImeAttach(GetHwnd());
    ImeNoOp();
}

MainFrame::~MainFrame()
{
    if (!Exists())
        return;
    CloseIme();
    ImeRelease();
    // The client goes before the frame, because destroying the frame would destroy its child
    // windows too while the client object still held a handle.
    delete MdiClientObject;
    MdiClientObject = nullptr;
    Destroy();
    if (AcceleratorTable)
        DestroyAcceleratorTable(AcceleratorTable);
    AcceleratorTable = nullptr;
}

void MainFrame::CreateFrameWindow(HINSTANCE instance)
{
    // The object travels as a void pointer, so it is cast to WindowObject* first;
    // MdiChildWindow::Create passes its own object as the same type.
    HWND frame = CreateWindowExA(0, MainFrameClass, MainFrameTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                 instance, static_cast<WindowObject*>(this));
    // Without its main window the program cannot run: a failure, not a normal end.
    if (!frame)
        ExitOnFatalError();
    Update();
}

void MainFrame::LayoutClient()
{
    if (!MdiClientObject || !MdiClientObject->Exists())
        return;
    RECT area;
    ::GetClientRect(GetHwnd(), &area);
    // A maximised frame leaves room at the bottom for the kanji window. With ImeKeepLines 2 and a
    // height of 20, a client area 800 high is laid out as 760.
    if (ImeKeepLines > 0 && IsZoomed(GetHwnd()))
        area.bottom -= ImeKeepLines * SystemMetrics.kanjiWindowHeight;
    // The bars get the area first and the client fills the rectangle as it stands afterwards, so
    // this must come before MoveWindow.
    LayoutBars(&area);
    MoveWindow(MdiClientObject->GetHwnd(), area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

LRESULT MainFrame::DefWndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND client = MdiClientObject ? MdiClientObject->GetHwnd() : nullptr;
    return DefFrameProcA(GetHwnd(), client, message, wParam, lParam);
}

bool MainFrame::IsChildMaximized()
{
    if (!MdiClientObject)
        return false;
    BOOL maximized = FALSE;
    // The client returns the active child and writes its maximised state through lParam. With no
    // child the handle is null and the answer is false.
    HWND active = reinterpret_cast<HWND>(MdiClientObject->Send(WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)));
    return active && maximized;
}

void MainFrame::QuitHelp()
{
    WinHelpA(GetHwnd(), GetHelpFilePath(), HELP_QUIT, 0);
}

void MainFrame::OnSize(UINT sizeType)
{
    // These two types report that another window was maximised or restored. Storing them would
    // lose the frame's own state.
    if (sizeType == SIZE_MAXSHOW || sizeType == SIZE_MAXHIDE)
        return;
    // MainFrameSizeType is still the previous type here. On minimising, the open state of the IME
    // is saved before it is closed; the other way round, the closed state would be saved and later
    // restored.
    if (MainFrameSizeType == SIZE_MINIMIZED)
    {
        ImeRestoreOpen();
    }
    else if (sizeType == SIZE_MINIMIZED)
    {
        ImeSaveOpen();
        SetImeOpen(false);
    }
    MainFrameSizeType = sizeType;
    if (sizeType != SIZE_MINIMIZED)
    {
        if (PageBoxObject)
            PageBoxObject->Place();
        LayoutClient();
    }
    RefreshCurrentCaret();
}

void MainFrame::OnPrinterListChange(const char* section)
{
    // A null or empty section name may mean that anything changed, so the printer is loaded again
    // then. "Devices" also passes, since the comparison ignores case, while "intl" returns here.
    if (section && section[0] && lstrcmpiA(section, PrinterSection) != 0)
        return;
    PrinterDescription* printer = new PrinterDescription;
    printer->LoadDefault();
    ReplaceCurrentPrinter(printer);
    // The measuring device is reset only after the new printer is in place.
    ResetMeasuringDevice();
}

LRESULT MainFrame::OnInitMenuPopup(WPARAM wParam, LPARAM lParam)
{
    MessageBarPrintf("");
    HMENU popup = reinterpret_cast<HMENU>(wParam);
    const bool systemMenu = HIWORD(lParam) != 0;
    // While a child is maximised its system menu opens from position 0 of the menu bar.
    const bool childSystemMenu = LOWORD(lParam) == 0 && IsChildMaximized() && popup == GetSubMenu(GetMenu(GetHwnd()), 0);
    if (systemMenu || childSystemMenu)
        return DefWndProc(WM_INITMENUPOPUP, wParam, lParam);
    // The recent files are fitted first, so the states are set on the items as the popup will show
    // them.
    FitRecentFileMenu(popup);
    UpdateMenuStates(popup);
    return 0;
}

LRESULT MainFrame::OnNonClientDoubleClick(WPARAM wParam, LPARAM lParam)
{
    if (wParam == HTMENU && IsChildMaximized() && CurrentDocumentWindow)
    {
        // The icon of a maximised child sits at the left end of the menu bar, and its place is
        // worked out from the frame's corner. With the frame at (100, 50), frame borders of 4 and
        // a caption of 20, the icon starts at (104, 74). PtInRect leaves out the right and bottom
        // edges.
        RECT frame;
        GetWindowRect(GetHwnd(), &frame);
        RECT icon;
        icon.left = frame.left + SystemMetrics.frameWidth;
        icon.top = frame.top + SystemMetrics.captionHeight + SystemMetrics.frameHeight;
        icon.right = icon.left + CloseBoxWidth;
        icon.bottom = icon.top + CloseBoxHeight;
        // Screen coordinates can be negative left of or above the primary monitor. The cast to
        // short keeps the sign: 0xFFF6 is -10, not 65526.
        const POINT point = {short(LOWORD(lParam)), short(HIWORD(lParam))};
        if (PtInRect(&icon, point))
        {
            // The close goes to the document window; the frame's default procedure doesn't see
            // this double click.
            SendMessageA(CurrentDocumentWindow->GetHwnd(), WM_SYSCOMMAND, SC_CLOSE, lParam);
            return 0;
        }
    }
    return DefWndProc(WM_NCLBUTTONDBLCLK, wParam, lParam);
}

LRESULT MainFrame::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    case WM_DESTROY:
        return 0;
    case WM_MOVE:
        if (PageBoxObject)
            PageBoxObject->Place();
        UpdateCurrentImeWindow();
        return 0;
    case WM_SIZE:
        OnSize(UINT(wParam));
        return 0;
    case WM_PAINT:
    {
        // Nothing is drawn, but BeginPaint must validate the update region, or Windows would keep
        // sending WM_PAINT.
        PAINTSTRUCT paint;
        BeginPaint(GetHwnd(), &paint);
        EndPaint(GetHwnd(), &paint);
        return 0;
    }
    case WM_CLOSE:
        // The default procedure would destroy the window at once. The exit command decides
        // instead.
        return RunCommandId(ExitCommandId);
    case WM_QUERYENDSESSION:
        // The answer is kept for WM_ENDSESSION, which follows and carries only whether the session
        // really ends.
        SessionEndAgreed = ConfirmSaveAllDocuments(0, 1);
        return SessionEndAgreed ? TRUE : FALSE;
    case WM_ENDSESSION:
        // The session ends without the exit command: the settings are written all the same, and
        // edits nobody could be asked about are kept beside them. What the person answered to the
        // question stands.
        if (wParam && !SessionEndAgreed)
            WriteRecoveryCopies();
        if (wParam)
            SaveSettings();
        // wParam is zero when the session goes on after all, so the old answer must not count for
        // a later question.
        SessionEndAgreed = false;
        return 0;
    case WM_SYSCOLORCHANGE:
        UpdateSystemColors();
        return 0;
    case WM_WININICHANGE:
        OnPrinterListChange(reinterpret_cast<const char*>(lParam));
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam)
            ImeOnActivate();
        else
            ImeOnDeactivate();
        return 0;
    case WM_FONTCHANGE:
        RelayoutAllDocuments();
        return 0;
    case WM_LBUTTONDOWN:
        MessageBeep(0);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
        ToggleToolboxes();
        return 0;
    case WM_PARENTNOTIFY:
        // A right click in a child window reaches the frame through this message, with the mouse
        // message in the low word. It is ignored while the document window has a mouse button
        // held.
        if (IsRightButtonMessage(LOWORD(wParam)) && !(CurrentDocumentWindow && CurrentDocumentWindow->IsMouseButtonHeld()))
            ToggleToolboxes();
        return 0;
    case WM_NCLBUTTONDBLCLK:
        return OnNonClientDoubleClick(wParam, lParam);
    case WM_COMMAND:
        return RouteCommand(LOWORD(wParam), HIWORD(wParam), lParam);
    case WM_INITMENUPOPUP:
        return OnInitMenuPopup(wParam, lParam);
    case WM_MENUSELECT:
        if (GuideMenu)
            ShowButtonGuide(LOWORD(wParam));
        return 0;
    case DdeTerminate:
    case DdeAck:
    case DdeData:
        return 0;
    default:
        return DefWndProc(message, wParam, lParam);
    }
}
