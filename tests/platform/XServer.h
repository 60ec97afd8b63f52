#pragma once
// A private Xvfb for one test: started on a display it picks itself (-displayfd), stopped and
// reaped at the end. Tests skip when Xvfb is not installed at all.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <poll.h>

#include "tests/platform/TiedToTest.h"

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

class XServer {
public:
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() { Stop(); }

    // The Xvfb program on PATH, empty when it is not installed.
    static std::string Program()
    {
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        size_t start = 0;
        while (start <= dirs.size()) {
            size_t end = dirs.find(':', start);
            if (end == std::string::npos) end = dirs.size();
            std::string candidate = dirs.substr(start, end - start) + "/Xvfb";
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
            start = end + 1;
        }
        return std::string();
    }

    // extraArguments: e.g. {"-extension", "MIT-SHM"} for a server without shared memory.
    bool Start(const std::vector<std::string>& extraArguments = {}, const char* screenSize = "1280x1024x24")
    {
        std::string program = Program();
        if (program.empty()) return false;
        // What runs on a test's display belongs to no desktop session of the one who runs the tests.
        unsetenv("SESSION_MANAGER");
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return false;
        std::vector<std::string> arguments = {program, "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                                              screenSize, "-nolisten", "tcp", "-noreset"};
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        arguments = TiedToTest(arguments);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int spawned = posix_spawn(&pid_, arguments[0].c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        if (spawned != 0) {
            pid_ = 0;
            close(pipeFds[0]);
            return false;
        }
        // The server writes its display number once it accepts connections.
        std::string number;
        for (;;) {
            pollfd ready{pipeFds[0], POLLIN, 0};
            if (poll(&ready, 1, 10000) <= 0) break;
            char c;
            if (read(pipeFds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(pipeFds[0]);
        if (number.empty()) {
            Stop();
            return false;
        }
        name_ = ":" + number;
        return true;
    }

    void Stop()
    {
        if (pid_ <= 0) return;
        StopChild(pid_);
        pid_ = 0;
    }

    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = 0;
    std::string name_;
};
