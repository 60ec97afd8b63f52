#pragma once
// SIGTERM and SIGHUP ask the program to close, as its window's close box does: the handler only
// writes to a pipe that the backend's wait watches, and the request reaches the main window from
// the message loop, once no dialog holds it. SIGPIPE is ignored while the display is open, so that
// a connection that went away is reported by the write that met it.

#include "platform/backend/X11Backend.h"

#include <csignal>

namespace pn::backend {

class TerminationSignals : public X11Service {
public:
    static TerminationSignals& Get();

    void Attach(X11Backend& backend) override;
    void Detach(X11Backend& backend) override;
    int Descriptor() override { return readEnd_; }
    bool Serve(bool readable) override;

private:
    TerminationSignals() = default;

    int readEnd_ = -1;
    int writeEnd_ = -1;
    bool closeWanted_ = false;
    struct sigaction previousTerm_ {};
    struct sigaction previousHangUp_ {};
    struct sigaction previousPipe_ {};
};

}  // namespace pn::backend
