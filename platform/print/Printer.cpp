/*
 * Builds the list of printers on first use, the layer's own ahead of the CUPS queues, and keeps it
 * in one static vector that lookups by name search. A printer turns a DEVMODEA into something it
 * can honour: Defaults gives a full block, Merge lays a caller's acceptable choices over it, and
 * Geometry works out the sheet and printable area in device pixels. RefreshWinIni writes the same
 * list into win.ini. Pointers handed out by Find point into the vector, so they hold only until
 * the next Refresh.
 */
#include "platform/print/Printer.h"

#include "platform/kernel/HostPath.h"
#include "platform/kernel/ProfileFile.h"
#include "platform/win32/Gdi.h"
#include "platform/print/CupsQueues.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

namespace pn::print {

const char kPdfPrinterName[] = "Pennaril PDF";
const char kDriverName[] = "pennaril";

namespace {

constexpr const char* kTestPrinterName = "Pennaril Test 360";
constexpr const char* kBandingPrinterName = "Pennaril Test 360 Banding";
constexpr int kTestDpi = 360;
constexpr int kTestMargin = 36;  // a tenth of an inch, so that programs meet a printable offset

// Sizes are upright, width before height, in tenths of a millimetre; Geometry does the turning for
// landscape. The media name stays empty because no spooler sees these papers.
std::vector<PaperSize> StandardPapers()
{
    return {
        {DMPAPER_A4, "A4", 2100, 2970, ""},     {DMPAPER_A3, "A3", 2970, 4200, ""},
        {DMPAPER_A5, "A5", 1480, 2100, ""},     {DMPAPER_B4, "B4 (JIS)", 2570, 3640, ""},
        {DMPAPER_B5, "B5 (JIS)", 1820, 2570, ""}, {DMPAPER_LETTER, "Letter", 2159, 2794, ""},
        {DMPAPER_LEGAL, "Legal", 2159, 3556, ""},
    };
}

Printer LayerPrinter(const char* device, const char* port, Printer::Kind kind, int dpi, int margin)
{
    Printer printer;
    printer.device = device;
    printer.driver = kDriverName;
    printer.port = port;
    printer.kind = kind;
    printer.dpi = dpi;
    printer.margin = margin;
    printer.papers = StandardPapers();
    return printer;
}

std::vector<Printer>& List()
{
    static std::vector<Printer> list;
    return list;
}

bool listRead = false;

void ReadList()
{
    // Clearing destroys the Printer objects, so whoever needs a printer for longer must copy it or
    // keep its name.
    std::vector<Printer>& list = List();
    list.clear();
    list.push_back(LayerPrinter(kPdfPrinterName, "PDF:", Printer::Kind::Pdf, 600, 0));
    list.push_back(LayerPrinter(kTestPrinterName, "PNG:", Printer::Kind::TestPages, kTestDpi, kTestMargin));
    list.push_back(LayerPrinter(kBandingPrinterName, "PNG:", Printer::Kind::TestBanding, kTestDpi, kTestMargin));
    for (Printer& queue : ReadCupsQueues()) {
        // win.ini lines separate device, driver and port by ',' and '='.
        bool taken = std::any_of(list.begin(), list.end(), [&](const Printer& p) {
            return strcasecmp(p.device.c_str(), queue.device.c_str()) == 0;
        });
        // A queue whose name is already taken, in whatever case, is skipped, since Find returns
        // the first match and could never reach it. The layer's own printers are entered first and
        // so win.
        if (taken || queue.device.find_first_of(",=") != std::string::npos) continue;
        list.push_back(std::move(queue));
    }
    listRead = true;
}

// The sizes a paper of the job's own may have, in tenths of a millimetre.
constexpr int kLeastPaper = 100;
// Both limits fit a SHORT, the type of dmPaperWidth and dmPaperLength; the range is 10 mm to 3 m.
constexpr int kLargestPaper = 30000;

bool IsPaperExtent(int tenthsOfMillimetre) { return tenthsOfMillimetre >= kLeastPaper && tenthsOfMillimetre <= kLargestPaper; }

// An inch is 254 tenths of a millimetre, and adding 127 rounds to the nearest pixel. A4's width at
// 600 dpi is 2100 * 600 / 254 = 4960.6, which gives 4961.
int PixelsOf(int tenthsOfMillimetre, int dpi) { return int((int64_t(tenthsOfMillimetre) * dpi + 127) / 254); }

}  // namespace

const std::vector<Printer>& PrinterList::All()
{
    if (!listRead) ReadList();
    return List();
}

const Printer* PrinterList::Find(const char* device)
{
    // CreatePrinterDc may pass a null name here and then try its other one.
    if (!device) return nullptr;
    for (const Printer& printer : All())
        if (strcasecmp(printer.device.c_str(), device) == 0) return &printer;
    return nullptr;
}

void PrinterList::Refresh() { ReadList(); }

const PaperSize* Printer::Paper(SHORT id) const
{
    for (const PaperSize& paper : papers)
        if (paper.id == id) return &paper;
    return nullptr;
}

DEVMODEA Printer::Defaults() const
{
    DEVMODEA settings;
    // Zeroing first also ends the device name: strncpy copies at most CCHDEVICENAME - 1 bytes, so
    // the last one stays zero when a long name is cut.
    std::memset(&settings, 0, sizeof settings);
    std::strncpy(reinterpret_cast<char*>(settings.dmDeviceName), device.c_str(), CCHDEVICENAME - 1);
    settings.dmSpecVersion = DM_SPECVERSION;
    settings.dmSize = sizeof(DEVMODEA);
    // No DM_COPIES: the layer's printers make one copy of what they are sent.
    settings.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION;
    settings.dmOrientation = DMORIENT_PORTRAIT;
    // A printer that lacks its default paper falls back to its first one, and one without papers
    // to the A4 number and size.
    const PaperSize* paper = Paper(defaultPaper);
    if (!paper && !papers.empty()) paper = &papers.front();
    settings.dmPaperSize = paper ? paper->id : DMPAPER_A4;
    if (TakesAnyPaper()) {
        settings.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
        settings.dmPaperWidth = SHORT(paper ? paper->width : 2100);
        settings.dmPaperLength = SHORT(paper ? paper->height : 2970);
    }
    settings.dmCopies = 1;
    settings.dmScale = 100;
    settings.dmPrintQuality = SHORT(dpi);
    settings.dmYResolution = SHORT(dpi);
    return settings;
}

// A choice counts only if its dmFields bit is set and the printer can honour it; otherwise out
// keeps what it had. Resolution, copies and scale are not taken over, so out must come in
// complete, as from Defaults.
void Printer::Merge(DEVMODEA& out, const DEVMODEA& in) const
{
    if ((in.dmFields & DM_ORIENTATION) &&
        (in.dmOrientation == DMORIENT_PORTRAIT || in.dmOrientation == DMORIENT_LANDSCAPE))
        out.dmOrientation = in.dmOrientation;
    if ((in.dmFields & DM_PAPERSIZE) && Paper(in.dmPaperSize)) {
        out.dmPaperSize = in.dmPaperSize;
        // The extents follow the paper number, so that out does not pair a new paper with the size
        // of the one before.
        if (TakesAnyPaper()) {
            out.dmPaperWidth = SHORT(Paper(in.dmPaperSize)->width);
            out.dmPaperLength = SHORT(Paper(in.dmPaperSize)->height);
        }
    }
    const DWORD ownPaper = DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    // A size of the job's own needs all three field bits, DMPAPER_USER and both extents in range.
    // A half-filled request changes nothing here. The block above passes DMPAPER_USER by, because
    // the standard papers have no such entry.
    if (TakesAnyPaper() && (in.dmFields & ownPaper) == ownPaper && in.dmPaperSize == DMPAPER_USER &&
        IsPaperExtent(in.dmPaperWidth) && IsPaperExtent(in.dmPaperLength)) {
        out.dmPaperSize = DMPAPER_USER;
        out.dmPaperWidth = in.dmPaperWidth;
        out.dmPaperLength = in.dmPaperLength;
    }
}

gdi::DeviceInfo Printer::Geometry(const DEVMODEA* settings) const
{
    DEVMODEA chosen = Defaults();
    // Settings are merged over the defaults here too, so a caller may pass a block that has not
    // been through Merge.
    if (settings) Merge(chosen, *settings);
    const PaperSize* paper = Paper(chosen.dmPaperSize);
    int width = paper ? paper->width : 2100, height = paper ? paper->height : 2970;
    if (TakesAnyPaper() && chosen.dmPaperSize == DMPAPER_USER) width = chosen.dmPaperWidth, height = chosen.dmPaperLength;
    // Swapped only after the paper is settled, because both listed and own sizes are read as
    // portrait.
    if (chosen.dmOrientation == DMORIENT_LANDSCAPE) std::swap(width, height);
    gdi::DeviceInfo info;
    info.technology = DT_RASPRINTER;
    info.dpiX = info.dpiY = dpi;
    info.physicalWidth = PixelsOf(width, dpi);
    info.physicalHeight = PixelsOf(height, dpi);
    info.offsetX = info.offsetY = margin;
    // The margin comes off both sides. A4 on a 360 dpi test printer is 2976 by 4209 pixels, and
    // with 36 pixels on every edge 2904 by 4137 remain printable.
    info.horzRes = info.physicalWidth - 2 * margin;
    info.vertRes = info.physicalHeight - 2 * margin;
    info.rasterCaps = RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT | RC_STRETCHDIB;
    if (kind == Kind::TestBanding) info.rasterCaps |= RC_BANDING;
    return info;
}

void RefreshWinIni(const std::string& hostPath)
{
    std::string original;
    kernel::ReadFileWhole(hostPath, original);
    kernel::ProfileFile file;
    file.Parse(original);
    // Both sections are built anew, so a queue that has gone from the list does not linger in
    // them.
    file.RemoveSection("devices");
    file.RemoveSection("PrinterPorts");
    for (const Printer& printer : PrinterList::All()) {
        std::string entry = printer.driver + "," + printer.port;
        // The PDF writer's line reads "Pennaril PDF=pennaril,PDF:" in [devices] and has ",15,45"
        // appended in [PrinterPorts].
        file.SetValue("devices", printer.device, entry);
        file.SetValue("PrinterPorts", printer.device, entry + ",15,45");
    }
    std::string value;
    // A default printer already entered is kept; only a missing or empty entry gets the PDF
    // writer.
    if (!file.FindValue("windows", "device", value) || value.empty())
        file.SetValue("windows", "device", std::string(kPdfPrinterName) + "," + kDriverName + ",PDF:");
    if (!file.FindValue("windows", "NullPort", value)) file.SetValue("windows", "NullPort", "None");
    std::string content = file.Serialize();
    if (content != original) kernel::ReplaceFileWhole(hostPath, content);
}

}  // namespace pn::print
