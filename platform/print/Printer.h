#pragma once
// The printers the layer offers: the PDF writer, the test printers and the queues of a running
// CUPS server, each with its resolution and paper sizes, and the page geometry its settings give.

#include "platform/gdi/DeviceInfo.h"
#include "platform/win32/Print.h"

#include <string>
#include <vector>

namespace pn::print {

struct PaperSize {
    SHORT id;           // DMPAPER_ number
    std::string name;   // shown in the properties dialog
    int width;          // tenths of a millimetre, portrait
    int height;
    std::string media;  // the spooler's name for it; empty for the layer's own printers
};

class Printer {
public:
    enum class Kind { Pdf, TestPages, TestBanding, Queue };

    std::string device;
    std::string driver;
    std::string port;
    Kind kind = Kind::Pdf;
    int dpi = 600;
    int margin = 0;  // unprintable edge of the sheet, device pixels on every side
    std::vector<PaperSize> papers;
    SHORT defaultPaper = DMPAPER_A4;

    // The PDF writer has no paper of its own: it takes a paper of any size a job names in
    // dmPaperWidth and dmPaperLength (with dmPaperSize DMPAPER_USER), and says so in its fields.
    bool TakesAnyPaper() const { return kind == Kind::Pdf; }
    // The settings a fresh job has.
    DEVMODEA Defaults() const;
    // in's choices that this printer has, over out (which starts as the defaults).
    void Merge(DEVMODEA& out, const DEVMODEA& in) const;
    const PaperSize* Paper(SHORT id) const;
    // What the device reports with these settings (none: the defaults).
    gdi::DeviceInfo Geometry(const DEVMODEA* settings) const;
};

class PrinterList {
public:
    // The printers, read once (the spooler's queues are asked at first use).
    static const std::vector<Printer>& All();
    // The printer of a device name, compared without case; none when there is no such printer.
    static const Printer* Find(const char* device);
    // Asks the spooler again; for tests that start one.
    static void Refresh();
};

extern const char kPdfPrinterName[];
extern const char kDriverName[];

// Brings win.ini's printer sections ([devices], [PrinterPorts], [windows] device and NullPort)
// in line with the printer list; the host file is rewritten only when that changes it.
void RefreshWinIni(const std::string& hostPath);

}  // namespace pn::print
