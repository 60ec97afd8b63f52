#pragma once
// A desktop program (xclip, an input method server) run by a test on the test's own X server:
// found on PATH, started with DISPLAY set, waited for while the X11 backend keeps answering the
// server, and stopped at the end.

#include "platform/backend/X11Backend.h"
#include "tests/platform/TiedToTest.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

class DesktopTool {
public:
    DesktopTool() = default;
    DesktopTool(const DesktopTool&) = delete;
    DesktopTool& operator=(const DesktopTool&) = delete;
    ~DesktopTool() { Stop(); }

    static std::string Find(const char* name)
    {
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        for (size_t start = 0; start <= dirs.size();) {
            size_t end = dirs.find(':', start);
            if (end == std::string::npos) end = dirs.size();
            std::string candidate = dirs.substr(start, end - start) + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
            start = end + 1;
        }
        return std::string();
    }

    // Starts `arguments` (the first is the program's name) with DISPLAY and the extra
    // variables; stdin from `input` (a host path) when given, stdout to `output` when given.
    bool Start(const std::vector<std::string>& arguments, const std::string& display, const std::string& input = "",
               const std::string& output = "", const std::vector<std::string>& variables = {})
    {
        std::string program = Find(arguments[0].c_str());
        if (program.empty()) return false;
        std::vector<std::string> args = arguments;
        args[0] = program;
        args = TiedToTest(args);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env{"DISPLAY=" + display};
        env.insert(env.end(), variables.begin(), variables.end());
        // The given variables replace the test's own of the same name.
        for (char** e = environ; *e; ++e) {
            std::string entry(*e);
            bool replaced = false;
            for (const std::string& given : env)
                if (entry.compare(0, entry.find('=') + 1, given, 0, given.find('=') + 1) == 0) replaced = true;
            if (!replaced) env.push_back(entry);
        }
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.empty() ? "/dev/null" : output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int spawned = posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) pid_ = 0;
        return spawned == 0;
    }

    // Waits for the program to end, handling the backend's X events meanwhile.
    bool Wait(pn::backend::X11Backend* backend, int timeoutMs = 10000)
    {
        for (int waited = 0; pid_ > 0 && waited < timeoutMs; waited += 5) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
            Idle(backend, 5);
        }
        return false;
    }

    void Stop()
    {
        if (pid_ <= 0) return;
        StopChild(pid_);
        pid_ = 0;
    }

    bool Running() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Handles the backend's X events for a while.
    static void Idle(pn::backend::X11Backend* backend, int milliseconds)
    {
        if (backend) backend->Pump();
        timespec pause{0, long(milliseconds) * 1000000};
        nanosleep(&pause, nullptr);
        if (backend) backend->Pump();
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

private:
    pid_t pid_ = 0;
};
