#pragma once
// The program's one input context: open status, composition font and window, the composition in
// progress and the committed texts on their way to the focus window. An input method reaches it
// from a backend (or from the test API); the context tells that input method what the program
// changed through an InputMethodHost.

#include "platform/gdi/PixelImage.h"
#include "platform/win32/Ime.h"
#include "platform/win32/User.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace pn::user {

class InputMethodHost {
public:
    virtual ~InputMethodHost() = default;
    // The program opened or closed the input method. Closing while composing: the host may
    // commit what its input method holds; whatever the layer still shows is committed after.
    virtual void OpenChanged(bool open) = 0;
    // Where or in which font the composition shows may have changed.
    virtual void PlacementChanged() = 0;
};

// Where a composition shows, in screen coordinates.
struct CompositionPlacement {
    HWND window = nullptr;  // the window the composition serves
    POINT point{0, 0};      // the start: its top left corner (top right when vertical)
    RECT area{0, 0, 0, 0};  // where it may run and wrap
    LOGFONTA font{};
    bool vertical = false;
};

class InputContext {
public:
    // How a stretch of the composition looks, bit flags per byte of its text.
    enum Look : uint8_t {
        kPlain = 0,
        kUnderline = 1,  // still being typed or converted
        kTarget = 2,     // the clause being converted: shown inverted
    };
    struct ConfigureRequest {
        HWND owner;
        DWORD mode;
        std::string word;  // the word to register, CP932
    };

    static InputContext& Get();
    HIMC Handle() const;

    // ------------------------------------------------------------ the program's side
    bool IsOpen() const { return open_; }
    void SetOpen(bool open);
    bool HasFont() const { return hasFont_; }
    const LOGFONTA& Font() const { return font_; }
    void SetFont(const LOGFONTA& font);
    const COMPOSITIONFORM& Form() const { return form_; }
    void SetForm(const COMPOSITIONFORM& form);
    void RecordConfigure(HWND owner, DWORD mode, const char* word);
    const std::vector<ConfigureRequest>& ConfigureRequests() const { return configure_; }

    // Whether what is typed now goes through the input method: no menu is open and the focus
    // window (the active one when none has the focus) has the context.
    bool FocusTakesText() const;

    // The placement for the focus window now: the program's composition window while that
    // window (the one that had the focus when it was set) has the focus, else the caret of the
    // focus window in the window's own font.
    CompositionPlacement Placement() const;

    // ------------------------------------------------------------ the input method's side
    void SetHost(InputMethodHost* host) { host_ = host; }
    InputMethodHost* Host() const { return host_; }
    // The user switched the input method on or off.
    void OpenChangedByInputMethod(bool open);
    void StartComposition();
    // The whole composition as it stands: text in CP932, one look per byte (missing looks are
    // underlined), the cursor as a byte offset.
    void UpdateComposition(const std::string& text, const std::vector<uint8_t>& looks, int cursor);
    // The composition ends without a result (cancelled, or followed by Commit).
    void EndComposition();
    // A result for the focus window. It waits in the input queue behind the keys typed before
    // it, and goes out as WM_IME_REPORT IR_STRING when retrieved.
    void Commit(const std::string& text);
    // The input method went away: its composition is dropped; typing goes on as plain keys.
    void InputMethodGone();
    // While false the input method draws its composition itself.
    void SetLayerDrawsComposition(bool draws)
    {
        layerDraws_ = draws;
        ++generation_;
    }

    bool IsComposing() const { return composing_; }
    const std::string& CompositionText() const { return text_; }
    const std::vector<uint8_t>& CompositionLooks() const { return looks_; }
    int CompositionCursor() const { return cursor_; }
    const CompositionPlacement& CompositionPlace() const { return place_; }

    // Called by the input router when the result event is retrieved.
    void DeliverNextResult();
    // The composition drawn over a copy of the screen; answers where it drew.
    RECT DrawOverlay(pn::gdi::PixelImage& frame) const;
    // Counts every change of what DrawOverlay would draw.
    unsigned OverlayGeneration() const { return generation_; }

    void Reset();

private:
    InputContext() = default;
    void Deliver(const std::string& text);
    void NotifyOpen(UINT report);

    bool open_ = false;
    bool hasFont_ = false;
    LOGFONTA font_{};
    COMPOSITIONFORM form_{};
    HWND formWindow_ = nullptr;
    std::vector<ConfigureRequest> configure_;

    InputMethodHost* host_ = nullptr;
    bool layerDraws_ = true;
    bool composing_ = false;
    std::string text_;
    std::vector<uint8_t> looks_;
    int cursor_ = 0;
    CompositionPlacement place_;
    std::deque<std::string> results_;
    unsigned generation_ = 0;
};

}  // namespace pn::user
