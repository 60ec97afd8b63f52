#pragma once
// A real input method for one test: a session bus of its own, the IBus daemon with its XIM front
// end and Anthy as its engine, all on the test's X server with a scratch folder as their home.
// Ctrl+J switches Anthy on and off; romaji composes; Space converts; Return commits.

#include "tests/platform/DesktopTool.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <dirent.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

class IbusServer {
public:
    // The programs it needs, or the first one missing.
    static std::string Missing()
    {
        for (const char* program : {"ibus-daemon", "ibus", "dbus-daemon"})
            if (DesktopTool::Find(program).empty()) return program;
        return std::string();
    }

    // `home` is a host folder of the test's own.
    bool Start(const std::string& display, const std::string& home)
    {
        // A bus of its own that starts no services: only what the test starts runs.
        std::string address = home + "/bus";
        std::string config = home + "/bus.conf";
        DesktopTool::WriteFile(config, "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                                       "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
                                       "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                       "<allow user=\"*\"/></policy></busconfig>");
        if (!bus.Start({"dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"}, display, "", address))
            return false;
        for (int i = 0; i < 500 && DesktopTool::ReadFile(address).find('\n') == std::string::npos; ++i)
            DesktopTool::Idle(nullptr, 10);
        std::string busAddress = DesktopTool::ReadFile(address);
        if (busAddress.empty()) return false;
        busAddress.pop_back();
        // Debian's own programs, not whatever else a PATH may put first (Anthy's engine is Python).
        environment = {"PATH=/usr/bin:/bin", "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
                       "DBUS_SESSION_BUS_ADDRESS=" + busAddress, "GSETTINGS_BACKEND=memory", "LC_ALL=C.UTF-8", "NO_AT_BRIDGE=1"};
        display_ = display;
        home_ = home;
        return StartDaemon();
    }

    // The daemon (and with it its XIM front end) killed and started again on the same bus, as
    // a person restarts the input method.
    bool RestartDaemon()
    {
        StopDaemon();
        return StartDaemon();
    }

    // Only the daemon ends; its XIM front end goes with it. Gone once the server's selection
    // has no owner.
    void StopDaemon()
    {
        daemon.Stop();
        Display* display = XOpenDisplay(display_.c_str());
        if (!display) return;
        Atom server = XInternAtom(display, "@server=ibus", False);
        for (int i = 0; i < 500 && XGetSelectionOwner(display, server) != None; ++i) DesktopTool::Idle(nullptr, 10);
        XCloseDisplay(display);
    }

    bool StartDaemon()
    {
        const std::string& display = display_;
        if (!daemon.Start({"ibus-daemon", "--xim", "--panel=disable", "--emoji-extension=disable",
                           "--config=/usr/libexec/ibus-memconf"},
                          display, "", "", environment))
            return false;
        if (!WaitForServer(display, "@server=ibus")) return false;
        // The engine is known once the daemon has read its components; "ibus engine" then says it.
        std::string current = home_ + "/engine";
        for (int i = 0; i < 100; ++i) {
            DesktopTool set, ask;
            if (set.Start({"ibus", "engine", "anthy"}, display, "", "", environment)) set.Wait(nullptr);
            if (ask.Start({"ibus", "engine"}, display, "", current, environment) && ask.Wait(nullptr) &&
                DesktopTool::ReadFile(current) == "anthy\n")
                return true;
            DesktopTool::Idle(nullptr, 100);
        }
        return false;
    }

    void Stop()
    {
        daemon.Stop();
        bus.Stop();
    }

    // The daemon's XIM front end, the process that answers the programs; 0 when not found. The
    // daemon starts it apart from itself, so it is known by its display.
    pid_t FrontEnd() const
    {
        DIR* processes = opendir("/proc");
        if (!processes) return 0;
        pid_t found = 0;
        const std::string ours = std::string(1, '\0') + "DISPLAY=" + display_ + '\0';
        while (dirent* entry = readdir(processes)) {
            const pid_t pid = pid_t(std::atoi(entry->d_name));
            const std::string folder = std::string("/proc/") + entry->d_name;
            if (pid <= 0 || DesktopTool::ReadFile(folder + "/comm") != "ibus-x11\n") continue;
            if (('\0' + DesktopTool::ReadFile(folder + "/environ")).find(ours) != std::string::npos) found = pid;
        }
        closedir(processes);
        return found;
    }

    // Waits until a client's input context has the input method's focus: the client joined the
    // input method and told it its window has the keyboard. The engine set at the start goes with
    // the focus, so Anthy takes the keys typed from then on. False when that did not come within
    // `seconds`.
    bool WaitForFocusedClient(int seconds = 30)
    {
        // The daemon's own context, the first it makes, has the focus while no client's has. Asked
        // by IBus's own Python binding (Debian's Python, as the engine's), in one process that asks
        // again until a client's has it.
        static const char ask[] = "import sys, time, gi\n"
                                  "gi.require_version('IBus', '1.0')\n"
                                  "from gi.repository import IBus\n"
                                  "end = time.monotonic() + float(sys.argv[1])\n"
                                  "bus = None\n"
                                  "while time.monotonic() < end:\n"
                                  "    if bus is None or not bus.is_connected(): bus = IBus.Bus()\n"
                                  "    focused = bus.current_input_context() if bus.is_connected() else None\n"
                                  "    if focused and focused != '/org/freedesktop/IBus/InputContext_1': sys.exit(0)\n"
                                  "    time.sleep(0.05)\n"
                                  "sys.exit(1)\n";
        DesktopTool asking;
        return asking.Start({"env", "python3", "-c", ask, std::to_string(seconds)}, display_, "", "", environment) &&
               asking.Wait(nullptr, (seconds + 30) * 1000);
    }

    // The daemon itself, behind its XIM front end; 0 when it does not run.
    pid_t Daemon() const { return daemon.Pid(); }

    // What the programs of the input method run with.
    std::vector<std::string> environment;

private:
    // Ready once it names itself among the root window's input method servers and owns its name.
    static bool WaitForServer(const std::string& displayName, const char* name)
    {
        Display* display = XOpenDisplay(displayName.c_str());
        if (!display) return false;
        Atom servers = XInternAtom(display, "XIM_SERVERS", False);
        bool ready = false;
        for (int i = 0; i < 1000 && !ready; ++i) {
            Atom type;
            int format;
            unsigned long count = 0, after;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, DefaultRootWindow(display), servers, 0, 64, False, XA_ATOM, &type, &format,
                                   &count, &after, &data) == Success && data) {
                for (unsigned long k = 0; k < count && !ready; ++k) {
                    char* atomName = XGetAtomName(display, reinterpret_cast<Atom*>(data)[k]);
                    ready = atomName && std::strcmp(atomName, name) == 0 &&
                            XGetSelectionOwner(display, reinterpret_cast<Atom*>(data)[k]) != None;
                    if (atomName) XFree(atomName);
                }
                XFree(data);
            }
            if (!ready) DesktopTool::Idle(nullptr, 10);
        }
        XCloseDisplay(display);
        return ready;
    }

    DesktopTool bus;
    DesktopTool daemon;
    std::string display_;
    std::string home_;
};
