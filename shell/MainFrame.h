#pragma once
// The program's one top-level window: the MDI frame "PN30MAIN" with the menu bar, the bars and
// the MDI client, the accelerator table, the router of every command, and the message bar's
// printf-style entry points.
#include "shell/WindowObject.h"

class MainFrame : public WindowObject
{
public:
    // The router alone, with no window: dialogs and tests run commands by id before (and
    // without) a main window.
    MainFrame() = default;
    // Loads the accelerators, creates the frame window (hidden) and the MDI client.
    explicit MainFrame(HINSTANCE instance);
    ~MainFrame() override;

    static bool RegisterFrameClass(HINSTANCE instance);

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // DefFrameProcA with the MDI client, which handles the window menu, the focus of the active
    // child, the maximised child's menu and menu mnemonics.
    LRESULT DefWndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Every WM_COMMAND of the main window, menu-state queries (code 7) and commands run by id.
    int RouteCommand(int id, int code, LPARAM argument);
    // Window-list items (below 0x1100) and system commands (from 0xF000).
    int RouteSystemCommand(int id, int code, LPARAM argument);
    // Before a popup opens: each item's check mark and enabling from the state queries.
    void UpdateMenuStates(HMENU menu);

    // The bars and the MDI client share the client area; nothing before the client exists.
    void LayoutClient();
    bool IsChildMaximized();
    void QuitHelp();

private:
    void CreateFrameWindow(HINSTANCE instance);
    void OnSize(UINT sizeType);
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    LRESULT OnNonClientDoubleClick(WPARAM wParam, LPARAM lParam);
    void OnPrinterListChange(const char* section);
};

constexpr char MainFrameClass[] = "PN30MAIN";
constexpr char MainFrameTitle[] = "Pennaril 3.0 Beta 6";
constexpr int ExitCommandId = 0x200B;

// The main window object while it exists (none before start-up made it and after shutdown).
extern MainFrame* MainFrameObject;

// The main frame when it exists, else the windowless router.
MainFrame* TheMainFrame();

HACCEL GetAcceleratorTable();
// The last WM_SIZE type of the frame; 1 while minimised.
UINT GetMainFrameSizeType();

// The text shown last, for as long as nothing replaced it.
const char* MessageBarText();

// Formatted into 256 bytes, cut on a character boundary when longer.
void MessageBarPrintf(const char* format, ...);
// The text stays until another replaces it.
void MessageBarPrintfSticky(const char* format, ...);
void ClosePopupMessage();
