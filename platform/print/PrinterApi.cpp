// Printer handles, settings blocks and capabilities; the job calls of printer DCs.
#include "platform/gdi/DeviceContext.h"
#include "platform/print/Printer.h"
#include "platform/print/PrinterDc.h"
#include "platform/print/PrintJob.h"
#include "platform/print/PropertiesDialog.h"
#include "platform/win32/User.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

using pn::gdi::DeviceContext;
using pn::print::Printer;
using pn::print::PrinterList;
using pn::print::PrintJob;

namespace {

// Holds the name rather than a pointer into the list, so an open handle survives
// PrinterList::Refresh; each use looks the printer up again.
struct PrinterHandle {
    std::string device;
};

std::set<PrinterHandle*>& OpenHandles()
{
    static std::set<PrinterHandle*> handles;
    return handles;
}

// The pointer is looked up by address before anything reads through it, so a null, foreign or
// closed handle gives nullptr.
PrinterHandle* HandleOf(HANDLE printer)
{
    auto* handle = static_cast<PrinterHandle*>(printer);
    return OpenHandles().count(handle) ? handle : nullptr;
}

PrintJob* JobOf(HDC hdc)
{
    DeviceContext* dc = pn::gdi::FromHdc(hdc);
    // Printer DCs are the only ones with a job, and their jobs are PrintJobs.
    return dc && dc->Job() ? static_cast<PrintJob*>(dc->Job()) : nullptr;
}

// Serves both calls of the usual pair: with a null output it only reports the count, and with a
// buffer it fills it too. No buffer size is passed in, so the caller must have room for as many
// elements as the first call returned.
template <class T> int FillArray(LPSTR output, const std::vector<T>& values)
{
    if (output) std::memcpy(output, values.data(), values.size() * sizeof(T));
    return int(values.size());
}

}  // namespace

namespace pn::print {

HDC CreatePrinterDc(LPCSTR driver, LPCSTR device, const DEVMODEA* settings, bool information)
{
    const Printer* printer = PrinterList::Find(device);
    // The driver argument is compared with device names as well, so a caller that puts the
    // printer's name there still finds it.
    if (!printer) printer = PrinterList::Find(driver);
    if (!printer) return nullptr;
    DEVMODEA chosen = printer->Defaults();
    if (settings) printer->Merge(chosen, *settings);
    gdi::DeviceInfo geometry = printer->Geometry(&chosen);
    // An information context is made without a job, so StartDocA and the other job calls answer
    // SP_ERROR for it.
    if (information) return gdi::ToHandle(DeviceContext::CreateInfo(geometry));
    // The job copies the printer and settings and does not depend on the list afterwards. It has
    // to exist before its DC, which takes it at creation, so the DC's handle reaches the job only
    // afterwards through SetDc.
    auto* job = new PrintJob(*printer, chosen, geometry);
    HDC hdc = gdi::ToHandle(DeviceContext::CreatePrinter(geometry, job));
    job->SetDc(hdc);
    return hdc;
}

}  // namespace pn::print

BOOL OpenPrinterA(LPSTR printerName, HANDLE* printer, LPPRINTER_DEFAULTSA)
{
    if (!printer) return FALSE;
    *printer = nullptr;
    const Printer* found = PrinterList::Find(printerName);
    if (!found) return FALSE;
    // Takes the spelling from the list, not the caller's, which may differ in case.
    auto* handle = new PrinterHandle{found->device};
    OpenHandles().insert(handle);
    *printer = handle;
    return TRUE;
}

BOOL ClosePrinter(HANDLE printer)
{
    PrinterHandle* handle = HandleOf(printer);
    if (!handle) return FALSE;
    // Leaves the set before it is freed, so closing the same handle again returns FALSE instead of
    // freeing twice.
    OpenHandles().erase(handle);
    delete handle;
    return TRUE;
}

// The settings are built in layers: defaults, then the caller's input, then the dialog's choices.
// Output is written last, so a cancelled dialog leaves the caller's block untouched. A valid
// handle takes precedence over deviceName.
LONG DocumentPropertiesA(HWND hwnd, HANDLE printer, LPSTR deviceName, DEVMODEA* output, const DEVMODEA* input,
                         DWORD mode)
{
    PrinterHandle* handle = HandleOf(printer);
    const Printer* found = PrinterList::Find(handle ? handle->device.c_str() : deviceName);
    if (!found) return -1;
    // The size query comes after the lookup, so an unknown printer gives -1 even here.
    if (mode == 0) return LONG(sizeof(DEVMODEA));
    DEVMODEA settings = found->Defaults();
    if ((mode & DM_IN_BUFFER) && input) found->Merge(settings, *input);
    // Without an owner window the prompt is skipped and the merged settings stand. A dialog that
    // could not be shown counts as cancelled.
    if ((mode & DM_PROMPT) && hwnd && !pn::print::RunPropertiesDialog(hwnd, *found, settings)) return IDCANCEL;
    if ((mode & DM_OUT_BUFFER) && output) *output = settings;
    return IDOK;
}

int DeviceCapabilitiesA(LPCSTR device, LPCSTR, WORD capability, LPSTR output, const DEVMODEA*)
{
    const Printer* printer = PrinterList::Find(device);
    if (!printer) return -1;
    switch (capability) {
    case DC_COPIES:
        // The layer's drivers make no copies themselves: the buffer is left as it is, and the
        // result says one.
        return 1;
    // Numbers, sizes and names are each collected in the order of printer->papers, so entry n of
    // all three answers describes the same paper.
    case DC_PAPERS: {
        std::vector<WORD> ids;
        for (const pn::print::PaperSize& paper : printer->papers) ids.push_back(WORD(paper.id));
        return FillArray(output, ids);
    }
    case DC_PAPERSIZE: {
        std::vector<POINT> sizes;
        for (const pn::print::PaperSize& paper : printer->papers) sizes.push_back(POINT{paper.width, paper.height});
        return FillArray(output, sizes);
    }
    case DC_PAPERNAMES: {
        std::vector<std::array<char, 64>> names;
        for (const pn::print::PaperSize& paper : printer->papers) {
            // Each name takes a fixed 64 bytes, zero-filled; at most 63 are copied, so a longer
            // name is cut and still ends in a zero.
            std::array<char, 64> name{};
            std::strncpy(name.data(), paper.name.c_str(), name.size() - 1);
            names.push_back(name);
        }
        return FillArray(output, names);
    }
    // One resolution is a pair of LONGs, x and y. FillArray counts the two values, and halving
    // gives the one pair to report.
    case DC_ENUMRESOLUTIONS: return FillArray(output, std::vector<LONG>{printer->dpi, printer->dpi}) / 2;
    case DC_ORIENTATION: return 90;
    case DC_SIZE: return int(sizeof(DEVMODEA));
    case DC_EXTRA: return 0;
    case DC_DRIVER: return 0x400;
    // Taken from Defaults, so the PDF writer also announces its paper width and length fields.
    case DC_FIELDS: return int(printer->Defaults().dmFields);
    }
    return -1;
}

int StartDocA(HDC hdc, const DOCINFOA* info)
{
    PrintJob* job = JobOf(hdc);
    return job && info ? job->StartDoc(*info) : SP_ERROR;
}

int StartPage(HDC hdc)
{
    PrintJob* job = JobOf(hdc);
    return job ? job->StartPage() : SP_ERROR;
}

int EndPage(HDC hdc)
{
    PrintJob* job = JobOf(hdc);
    return job ? job->EndPage() : SP_ERROR;
}

int EndDoc(HDC hdc)
{
    PrintJob* job = JobOf(hdc);
    return job ? job->EndDoc() : SP_ERROR;
}

int AbortDoc(HDC hdc)
{
    PrintJob* job = JobOf(hdc);
    return job ? job->AbortDoc() : SP_ERROR;
}

int SetAbortProc(HDC hdc, ABORTPROC proc)
{
    PrintJob* job = JobOf(hdc);
    if (!job) return SP_ERROR;
    job->SetAbortProc(proc);
    return 1;
}

// Returns 0, the answer for an escape not offered, when the DC has no job; a NEXTBAND buffer too
// small for a RECT is an error instead.
int ExtEscape(HDC hdc, int escape, int, LPCSTR, int outputSize, LPSTR output)
{
    PrintJob* job = JobOf(hdc);
    if (!job) return 0;
    if (escape == NEXTBAND) {
        if (!output || outputSize < int(sizeof(RECT))) return SP_ERROR;
        RECT band;
        int result = job->NextBand(band);
        // The band is copied out only on success, so a failed call leaves the caller's buffer as
        // it was.
        if (result > 0) std::memcpy(output, &band, sizeof band);
        return result;
    }
    return 0;  // no other escape is offered
}
