#pragma once
// The box shown while a document prints: what prints where, a meter of the pages sent, and
// Cancel. While it is up the IME is closed and the main window takes no input.
#include "platform/win32/Types.h"
#include "shell/DialogBase.h"

class AbortPrint : public ModelessDialog
{
public:
    static constexpr int TitleText = 256;
    static constexpr int Meter = 257;

    AbortPrint(const char* title, const char* printer);
    ~AbortPrint() override;

    void Show();
    void SetMeterTotal(int total);
    void SetMeterDone(int done);
    // As the user's Cancel: the job stops at the next page or band.
    void Cancel();
    // The box goes away, the main window takes input again; the flags stay readable.
    void Close();
    bool IsCancelled() const { return cancelled_; }
    bool IsJobAborted() const { return jobAborted_; }
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend BOOL PrintAbortProc(HDC dc, int code);

    ImeGuard imeGuard_;
    const char* title_;
    const char* printer_;
    bool cancelled_ = false;
    bool jobAborted_ = false;
};

// The job's abort procedure: pumps the program's messages between pages and bands, and answers
// false once the user or the spooler stopped the job.
BOOL PrintAbortProc(HDC dc, int code);

// The box of the job that prints now, or none.
AbortPrint* CurrentAbortPrint();

// Window class "PNMeter": a bar of done out of total with the count "done/total" over it.
bool RegisterProgressMeterClass();
LRESULT ProgressMeterWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
