// The whole program in this process on the headless screen. Targets: start-up to an idle main
// window with an empty document and out again at most 150 ms; a 1 MB Shift-JIS text named on
// the command line opened and formatted, and out again, at most 300 ms.
#include "bench/ProgramBench.h"
#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"
#include "shell/Application.h"
#include "shell/MainFrame.h"
#include "shell/PopupMessage.h"
#include "shell/DialogBase.h"
#include "shell/DocumentWindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

bool IsUp(const char* templateName)
{
    DialogBase* top = GetTopModalDialog();
    return top && std::strcmp(top->GetTemplateName(), templateName) == 0;
}

// A fresh screen; the About box of the start is ended at once.
void PrepareRun()
{
    pn::testing::ResetWindowSystem();
    for (const char* name : {MainFrameClass, DocumentWindowClass, PopupMessageClass})
        UnregisterClassA(name, AppInstance);
    pn::testing::WhenIdle([] {
        if (!IsUp("About"))
            return false;
        pn::testing::PressKey(VK_ESCAPE);
        return true;
    });
}

int RunProgram(std::string commandLine)
{
    return WinMain(AppInstance, nullptr, commandLine.data(), SW_SHOWNORMAL);
}

void StartToAnIdleMainWindowAndEnd(benchmark::State& state)
{
    bench::UseOwnSettingsFolder();
    for (auto _ : state)
    {
        PrepareRun();
        pn::testing::WhenIdle([] {
            if (GetTopModalDialog())
                return false;
            pn::testing::PressKeyWith(VK_F4, {VK_MENU});
            return true;
        });
        benchmark::DoNotOptimize(RunProgram(""));
    }
}
BENCHMARK(StartToAnIdleMainWindowAndEnd)->Unit(benchmark::kMillisecond);

void OpenAMegabyteTextFromTheCommandLine(benchmark::State& state)
{
    const std::string path = bench::UseOwnSettingsFolder() + "/mega.txt";
    {
        std::ofstream out(path, std::ios::binary);
        const std::string line = "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\x8F\xCD text \xB1\xB2\xB3\r\n";
        for (size_t written = 0; written < 1024 * 1024; written += line.size())
            out << line;
    }
    std::string programPath = "Z:" + path;
    for (char& c : programPath)
        if (c == '/')
            c = '\\';
    for (auto _ : state)
    {
        PrepareRun();
        // The question whether the text becomes a document: it stays a text file.
        pn::testing::WhenIdle([] {
            if (!IsUp("TextIn"))
                return false;
            pn::testing::PressKeyWith('T', {VK_MENU});
            pn::testing::PressKey(VK_RETURN);
            return true;
        });
        pn::testing::WhenIdle([] {
            if (GetTopModalDialog())
                return false;
            pn::testing::PressKeyWith(VK_F4, {VK_MENU});
            return true;
        });
        benchmark::DoNotOptimize(RunProgram(programPath));
    }
}
BENCHMARK(OpenAMegabyteTextFromTheCommandLine)->Unit(benchmark::kMillisecond);

} // namespace
