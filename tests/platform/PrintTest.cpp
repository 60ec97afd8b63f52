// Printers, print jobs and their output, checked with the real tools: pdftotext and pdftoppm read
// the PDFs back, and a private CUPS server takes a job.
#include "ScratchFolder.h"
#include "GdiTestSupport.h"
#include "PrivateCups.h"
#include "WindowFixture.h"

#include "platform/print/Printer.h"
#include "platform/testing/FileFaults.h"
#include "platform/win32/Win32.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Text as the host tools write it (narrow literals here are CP932).
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The command goes through the shell, and what it writes to standard output comes back as raw
// bytes. The exit status is dropped and a failed popen gives an empty string, so a broken tool
// shows up in the caller as text that is not found.
std::string RunAndRead(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// The shell's own lookup sets the exit status, 0 when the name is found. The name goes into the
// command unquoted, so pass a plain word.
bool HaveTool(const char* name) { return system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

// Directory order is unspecified, so the names are sorted and a test can compare the whole list
// with a literal one. win.ini and the cups folder are left out because they are no job's output.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != "win.ini" && entry.path().filename() != "cups") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The caller owns the font and must delete it. The negative height asks for the character height
// rather than the cell height. Angles are in tenths of a degree counterclockwise, so 2700 makes
// the baseline run straight down the page.
HFONT MakeFont(const char* face, int height, bool vertical)
{
    LOGFONTA description{};
    description.lfHeight = -height;
    description.lfCharSet = SHIFTJIS_CHARSET;
    if (vertical) description.lfEscapement = description.lfOrientation = 2700;
    // At most LF_FACESIZE - 1 bytes are copied into a zeroed struct, so a long name is cut but
    // still terminated.
    std::strncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&description);
}

// One test page at the DC's resolution, in logical units of 1/360 inch: a horizontal line of
// Japanese, a vertical column, a frame, a filled box and a diagonal.
void DrawTestPage(HDC dc)
{
    // The mapping mode comes first: the extents set below have no effect in the fixed-scale modes.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 360, 360, nullptr);
    // 360 logical units cover one inch of device pixels. At 360 dpi a unit is one pixel; at 600
    // dpi 360 units become 600 pixels. This is what lets pages from different printers be
    // compared.
    SetViewportExtEx(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), nullptr);
    // Logical (0, 0) at the sheet's corner, whatever the printable offset.
    SetViewportOrgEx(dc, -GetDeviceCaps(dc, PHYSICALOFFSETX), -GetDeviceCaps(dc, PHYSICALOFFSETY), nullptr);
    SetBkMode(dc, TRANSPARENT);
    // Font heights are device pixels.
    int height = 60 * GetDeviceCaps(dc, LOGPIXELSY) / 360;
    // The height is 60 pixels at 360 dpi and 60 * 600 / 360 = 100 at 600 dpi, a sixth of an inch
    // on either.
    HFONT horizontal = MakeFont("IPA明朝", height, false);
    HFONT vertical = MakeFont("@IPA明朝", height, true);
    HGDIOBJ old = SelectObject(dc, horizontal);
    const char* line = "縦書きと横書きの日本語文書";
    TextOutA(dc, 360, 360, line, int(std::strlen(line)));
    SelectObject(dc, vertical);
    const char* column = "縦書き「かな」ー。";
    TextOutA(dc, 2200, 600, column, int(std::strlen(column)));
    // The old font goes back first, since a GDI object must not be deleted while it is selected
    // into a DC.
    SelectObject(dc, old);
    DeleteObject(horizontal);
    DeleteObject(vertical);

    HPEN pen = CreatePen(PS_SOLID, 4, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // Without the null brush, Rectangle would fill its inside and paint over the two texts, which
    // lie within the frame.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 300, 300, 2700, 1400);
    MoveToEx(dc, 300, 1600, nullptr);
    LineTo(dc, 1500, 2400);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT box{1800, 1600, 2600, 2400};
    FillRect(dc, &box, red);
    DeleteObject(red);
}

// Returns the result of EndDoc, or the first zero or negative result of a page call. A failed
// StartDoc gives -100, which keeps it apart from the SP_ codes the tests look for. After a failed
// page EndDoc is not called, so the caller still holds a DC whose job went wrong and has to delete
// it.
int PrintPages(HDC dc, const char* title, const char* output, int pages)
{
    DOCINFOA info{};
    info.cbSize = 20;
    info.lpszDocName = title;
    info.lpszOutput = output;
    if (StartDocA(dc, &info) <= 0) return -100;
    for (int i = 0; i < pages; ++i) {
        int started = StartPage(dc);
        if (started <= 0) return started;
        DrawTestPage(dc);
        int ended = EndPage(dc);
        if (ended <= 0) return ended;
    }
    return EndDoc(dc);
}

// Googletest builds a new fixture object for each test, so every test starts with its own
// ScratchFolder.
class Printing : public ::testing::Test {
protected:
    // Runs even when a fatal assertion has left the test early, so injected write faults do not
    // carry over into the next test.
    void TearDown() override { pn::testing::ResetFileFaults(); }
    ScratchFolder scratch;
};

// Image comparison: the share of pixels that differ clearly.
double DifferentShare(const std::string& a, const std::string& b)
{
    cairo_surface_t* first = cairo_image_surface_create_from_png(a.c_str());
    cairo_surface_t* second = cairo_image_surface_create_from_png(b.c_str());
    // An image that cannot be loaded counts as wholly different, so a missing file fails the
    // comparison instead of passing it.
    double share = 1;
    if (cairo_surface_status(first) == CAIRO_STATUS_SUCCESS && cairo_surface_status(second) == CAIRO_STATUS_SUCCESS) {
        // Compares the area both images share. Sizes rounded differently by a pixel do no harm,
        // but a larger difference in size goes unnoticed here.
        int width = std::min(cairo_image_surface_get_width(first), cairo_image_surface_get_width(second));
        int height = std::min(cairo_image_surface_get_height(first), cairo_image_surface_get_height(second));
        long differing = 0;
        for (int y = 0; y < height; ++y) {
            // The stride is in bytes, so the row offset is added before the cast to 32-bit pixels.
            auto* rowA = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(first) + y * cairo_image_surface_get_stride(first));
            auto* rowB = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(second) + y * cairo_image_surface_get_stride(second));
            for (int x = 0; x < width; ++x) {
                int grey = 0;
                // The shifts pick blue, green and red and skip the top byte. The largest channel
                // difference stands for the pixel.
                for (int shift : {0, 8, 16}) grey = std::max(grey, std::abs(int((rowA[x] >> shift) & 0xFF) - int((rowB[x] >> shift) & 0xFF)));
                // The threshold lets smoothed edges differ: 255 against 170 is 85 and passes, 255
                // against 100 is 155 and counts.
                if (grey > 96) ++differing;
            }
        }
        share = double(differing) / (double(width) * height);
    }
    cairo_surface_destroy(first);
    cairo_surface_destroy(second);
    return share;
}

}  // namespace

TEST_F(Printing, WinIniListsEveryPrinterWithDriverAndPort)
{
    char devices[2770];
    // A null key asks for the names of the section's keys, each ended by a zero byte, with one
    // more zero after the last.
    DWORD length = GetProfileStringA("devices", nullptr, "", devices, sizeof devices);
    std::vector<std::string> names;
    // Each step jumps over a name and its zero byte. The loop stops at the returned length or at
    // an empty name, whichever comes first.
    for (const char* p = devices; p < devices + length && *p; p += std::strlen(p) + 1) names.push_back(p);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "Pennaril PDF");
    EXPECT_EQ(names[1], "Pennaril Test 360");
    EXPECT_EQ(names[2], "Pennaril Test 360 Banding");
    char value[260];
    GetProfileStringA("PrinterPorts", "Pennaril PDF", "", value, sizeof value);
    EXPECT_STREQ(value, "pennaril,PDF:,15,45");
    GetProfileStringA("windows", "NullPort", "", value, sizeof value);
    EXPECT_STREQ(value, "None");
    // A list cut short gives the size less two.
    char small[20];
    EXPECT_EQ(GetProfileStringA("devices", nullptr, "", small, sizeof small), 18u);
}

TEST_F(Printing, SettingsBlockDefaultsMergeAndGeometry)
{
    HANDLE printer = nullptr;
    EXPECT_FALSE(OpenPrinterA(const_cast<LPSTR>("No Such Printer"), &printer, nullptr));
    // The lower-case name must open the printer too: names match without regard to case.
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("pennaril test 360"), &printer, nullptr));
    LPSTR device = const_cast<LPSTR>("Pennaril Test 360");
    // With no output buffer and mode 0 the call returns the size of the settings block; dmSize
    // below must agree with it.
    EXPECT_EQ(DocumentPropertiesA(nullptr, printer, device, nullptr, nullptr, 0), 148);
    DEVMODEA settings{};
    EXPECT_EQ(DocumentPropertiesA(nullptr, printer, device, &settings, nullptr, DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(settings.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(settings.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(settings.dmCopies, 1);
    EXPECT_EQ(settings.dmSize, 148);

    DEVMODEA chosen = settings;
    chosen.dmOrientation = DMORIENT_LANDSCAPE;
    chosen.dmPaperSize = DMPAPER_B5;
    chosen.dmCopies = 3;
    DEVMODEA merged{};
    // The input block is merged over the printer's defaults. Orientation and paper are taken over,
    // while the three copies are dropped along with their field bit.
    EXPECT_EQ(DocumentPropertiesA(nullptr, printer, device, &merged, &chosen, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(merged.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(merged.dmPaperSize, DMPAPER_B5);
    EXPECT_EQ(merged.dmCopies, 1) << "a printer that makes no copies keeps one";
    EXPECT_EQ(merged.dmFields & DM_COPIES, 0u);
    EXPECT_TRUE(ClosePrinter(printer));
    // The first close ended the handle, so a second one has to be refused.
    EXPECT_FALSE(ClosePrinter(printer));

    // The layer's drivers make no copies themselves and leave the buffer alone.
    char copies[4] = {'x', 'x', 'x', 'x'};
    DeviceCapabilitiesA("Pennaril Test 360", "PNG:", DC_COPIES, copies, &merged);
    EXPECT_EQ(copies[0], 'x');
    // A null output buffer asks for the number of papers alone. The dialog test below expects the
    // same 7 entries in its list.
    EXPECT_EQ(DeviceCapabilitiesA("Pennaril Test 360", "PNG:", DC_PAPERS, nullptr, nullptr), 7);

    // DC and IC follow the settings, and measure alike.
    HDC ic = CreateICA("pennaril", "Pennaril Test 360", "PNG:", &merged);
    HDC dc = CreateDCA("pennaril", "Pennaril Test 360", "PNG:", &merged);
    for (HDC h : {ic, dc}) {
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(GetDeviceCaps(h, LOGPIXELSX), 360);
        // Sizes are tenths of a millimetre times dpi over 254, rounded: 2570 * 360 / 254 = 3642.5
        // gives 3643, and 1820 * 360 / 254 = 2579.5 gives 2580. Landscape puts the longer side
        // across.
        EXPECT_EQ(GetDeviceCaps(h, PHYSICALWIDTH), 3643);  // B5 across, 257 mm
        EXPECT_EQ(GetDeviceCaps(h, PHYSICALHEIGHT), 2580);
        EXPECT_EQ(GetDeviceCaps(h, PHYSICALOFFSETX), 36);
        // The 36-pixel margin, a tenth of an inch, is taken off on both sides.
        EXPECT_EQ(GetDeviceCaps(h, HORZRES), 3643 - 72);
    }
    HFONT font = MakeFont("IPA明朝", 60, false);
    SIZE onIc{}, onDc{};
    HGDIOBJ oldIc = SelectObject(ic, font), oldDc = SelectObject(dc, font);
    // The count is in bytes: five characters of two bytes each. Each is a full 60 pixels wide,
    // hence the 300 below.
    GetTextExtentPoint32A(ic, "日本語の文", 10, &onIc);
    GetTextExtentPoint32A(dc, "日本語の文", 10, &onDc);
    EXPECT_EQ(onIc.cx, onDc.cx);
    EXPECT_EQ(onIc.cx, 300);
    SelectObject(ic, oldIc);
    SelectObject(dc, oldDc);
    DeleteObject(font);
    DeleteDC(ic);
    DeleteDC(dc);
}

// The PDF writer has no paper of its own: it takes the paper a job's block names by its size;
// a printer with paper of its own keeps it.
TEST_F(Printing, ThePdfPrinterTakesThePaperAJobNames)
{
    // A driver that lists both fields in DC_FIELDS accepts a free paper size; the test printer
    // must list neither.
    const DWORD anyPaper = DM_PAPERWIDTH | DM_PAPERLENGTH;
    EXPECT_EQ(DWORD(DeviceCapabilitiesA("Pennaril PDF", "PDF:", DC_FIELDS, nullptr, nullptr)) & anyPaper, anyPaper);
    EXPECT_EQ(DWORD(DeviceCapabilitiesA("Pennaril Test 360", "PNG:", DC_FIELDS, nullptr, nullptr)) & anyPaper, 0u);
    DEVMODEA job{};
    job.dmSize = sizeof job;
    job.dmFields = DM_PAPERSIZE | anyPaper;
    job.dmPaperSize = DMPAPER_USER;
    job.dmPaperWidth = 1000;  // 100 x 150 mm
    job.dmPaperLength = 1500;
    // Adding 127, half of 254, before the division rounds to the nearest pixel. The 100 mm width
    // gives 600127 / 254 = 2362 pixels at 600 dpi, and the A4 width gives 756127 / 254 = 2976 at
    // 360.
    const struct {
        const char* device;
        int width, height;
    } cases[] = {
        {"Pennaril PDF", (1000 * 600 + 127) / 254, (1500 * 600 + 127) / 254},
        {"Pennaril Test 360", (2100 * 360 + 127) / 254, (2970 * 360 + 127) / 254},  // its own A4
    };
    for (const auto& c : cases) {
        HDC ic = CreateICA(nullptr, c.device, nullptr, &job);
        ASSERT_NE(ic, nullptr) << c.device;
        EXPECT_EQ(GetDeviceCaps(ic, PHYSICALWIDTH), c.width) << c.device;
        EXPECT_EQ(GetDeviceCaps(ic, PHYSICALHEIGHT), c.height) << c.device;
        DeleteDC(ic);
    }
    // A standard paper chosen later replaces the job's own size.
    job.dmPaperSize = DMPAPER_A5;
    // The block still carries the 1000 by 1500 size and its field bits, so this shows that the A5
    // code wins over them: 1480 * 600 / 254 gives 3496 pixels.
    HDC ic = CreateICA(nullptr, "Pennaril PDF", nullptr, &job);
    EXPECT_EQ(GetDeviceCaps(ic, PHYSICALWIDTH), (1480 * 600 + 127) / 254);
    DeleteDC(ic);
}

TEST_F(Printing, PdfKeepsTheTextAndMatchesTheTestPrintersPages)
{
    if (!HaveTool("pdftotext") || !HaveTool("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
    HDC pdf = CreateDCA("pennaril", "Pennaril PDF", "PDF:", nullptr);
    ASSERT_NE(pdf, nullptr);
    EXPECT_GT(PrintPages(pdf, "letter.pn", (scratch.Program() + "\\out.pdf").c_str(), 2), 0);
    DeleteDC(pdf);
    HDC test = CreateDCA("pennaril", "Pennaril Test 360", "PNG:", nullptr);
    EXPECT_GT(PrintPages(test, "letter.pn", (scratch.Program() + "\\page.png").c_str(), 1), 0);
    DeleteDC(test);
    // The PDF holds both pages in one file, while the test printer writes an image per page and
    // puts the page number before the extension. This check must come before pdftoppm adds its own
    // image to the folder.
    EXPECT_EQ(FilesIn(scratch.Host()), (std::vector<std::string>{"out.pdf", "page-1.png"}));

    std::string text = RunAndRead("pdftotext -enc UTF-8 '" + scratch.Host("out.pdf") + "' -");
    EXPECT_NE(text.find(Utf8(u8"縦書きと横書きの日本語文書")), std::string::npos) << text;
    // The vertical column reads back in its order, whatever breaks the tool puts between its characters.
    std::string joined;
    for (char c : text)
        if (c != '\n' && c != ' ') joined += c;
    EXPECT_NE(joined.find(Utf8(u8"縦書き「かな」ー。")), std::string::npos) << text;
    EXPECT_NE(text.find('\f'), std::string::npos) << "two pages";
    std::string fonts = RunAndRead("pdffonts '" + scratch.Host("out.pdf") + "'");
    // The fonts of a subset carry a tag and a plus sign before their name, so the plus in the
    // search text is what proves the subset.
    EXPECT_NE(fonts.find("+IPAMincho"), std::string::npos) << "embedded as a subset:\n" << fonts;

    // Rendering at 360 dpi gives the test printer's pixel grid, so the two images can be compared
    // pixel by pixel. With -singlefile the name is rendered.png, without a page number.
    ASSERT_EQ(system(("pdftoppm -r 360 -png -f 1 -l 1 -singlefile '" + scratch.Host("out.pdf") + "' '" +
                      scratch.Host("rendered") + "'").c_str()),
              0);
    // An A4 page here has about 2976 * 4209 = 12.5 million pixels, so some 25,000 may differ,
    // enough for two renderers' edges but not for a missing line of text.
    EXPECT_LT(DifferentShare(scratch.Host("rendered.png"), scratch.Host("page-1.png")), 0.002);
    // PN_KEEP_PRINTS names an existing folder that receives both images, replacing those of an
    // earlier run, so they can be looked at side by side.
    if (const char* keep = getenv("PN_KEEP_PRINTS")) {
        std::filesystem::copy_file(scratch.Host("rendered.png"), std::string(keep) + "/pdf-page.png",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(scratch.Host("page-1.png"), std::string(keep) + "/test-page.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(Printing, WithoutAnOutputTheTitleNamesThePdfInTheDocumentFolder)
{
    // 表 and ソ end in the byte of a backslash.
    struct Name { const char* program; const char8_t* host; };
    // The title's .pn gives way to .pdf in the same folder. A bytewise search for the last
    // backslash would split 表 or ソ in the middle and look for the file in the wrong place.
    for (Name name : {Name{"手紙", u8"手紙"}, Name{"表", u8"表"}, Name{"ソフト", u8"ソフト"}}) {
        HDC pdf = CreateDCA(nullptr, "Pennaril PDF", nullptr, nullptr);
        std::string title = scratch.Program() + "\\" + name.program + ".pn";
        EXPECT_GT(PrintPages(pdf, title.c_str(), nullptr, 1), 0) << Utf8(name.host);
        DeleteDC(pdf);
        EXPECT_TRUE(std::filesystem::exists(scratch.Host() + "/" + Utf8(name.host) + ".pdf")) << Utf8(name.host);
    }
}

TEST_F(Printing, AnOutputNamedWithABackslashTrailByteIsWritten)
{
    HDC pdf = CreateDCA(nullptr, "Pennaril PDF", nullptr, nullptr);
    // Here the awkward byte is in the explicit output path, not in the title, and it comes right
    // before the extension.
    std::string output = scratch.Program() + "\\表.pdf";
    EXPECT_GT(PrintPages(pdf, "表", output.c_str(), 1), 0);
    DeleteDC(pdf);
    EXPECT_TRUE(std::filesystem::exists(scratch.Host() + Utf8(u8"/表.pdf")));
}

TEST_F(Printing, FailedOrCancelledJobsLeaveNoFile)
{
    std::string output = scratch.Program() + "\\out.pdf";
    // A full disk.
    static std::vector<int> codes;
    pn::testing::FailFileWritesAfter(2000);
    HDC dc = CreateDCA(nullptr, "Pennaril PDF", nullptr, nullptr);
    // The abort procedure is a plain function pointer, so the lambda cannot capture; that is why
    // its record is kept in a static.
    SetAbortProc(dc, [](HDC, int code) -> BOOL {
        codes.push_back(code);
        return TRUE;
    });
    // Not -100, so the job did start and the error came out of a later call.
    EXPECT_EQ(PrintPages(dc, "t", output.c_str(), 3), SP_OUTOFDISK);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), SP_OUTOFDISK) << "the abort procedure hears of the error";
    DeleteDC(dc);
    pn::testing::ResetFileFaults();
    EXPECT_EQ(FilesIn(scratch.Host()), std::vector<std::string>());

    // The abort procedure says stop on its fourth call: the second page's EndPage.
    static int calls;
    calls = 0;
    codes.clear();
    // StartPage and EndPage each call the procedure once: calls 1 and 2 belong to the first page,
    // 3 and 4 to the second. The count starts again for each device, while codes gathers over
    // both.
    for (const char* device : {"Pennaril PDF", "Pennaril Test 360"}) {
        calls = 0;
        dc = CreateDCA(nullptr, device, nullptr, nullptr);
        SetAbortProc(dc, [](HDC, int code) -> BOOL {
            codes.push_back(code);
            return ++calls < 4;
        });
        EXPECT_EQ(PrintPages(dc, "t", output.c_str(), 3), SP_APPABORT) << device;
        EXPECT_EQ(calls, 4);
        // PrintPages returned without EndDoc, and the abort has already ended the job, so there is
        // nothing left to end.
        EXPECT_LT(EndDoc(dc), 0);
        DeleteDC(dc);
        EXPECT_EQ(FilesIn(scratch.Host()), std::vector<std::string>()) << device;
    }
    // Four calls on two devices, with code 0 throughout: a cancelled job is not reported to the
    // procedure as an error.
    EXPECT_EQ(codes, std::vector<int>(8, 0));

    // A DC deleted in the middle of its job drops it.
    dc = CreateDCA(nullptr, "Pennaril PDF", nullptr, nullptr);
    DOCINFOA info{20, "t", output.c_str(), nullptr, 0};
    EXPECT_GT(StartDocA(dc, &info), 0);
    EXPECT_GT(StartPage(dc), 0);
    DrawTestPage(dc);
    // Neither EndPage nor EndDoc has run, so removing the unfinished output falls to DeleteDC.
    DeleteDC(dc);
    EXPECT_EQ(FilesIn(scratch.Host()), std::vector<std::string>());
}

TEST_F(Printing, OnlyTheBandingPrinterGivesBands)
{
    HDC plain = CreateDCA(nullptr, "Pennaril Test 360", nullptr, nullptr);
    HDC banding = CreateDCA(nullptr, "Pennaril Test 360 Banding", nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(plain, RASTERCAPS) & RC_BANDING, 0);
    EXPECT_NE(GetDeviceCaps(banding, RASTERCAPS) & RC_BANDING, 0);
    static int calls;
    // The static outlives the test, so it is set back for a repeated run.
    calls = 0;
    SetAbortProc(banding, [](HDC, int) -> BOOL { return ++calls > 0; });
    DOCINFOA info{20, "t", nullptr, nullptr, DI_APPBANDING};
    std::string output = scratch.Program() + "\\band.png";
    info.lpszOutput = output.c_str();
    ASSERT_GT(StartDocA(banding, &info), 0);
    ASSERT_GT(StartPage(banding), 0);
    std::vector<RECT> bands;
    for (;;) {
        RECT band;
        // Each call finishes the band before it and hands out the next rectangle. An empty one
        // says that the page is complete.
        ASSERT_GT(ExtEscape(banding, NEXTBAND, 0, nullptr, sizeof band, reinterpret_cast<LPSTR>(&band)), 0);
        if (band.left >= band.right || band.top >= band.bottom) break;
        bands.push_back(band);
        HRGN clip = CreateRectRgnIndirect(&band);
        // SelectClipRgn takes a copy, so the region can be deleted at once. The whole page is
        // drawn for each band and the clip keeps what belongs to it.
        SelectClipRgn(banding, clip);
        DeleteObject(clip);
        DrawTestPage(banding);
        SelectClipRgn(banding, nullptr);
        // Stops the loop if the printer never hands out an empty band.
        ASSERT_LT(bands.size(), 10u);
    }
    ASSERT_EQ(bands.size(), 2u);
    // The bands must meet without gap or overlap and reach the bottom of the printable area;
    // otherwise rows would be lost or drawn twice.
    EXPECT_EQ(bands[0].bottom, bands[1].top);
    EXPECT_EQ(bands[1].bottom, GetDeviceCaps(banding, VERTRES));
    EXPECT_GT(EndPage(banding), 0);
    EXPECT_GT(EndDoc(banding), 0);
    // NEXTBAND is called three times for two bands, the last call being the one that returns the
    // empty rectangle: 1 + 3 + 1 = 5.
    EXPECT_EQ(calls, 5) << "StartPage, three bands, EndPage";
    RECT band;
    EXPECT_LE(ExtEscape(plain, NEXTBAND, 0, nullptr, sizeof band, reinterpret_cast<LPSTR>(&band)), 0);
    DeleteDC(plain);
    DeleteDC(banding);

    // The banded page is the page drawn whole.
    HDC whole = CreateDCA(nullptr, "Pennaril Test 360", nullptr, nullptr);
    EXPECT_GT(PrintPages(whole, "t", (scratch.Program() + "\\whole.png").c_str(), 1), 0);
    DeleteDC(whole);
    // Equal bytes, not just similar pixels: banding must leave no trace in the file.
    EXPECT_EQ(scratch.ReadBytes("band-1.png"), scratch.ReadBytes("whole-1.png"));
}

TEST_F(Printing, ACupsQueueGetsThePdf)
{
    if (access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "cupsd is not installed";
    if (!HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    std::string root = scratch.Host("cups");
    PrivateCups cups(root);
    ASSERT_TRUE(cups.Running()) << cups.Log();
    // The list is read again once the server is running, so that its queues can be found.
    pn::print::PrinterList::Refresh();
    const pn::print::Printer* queue = pn::print::PrinterList::Find("PnQueue");
    ASSERT_NE(queue, nullptr) << cups.Log();
    char value[260];
    GetProfileStringA("devices", "PnQueue", "", value, sizeof value);
    EXPECT_STREQ(value, "pennaril,CUPS:");

    // Copies asked in the settings block are not the spooler's to make: the program repeats
    // the pages itself.
    DEVMODEA settings{};
    // dmFields says which members count; here that is the copies alone, and the rest stays at the
    // printer's defaults.
    settings.dmSize = sizeof settings;
    settings.dmFields = DM_COPIES;
    settings.dmCopies = 2;
    HDC dc = CreateDCA("pennaril", "PnQueue", "CUPS:", &settings);
    ASSERT_NE(dc, nullptr);
    EXPECT_GT(PrintPages(dc, "手紙.pn", nullptr, 1), 0) << cups.Log();
    DeleteDC(dc);
    std::vector<QueuedJob> jobs = JobsOf("PnQueue");
    ASSERT_EQ(jobs.size(), 1u) << cups.Log();
    EXPECT_EQ(jobs[0].documentName, Utf8(u8"手紙.pn")) << "the document's title, not the spool file's name";
    std::string printed = root + "/out/printed.pdf";
    std::string text;
    // The queue works on its own time, so this polls up to 200 times at 50 ms, at least ten
    // seconds before giving up. It waits for the text rather than the file, which may exist while
    // still half written; the tool's complaints about that are discarded.
    for (int i = 0; i < 200 && text.find(Utf8(u8"日本語文書")) == std::string::npos; ++i) {
        usleep(50000);
        if (std::filesystem::exists(printed)) text = RunAndRead("pdftotext -enc UTF-8 '" + printed + "' - 2>/dev/null");
    }
    EXPECT_NE(text.find(Utf8(u8"縦書きと横書きの日本語文書")), std::string::npos)
        << RunAndRead("ls -la '" + root + "/out'") << cups.Log();
    // The queue is told to make one copy even though the settings block asked for two.
    EXPECT_EQ(RunAndRead("cat '" + printed + ".copies'"), "1\n");

    // A queue that takes no jobs: the job fails, and its spool file is gone.
    std::string spool = scratch.Host("spool");
    std::filesystem::create_directory(spool);
    // Pointing TMPDIR at an empty folder makes any spool file left behind show up in the listing
    // below.
    setenv("TMPDIR", spool.c_str(), 1);
    dc = CreateDCA("pennaril", "PnRefusing", "CUPS:", nullptr);
    ASSERT_NE(dc, nullptr);
    // SP_ERROR rather than -100 means that StartDoc succeeded and the refusal came later in the
    // job.
    EXPECT_EQ(PrintPages(dc, "refused", nullptr, 1), SP_ERROR);
    DeleteDC(dc);
    unsetenv("TMPDIR");
    EXPECT_EQ(FilesIn(spool), std::vector<std::string>());
    pn::print::PrinterList::Refresh();
}

class PrinterProperties : public WindowTest {};

TEST_F(PrinterProperties, ThePromptShowsPaperAndOrientation)
{
    using namespace pn::testing;
    ScratchFolder scratch;
    HWND owner = CreateWindowExA(0, kClass, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                                 nullptr, nullptr);
    LPSTR device = const_cast<LPSTR>("Pennaril Test 360");
    DEVMODEA settings{};
    DocumentPropertiesA(owner, nullptr, device, &settings, nullptr, DM_OUT_BUFFER);

    // The callback has to be in place before the call with DM_PROMPT, which does not return until
    // the dialog is closed.
    WhenWindowAppears(WC_DIALOG, "Pennaril Test 360 のプロパティ", [](HWND dialog) {
        HWND papers = GetDlgItem(dialog, 100);
        EXPECT_EQ(SendMessageA(papers, CB_GETCOUNT, 0, 0), 7);
        char paper[32] = "";
        GetWindowTextA(papers, paper, sizeof paper);
        EXPECT_STREQ(paper, "A4");
        EXPECT_EQ(IsDlgButtonChecked(dialog, 101), UINT(BST_CHECKED));
        // The program repeats the pages for copies; the printer offers none of its own.
        EXPECT_EQ(GetDlgItem(dialog, 103), nullptr);
        // CB_SETCURSEL sends the dialog no selection notice, so the B5 expected below depends on
        // the dialog reading the list itself.
        SendMessageA(papers, CB_SETCURSEL, 4, 0);  // B5
        SendDlgItemMessageA(dialog, 102, BM_CLICK, 0, 0);
        UpdateWindow(dialog);
        EXPECT_TRUE(SaveScreen(ScratchPath("printer-properties.png").c_str()));
        // Posted, not sent, so the callback returns before the dialog starts to close.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    DEVMODEA chosen{};
    EXPECT_EQ(DocumentPropertiesA(owner, nullptr, device, &chosen, &settings, DM_IN_BUFFER | DM_OUT_BUFFER | DM_PROMPT),
              IDOK);
    EXPECT_EQ(chosen.dmPaperSize, DMPAPER_B5);
    EXPECT_EQ(chosen.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(chosen.dmCopies, 1);

    // Cancelling leaves the output as it was.
    WhenWindowAppears(WC_DIALOG, "Pennaril Test 360 のプロパティ", [](HWND dialog) {
        // Portrait is picked before cancelling. The block starts as landscape, so a choice that
        // leaked through would be seen in dmOrientation.
        SendDlgItemMessageA(dialog, 101, BM_CLICK, 0, 0);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    DEVMODEA untouched = chosen;
    EXPECT_EQ(DocumentPropertiesA(owner, nullptr, device, &untouched, &chosen, DM_IN_BUFFER | DM_OUT_BUFFER | DM_PROMPT),
              IDCANCEL);
    EXPECT_EQ(untouched.dmOrientation, DMORIENT_LANDSCAPE);
    DestroyWindow(owner);
}

TEST_F(Printing, PatternsAndBlitsReachThePage)
{
    HDC dc = CreateDCA(nullptr, "Pennaril Test 360", nullptr, nullptr);
    DOCINFOA info{20, "t", nullptr, nullptr, 0};
    std::string output = scratch.Program() + "\\p.png";
    info.lpszOutput = output.c_str();
    ASSERT_GT(StartDocA(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    // A checkerboard pattern brush: 0 bits in the text colour, 1 bits in the background colour.
    WORD rows[8];
    // Rows of a monochrome bitmap are padded to 16 bits, hence one WORD per row with the eight
    // pixels in its low byte. 0xAA is 10101010 and 0x55 is 01010101, so neighbouring rows are
    // shifted by one pixel.
    for (int i = 0; i < 8; ++i) rows[i] = (i % 2) ? 0x55 : 0xAA;
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(pattern);
    // A monochrome pattern takes its two colours from the DC when it is drawn, so they are set
    // before FillRect.
    SetTextColor(dc, RGB(0, 0, 255));
    SetBkColor(dc, RGB(255, 255, 0));
    RECT area{0, 0, 100, 100};
    FillRect(dc, &area, brush);
    // A blit of a green memory bitmap.
    HDC memory = CreateCompatibleDC(dc);
    // Made from the printer's DC, not from the memory DC: a new memory DC holds a one-pixel
    // monochrome bitmap, and a bitmap compatible with it would lose the green.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 50, 50);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT all{0, 0, 50, 50};
    FillRect(memory, &all, green);
    EXPECT_TRUE(BitBlt(dc, 200, 200, 50, 50, memory, 0, 0, SRCCOPY));
    // The bitmap must be out of the memory DC before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteObject(green);
    DeleteObject(brush);
    DeleteObject(pattern);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    cairo_surface_t* page = cairo_image_surface_create_from_png(scratch.Host("p-1.png").c_str());
    ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS);
    // Returns a pixel as 0xRRGGBB with the top byte masked off. This is the reverse of a
    // COLORREF's order, so RGB(0, 0, 255) reads back as 0x0000FF.
    auto pixel = [&](int x, int y) {
        // Device (0, 0) lies at the printable offset on the sheet.
        x += 36;
        y += 36;
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(page) + y * cairo_image_surface_get_stride(page))[x] & 0xFFFFFF;
    };
    // Which colour the pattern starts with is left open: a 2 by 2 block is sorted and must hold
    // two blue and two yellow pixels. The check after it rules out horizontal stripes, which would
    // pass the count.
    std::vector<uint32_t> checker = {pixel(10, 10), pixel(11, 10), pixel(10, 11), pixel(11, 11)};
    std::sort(checker.begin(), checker.end());
    EXPECT_EQ(checker, (std::vector<uint32_t>{0x0000FF, 0x0000FF, 0xFFFF00, 0xFFFF00}));
    EXPECT_NE(pixel(10, 10), pixel(11, 10));
    // The blit covers 200 to 249, so 220 lies inside it and 260 just beyond its right edge. The
    // point at 150 is between the fill, which ends at 100, and the blit; both outside points must
    // be bare paper.
    EXPECT_EQ(pixel(220, 220), 0x00FF00u);
    EXPECT_EQ(pixel(260, 220), 0xFFFFFFu);
    EXPECT_EQ(pixel(150, 150), 0xFFFFFFu);
    cairo_surface_destroy(page);
}
