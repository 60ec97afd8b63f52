#pragma once
// One printer DC's job: the document between StartDoc and EndDoc, its pages, the abort
// procedure, and the output: a PDF file, a PDF handed to a CUPS queue, or test page images.
// Output goes to temporary files that only a finished job renames into place, so a cancelled
// or failed job leaves nothing behind.

#include "platform/gdi/PrintSink.h"
#include "platform/print/Printer.h"

#include <cstdio>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace pn::print {

class PrintJob : public gdi::PrintSink {
public:
    PrintJob(const Printer& printer, const DEVMODEA& settings, const gdi::DeviceInfo& geometry);
    ~PrintJob() override;

    cairo_t* Page() override { return state_ == State::Page ? page_ : nullptr; }

    void SetDc(HDC dc) { dc_ = dc; }
    void SetAbortProc(ABORTPROC proc) { abortProc_ = proc; }
    int StartDoc(const DOCINFOA& info);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    // The next band of the page in device pixels; an empty one when the page is done.
    int NextBand(RECT& band);

private:
    enum class State { Idle, Document, Page, Failed };

    bool OpenPdf();
    bool WritePagePng();
    bool CallAbortProc(int code);
    // The job ends: cancelled by the abort procedure, or failed with a spooler error code.
    int Cancel();
    int Fail(int code);
    void Discard();
    std::string OutputFor(const DOCINFOA& info) const;

    Printer printer_;
    DEVMODEA settings_;
    gdi::DeviceInfo geometry_;
    HDC dc_ = nullptr;
    ABORTPROC abortProc_ = nullptr;
    State state_ = State::Idle;
    std::string title_;
    std::string target_;  // program path of the output (the PDF file, or the base of the page images)
    std::string temporary_;  // program path of the PDF being written
    std::vector<std::string> pageFiles_;  // written page images: temporary names
    FILE* stream_ = nullptr;
    bool spoolToQueue_ = false;
    cairo_surface_t* pdf_ = nullptr;
    cairo_surface_t* image_ = nullptr;  // the test printers' page
    cairo_t* page_ = nullptr;
    int pages_ = 0;
    int band_ = 0;
};

}  // namespace pn::print
