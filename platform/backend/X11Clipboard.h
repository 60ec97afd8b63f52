#pragma once
// The layer's clipboard joined to the X CLIPBOARD selection. What the program sets is offered
// to other clients (TARGETS, UTF-8 text, PNG and BMP pictures, the private format under its
// registered name), large data by INCR; what another client owns is read from its targets and
// converted. An owner that does not answer within a second makes the format unavailable. At
// the end the program's data is handed to a running clipboard manager.

#include "platform/backend/X11Backend.h"
#include "platform/controls/ClipboardStore.h"

#include <cstddef>
#include <memory>

namespace pn::backend {

class X11Clipboard : public X11Service, public pn::controls::ClipboardHost {
public:
    static X11Clipboard& Get();

    void Attach(X11Backend& backend) override;
    void Detach(X11Backend& backend) override;
    bool FilterEvent(XEvent& event) override;

    void Claim() override;
    bool IsForeign() override;
    bool Offers(UINT format) override;
    HANDLE Fetch(UINT format) override;

    // Characters of the last text read from another client that CP932 could not hold.
    size_t LastReplacedCount() const override { return lastReplaced_; }
    // How long to wait for another client before giving up, in milliseconds.
    void SetTimeout(int milliseconds) { timeoutMs_ = milliseconds; }

private:
    X11Clipboard();
    class Impl;
    std::unique_ptr<Impl> impl_;
    size_t lastReplaced_ = 0;
    int timeoutMs_ = 1000;
};

}  // namespace pn::backend
