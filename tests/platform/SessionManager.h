/*
 * Plays the manager's side of the X session protocol, so that a test can take its client through
 * saves and log-outs. Start opens the listeners and must succeed before Address is of use; after
 * that, messages are taken in only while the test calls Step or StepUntil. Step accepts
 * connections and lets libICE read them, which runs the static callbacks, and these note the
 * answers in log_, clientId_ and properties_. Requests such as LogOut and Die go to client_, the
 * latest client to connect, and what it answers shows only after further steps.
 */
#pragma once
// A small session manager on libSM for one test: it listens where SESSION_MANAGER will point,
// registers its clients and greets each with the save every manager sends a new client, asks
// them to save or to die when the test says so, and writes down what they answer. It runs in the
// test's own thread, one step at a time.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <time.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

class SessionManager {
public:
    SessionManager() = default;
    // From Start on libSM holds `this` as the callbacks' data, so the object must stay at one
    // address.
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;
    ~SessionManager()
    {
        // The session connection rests on an ICE connection, so it is released before that one is
        // closed. With negotiation off, IceCloseConnection closes at once instead of waiting for
        // the client to agree.
        if (client_) SmsCleanUp(client_);
        for (IceConn connection : connections_) {
            IceSetShutdownNegotiation(connection, False);
            IceCloseConnection(connection);
        }
        if (listeners_) IceFreeListenObjs(listenerCount_, listeners_);
    }

    bool Start()
    {
        // A client that goes away must not take the test with it.
        IceSetIOErrorHandler([](IceConn) {});
        char error[256] = {};
        if (!SmsInitialize("PennarilTest", "1", NewClient, this, AcceptHost, int(sizeof error), error)) return false;
        if (!IceListenForConnections(&listenerCount_, &listeners_, int(sizeof error), error)) return false;
        // SmsInitialize was given AcceptHost for the session protocol; the ICE set-up beneath it
        // asks the procedure of the listener it came in on.
        for (int n = 0; n < listenerCount_; ++n) IceSetHostBasedAuthProc(listeners_[n], AcceptHost);
        char* address = IceComposeNetworkIdList(listenerCount_, listeners_);
        address_ = address ? address : "";
        std::free(address);
        return !address_.empty();
    }
    // The value for SESSION_MANAGER.
    const std::string& Address() const { return address_; }

    // Takes the clients' messages that arrive within `timeoutMs`.
    void Step(int timeoutMs)
    {
        // The order counts: first the listeners, then the connections as they stand in
        // connections_, because the results are looked up by position below.
        std::vector<pollfd> watched;
        for (int n = 0; n < listenerCount_; ++n)
            watched.push_back({IceGetListenConnectionNumber(listeners_[n]), POLLIN, 0});
        for (IceConn connection : connections_) watched.push_back({IceConnectionNumber(connection), POLLIN, 0});
        // Zero means that the time ran out, a negative result that poll failed, for instance on a
        // signal. Either way nothing has changed, and StepUntil goes on until its own time is up.
        if (poll(watched.data(), nfds_t(watched.size()), timeoutMs) <= 0) return;
        for (int n = 0; n < listenerCount_; ++n) {
            if (!(watched[size_t(n)].revents & POLLIN)) continue;
            IceAcceptStatus status;
            // The client's set-up messages are still to come; later steps read them through
            // IceProcessMessages.
            if (IceConn connection = IceAcceptConnection(listeners_[n], &status)) connections_.push_back(connection);
        }
        // Only the connections that were polled: those accepted just now sit at the end of
        // connections_ and have no entry in `watched`. With 2 listeners and 1 older connection
        // `watched` has 3 entries, so 3 - 2 = 1 is taken. It is a copy because the loop erases
        // from connections_.
        std::vector<IceConn> current(connections_.begin(), connections_.begin() + long(watched.size()) - listenerCount_);
        for (size_t n = 0; n < current.size(); ++n) {
            if (!(watched[size_t(listenerCount_) + n].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            IceConn connection = current[n];
            IceProcessMessagesStatus status = IceProcessMessages(connection, nullptr, nullptr);
            // A connection ends here either because reading it failed or because Closed marked it
            // during this very call. Closed cannot close it itself, as libICE is still working on
            // it then.
            if (status != IceProcessMessagesSuccess || closing_ == connection) {
                if (closing_ == connection) closing_ = nullptr;
                // A client that went away without a word.
                if (client_ && SmsGetIceConnection(client_) == connection) {
                    // Closed has not run for this client, so its session connection is still held.
                    // Clearing client_ keeps later requests and the destructor off it.
                    SmsCleanUp(client_);
                    client_ = nullptr;
                }
                // On IceProcessMessagesConnectionClosed libICE has already freed the connection,
                // and closing it again would touch freed memory.
                if (status != IceProcessMessagesConnectionClosed) {
                    IceSetShutdownNegotiation(connection, False);
                    IceCloseConnection(connection);
                }
                std::erase(connections_, connection);
            }
        }
    }
    // Steps until `done`; false when it did not come within `timeoutMs`.
    bool StepUntil(const std::function<bool()>& done, int timeoutMs = 10000)
    {
        long end = NowMs() + timeoutMs;
        while (!done()) {
            // The condition is tested before the clock, so something that arrives in the last step
            // still counts. Steps of 20 ms keep the overrun small.
            if (NowMs() >= end) return false;
            Step(20);
        }
        return true;
    }

    // What the client did, one line each: "registered", "interact-request", "interact-done 0|1"
    // (1: cancel the log-out), "save-done 0|1", "closed".
    const std::vector<std::string>& Log() const { return log_; }
    bool Logged(const std::string& line) const
    {
        for (const std::string& entry : log_)
            if (entry == line) return true;
        return false;
    }
    // Lets a test tell a new "save-done 1" from the one that answered the save sent at
    // registration.
    void ClearLog() { log_.clear(); }
    // The properties the client set, each value's pieces joined by blanks.
    const std::map<std::string, std::string>& Properties() const { return properties_; }
    // True as soon as the protocol is set up, which comes before "registered" is logged.
    bool HasClient() const { return client_ != nullptr; }
    const std::string& ClientId() const { return clientId_; }

    // A log-out: save, and ask the user when `interactStyle` lets the client do so.
    // Each asks nothing of a client that is gone.
    void LogOut(int interactStyle = SmInteractStyleAny)
    {
        // The True announces a shutdown, so the client then waits for Die or CancelLogOut.
        if (client_) SmsSaveYourself(client_, SmSaveBoth, True, interactStyle, False);
    }
    // A save that ends nothing.
    void Checkpoint()
    {
        if (client_) SmsSaveYourself(client_, SmSaveLocal, False, SmInteractStyleAny, False);
    }
    void CancelLogOut()
    {
        if (client_) SmsShutdownCancelled(client_);
    }
    void Die()
    {
        if (client_) SmsDie(client_);
    }

private:
    static long NowMs()
    {
        // The monotonic clock keeps a change of the system time from stretching or cutting a
        // timeout.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return long(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }
    static Bool AcceptHost(char*) { return True; }

    static Status NewClient(SmsConn connection, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks, char**)
    {
        auto* manager = static_cast<SessionManager*>(data);
        // The callbacks are static, so the manager travels as `data`. Each bit in the mask needs
        // its callback filled in below, even where the test has no use for the request.
        manager->client_ = connection;
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
                SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
                SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
                SmsGetPropertiesProcMask;
        callbacks->register_client = {Register, data};
        callbacks->interact_request = {InteractRequest, data};
        callbacks->interact_done = {InteractDone, data};
        callbacks->save_yourself_request = {[](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}, data};
        callbacks->save_yourself_phase2_request = {[](SmsConn, SmPointer) {}, data};
        callbacks->save_yourself_done = {SaveDone, data};
        callbacks->close_connection = {Closed, data};
        callbacks->set_properties = {SetProperties, data};
        callbacks->delete_properties = {[](SmsConn, SmPointer, int, char** names) { std::free(names); }, data};
        callbacks->get_properties = {[](SmsConn connection, SmPointer) { SmsReturnProperties(connection, 0, nullptr); },
                                     data};
        return 1;
    }
    static Status Register(SmsConn connection, SmPointer data, char* previousId)
    {
        auto* manager = static_cast<SessionManager*>(data);
        // An id from an earlier session is dropped unread: the client gets a fresh one either way.
        // free accepts the null of a client that had none.
        std::free(previousId);
        char* id = SmsGenerateClientID(connection);
        if (!id) return 0;
        manager->clientId_ = id;
        SmsRegisterClientReply(connection, id);
        std::free(id);
        manager->log_.push_back("registered");
        // What every manager sends a client that starts afresh.
        SmsSaveYourself(connection, SmSaveLocal, False, SmInteractStyleNone, False);
        return 1;
    }
    static void InteractRequest(SmsConn connection, SmPointer data, int)
    {
        static_cast<SessionManager*>(data)->log_.push_back("interact-request");
        // Granted at once, so the client may put its question to the user without a further call
        // from the test.
        SmsInteract(connection);
    }
    static void InteractDone(SmsConn, SmPointer data, Bool cancel)
    {
        static_cast<SessionManager*>(data)->log_.push_back(cancel ? "interact-done 1" : "interact-done 0");
    }
    static void SaveDone(SmsConn, SmPointer data, Bool success)
    {
        static_cast<SessionManager*>(data)->log_.push_back(success ? "save-done 1" : "save-done 0");
    }
    static void Closed(SmsConn connection, SmPointer data, int count, char** reasons)
    {
        auto* manager = static_cast<SessionManager*>(data);
        manager->log_.push_back("closed");
        // Taken before SmsCleanUp frees the session connection, which is the only way to it from
        // here. Step closes the ICE connection once IceProcessMessages returns.
        manager->closing_ = SmsGetIceConnection(connection);
        if (manager->client_ == connection) manager->client_ = nullptr;
        SmFreeReasons(count, reasons);
        SmsCleanUp(connection);
    }
    static void SetProperties(SmsConn, SmPointer data, int count, SmProp** properties)
    {
        auto* manager = static_cast<SessionManager*>(data);
        for (int n = 0; n < count; ++n) {
            std::string value;
            for (int v = 0; v < properties[n]->num_vals; ++v) {
                if (v) value += ' ';
                const SmPropValue& piece = properties[n]->vals[v];
                // A CARD8 is one raw byte, so it is written as a number: the byte 2 becomes "2".
                // Other types are appended by length, since their pieces need not end in a NUL;
                // "edit" and "a.txt" become "edit a.txt".
                if (std::string(properties[n]->type) == SmCARD8)
                    value += std::to_string(int(*static_cast<unsigned char*>(piece.value)));
                else
                    value.append(static_cast<const char*>(piece.value), size_t(piece.length));
            }
            manager->properties_[properties[n]->name] = value;
            SmFreeProperty(properties[n]);
        }
        // The callback owns what it is given: each property is freed in the loop, the array here.
        std::free(properties);
    }

    int listenerCount_ = 0;
    IceListenObj* listeners_ = nullptr;
    std::string address_;
    std::vector<IceConn> connections_;
    // Set by Closed and cleared by Step around the same IceProcessMessages call.
    IceConn closing_ = nullptr;
    SmsConn client_ = nullptr;
    std::string clientId_;
    std::vector<std::string> log_;
    std::map<std::string, std::string> properties_;
};
