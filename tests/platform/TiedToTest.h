#pragma once
// A program a test starts ends with the test. Should the test process die first (a fatal error,
// a sanitizer's abort, the runner's time limit), a server or the program left running would hold
// the runner's output open and the whole run would wait for it. setpriv starts the program with
// a parent-death signal; it replaces itself with the program, so the pid stays the program's.

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

// `arguments` (the program's full path first) as run under setpriv, or unchanged where setpriv
// is missing.
inline std::vector<std::string> TiedToTest(std::vector<std::string> arguments)
{
    static const char setpriv[] = "/usr/bin/setpriv";
    if (access(setpriv, X_OK) != 0) return arguments;
    arguments.insert(arguments.begin(), {setpriv, "--pdeathsig", "KILL", "--"});
    return arguments;
}

// Asks a started program to end and reaps it; one still running after five seconds is killed.
inline void StopChild(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < 5000; waited += 10) {
        if (waitpid(pid, &status, WNOHANG) != 0) return;
        timespec pause{0, 10 * 1000000L};
        nanosleep(&pause, nullptr);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}
