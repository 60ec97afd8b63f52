#pragma once
// The whole program in this process on the headless screen, for benchmarks that measure what a
// person does in it: a settings folder of the benchmark's own, the About box of the start left
// out, and steps taken each time the program's own message loop waits for input.
#include "bench/ScratchFolder.h"
#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"
#include "shell/Application.h"
#include "shell/DialogBase.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"
#include "shell/PopupMessage.h"
#include "document/Document.h"
#include "document/DocumentBody.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace bench {

inline double NowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// A settings folder of the run's own, so that no run reads or writes the user's settings, made
// once and removed at the run's end; measured without the About box, which a person closes in
// their own time. Its path.
inline const std::string& UseOwnSettingsFolder()
{
    static const ScratchFolder folder("pn-bench-");
    static const bool ready = [] {
        setenv("PENNARIL_HOME", folder.Path().c_str(), 1);
        std::ofstream settings(folder.Path() + "/pn.ini");
        settings << "[pn3]\r\nstartup-about=No\r\n";
        return true;
    }();
    (void)ready;
    return folder.Path();
}

inline std::function<bool(DocumentWindow*)>& ProgramStep()
{
    static std::function<bool(DocumentWindow*)> step;
    return step;
}

// A plain function, not a closure: the queue of idle actions may move while this one runs.
inline bool TakeProgramStep()
{
    if (GetTopModalDialog() || !CurrentDocumentWindow)
        return false;
    if (ProgramStep()(CurrentDocumentWindow))
    {
        pn::testing::WhenIdle(&TakeProgramStep);
        return true;
    }
    CurrentDocumentWindow->GetDocument()->GetBody()->SetModified(false);
    pn::testing::PressKeyWith(VK_F4, {VK_MENU});
    return true;
}

// Starts the program on a fresh screen of that size with a new empty document and runs it to
// its end. `step` is called each time the program's loop waits for input with the document
// window up and no dialog; once it answers false the program is closed with Alt+F4.
inline int RunProgramWith(int screenWidth, int screenHeight, std::function<bool(DocumentWindow*)> step)
{
    UseOwnSettingsFolder();
    pn::testing::ResetWindowSystem();
    pn::testing::ResizeScreen(screenWidth, screenHeight);
    for (const char* name : {MainFrameClass, DocumentWindowClass, PopupMessageClass})
        UnregisterClassA(name, AppInstance);
    ProgramStep() = std::move(step);
    pn::testing::WhenIdle(&TakeProgramStep);
    std::string commandLine;
    const int exitCode = WinMain(AppInstance, nullptr, commandLine.data(), SW_SHOWNORMAL);
    ProgramStep() = nullptr;
    return exitCode;
}

} // namespace bench
