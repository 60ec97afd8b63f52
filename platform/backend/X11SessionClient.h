#pragma once
// The program as a client of the desktop's session manager (XSMP over ICE), joined when
// SESSION_MANAGER names one. A log-out that lets clients ask the user becomes WM_QUERYENDSESSION
// to the main window, and its answer goes back to the manager (false cancels the log-out); the
// manager's Die becomes WM_ENDSESSION and ends the process, as the end of a Windows session does;
// a cancelled log-out, or a manager that goes away after the program agreed to end, becomes
// WM_ENDSESSION with false. Saves that end nothing are answered at once.

#include "platform/backend/X11Backend.h"

#include <deque>

typedef struct _SmcConn* SmcConn;

namespace pn::backend {

class X11SessionClient : public X11Service {
public:
    static X11SessionClient& Get();

    void Attach(X11Backend& backend) override;
    void Detach(X11Backend& backend) override;
    int Descriptor() override;
    bool Serve(bool readable) override;

    // Whether the program is a client of a session manager now.
    bool Joined() const { return connection_ != nullptr; }

private:
    enum class Step { Ask, Cancelled, Die };

    X11SessionClient() = default;
    void Leave();
    void ForgetAnswer();
    void SetProperties();
    void RunSteps();
    void Ask();

    static void OnSaveYourself(SmcConn connection, void* data, int saveType, int shutdown, int interactStyle, int fast);
    static void OnInteract(SmcConn connection, void* data);
    static void OnDie(SmcConn connection, void* data);
    static void OnSaveComplete(SmcConn connection, void* data);
    static void OnShutdownCancelled(SmcConn connection, void* data);

    SmcConn connection_ = nullptr;
    std::deque<Step> steps_;
    bool running_ = false;
    bool asking_ = false;
    bool cancelledWhileAsking_ = false;
    // The person's last answer let the session end, and no end or cancel has come since.
    bool agreed_ = false;
};

}  // namespace pn::backend
