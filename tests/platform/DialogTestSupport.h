#pragma once
// Dialog tests on the headless screen: everything reset around each test, input injected the way a
// person gives it, scripted steps for modal loops, and a log of what the dialog procedure heard.

#include <gtest/gtest.h>

#include "platform/controls/ClipboardStore.h"
#include "platform/dialogs/DialogManager.h"
#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"

#include <functional>
#include <string>
#include <vector>

namespace dialogtest {

struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the test dialog procedure answers and records.
struct ProcScript {
    std::vector<Heard> heard;
    INT_PTR initAnswer = TRUE;
    // Ends the dialog with the command id on every WM_COMMAND with BN_CLICKED from ids 1 and 2.
    bool endOnOkCancel = true;
    std::function<void(HWND, UINT, WPARAM, LPARAM)> extra;
    LONG_PTR procAtFirstMessage = 0;
    HWND hwnd = nullptr;
};

inline ProcScript* current = nullptr;

inline INT_PTR TestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ProcScript* script = current;
    if (!script) return FALSE;
    if (script->heard.empty()) script->procAtFirstMessage = GetWindowLongPtrA(hwnd, DWLP_DLGPROC);
    script->hwnd = hwnd;
    script->heard.push_back(Heard{message, wParam, lParam});
    if (script->extra) script->extra(hwnd, message, wParam, lParam);
    if (message == WM_INITDIALOG) return script->initAnswer;
    if (message == WM_COMMAND && script->endOnOkCancel && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hwnd, LOWORD(wParam) == IDOK ? 100 : 200);
        return TRUE;
    }
    return FALSE;
}

inline void Reset()
{
    pn::testing::ResetWindowSystem();
    pn::dialogs::DialogManager::Reset();
    pn::controls::ClipboardStore::Get().Reset();
}

inline void Press(UINT key) { pn::testing::PressKey(key); }
inline void PressWith(UINT modifier, UINT key) { pn::testing::PressKeyWith(key, {modifier}); }
inline void Type(const std::string& text) { pn::testing::TypeText(text.c_str()); }

inline POINT CentreOf(HWND hwnd)
{
    RECT rect;
    GetWindowRect(hwnd, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

inline void Click(POINT screen)
{
    pn::testing::MouseMove(screen);
    pn::testing::Click(screen);
}

inline void Click(HWND hwnd) { Click(CentreOf(hwnd)); }

// Runs the queue dry the way the program's main loop does, offering messages to a modeless dialog.
inline void Pump(HWND dialog = nullptr)
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        if (dialog && IsWindow(dialog) && IsDialogMessageA(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Steps a modal loop takes, one each time it runs out of messages; then the loop is starved.
// While a step runs no other step can start: a nested loop a step opens is given its input
// before it opens.
class Script {
public:
    Script& Then(std::function<void()> step)
    {
        pn::testing::WhenIdle([step = std::move(step)] {
            step();
            return true;
        });
        return *this;
    }
};

// The clicks and commands the dialog procedure heard (control notifications left out).
inline std::vector<int> Commands(const ProcScript& script)
{
    std::vector<int> ids;
    for (const Heard& h : script.heard)
        if (h.message == WM_COMMAND && HIWORD(h.wParam) == BN_CLICKED) ids.push_back(LOWORD(h.wParam));
    return ids;
}

inline std::vector<std::pair<int, int>> Notices(const ProcScript& script, int id)
{
    std::vector<std::pair<int, int>> out;
    for (const Heard& h : script.heard)
        if (h.message == WM_COMMAND && LOWORD(h.wParam) == id) out.push_back({LOWORD(h.wParam), HIWORD(h.wParam)});
    return out;
}

inline std::vector<int> NoticeCodes(const ProcScript& script, int id)
{
    std::vector<int> out;
    for (const Heard& h : script.heard)
        if (h.message == WM_COMMAND && LOWORD(h.wParam) == id) out.push_back(HIWORD(h.wParam));
    return out;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        current = &proc;
    }
    void TearDown() override
    {
        current = nullptr;
        for (const char* name : registered) PnUnregisterDialogTemplate(name);
        Reset();
    }
    void Register(const PnDialogTemplate* t)
    {
        PnRegisterDialogTemplate(t);
        registered.push_back(t->name);
    }
    std::string Text(HWND hwnd)
    {
        char buffer[512];
        GetWindowTextA(hwnd, buffer, sizeof buffer);
        return buffer;
    }

    ProcScript proc;
    std::vector<const char*> registered;
};

}  // namespace dialogtest
