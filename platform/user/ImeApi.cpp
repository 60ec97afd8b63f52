// The input-method calls over the layer's one input context.
#include "platform/user/InputContext.h"
#include "platform/user/WindowSystem.h"

using pn::user::InputContext;

namespace {

// The null test comes first so that a null handle never counts as the context.
bool IsContext(HIMC context) { return context && context == InputContext::Get().Handle(); }

// Any non-null value: the program only hands it back to ImmConfigureIMEA.
const uintptr_t kJapaneseLayout = 0xE0010411;

}  // namespace

HIMC ImmGetContext(HWND hwnd)
{
    pn::user::Window* window = pn::user::WindowSystem::Get().FromHandle(hwnd);
    // Windows share the one context; the flag only says whether this window may use it.
    return window && window->hasInputContext ? InputContext::Get().Handle() : nullptr;
}

HIMC ImmAssociateContext(HWND hwnd, HIMC context)
{
    pn::user::Window* window = pn::user::WindowSystem::Get().FromHandle(hwnd);
    // A null context is valid and detaches the window. An unknown one changes nothing and answers
    // null, the same answer as for a window that had no context.
    if (!window || (context && !IsContext(context))) return nullptr;
    HIMC previous = window->hasInputContext ? InputContext::Get().Handle() : nullptr;
    window->hasInputContext = context != nullptr;
    return previous;
}

// Only checks the handle; no use count is kept, so a missing release has no effect here.
BOOL ImmReleaseContext(HWND, HIMC context) { return IsContext(context) ? TRUE : FALSE; }

BOOL ImmGetOpenStatus(HIMC context) { return IsContext(context) && InputContext::Get().IsOpen() ? TRUE : FALSE; }

BOOL ImmSetOpenStatus(HIMC context, BOOL open)
{
    if (!IsContext(context)) return FALSE;
    InputContext::Get().SetOpen(open != FALSE);
    return TRUE;
}

BOOL ImmSetCompositionFontA(HIMC context, const LOGFONTA* font)
{
    if (!IsContext(context) || !font) return FALSE;
    InputContext::Get().SetFont(*font);
    return TRUE;
}

BOOL ImmGetCompositionFontA(HIMC context, LOGFONTA* font)
{
    InputContext& input = InputContext::Get();
    // Fails until a font has been set, leaving the caller's structure untouched.
    if (!IsContext(context) || !font || !input.HasFont()) return FALSE;
    *font = input.Font();
    return TRUE;
}

BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form)
{
    if (!IsContext(context) || !form) return FALSE;
    InputContext::Get().SetForm(*form);
    return TRUE;
}

BOOL ImmGetCompositionWindow(HIMC context, COMPOSITIONFORM* form)
{
    if (!IsContext(context) || !form) return FALSE;
    *form = InputContext::Get().Form();
    return TRUE;
}

// Records the request and opens no dialog, hence FALSE every time. The data is read as
// REGISTERWORDA in register-word mode only; in other modes the word is recorded as null.
BOOL ImmConfigureIMEA(HKL, HWND owner, DWORD mode, LPVOID data)
{
    const char* word = nullptr;
    if (mode == IME_CONFIG_REGISTERWORD && data) word = static_cast<REGISTERWORDA*>(data)->lpWord;
    InputContext::Get().RecordConfigure(owner, mode, word);
    return FALSE;
}

// The thread id is ignored, so every thread gets the same layout.
HKL GetKeyboardLayout(DWORD) { return reinterpret_cast<HKL>(kJapaneseLayout); }
