#include "platform/backend/X11SessionClient.h"

#include "platform/backend/SessionEnd.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace pn::backend {

namespace {

// A manager that goes away takes nothing else with it (libICE's own handler ends the process).
void IgnoreIceError(IceConn) {}

std::string ProgramFile()
{
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string("pennaril");
}

std::string UserName()
{
    if (const passwd* entry = getpwuid(getuid())) return entry->pw_name;
    return std::to_string(getuid());
}

}  // namespace

X11SessionClient& X11SessionClient::Get()
{
    static X11SessionClient client;
    return client;
}

void X11SessionClient::Attach(X11Backend& backend)
{
    const char* manager = std::getenv("SESSION_MANAGER");
    if (connection_ || !manager || !*manager) return;
    IceSetIOErrorHandler(IgnoreIceError);
    SmcCallbacks callbacks{};
    callbacks.save_yourself.callback = OnSaveYourself;
    callbacks.save_yourself.client_data = this;
    callbacks.die.callback = OnDie;
    callbacks.die.client_data = this;
    callbacks.save_complete.callback = OnSaveComplete;
    callbacks.save_complete.client_data = this;
    callbacks.shutdown_cancelled.callback = OnShutdownCancelled;
    callbacks.shutdown_cancelled.client_data = this;
    unsigned long mask =
        SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask | SmcShutdownCancelledProcMask;
    char* clientId = nullptr;
    char error[256] = {};
    connection_ = SmcOpenConnection(nullptr, this, SmProtoMajor, SmProtoMinor, mask, &callbacks, nullptr, &clientId,
                                    int(sizeof error), error);
    // Without a manager that answers, the program runs as if there were none.
    if (!connection_) return;
    fcntl(IceConnectionNumber(SmcGetIceConnection(connection_)), F_SETFD, FD_CLOEXEC);
    steps_.clear();
    asking_ = cancelledWhileAsking_ = agreed_ = false;
    SetProperties();
    // The manager finds the program's window by the id it gave.
    if (clientId && backend.XWindow()) {
        Display* display = backend.XDisplay();
        ::Window window = backend.XWindow();
        XChangeProperty(display, window, XInternAtom(display, "SM_CLIENT_ID", False), XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<unsigned char*>(clientId), int(std::strlen(clientId)));
        XChangeProperty(display, window, XInternAtom(display, "WM_CLIENT_LEADER", False), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&window), 1);
        XFlush(display);
    }
    std::free(clientId);
}

void X11SessionClient::Detach(X11Backend&) { Leave(); }

void X11SessionClient::Leave()
{
    if (!connection_) return;
    SmcCloseConnection(connection_, 0, nullptr);
    connection_ = nullptr;
    steps_.clear();
}

// A session end the program agreed to that no longer comes: the program is told the session goes
// on, so that what it answered does not stand for a later end nobody asks about.
void X11SessionClient::ForgetAnswer()
{
    if (!agreed_) return;
    agreed_ = false;
    SessionEnd::Notify(false);
}

void X11SessionClient::SetProperties()
{
    std::string program = ProgramFile();
    std::string user = UserName();
    std::string process = std::to_string(getpid());
    char never = SmRestartNever;
    SmPropValue programValue{int(program.size()), program.data()};
    SmPropValue userValue{int(user.size()), user.data()};
    SmPropValue processValue{int(process.size()), process.data()};
    SmPropValue neverValue{1, &never};
    SmProp properties[] = {
        {const_cast<char*>(SmProgram), const_cast<char*>(SmARRAY8), 1, &programValue},
        {const_cast<char*>(SmUserID), const_cast<char*>(SmARRAY8), 1, &userValue},
        {const_cast<char*>(SmProcessID), const_cast<char*>(SmARRAY8), 1, &processValue},
        {const_cast<char*>(SmCloneCommand), const_cast<char*>(SmLISTofARRAY8), 1, &programValue},
        {const_cast<char*>(SmRestartCommand), const_cast<char*>(SmLISTofARRAY8), 1, &programValue},
        // The program keeps no session state of its own to come back to.
        {const_cast<char*>(SmRestartStyleHint), const_cast<char*>(SmCARD8), 1, &neverValue},
    };
    SmProp* list[std::size(properties)];
    for (size_t n = 0; n < std::size(properties); ++n) list[n] = &properties[n];
    SmcSetProperties(connection_, int(std::size(list)), list);
}

int X11SessionClient::Descriptor()
{
    return connection_ ? IceConnectionNumber(SmcGetIceConnection(connection_)) : -1;
}

bool X11SessionClient::Serve(bool readable)
{
    if (!connection_) return false;
    if (readable && IceProcessMessages(SmcGetIceConnection(connection_), nullptr, nullptr) == IceProcessMessagesIOError) {
        // The manager went away; the program goes on without one.
        Leave();
        ForgetAnswer();
        return false;
    }
    if (steps_.empty() || running_) return false;
    RunSteps();
    return true;
}

// The manager's requests are answered here, outside libSM's callbacks: answering may take the
// program's dialogs, whose message loops read the manager's connection again.
void X11SessionClient::RunSteps()
{
    running_ = true;
    while (!steps_.empty() && connection_) {
        Step step = steps_.front();
        steps_.pop_front();
        switch (step) {
        case Step::Ask: Ask(); break;
        case Step::Cancelled:
            agreed_ = false;
            SessionEnd::Notify(false);
            break;
        case Step::Die:
            SessionEnd::Notify(true);
            Leave();
            std::_Exit(0);
        }
    }
    running_ = false;
}

void X11SessionClient::Ask()
{
    asking_ = true;
    cancelledWhileAsking_ = false;
    bool mayEnd = SessionEnd::Query();
    asking_ = false;
    agreed_ = mayEnd;
    // The manager went away while the person answered: no session end follows the answer.
    if (!connection_) {
        ForgetAnswer();
        return;
    }
    // A log-out the manager cancelled meanwhile wants no answer of the interaction.
    if (!cancelledWhileAsking_) SmcInteractDone(connection_, mayEnd ? False : True);
    SmcSaveYourselfDone(connection_, True);
}

void X11SessionClient::OnSaveYourself(SmcConn connection, void* data, int, int shutdown, int interactStyle, int)
{
    auto* client = static_cast<X11SessionClient*>(data);
    // The program keeps no state for a checkpoint; only a log-out that lets it ask matters.
    if (shutdown && interactStyle == SmInteractStyleAny &&
        SmcInteractRequest(connection, SmDialogNormal, OnInteract, client))
        return;
    SmcSaveYourselfDone(connection, True);
}

void X11SessionClient::OnInteract(SmcConn, void* data)
{
    static_cast<X11SessionClient*>(data)->steps_.push_back(Step::Ask);
}

void X11SessionClient::OnDie(SmcConn, void* data) { static_cast<X11SessionClient*>(data)->steps_.push_back(Step::Die); }

void X11SessionClient::OnSaveComplete(SmcConn, void*) {}

void X11SessionClient::OnShutdownCancelled(SmcConn, void* data)
{
    auto* client = static_cast<X11SessionClient*>(data);
    if (client->asking_) client->cancelledWhileAsking_ = true;
    client->steps_.push_back(Step::Cancelled);
}

}  // namespace pn::backend
