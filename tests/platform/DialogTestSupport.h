#pragma once
// Dialog tests on the headless screen: everything reset around each test, input injected the way a
// person gives it, scripted steps for modal loops, and a log of what the dialog procedure heard.

#include <gtest/gtest.h>

#include "platform/backend/HeadlessBackend.h"
#include "platform/controls/ClipboardStore.h"
#include "platform/dialogs/DialogManager.h"
#include "platform/user/HookChain.h"
#include "platform/user/InputRouter.h"
#include "platform/user/KeyboardState.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/TimerTable.h"
#include "platform/user/WindowSystem.h"
#include "platform/win32/Win32.h"

#include <deque>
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
    using namespace pn::user;
    WindowSystem::Get().Reset();
    pn::dialogs::DialogManager::Reset();
    MessageQueue::Get().Reset();
    HookChain::Get().Reset();
    TimerTable::Get().Reset();
    KeyboardState::Get().Reset();
    InputRouter::Get().Reset();
    pn::backend::HeadlessBackend::Get().Reset();
    pn::controls::ClipboardStore::Get().Reset();
}

inline void KeyEvent(UINT key, bool down)
{
    pn::user::InputEvent event;
    event.kind = pn::user::InputEvent::Kind::Key;
    event.message = down ? WM_KEYDOWN : WM_KEYUP;
    event.virtualKey = key;
    pn::user::MessageQueue::Get().PostInput(event);
}

inline void Press(UINT key)
{
    KeyEvent(key, true);
    KeyEvent(key, false);
}

inline void PressWith(UINT modifier, UINT key)
{
    KeyEvent(modifier, true);
    Press(key);
    KeyEvent(modifier, false);
}

// Characters typed as the input method delivers them: one CP932 character per key.
inline void Type(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        BYTE c = BYTE(text[i]);
        WORD code = c;
        if (IsDBCSLeadByte(c) && i + 1 < text.size()) code = WORD(c << 8 | BYTE(text[++i]));
        pn::user::InputEvent event;
        event.kind = pn::user::InputEvent::Kind::Key;
        event.message = WM_KEYDOWN;
        event.virtualKey = VK_PACKET;
        event.character = code;
        pn::user::MessageQueue::Get().PostInput(event);
    }
}

inline void Mouse(UINT message, POINT screen)
{
    pn::user::InputEvent event;
    event.kind = pn::user::InputEvent::Kind::Mouse;
    event.message = message;
    event.screen = screen;
    pn::user::MessageQueue::Get().PostInput(event);
}

inline POINT CentreOf(HWND hwnd)
{
    RECT rect;
    GetWindowRect(hwnd, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

inline void Click(POINT screen)
{
    Mouse(WM_MOUSEMOVE, screen);
    Mouse(WM_LBUTTONDOWN, screen);
    Mouse(WM_LBUTTONUP, screen);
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
class Script {
public:
    Script()
    {
        pn::backend::HeadlessBackend::Get().SetIdleHandler([this] {
            if (steps_.empty()) return false;
            auto step = std::move(steps_.front());
            steps_.pop_front();
            step();
            return true;
        });
    }
    ~Script() { pn::backend::HeadlessBackend::Get().SetIdleHandler(nullptr); }
    Script& Then(std::function<void()> step)
    {
        steps_.push_back(std::move(step));
        return *this;
    }

private:
    std::deque<std::function<void()>> steps_;
};

inline std::vector<int> Commands(const ProcScript& script)
{
    std::vector<int> ids;
    for (const Heard& h : script.heard)
        if (h.message == WM_COMMAND) ids.push_back(LOWORD(h.wParam));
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
