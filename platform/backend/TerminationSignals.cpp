/*
 * Turns a termination signal into a byte on a pipe, and a readable pipe into a close request that
 * stays pending until the main window takes it.
 */
#include "platform/backend/TerminationSignals.h"

#include "platform/backend/SessionEnd.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace pn::backend {

namespace {

volatile sig_atomic_t signalPipe = -1;

void NoteSignal(int)
{
    // write may change errno, which the interrupted code may be about to read.
    int saved = errno;
    char byte = 1;
    // The pipe does not block: when it is full the byte is dropped, and those already there still
    // wake the reader.
    if (signalPipe >= 0) (void)!write(signalPipe, &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignals& TerminationSignals::Get()
{
    static TerminationSignals signals;
    return signals;
}

void TerminationSignals::Attach(X11Backend&)
{
    if (readEnd_ >= 0) return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    signalPipe = writeEnd_;
    closeWanted_ = false;
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &previousTerm_);
    sigaction(SIGHUP, &action, &previousHangUp_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previousPipe_);
}

void TerminationSignals::Detach(X11Backend&)
{
    if (readEnd_ < 0) return;
    // Handlers go back before the pipe closes, so that no late signal writes to a closed
    // descriptor.
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGHUP, &previousHangUp_, nullptr);
    sigaction(SIGPIPE, &previousPipe_, nullptr);
    signalPipe = -1;
    close(readEnd_);
    close(writeEnd_);
    readEnd_ = writeEnd_ = -1;
    closeWanted_ = false;
}

bool TerminationSignals::Serve(bool readable)
{
    if (readable) {
        char bytes[64];
        // Draining the pipe makes one request of several signals.
        while (read(readEnd_, bytes, sizeof bytes) > 0) {
        }
        closeWanted_ = true;
    }
    if (!closeWanted_ || !SessionEnd::RequestClose()) return false;
    closeWanted_ = false;
    return true;
}

}  // namespace pn::backend
