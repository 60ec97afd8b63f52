/*
 * Carries the process from start-up through the message loop to shutdown. WinMain runs the steps
 * in order, and the shutdown steps also run when InitInstance fails, so they test for what was
 * never made. The loop serves messages first, then idle formatting, then a due auto-save, and
 * sleeps when nothing is left. MessageLoopRunning separates start-up and shutdown from normal
 * running: outside the loop's lifetime a memory shortage ends the process, inside it the user may
 * choose to retry.
 */
#include "shell/Application.h"

#include <cstdio>
#include <cstdlib>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "editing/Again.h"
#include "editing/ClipboardCommands.h"
#include "editing/CommandTable.h"
#include "editing/ImeControl.h"
#include "editing/MouseModeTable.h"
#include "editing/PClipboard.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsTable.h"
#include "foundation/BreakClass.h"
#include "foundation/FontCache.h"
#include "foundation/FontEntry.h"
#include "foundation/FontTable.h"
#include "foundation/PathName.h"
#include "platform/win32/Kernel.h"
#include "platform/win32/Mdi.h"
#include "platform/win32/User.h"
#include "resources/MainMenu.h"
#include "resources/Resources.h"
#include "shell/About.h"
#include "shell/AutoSave.h"
#include "shell/Bars.h"
#include "shell/CommandLine.h"
#include "shell/Cursors.h"
#include "shell/DocumentList.h"
#include "shell/DocumentWindow.h"
#include "shell/DynamicMenu.h"
#include "shell/EuroCharPalette.h"
#include "shell/FileAssociation.h"
#include "shell/MainFrame.h"
#include "shell/MdiClientWindow.h"
#include "shell/PageBox.h"
#include "shell/PennMsg.h"
#include "shell/PopupMessage.h"
#include "shell/RecoveryCopies.h"
#include "shell/PrinterDescription.h"
#include "shell/PSearch.h"
#include "shell/Settings.h"
#include "shell/SettingsFile.h"
#include "shell/SharedGdiResources.h"
#include "shell/OffscreenBitmap.h"
#include "shell/TextCaret.h"
#include "shell/ViewMapping.h"
#include "shell/VTTime.h"
#include "shell/WindowList.h"

namespace {

WORD VersionFromSystem()
{
    // GetVersion keeps the major number in the lowest byte and the minor in the next. Swapping
    // them makes versions compare in order: 6.1 arrives as 0x0106 and becomes 0x0601.
    DWORD version = GetVersion();
    return static_cast<WORD>((version & 0xFF) << 8 | (version >> 8 & 0xFF));
}

HINSTANCE PreviousInstance = nullptr;
int ShowCommand = SW_SHOWNORMAL;
HHOOK MessageHook = nullptr;

const char NoFontsText[] = "Can't find any fonts.";
const char StartupNoMemoryText[] = "メモリ不足によりPennarilを起動できません。";
const char NoMemoryText[] =
    "メモリが足りません。今のうちに他のアプリケーションを閉じてください。(ALT+TABで他のアプリケーションに切り替えられます。)";
const char SaveDocumentsText[] = "文書を保存しますか?";
const char QuitOrRetryText[] = "Pennarilを終了しますか?(「いいえ」で再試行します。)";
const char NoMemoryForWorkText[] = "メモリ不足により作業できません。";

constexpr int HelpIndexCommand = 0x2300;

LRESULT MessageFilterCallback(int code, WPARAM wParam, LPARAM lParam)
{
    return MessageFilterHook(code, wParam, lParam);
}

// The modeless dialogs take their own keys (Tab, Enter) before the accelerators see them.
bool TakenByModelessDialog(MSG* message)
{
    // The handles are read afresh for each message, since a tool window may be missing.
    // IsDialogMessageA also dispatches what it takes, so a message reported as taken must not be
    // dispatched again.
    HWND dialogs[] = {PSearchObject ? PSearchObject->GetHwnd() : nullptr,
                      VTTimeObject ? VTTimeObject->GetHwnd() : nullptr,
                      PageBoxObject ? PageBoxObject->GetHwnd() : nullptr};
    for (HWND dialog : dialogs)
        if (dialog && IsDialogMessageA(dialog, message))
            return true;
    return false;
}

void RunBeforeLoop()
{
    if (StartupAbout)
        RunAbout(1);
    ReportRecoveryCopies();
    SetMouseMode(1, false);
    if (ImeAutoStart)
        SetImeOpen(true);
    RestartAutoSaveTimer();
    MessageHook = SetWindowsHookExA(WH_MSGFILTER, MessageFilterCallback, AppInstance, 0);
    StartDynamicMenus();
    // Set last: a memory shortage in any step above still counts as one during start-up.
    MessageLoopRunning = true;
}

bool AnyOtherDocumentModified()
{
    // Leaves out the current document, just as the saving loop in OnOutOfMemory does, so the
    // question is asked only when that loop has something to save.
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
        if (document != CurrentDocument && document->GetBody()->IsModified())
            return true;
    return false;
}

void DeleteToolWindowObjects()
{
    // Each pointer is cleared after its delete because TakenByModelessDialog, EnableToolWindows
    // and RefreshToolWindows test it for null.
    delete EuroCharPaletteObject;
    EuroCharPaletteObject = nullptr;
    delete PSearchObject;
    PSearchObject = nullptr;
    delete VTTimeObject;
    VTTimeObject = nullptr;
    // Still false when start-up stopped for lack of fonts; the popup is then left alone.
    if (PopupMessageReady)
        GetMessagePopup()->Close();
    PopupMessageReady = false;
    delete PageBoxObject;
    PageBoxObject = nullptr;
}

// A font the system listed; the virtual Mincho and Gothic entries only stand for one of them.
bool HasAnyFont()
{
    // Entry 0 is not looked at, and NextFree is the bound just past the last entry looked at.
    for (int index = 1; index < TheFontTable.NextFree(); ++index)
    {
        const FontEntry* entry = TheFontTable.At(index);
        if (entry->freeFlag == 0 && entry->kind == FontKindPlain)
            return true;
    }
    return false;
}

} // namespace

// Read as soon as the program loads: font selection asks for it before start-up in tools and tests.
WORD WindowsVersion = VersionFromSystem();
// Any value but none: a null module handle means the system's own resources.
HINSTANCE AppInstance = reinterpret_cast<HINSTANCE>(0x400000);
HWND MainFrameHandle = nullptr;
HDC MeasuringDC = nullptr;
VTTime* VTTimeObject = nullptr;
bool MessageLoopRunning = false;
bool PopupMessageReady = false;

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand)
{
    InitApplication(instance);
    // Stays 1 when InitInstance fails; otherwise the code from WM_QUIT replaces it.
    int exitCode = 1;
    // Without a font nothing can be shown or measured: the program ends instead of running
    // half made.
    if (InitInstance(instance, previousInstance, commandLine, showCommand))
        exitCode = RunMessageLoop();
    ExitInstance();
    ReleaseApplication(FALSE);
    return exitCode;
}

void InitApplication(HINSTANCE instance)
{
    AppInstance = instance;
    WindowsVersion = VersionFromSystem();
    BuildCommandIndexes();
    RegisterResources();
    RegisterMenuResources();
    CreateSharedGdiResources();
    LoadCursors(instance);
}

bool InitInstance(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand)
{
    AppInstance = instance;
    PreviousInstance = previousInstance;
    ShowCommand = showCommand;
    // The printer must be in place before CreateAppWindows, whose ResetMeasuringDevice asks
    // CurrentPrinterInfo for the context text is measured on.
    PrinterDescription* printer = new PrinterDescription;
    printer->LoadDefault();
    ReplaceCurrentPrinter(printer);
    CreateStandardEntries();
    if (!CreateAppWindows())
        return false;
    RegisterPrivateClipboardFormat();
    ClearAgainReplay();
    RegisterFileAssociation();
    // The command line is parsed in every case; an empty document is added only if parsing
    // answered false and StartupNew is set.
    if (!ParseCommandLine(commandLine ? commandLine : "") && StartupNew)
        AddDocument(Document::CreateNew());
    return true;
}

// The result is true whenever this returns, because a failed registration ends the process on the
// spot. The caller can therefore ignore it.
bool RegisterWindowClasses()
{
    // Without its windows the program cannot run: a failure, not a normal end.
    if (!MainFrame::RegisterFrameClass(AppInstance) || !DocumentWindow::RegisterWindowClass(AppInstance) ||
        !PopupMessage::RegisterWindowClass())
        ExitOnFatalError();
    return true;
}

bool CreateAppWindows()
{
    // Win32 passes no previous instance, so each process registers its own classes.
    if (!PreviousInstance)
        RegisterWindowClasses();
    ScreenMapping.AttachDC(DisplayDC);
    MainFrameObject = new MainFrame(AppInstance);
    MainFrameHandle = MainFrameObject->GetHwnd();
    EuroCharPaletteObject = new EuroCharPalette;
    PSearchObject = new PSearch;
    VTTimeObject = new VTTime;
    PageBoxObject = new PageBox;
    PageBoxObject->ShowModeless();
    // The settings come before the lines below that act on them, such as the window's maximized
    // state, the default font size and the document folder.
    LoadSettings();
    ReloadMainMenu();
    if (ImeSystemFont)
        SetImeSystemFontMode(true);
    ShowWindow(MainFrameHandle, StartupMaxed ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    UpdateWindow(MainFrameHandle);
    SetDefaultCharSize(DefaultFontSize);
    // A folder that cannot be entered (gone, or on a drive no longer there) leaves the start
    // folder current.
    if (DocumentDirectory && DocumentDirectory[0])
        ChangeDriveAndDirectory(DocumentDirectory);
    if (!SoftZenkakuSpace)
        ApplySoftZenkakuSpaceOff();
    ResetMeasuringDevice();
    // By now the windows exist. Returning false leaves them standing, and ExitInstance, which
    // WinMain calls in either case, takes them down.
    if (!HasAnyFont())
    {
        ShowMessage(NoFontsText, MB_ICONHAND);
        return false;
    }
    PopupMessageReady = true;
    return true;
}

int RunMessageLoop()
{
    RunBeforeLoop();
    for (;;)
    {
        MSG message;
        // Unlike GetMessage, PeekMessageA also returns true for WM_QUIT, so the loop has to test
        // for that message itself.
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            HWND client = MdiClientObject ? MdiClientObject->GetHwnd() : nullptr;
            // The order matters, as the first taker ends the chain: tool dialogs, then the MDI
            // system keys, then the accelerators. Only a message nobody took is translated and
            // dispatched.
            const bool taken = TakenByModelessDialog(&message) || (client && TranslateMDISysAccel(client, &message)) ||
                               (MainFrameHandle && TranslateAcceleratorA(MainFrameHandle, GetAcceleratorTable(), &message));
            if (!taken)
            {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            if (message.message == WM_QUIT)
                return int(message.wParam);
            continue;
        }
        // After one slice of work the queue is looked at again, so input waits for a single step
        // at most and not for the whole formatting.
        if (IdleStep())
            continue;
        // Reached only with an empty queue and no idle work left. A held mouse button puts the
        // save off, so that it does not cut into a drag.
        if (GetAutoSaveDue() && CurrentDocumentWindow && !CurrentDocumentWindow->IsMouseButtonHeld())
            RunDueAutoSave();
        // Sleeps until a message arrives. The auto-save timer's message also ends the wait, and
        // its callback may mark a save as due for the next idle pass.
        WaitMessage();
    }
}

// Stops at the first document that did some work. With two documents, the second gets its turn
// only in a call where the first has nothing left to format.
bool IdleStep()
{
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
    {
        const bool worked = document->GetBody()->FormatIdleStep();
        WindowList* windows = document->GetWindowList();
        // Runs after the formatting step, and also when that step had nothing to do.
        if (windows->GetCaretPending())
            windows->RunPendingCaretUpdates();
        if (worked)
            return true;
    }
    return false;
}

LRESULT MessageFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    // The hook contract demands that negative codes are passed on unprocessed.
    if (code < 0)
        return CallNextHookEx(MessageHook, code, wParam, lParam);
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    // Modal dialogs run their own loop, which the accelerators of RunMessageLoop do not reach, so
    // F1 is caught here. Answering 1 keeps the dialog from handling the key too.
    if (code == MSGF_DIALOGBOX && message && message->message == WM_KEYDOWN && message->wParam == VK_F1)
    {
        SendMessageA(MainFrameHandle, WM_COMMAND, HelpIndexCommand, 0);
        return 1;
    }
    return 0;
}

// Only posts the end: the loop returns when it fetches WM_QUIT, and the clean-up follows in
// WinMain.
void QuitApplication()
{
    if (MainFrameObject)
        MainFrameObject->QuitHelp();
    PostQuitMessage(0);
}

// The loop over the documents relies on each deletion taking the document off the list; otherwise
// it would not end.
void ExitInstance()
{
    // A loop that ended without the exit command (the session's end) leaves documents open; their
    // windows go before the main window.
    while (GetFirstDocument())
        delete GetFirstDocument();
    // The hook goes before the windows because its callback sends to the main window.
    if (MessageHook)
        UnhookWindowsHookEx(MessageHook);
    MessageHook = nullptr;
    DestroyAppWindows();
}

void DestroyAppWindows()
{
    // Settings are saved while the windows still exist, and not at all if no main frame was made.
    if (MainFrameObject)
        SaveSettings();
    ReleaseBarResources();
    DeleteToolWindowObjects();
    // The globals are cleared before the delete, so code that runs during the frame's destruction
    // finds no main frame instead of a half-destroyed one.
    MainFrame* frame = MainFrameObject;
    MainFrameObject = nullptr;
    MainFrameHandle = nullptr;
    delete frame;
    MessageLoopRunning = false;
}

void ReleaseApplication(BOOL fatal)
{
    FreeBarResources();
    DestroyCaretBitmap();
    ReleaseCachedFontSelection();
    DeleteSharedGdiResources();
    DeleteMeasuringDC();
    DeleteOffscreenBitmap();
    CloseClipboardIfOpen();
    FreeCursors();
    if (fatal)
    {
        // _Exit runs no exit handlers or static destructors and need not flush streams, so stderr
        // is flushed by hand.
        std::fflush(stderr);
        std::_Exit(1);
    }
}

void ExitOnFatalError()
{
    std::fflush(stderr);
    std::_Exit(1);
}

// Returning means that the caller tries its allocation again. Outside the message loop this never
// returns: both paths of the first branch end the process.
void OnOutOfMemory()
{
    if (!MessageLoopRunning)
    {
        // The box itself may need memory that is not there; a second shortage while it is
        // being made ends the program at once.
        static bool startupShortageReported = false;
        if (startupShortageReported)
            ExitOnFatalError();
        startupShortageReported = true;
        // Also where a program started without a screen leaves its trace.
        std::fprintf(stderr, "%s\n", StartupNoMemoryText);
        MessageBoxA(nullptr, StartupNoMemoryText, nullptr, MB_SYSTEMMODAL | MB_ICONHAND);
        ReleaseApplication(TRUE);
    }
    ShowMessage(NoMemoryText, MB_ICONHAND);
    // The current document is left out: its state is what ran out of memory.
    if (GetFirstDocument() && AnyOtherDocumentModified() &&
        ShowMessage(SaveDocumentsText, MB_YESNO | MB_ICONQUESTION) == IDYES)
    {
        for (Document* document = GetFirstDocument(); document; document = document->NextLink())
            if (document != CurrentDocument)
                document->ConfirmSave(1, 1);
    }
    // No returns to the retry. Yes ends the process without ExitInstance, so the settings are not
    // saved on this path.
    if (ShowMessage(QuitOrRetryText, MB_YESNO | MB_ICONQUESTION) == IDYES)
        ReleaseApplication(TRUE);
}

void ReportNoMemoryForWork()
{
    MessageBoxA(MainFrameHandle, NoMemoryForWorkText, nullptr, MB_SYSTEMMODAL | MB_ICONHAND);
}

// On failure the screen's DC is returned but MeasuringDC stays null, so DeleteMeasuringDC can
// never delete the shared DisplayDC.
HDC CreateMeasuringDC()
{
    MeasuringDC = CurrentPrinterInfo->CreateIC();
    return MeasuringDC ? MeasuringDC : DisplayDC;
}

void DeleteMeasuringDC()
{
    if (MeasuringDC)
        DeleteDC(MeasuringDC);
    MeasuringDC = nullptr;
}

// The mapping must let go of the old DC before it is deleted, and gets the new one before the
// documents are laid out again, since their measurements depend on the device.
void ResetMeasuringDevice()
{
    BeginBusy();
    MeasuringMapping.ForgetDC();
    DeleteMeasuringDC();
    MeasuringMapping.AttachDC(CreateMeasuringDC());
    MeasuringMapping.SetScreenOutput(false);
    RelayoutAllDocuments();
    EndBusy();
}

void EnableToolWindows(BOOL enable)
{
    HWND windows[] = {PSearchObject ? PSearchObject->GetHwnd() : nullptr,
                      VTTimeObject ? VTTimeObject->GetHwnd() : nullptr,
                      PageBoxObject ? PageBoxObject->GetHwnd() : nullptr,
                      EuroCharPaletteObject ? EuroCharPaletteObject->GetHwnd() : nullptr};
    for (HWND window : windows)
        if (window)
            EnableWindow(window, enable);
    EnableToolboxes(enable != FALSE);
}

void RefreshToolWindows()
{
    UpdateButtonStates();
    if (PageBoxObject)
        PageBoxObject->Refresh();
}

bool IsKeyDown(int virtualKey)
{
    // The high bit of GetKeyState marks a held key and makes the value negative. The low bit is
    // only the toggle: 1 for a lit but released Caps Lock does not count as down.
    return !IsAgainReplaying() && GetKeyState(virtualKey) < 0;
}

bool IsCtrlDown()
{
    return IsKeyDown(VK_CONTROL);
}

bool IsShiftDown()
{
    return IsKeyDown(VK_SHIFT);
}
