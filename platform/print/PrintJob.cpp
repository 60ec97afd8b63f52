/*
 * Runs one print job from StartDoc through pages to EndDoc, providing a cairo context for each
 * page. Pdf and Queue printers share one PDF surface written to a temporary file; the other kinds
 * make one PNG per page. The state decides which calls are accepted, and the abort procedure is
 * asked between steps whether to go on. Only EndDoc renames the temporary files to their final
 * names or hands the PDF to the spooler. Failure, cancelling and destruction in mid-job go through
 * Discard, which removes what was not delivered.
 */
#include "platform/print/PrintJob.h"

#include "platform/kernel/HostPath.h"
#include "platform/print/CupsQueues.h"
#include "platform/testing/PrintFaults.h"
#include "platform/text/Codepage.h"
#include "platform/win32/Strings.h"
#include "platform/win32/CRuntime.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>

namespace pn::print {

namespace {

constexpr int kBandsPerPage = 2;

int nextJobId = 1;
int endPageFaultCountdown = 0;

// A short write becomes a cairo error, which stays on the surface and is found by the later status
// checks.
cairo_status_t WriteToStream(void* closure, const unsigned char* data, unsigned int length)
{
    auto* stream = static_cast<FILE*>(closure);
    return std::fwrite(data, 1, length, stream) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// The folder part of a CP932 path; the trail byte of a character such as 表 is no separator.
std::string FolderOf(const std::string& path)
{
    size_t slash = std::string::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        // In CP932 表 is 0x95 0x5C, and 0x5C alone is a backslash, so the pair is stepped over. A
        // lead byte at the very end has no partner to skip.
        if (IsDBCSLeadByte(BYTE(path[i])) && i + 1 < path.size())
            ++i;
        else if (path[i] == '\\' || path[i] == '/')
            slash = i;
    }
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Where a page image is made before the job is finished: beside its final name.
FILE* OpenTemporary(const std::string& target, std::string& name)
{
    std::string folder = FolderOf(target);
    if (folder.empty()) folder = ".";
    char buffer[MAX_PATH * 2];
    FILE* file = _tempfopen(folder.c_str(), "~pn", buffer, int(sizeof buffer));
    if (file) name = buffer;
    return file;
}

// Buffered data may fail to reach the disk only at the flush or close, so both results count. The
// pointer is cleared even on failure, so that Discard cannot close the stream twice. A null stream
// counts as success.
bool CloseChecked(FILE*& stream)
{
    if (!stream) return true;
    bool flushed = std::fflush(stream) == 0 && !std::ferror(stream);
    bool closed = std::fclose(stream) == 0;
    stream = nullptr;
    return flushed && closed;
}

// A host temporary folder in program form, for files the spooler takes.
std::string SpoolFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string program;
    // An unset, empty or unconvertible TMPDIR falls back to /tmp.
    if (!kernel::ToProgramPath(tmp && *tmp ? tmp : "/tmp", program)) kernel::ToProgramPath("/tmp", program);
    return program + "\\";
}

}  // namespace

PrintJob::PrintJob(const Printer& printer, const DEVMODEA& settings, const gdi::DeviceInfo& geometry)
    : printer_(printer), settings_(settings), geometry_(geometry)
{
}

PrintJob::~PrintJob()
{
    // A DC deleted in the middle of a job takes the job with it.
    if (state_ == State::Document || state_ == State::Page) Discard();
}

// An output name given by the caller wins over one built from the title. The title "C:\docs\a.pn"
// gives "C:\docs\a.pdf", or for the page kinds "C:\docs\a", to which EndDoc adds the page number
// and extension.
std::string PrintJob::OutputFor(const DOCINFOA& info) const
{
    bool pages = printer_.kind == Printer::Kind::TestPages || printer_.kind == Printer::Kind::TestBanding;
    std::string output = info.lpszOutput && *info.lpszOutput ? info.lpszOutput : "";
    if (output.empty()) {
        // "<title>.pdf" in the document's folder, or the current one for a title without a folder.
        std::string title = info.lpszDocName ? info.lpszDocName : "";
        std::string folder = FolderOf(title);
        std::string name = folder.empty() ? title : title.substr(folder.size() + 1);
        // A name that is nothing but ".pn" is kept, as cutting it would leave it empty.
        if (name.size() > 3 && strcasecmp(name.c_str() + name.size() - 3, ".pn") == 0) name.resize(name.size() - 3);
        for (size_t i = 0; i < name.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(name[i]);
            if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
                ++i;  // the trail byte of a double-byte character may look like a separator
                continue;
            }
            if (c < 0x20 || std::strchr("\\/:*?\"<>|", c)) name[i] = '_';
        }
        if (name.empty()) name = "document";
        if (folder.empty()) {
            char current[MAX_PATH * 2];
            folder = _getcwd(current, int(sizeof current)) ? current : ".";
        }
        output = folder + "\\" + name + (pages ? ".png" : ".pdf");
    }
    // The extension comes off because EndDoc appends its own: "out.png" becomes "out", then
    // "out-1.png", "out-2.png".
    if (pages && output.size() > 4 && strcasecmp(output.c_str() + output.size() - 4, ".png") == 0)
        output.resize(output.size() - 4);
    return output;
}

int PrintJob::StartDoc(const DOCINFOA& info)
{
    // Only a running job blocks a new one; after a failed job the object can start again.
    if (state_ == State::Document || state_ == State::Page) return SP_ERROR;
    title_ = info.lpszDocName ? info.lpszDocName : "";
    target_ = OutputFor(info);
    // A queue printer given an explicit output name writes that file instead of spooling.
    spoolToQueue_ = printer_.kind == Printer::Kind::Queue && !(info.lpszOutput && *info.lpszOutput);
    pages_ = 0;
    pageFiles_.clear();
    if (printer_.kind == Printer::Kind::Pdf || printer_.kind == Printer::Kind::Queue) {
        // OpenPdf may fail after creating its file, so Discard has to clean up here too. The state
        // goes back to Idle and the abort procedure is not called.
        if (!OpenPdf()) {
            Discard();
            state_ = State::Idle;
            return SP_ERROR;
        }
    }
    state_ = State::Document;
    return nextJobId++;
}

bool PrintJob::OpenPdf()
{
    char name[MAX_PATH * 2];
    // A PDF meant for a file is made in the target's folder, so the final rename stays within that
    // folder.
    std::string folder = spoolToQueue_ ? SpoolFolder() : FolderOf(target_);
    if (folder.empty()) folder = ".";
    stream_ = _tempfopen(folder.c_str(), "~pn", name, int(sizeof name));
    if (!stream_) return false;
    temporary_ = name;
    // PDF lengths are in points, 72 to the inch: at 600 dpi, 4960 pixels become 595.2 points.
    double points = 72.0 / geometry_.dpiX;
    pdf_ = cairo_pdf_surface_create_for_stream(WriteToStream, stream_, geometry_.physicalWidth * points,
                                               geometry_.physicalHeight * points);
    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // checked.
    if (cairo_surface_status(pdf_) != CAIRO_STATUS_SUCCESS) return false;
    cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_CREATOR, "Pennaril");
    std::string title;
    if (text::Cp932ToUtf8(title_, title) && !title.empty()) cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    return true;
}

// Without an abort procedure the job goes on; FALSE from the procedure stops it.
bool PrintJob::CallAbortProc(int code) { return !abortProc_ || abortProc_(dc_, code) != FALSE; }

int PrintJob::StartPage()
{
    if (state_ != State::Document) return state_ == State::Page ? 1 : SP_ERROR;
    if (!CallAbortProc(0)) return Cancel();
    double points = 72.0 / geometry_.dpiX;
    if (pdf_) {
        cairo_pdf_surface_set_size(pdf_, geometry_.physicalWidth * points, geometry_.physicalHeight * points);
        // One context serves all pages of the PDF. The save is matched by the restore in EndPage;
        // without the pair the scale and offset would pile up from page to page.
        if (!page_) page_ = cairo_create(pdf_);
        cairo_save(page_);
        cairo_scale(page_, points, points);
    } else {
        image_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, geometry_.physicalWidth, geometry_.physicalHeight);
        page_ = cairo_create(image_);
        if (cairo_status(page_) != CAIRO_STATUS_SUCCESS) return Fail(SP_OUTOFMEMORY);
        // A new image surface without alpha starts out black, so the paper is painted white first.
        cairo_set_source_rgb(page_, 1, 1, 1);
        cairo_paint(page_);
    }
    // Device (0, 0) is the corner of the printable area.
    cairo_translate(page_, geometry_.offsetX, geometry_.offsetY);
    band_ = 0;
    state_ = State::Page;
    return 1;
}

bool PrintJob::WritePagePng()
{
    std::string name;
    FILE* file = OpenTemporary(target_, name);
    if (!file) return false;
    // The name is listed before anything is written, so that Discard also removes a half-written
    // page.
    pageFiles_.push_back(name);
    cairo_surface_flush(image_);
    bool written = cairo_surface_write_to_png_stream(image_, WriteToStream, file) == CAIRO_STATUS_SUCCESS;
    // Closing comes first in the expression, so the file is closed even when the PNG could not be
    // written.
    return CloseChecked(file) && written;
}

int PrintJob::EndPage()
{
    if (state_ != State::Page) return SP_ERROR;
    bool written;
    if (pdf_) {
        cairo_restore(page_);
        cairo_show_page(page_);
        // This catches errors seen so far; data still buffered is checked when EndDoc closes the
        // stream.
        written = cairo_surface_status(pdf_) == CAIRO_STATUS_SUCCESS && !std::ferror(stream_);
    } else {
        written = WritePagePng();
        cairo_destroy(page_);
        page_ = nullptr;
        cairo_surface_destroy(image_);
        image_ = nullptr;
    }
    state_ = State::Document;
    if (!written) return Fail(SP_OUTOFDISK);
    ++pages_;
    if (!CallAbortProc(0)) return Cancel();
    // A countdown of 2 makes the second page that gets this far report SP_ERROR. That page is
    // already counted, nothing is discarded, and the job stays in the Document state.
    if (endPageFaultCountdown > 0 && --endPageFaultCountdown == 0) return SP_ERROR;
    return 1;
}

int PrintJob::NextBand(RECT& band)
{
    if (printer_.kind != Printer::Kind::TestBanding) return SP_ERROR;
    if (state_ == State::Document) {
        int started = StartPage();
        if (started <= 0) return started;
    }
    if (state_ != State::Page) return SP_ERROR;
    if (!CallAbortProc(0)) return Cancel();
    // After the last band an empty rectangle tells the caller the page is complete. The page
    // itself stays open until EndPage or EndDoc.
    if (band_ >= kBandsPerPage) {
        band = RECT{0, 0, 0, 0};
        band_ = 0;
        return 1;
    }
    // Multiplying before dividing makes neighbouring bands meet without a gap: a height of 7001
    // gives 0 to 3500 and 3500 to 7001.
    int top = geometry_.vertRes * band_ / kBandsPerPage;
    int bottom = geometry_.vertRes * (band_ + 1) / kBandsPerPage;
    band = RECT{0, top, geometry_.horzRes, bottom};
    ++band_;
    return 1;
}

int PrintJob::EndDoc()
{
    // A page still open is ended first, and its failure is returned as the result of the whole
    // job.
    if (state_ == State::Page) {
        int ended = EndPage();
        if (ended <= 0) return ended;
    }
    if (state_ != State::Document) return SP_ERROR;
    if (pdf_) {
        // In a job without pages the context is still null, which cairo_destroy accepts.
        cairo_destroy(page_);
        page_ = nullptr;
        // Finishing writes the rest of the PDF through the stream, so it must come before the
        // stream is closed, and the status is read only afterwards.
        cairo_surface_finish(pdf_);
        bool written = cairo_surface_status(pdf_) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(pdf_);
        pdf_ = nullptr;
        if (!CloseChecked(stream_) || !written) return Fail(SP_OUTOFDISK);
        if (spoolToQueue_) {
            std::string host, error;
            std::string title;
            if (!text::Cp932ToUtf8(title_, title)) title = "document";
            int job = kernel::ToHostPath(temporary_, host) ? SubmitToCups(printer_, settings_, host, title, error) : 0;
            // The spool file goes whether or not the server took the job, and its name is cleared
            // so that Discard does not remove it again.
            _remove(temporary_.c_str());
            temporary_.clear();
            if (job <= 0) return Fail(SP_ERROR);
        } else {
            if (_rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(SP_ERROR);
            temporary_.clear();
        }
    } else {
        for (size_t i = 0; i < pageFiles_.size(); ++i) {
            std::string final = target_ + "-" + std::to_string(i + 1) + ".png";
            if (_rename(pageFiles_[i].c_str(), final.c_str()) != 0) {
                // The pages already in place go too: a job is whole or absent.
                for (size_t j = 0; j < i; ++j) _remove((target_ + "-" + std::to_string(j + 1) + ".png").c_str());
                // The pages before i were removed under their final names, so their temporary
                // names leave the list; Discard then removes page i and those after it.
                pageFiles_.erase(pageFiles_.begin(), pageFiles_.begin() + long(i));
                return Fail(SP_ERROR);
            }
        }
        pageFiles_.clear();
    }
    state_ = State::Idle;
    return 1;
}

// An aborted job ends in Idle, while Cancel and Fail leave Failed; in either state a second abort
// answers SP_ERROR.
int PrintJob::AbortDoc()
{
    if (state_ != State::Document && state_ != State::Page) return SP_ERROR;
    Discard();
    state_ = State::Idle;
    return 1;
}

int PrintJob::Cancel()
{
    Discard();
    state_ = State::Failed;
    return SP_APPABORT;
}

int PrintJob::Fail(int code)
{
    // Everything is released and the state set before the callback, so a call back into the job
    // from there finds it already over.
    Discard();
    state_ = State::Failed;
    // The abort procedure hears of the spooler's error; the job is over whatever it answers.
    CallAbortProc(code);
    return code;
}

// Order matters: finishing the PDF surface can still write to the stream, so the stream is closed
// after it and the files are removed last. Each handle is cleared, so a second call does nothing.
// The state is left to the caller.
void PrintJob::Discard()
{
    if (page_) cairo_destroy(page_);
    page_ = nullptr;
    if (pdf_) {
        cairo_surface_finish(pdf_);
        cairo_surface_destroy(pdf_);
    }
    pdf_ = nullptr;
    if (image_) cairo_surface_destroy(image_);
    image_ = nullptr;
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temporary_.empty()) _remove(temporary_.c_str());
    temporary_.clear();
    for (const std::string& name : pageFiles_) _remove(name.c_str());
    pageFiles_.clear();
}

}  // namespace pn::print

namespace pn::testing {

void FailEndPage(int nth) { pn::print::endPageFaultCountdown = nth; }
void ResetPrintFaults() { pn::print::endPageFaultCountdown = 0; }

}  // namespace pn::testing
