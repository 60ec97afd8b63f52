#pragma once
// The desktop's input method (XIM, chosen by XMODIFIERS) behind the layer's input context. The
// composition is drawn by the layer from the pre-edit callbacks where the input method offers
// them (on-the-spot), else by the input method at the spot the program gives (over-the-spot).
// Committed text goes to the focus window as WM_IME_REPORT IR_STRING; an input method that
// goes away leaves plain typing, and one that comes (back) is joined.

#include "platform/backend/X11Backend.h"
#include "platform/user/InputContext.h"

#include <memory>

namespace pn::backend {

class X11InputMethod : public X11Service, public pn::user::InputMethodHost {
public:
    enum class Style { Absent, OnTheSpot, OverTheSpot, Root };

    static X11InputMethod& Get();
    // Xlib hands input-method text over in the locale's encoding: the character types become UTF-8.
    // Called before the process starts other threads, which may read the locale.
    static void UseUtf8Locale();

    void Attach(X11Backend& backend) override;
    void Detach(X11Backend& backend) override;
    bool FilterEvent(XEvent& event) override;
    int LookupKeyText(XEvent& key, char* utf8, int size, unsigned long* keysym) override;

    void OpenChanged(bool open) override;
    void PlacementChanged() override;

    // How the input method in use shows its composition; Absent while there is none.
    Style CurrentStyle() const;

    class Impl;

private:
    X11InputMethod();
    std::unique_ptr<Impl> impl_;
};

}  // namespace pn::backend
