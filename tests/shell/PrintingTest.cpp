/*
 * Runs print jobs and the dialogs before them, and judges them by the files, messages and window
 * states they leave. The fixture makes a scratch folder the current directory, so that a job's PDF
 * or PNG pages land there; UsePrinter then binds a printer and lays the documents out for it. A
 * job is started by Document::Print or by routing the print command, and its output is read back
 * with the poppler tools or cairo. Dialogs run modally, so their answers are queued with
 * WhenBoxAppears before the call that opens them. Printer, measuring device and print settings are
 * globals, which TearDown puts back.
 */
#include <cairo.h>
// Printing through the layer's real printers: the printer descriptions read from win.ini, the
// print and printer-setup dialogs answered through their controls, the box shown while a job
// runs, and whole jobs to the 360-dpi test printer (one PNG a page) and to "Pennaril PDF".
#include "tests/editing/EditingTestSupport.h"
#include "tests/platform/PrivateCups.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/shell/ShellTestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/AnchoredLayout.h"
#include "document/DocumentBody.h"
#include "document/InlineSection.h"
#include "document/PageDefaults.h"
#include "document/PageSetupSection.h"
#include "editing/EditController.h"
#include "editing/Selection.h"
#include "editing/SelectionKeeper.h"
#include "editing/SelectionList.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "document/Page.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/print/Printer.h"
#include "platform/testing/FileFaults.h"
#include "platform/testing/PrintFaults.h"
#include "platform/win32/Win32.h"
#include "shell/AbortPrint.h"
#include "shell/MainFrame.h"
#include "shell/Print.h"
#include "shell/PrinterDescription.h"
#include "shell/PrinterSetup.h"
#include "shell/Settings.h"
#include "shell/SharedGdiResources.h"

using namespace dialogtest;
using shelltest::ClickAndSettle;
using shelltest::TypeInto;

namespace {

// Device, driver and port, in the form the device entry of win.ini has. Open answers NotFound for
// a device that is not there, so these names have to agree with the printers the layer offers.
constexpr const char PdfPrinter[] = "Pennaril PDF,pennaril,PDF:";
constexpr const char TestPrinter[] = "Pennaril Test 360,pennaril,PNG:";
constexpr const char BandingPrinter[] = "Pennaril Test 360 Banding,pennaril,PNG:";

// The shell's "command -v" exits with 0 only when it finds the name. Tests that read a PDF back
// skip themselves on a machine without the tool.
bool HaveTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Returns the command's standard output. The exit status is dropped and a pipe that cannot be
// opened gives an empty string, so callers have to judge the text itself.
std::string RunAndRead(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Returns -1 when pdfinfo prints no page count, as for a missing or broken file; no expected count
// can match that. The 6 skips "Pages:", and atoi passes over the blanks that follow.
int PdfPages(const std::string& pdf)
{
    const std::string info = RunAndRead("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Changes one entry of win.ini for the running test. A null value removes the key, which is how a
// printer is taken away.
void WriteWinIni(const char* section, const char* key, const char* value)
{
    // The layer writes its own printers on the first read of a run; ours come after them.
    char probe[8];
    GetProfileStringA("windows", "device", "", probe, sizeof probe);
    WritePrivateProfileStringA(section, key, value, "win.ini");
}

// Gives bare names, not paths, sorted because a directory is listed in no fixed order. The length
// is compared first, since for a name shorter than the ending the subtraction would wrap round.
std::vector<std::string> FilesEnding(const std::string& folder, const char* ending)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        std::string name = entry.path().filename().string();
        if (name.size() >= std::strlen(ending) && name.compare(name.size() - std::strlen(ending), std::string::npos, ending) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Holds what the jobs share: the folder they write to, the device text is measured on, and the
// helpers that make documents and a main frame.
class PrintingTest : public EditingTest
{
protected:
    ScratchFolder scratch;

    void SetUp() override
    {
        EditingTest::SetUp();
        UseRealDialogs();
        shelltest::ResetSettings();
        // The program's pens and brushes, which ruled lines are drawn with.
        ASSERT_TRUE(CreateSharedGdiResources());
        // The printer list belongs to the process and not to a test, so it is read anew here.
        pn::print::PrinterList::Refresh();
        // Remembered so that TearDown can leave the scratch folder, which as a member ends with
        // the fixture.
        char previous[1024];
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        previousFolder_ = previous;
        ASSERT_EQ(chdir(scratch.Host().c_str()), 0);
    }
    void TearDown() override
    {
        ReplaceCurrentPrinter(nullptr);
        // A test may have no main frame, or one that is already destroyed, so both the handle and
        // the window are checked.
        if (MainFrameHandle && IsWindow(MainFrameHandle))
            DestroyWindow(MainFrameHandle);
        MainFrameHandle = nullptr;
        // The print dialog writes this global when it is closed with OK; left set, it would turn
        // round the order in a later test.
        PrintReverseOrder = false;
        shelltest::ResetSettings();
        EditingTest::TearDown();
        // The mapping is moved to the fixture's other DC before the information context is
        // deleted, so that it does not keep a deleted device.
        MeasuringMapping.AttachDC(dc_);
        if (measuringIc_)
            DeleteDC(measuringIc_);
        chdir(previousFolder_.c_str());
    }

    // The printer becomes the current one and the measuring device, as printer setup leaves it.
    PrinterDescription* UsePrinter(const char* text)
    {
        // The new printer is handed to ReplaceCurrentPrinter and not deleted here. The returned
        // pointer is for looking at the printer while it is the current one.
        auto* printer = new PrinterDescription;
        EXPECT_EQ(printer->Open(nullptr, nullptr, text), PrinterDescription::Opened) << text;
        ReplaceCurrentPrinter(printer);
        if (measuringIc_)
            DeleteDC(measuringIc_);
        measuringIc_ = printer->CreateIC();
        MeasuringMapping.AttachDC(measuringIc_);
        MeasuringMapping.SetScreenOutput(false);
        // Documents already open were broken into lines with the old device's character widths.
        // Laying them out again lets a test change printers with a document at hand.
        RelayoutAllDocuments();
        return printer;
    }

    // A document of so many pages, each paragraph starting a page.
    Document* PagedDocument(int pages)
    {
        // Each number from 1 to pages gets 60 lines, so 3 gives 180 paragraphs, and the number in
        // a line tells which group it came from. Where the sheets break is up to the layout, so
        // tests ask CountPages for the real count.
        std::string text;
        for (int n = 1; n <= pages; ++n)
        {
            for (int line = 0; line < 60; ++line)
                text += "頁" + std::to_string(n) + "の行です。日本語の文章が続きます。\n";
        }
        Document* document = FormattedDocument(text.c_str());
        return document;
    }

    // Lines that fit the body of an A4 sheet turned across (15 mm margins) and not the width of
    // an A4 sheet upright; the document laid out across. Each line's number is in its text.
    static constexpr int LongLines = 8;
    // The line carries its number at both ends, padded to two digits ("08"). If the right side
    // were cut off, the closing number would be missing and a search for the whole line would
    // fail. The narrow form is for the document, the UTF-8 form for comparing with what pdftotext
    // writes.
    static std::string LongLine(int n, bool utf8)
    {
        const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
        const char* middle = utf8 ? reinterpret_cast<const char*>(u8"の長い行は横長の用紙でなら一行に収まるが縦長の用紙では三分の一ほどが切れて消えてしまう")
                                  : "の長い行は横長の用紙でなら一行に収まるが縦長の用紙では三分の一ほどが切れて消えてしまう";
        return (utf8 ? reinterpret_cast<const char*>(u8"行") : "行") + number + middle +
               (utf8 ? reinterpret_cast<const char*>(u8"行末") : "行末") + number;
    }
    Document* DocumentAcrossA4()
    {
        std::string text;
        for (int n = 1; n <= LongLines; ++n)
            text += LongLine(n, false) + "\n";
        Document* document = FormattedDocument(text.c_str());
        const int margin = TenthsMmToDocument(150);
        // The same pair of numbers goes to SetPaper and PaperSize, so that the paper and its
        // measures agree. FormatAll has to follow, for the lines were broken to the former width.
        document->GetBody()->GetPageSetupSection()->SetPaper(1, 1, PaperSize(1, 1), FrameMargins(margin, margin, margin, margin));
        document->GetBody()->FormatAll();
        return document;
    }

    // A table after the document's text, "cell" in its first cell; the document formatted.
    static AnchoredLayout* AppendTable(Document* document, int width, int height, int columns, int rows)
    {
        // Returns null when the table cannot be made. The end position belongs to this function
        // and is deleted on both paths.
        DocumentBody* body = document->GetBody();
        TextPos* end = body->FirstMainFlow()->CreateEndPos();
        AnchoredLayout* table = AnchoredLayout::CreateTable(body, end, width, height, columns, rows);
        delete end;
        if (!table)
            return nullptr;
        const CharCode text[] = {'c', 'e', 'l', 'l'};
        // Flow 1 of the table's section is its first cell; the text goes in at the start of that
        // cell's empty paragraph.
        TextPos at(table->PrivateSection()->FlowAt(1)->FirstParagraph(), 0);
        at.Insert(text, 4, at.AttrForTyping(true));
        // Without formatting again the new table would have no place on a page yet, and neither
        // CountPages nor a job would take it into account.
        body->FormatAll();
        return table;
    }

    // A shown top-level window as the main frame, which the job disables while it runs.
    static void MakeMainFrameForPrinting()
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = shelltest::FrameProc;
        windowClass.lpszClassName = "PnPrintFrame";
        // Window classes last as long as the process. When an earlier test has registered this one
        // the call fails, and the class already there serves.
        RegisterClassA(&windowClass);
        MainFrameHandle = CreateWindowExA(0, "PnPrintFrame", "Pennaril", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 500, 360,
                                          nullptr, nullptr, nullptr, nullptr);
    }

    // The job's PDF, named after the document's title in the current folder.
    std::string OnlyPdf()
    {
        // Expects one PDF in the folder, so a test that runs several jobs must remove the earlier
        // files. With none it returns an empty string, for which PdfPages gives -1.
        std::vector<std::string> names = FilesEnding(scratch.Host(), ".pdf");
        EXPECT_EQ(names.size(), 1u);
        return names.empty() ? std::string() : scratch.Host(names[0]);
    }

    std::vector<std::string> PagePictures() { return FilesEnding(scratch.Host(), ".png"); }

    // Owned by the fixture: UsePrinter deletes the old one when it makes the next, and TearDown
    // deletes the last.
    HDC measuringIc_ = nullptr;
    std::string previousFolder_;
};

// ---------------------------------------------------------------- printer descriptions

TEST_F(PrintingTest, DescriptionsAreParsedWithBoundedParts)
{
    // 300 characters are too long for any of the three parts, and the 257 of the driver case for
    // the driver.
    const std::string longName(300, 'a');
    struct Case
    {
        // The cases show the splitting: "=" parts device and driver as a comma does, and only two
        // separators count, so ",extra" stays with the port. ".DRV" is added on request to a
        // driver without an extension, an empty one too: "OnlyDevice" gets ".DRV". If one part is
        // too long, all three are left empty.
        std::string text;
        bool appendDrv;
        bool fits;
        const char *device, *driver, *port;
    } cases[] = {
        {"Pennaril PDF,pennaril,PDF:", true, true, "Pennaril PDF", "pennaril.DRV", "PDF:"},
        {"Pennaril PDF=pennaril,PDF:", false, true, "Pennaril PDF", "pennaril", "PDF:"},
        {"Laser,drv.EXE,LPT1:,extra", true, true, "Laser", "drv.EXE", "LPT1:,extra"},
        {"OnlyDevice", true, true, "OnlyDevice", ".DRV", ""},
        {longName + ",pennaril,PDF:", true, false, "", "", ""},
        {"Laser," + std::string(257, 'd') + ",LPT1:", true, false, "", "", ""},
        {"Laser,pennaril," + longName, false, false, "", "", ""},
    };
    for (const Case& c : cases)
    {
        PrinterDescription description;
        EXPECT_EQ(description.Parse(c.text.c_str(), c.appendDrv), c.fits) << c.text;
        EXPECT_STREQ(description.GetDeviceName(), c.device) << c.text;
        EXPECT_STREQ(description.GetDriver(), c.driver) << c.text;
        EXPECT_STREQ(description.GetPort(), c.port) << c.text;
        EXPECT_EQ(description.IsUnusable(), !c.fits) << c.text;
        // An unusable description must give no device at all, not one opened with cut names.
        if (!c.fits)
        {
            EXPECT_EQ(description.CreateIC(), nullptr);
        }
    }
}

TEST_F(PrintingTest, OpenReadsTheDriversSettingsAndOffsets)
{
    PrinterDescription pdf;
    ASSERT_EQ(pdf.Open(nullptr, nullptr, PdfPrinter), PrinterDescription::Opened);
    EXPECT_EQ(pdf.GetPhysicalOffset().x, 0);
    EXPECT_FALSE(pdf.CanDoCopies()) << "the layer's drivers make no copies, the program repeats the pages";
    EXPECT_EQ(pdf.GetDevMode()->dmSize, sizeof(DEVMODEA));

    PrinterDescription test;
    // The description given as the previous one is of another device, so the test printer is
    // expected to come up with its own settings.
    ASSERT_EQ(test.Open(&pdf, nullptr, TestPrinter), PrinterDescription::Opened);
    // The printer's unprintable edge: 36 dots at 360 to the inch are a tenth of an inch on each
    // side.
    EXPECT_EQ(test.GetPhysicalOffset().x, 36);
    EXPECT_EQ(test.GetPhysicalOffset().y, 36);
    HDC ic = test.CreateIC();
    ASSERT_NE(ic, nullptr);
    EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSX), 360);
    DeleteDC(ic);

    // Same device again: the previous settings go in, so a chosen landscape stays.
    PrinterDescription landscape(test);
    // The settings are changed in the copy, as a driver dialog would do it. A driver heeds
    // dmOrientation only when DM_ORIENTATION is set in dmFields, so both lines are needed.
    const_cast<DEVMODEA*>(landscape.GetDevMode())->dmOrientation = DMORIENT_LANDSCAPE;
    const_cast<DEVMODEA*>(landscape.GetDevMode())->dmFields |= DM_ORIENTATION;
    PrinterDescription again;
    ASSERT_EQ(again.Open(&landscape, nullptr, TestPrinter), PrinterDescription::Opened);
    EXPECT_EQ(again.GetDevMode()->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(test.GetDevMode()->dmOrientation, DMORIENT_PORTRAIT) << "the copy has a block of its own";

    PrinterDescription missing;
    EXPECT_EQ(missing.Open(nullptr, nullptr, "No Such Printer,pennaril,PDF:"), PrinterDescription::NotFound);
}

TEST_F(PrintingTest, DefaultPrinterComesFromWinIni)
{
    // The first half reads the default the layer wrote itself, the second one put in its place
    // that has no driver.
    PrinterDescription standard;
    EXPECT_TRUE(standard.LoadDefault());
    EXPECT_STREQ(standard.GetDeviceName(), "Pennaril PDF");
    EXPECT_STREQ(standard.GetPort(), "PDF:");
    HDC dc = standard.CreateDC();
    EXPECT_NE(dc, nullptr);
    DeleteDC(dc);

    WriteWinIni("windows", "device", "Gone Printer,pennaril,LPT1:");
    PrinterDescription gone;
    EXPECT_FALSE(gone.LoadDefault());
    // A failed load leaves the description unusable, and both calls below then give null. Code
    // that holds such a printer can ask IsUnusable before it starts a job.
    EXPECT_TRUE(gone.IsUnusable());
    EXPECT_EQ(gone.CreateDC(), nullptr);
    EXPECT_EQ(gone.CreateIC(), nullptr);
}

// ---------------------------------------------------------------- print dialog

TEST(PrintNumberFieldRead, ValidGivenAndValue)
{
    // Three answers are kept apart: an empty field is valid but not given, "0" is valid and given,
    // and "1a" is neither. An invalid text leaves the value at 0, and a minus sign counts only
    // where negative numbers are allowed.
    struct Case
    {
        const char* text;
        bool allowNegative, valid, given;
        int value;
    } cases[] = {
        {"", false, true, false, 0}, {"12", false, true, true, 12}, {"-3", true, true, true, -3},
        {"-3", false, false, false, 0}, {"1a", true, false, false, 0}, {"abc", false, false, false, 0},
        {"0", false, true, true, 0},
    };
    for (const Case& c : cases)
    {
        PrintNumberField field(c.allowNegative);
        field.Read(c.text);
        EXPECT_EQ(field.valid, c.valid) << c.text;
        EXPECT_EQ(field.given, c.given) << c.text;
        EXPECT_EQ(field.value, c.value) << c.text;
    }
}

TEST_F(PrintingTest, PrintDialogOffersOkOnlyForValidFields)
{
    // Empty fields are accepted, and so is a range with an open end such as 4 to nothing. A first
    // page of -2 passes, for the range still reaches the document, but copies may not be negative.
    // 3 to 2 runs backwards and is refused.
    struct Case
    {
        const char *copies, *from, *to;
        bool ok;
    } cases[] = {
        {"2", "1", "3", true},  {"", "", "", true},    {"-1", "1", "3", false}, {"1", "-2", "3", true},
        {"1", "3", "2", false}, {"1", "x", "3", false}, {"1", "4", "", true},
    };
    for (const Case& c : cases)
    {
        ::Print dialog("Pennaril PDF", "PDF:", false, 1, 5);
        bool ok = false;
        PrintRange range;
        // The callback runs while RunModal is waiting. It takes the state of the OK button into a
        // local before it cancels, because the controls are gone once the dialog has returned.
        WhenBoxAppears("印刷", [&](HWND box) {
            TypeInto(box, ::Print::CopiesEdit, c.copies);
            TypeInto(box, ::Print::FromEdit, c.from);
            TypeInto(box, ::Print::ToEdit, c.to);
            ok = ItemEnabled(box, IDOK);
            ClickAndSettle(box, IDCANCEL);
        });
        EXPECT_EQ(dialog.RunModal(), 0);
        EXPECT_EQ(ok, c.ok) << c.copies << " " << c.from << " " << c.to;
    }
}

// Goes through the dialog twice: once to the end with OK, to check what it offers and returns, and
// once more to see which choices were remembered.
TEST_F(PrintingTest, PrintDialogShowsThePrinterAndTheRangeAndKeepsTheOrder)
{
    ::Print dialog("Pennaril PDF", "PDF:", true, 3, 12);
    std::string printer, from, to, copies;
    bool selectionEnabled = false, rangeDisabledBySelection = false;
    WhenBoxAppears("印刷", [&](HWND box) {
        printer = ItemText(box, ::Print::PrinterText);
        from = ItemText(box, ::Print::FromEdit);
        to = ItemText(box, ::Print::ToEdit);
        copies = ItemText(box, ::Print::CopiesEdit);
        selectionEnabled = ItemEnabled(box, ::Print::SelectionCheck);
        // Printing the selection makes the page range meaningless, so its fields and label are
        // greyed. The box is ticked off again below, so that the dialog ends with a range and not
        // with a selection.
        ClickAndSettle(box, ::Print::SelectionCheck);
        rangeDisabledBySelection = !ItemEnabled(box, ::Print::FromEdit) && !ItemEnabled(box, ::Print::ToEdit) &&
                                   !ItemEnabled(box, ::Print::FromLabel);
        ClickAndSettle(box, ::Print::SelectionCheck);
        TypeInto(box, ::Print::CopiesEdit, "3");
        ClickAndSettle(box, ::Print::ReverseCheck);
        pn::testing::SaveScreen(shelltest::ScreenPath("print-dialog").c_str());
        ClickAndSettle(box, IDOK);
    });
    ASSERT_EQ(dialog.RunModal(), IDOK);
    EXPECT_EQ(printer, "Pennaril PDF (PDF:上)");
    EXPECT_EQ(from, "3");
    EXPECT_EQ(to, "12");
    EXPECT_EQ(copies, "1");
    EXPECT_TRUE(selectionEnabled);
    EXPECT_TRUE(rangeDisabledBySelection);
    // The results are fetched after the dialog has closed. From and to were not touched and come
    // back as the 3 and 12 it was opened with.
    PrintRange range;
    dialog.GetResults(&range);
    EXPECT_FALSE(range.selectionOnly);
    EXPECT_EQ(range.copies, 3);
    EXPECT_EQ(range.from, 3);
    EXPECT_EQ(range.to, 12);
    EXPECT_TRUE(PrintReverseOrder) << "the order is remembered for the next dialog";

    ::Print next("Pennaril PDF", "PDF:", false, 1, 1);
    // Both flags start as the opposite of what is expected, so the test also fails if the box
    // never appears.
    bool reverseShown = false, selectionOffered = true;
    WhenBoxAppears("印刷", [&](HWND box) {
        reverseShown = ItemChecked(box, ::Print::ReverseCheck);
        selectionOffered = ItemEnabled(box, ::Print::SelectionCheck);
        ClickAndSettle(box, IDCANCEL);
    });
    EXPECT_EQ(next.RunModal(), 0);
    EXPECT_TRUE(reverseShown);
    EXPECT_FALSE(selectionOffered);
}

// A range wholly outside the document prints nothing: the dialog says so and stays.
TEST_F(PrintingTest, PrintDialogRefusesARangeOutsideTheDocument)
{
    // The document has pages 1 to 5. What counts is whether the range meets them: 6 to 9 and -3 to
    // 0 do not, while 0 to 2 still covers pages 1 and 2, and nothing to 99 covers all five.
    struct Case
    {
        const char *from, *to;
        bool refused;
    } cases[] = {
        {"6", "9", true}, {"-3", "0", true}, {"6", "", true}, {"0", "2", false}, {"", "99", false}, {"5", "", false},
    };
    for (const Case& c : cases)
    {
        // The messages are counted for each case, so those of the case before must go first.
        ClearMessages();
        ::Print dialog("Pennaril PDF", "PDF:", false, 1, 5);
        WhenBoxAppears("印刷", [&](HWND box) {
            TypeInto(box, ::Print::FromEdit, c.from);
            TypeInto(box, ::Print::ToEdit, c.to);
            ClickAndSettle(box, IDOK);
            // After a refusal the dialog is still open, and without this Cancel RunModal would not
            // return. An accepted range has already closed it.
            if (!ShownMessages().empty())
                ClickAndSettle(box, IDCANCEL);
        });
        const INT_PTR result = dialog.RunModal();
        EXPECT_EQ(result, c.refused ? 0 : IDOK) << c.from << "-" << c.to;
        ASSERT_EQ(ShownMessages().size(), c.refused ? 1u : 0u) << c.from << "-" << c.to;
        if (c.refused)
        {
            EXPECT_EQ(ShownMessages()[0].text, "現在の設定では、何も印刷されません。");
        }
    }
}

// ---------------------------------------------------------------- printer setup

TEST_F(PrintingTest, PrinterSetupListsEveryPortButTheNullPortAndChoosesThePrinter)
{
    // One device with two ports; it should give a line for LPT1: and none for None.
    WriteWinIni("devices", "Old Laser", "pennaril,None,LPT1:");
    PrinterDescription current;
    ASSERT_EQ(current.Open(nullptr, nullptr, TestPrinter), PrinterDescription::Opened);
    // The dialog is opened with a current printer, whose line it is expected to select.
    PrinterSetup dialog(&current, true);
    std::vector<std::string> lines;
    std::string selected;
    WhenBoxAppears("プリンタ設定", [&](HWND box) {
        HWND list = GetDlgItem(box, PrinterSetup::PrinterList);
        const int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int n = 0; n < count; ++n)
        {
            char line[1024];
            SendMessageA(list, LB_GETTEXT, WPARAM(n), LPARAM(line));
            lines.push_back(line);
        }
        char line[1024];
        SendMessageA(list, LB_GETTEXT, WPARAM(SendMessageA(list, LB_GETCURSEL, 0, 0)), LPARAM(line));
        selected = line;
        pn::testing::SaveScreen(shelltest::ScreenPath("printer-setup").c_str());
        // The PDF printer is the first line.
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        ClickAndSettle(box, IDOK);
    });
    ASSERT_EQ(dialog.RunModal(), IDOK);
    // A line is the visible name and port, a tab, and then the text a description is parsed from,
    // with "=" between device and driver.
    EXPECT_EQ(selected, "Pennaril Test 360 (PNG:上)\tPennaril Test 360=pennaril,PNG:");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Old Laser (LPT1:上)\tOld Laser=pennaril,LPT1:"), lines.end());
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("None"), std::string::npos) << line;
    PrinterDescription* chosen = dialog.GetResult();
    ASSERT_NE(chosen, nullptr);
    // The device name is cut out of the first line at " (", so that the check follows whatever
    // printer stands there.
    EXPECT_STREQ(chosen->GetDeviceName(), lines[0].substr(0, lines[0].find(" (")).c_str());
    // GetResult hands the chosen description over, and whoever asked for it deletes it.
    delete chosen;
}

// Each line shows the printer and its port; what follows the tab stays out of view.
TEST_F(PrintingTest, PrinterSetupShowsOnlyThePrintersAndTheirPorts)
{
    PrinterSetup dialog(nullptr, true);
    // A start of -1 tells a box that never appeared from a list without stray ink, which gives 0.
    int inkBeyondNames = -1;
    WhenBoxAppears("プリンタ設定", [&](HWND box) {
        HWND list = GetDlgItem(box, PrinterSetup::PrinterList);
        pn::testing::RunUntilIdle();
        pn::testing::SaveScreen(shelltest::ScreenPath("printer-setup-lines").c_str());
        HDC dc = GetDC(list);
        // A fresh DC has the system font. The list's own font goes in, so that the widths measured
        // below are those of the text on the screen.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
        POINT origin{0, 0};
        // The picture is of the whole screen, while the item rectangles count from the list's
        // corner, so each pixel is looked up with this origin added.
        ClientToScreen(list, &origin);
        const pn::testing::ScreenImage screen = pn::testing::CaptureScreen(false);
        inkBeyondNames = 0;
        const int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int n = 0; n < count; ++n)
        {
            char line[1024];
            SendMessageA(list, LB_GETTEXT, WPARAM(n), LPARAM(line));
            SIZE shown{};
            // Only the part before the tab is measured; that is where the visible text ends.
            GetTextExtentPoint32A(dc, line, int(std::strchr(line, '\t') - line), &shown);
            RECT row;
            SendMessageA(list, LB_GETITEMRECT, WPARAM(n), LPARAM(&row));
            // The row's own colour, selected or not, from its right end.
            const COLORREF background = screen.At(origin.x + row.right - 2, origin.y + row.top + 1);
            // From 8 pixels past the name to the right end, without the row's outermost lines, any
            // pixel not in the row's own colour would be part of the hidden text showing.
            for (int x = shown.cx + 8; x < row.right - 2; ++x)
                for (int y = row.top + 1; y < row.bottom - 1; ++y)
                    if (screen.At(origin.x + x, origin.y + y) != background)
                        ++inkBeyondNames;
        }
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        ClickAndSettle(box, IDCANCEL);
    });
    EXPECT_EQ(dialog.RunModal(), 0);
    EXPECT_EQ(inkBeyondNames, 0);
}

TEST_F(PrintingTest, PrinterSetupReportsAPrinterThatCannotBeOpened)
{
    // The printer is entered both as a device, so that the list shows it, and as the default, so
    // that it is the line selected.
    WriteWinIni("devices", "Old Laser", "pennaril,LPT1:");
    WriteWinIni("windows", "device", "Old Laser,pennaril,LPT1:");
    PrinterSetup dialog(nullptr, true);
    bool stayed = false;
    WhenBoxAppears("プリンタ設定", [&](HWND box) {
        // The default printer is chosen when there is no current one; it has no driver here.
        ClickAndSettle(box, IDOK);
        // OK on a printer that cannot be opened reports it and leaves the box up for another
        // choice; Cancel then ends it without a result.
        stayed = IsWindowVisible(box) != FALSE;
        ClickAndSettle(box, IDCANCEL);
    });
    EXPECT_EQ(dialog.RunModal(), 0);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].text, "指定のプリンタドライバが見つかりませんでした。");
    EXPECT_EQ(dialog.GetResult(), nullptr);
}

TEST_F(PrintingTest, PrinterSetupCutsAListTooLongForItsBuffer)
{
    // Each name is 42 to 44 bytes long, so the 120 of them come to more than 5000 bytes, too much
    // for the dialog's list of names.
    for (int n = 0; n < 120; ++n)
    {
        const std::string name = "Shared printer on the third floor number " + std::to_string(n);
        WriteWinIni("devices", name.c_str(), "pennaril,LPT1:");
    }
    PrinterSetup dialog(nullptr, true);
    int count = 0;
    std::string last;
    WhenBoxAppears("プリンタ設定", [&](HWND box) {
        HWND list = GetDlgItem(box, PrinterSetup::PrinterList);
        count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
        char line[1024];
        SendMessageA(list, LB_GETTEXT, WPARAM(count - 1), LPARAM(line));
        last = line;
        ClickAndSettle(box, IDCANCEL);
    });
    EXPECT_EQ(dialog.RunModal(), 0);
    ASSERT_GE(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].text, "接続プリンタが多すぎ、全てを一覧表示できません。");
    EXPECT_GT(count, 10);
    // The 120 names here and the layer's three printers would make 123 lines, so a smaller count
    // shows that the list was cut.
    EXPECT_LT(count, 123);
    // A name cut in the middle could not be looked up in win.ini and would have no driver and
    // port. The last line being complete shows that the cut fell between two names.
    EXPECT_NE(last.find("=pennaril,LPT1:"), std::string::npos) << "only whole names are listed: " << last;
}

TEST_F(PrintingTest, PrinterSetupWithoutPrintersSaysSoAndCancels)
{
    // Reading win.ini once makes the layer write its printers; then they are taken away.
    char probe[16];
    GetProfileStringA("windows", "device", "", probe, sizeof probe);
    for (const char* name : {"Pennaril PDF", "Pennaril Test 360", "Pennaril Test 360 Banding"})
        WriteWinIni("devices", name, nullptr);
    PrinterSetup dialog(nullptr, true);
    // No answer is queued: with nothing to list, the dialog ends by itself once the message has
    // been shown.
    EXPECT_EQ(dialog.RunModal(), 0);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].text, "プリンタドライバがインストールされていません。");
}

// The driver's own dialog from the setup box: what is chosen there is kept, and the setup box
// stays with OK as its default button again.
TEST_F(PrintingTest, DriverSetupKeepsItsChoicesAndTheBoxStays)
{
    PrinterDescription current;
    ASSERT_EQ(current.Open(nullptr, nullptr, TestPrinter), PrinterDescription::Opened);
    PrinterSetup dialog(&current, true);
    bool stayed = false;
    LRESULT defaultButton = 0;
    WhenBoxAppears("プリンタ設定", [&](HWND box) {
        // The answers are nested in the order the boxes come: the setup box, the driver's box over
        // it, and the setup box again after that has closed. Each one is queued by the one before.
        WhenBoxAppears("Pennaril Test 360 のプロパティ", [&](HWND properties) {
            ClickAndSettle(properties, 102);
            pn::testing::PressKey(VK_RETURN);
            WhenBoxAppears("プリンタ設定", [&](HWND again) {
                stayed = true;
                defaultButton = SendMessageA(again, DM_GETDEFID, 0, 0);
                pn::testing::PressKey(VK_RETURN);
            });
        });
        // The click is posted and not sent, because the driver's dialog is modal: a sent click
        // would not return until that dialog had closed, and this callback would hang inside it.
        shelltest::PostClickItem(box, PrinterSetup::DriverSetupButton);
    });
    ASSERT_EQ(dialog.RunModal(), IDOK);
    EXPECT_TRUE(stayed);
    // DM_GETDEFID gives the button's id in the low word and a flag in the high word, so the two
    // are taken apart before comparing.
    EXPECT_EQ(LOWORD(defaultButton), IDOK);
    PrinterDescription* chosen = dialog.GetResult();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetDevMode()->dmOrientation, DMORIENT_LANDSCAPE);
    delete chosen;
}

// The command makes the chosen printer the current one and the device text is measured on.
TEST_F(PrintingTest, PrinterSetupCommandBindsTheChosenPrinter)
{
    // A document is open before the printer changes, so the command also has text to lay out for
    // the new device.
    Document* document = PagedDocument(1);
    OpenWindow(document);
    WhenBoxAppears("プリンタ設定", [&](HWND box) {
        HWND list = GetDlgItem(box, PrinterSetup::PrinterList);
        // Index 1 is the second line of the list, the 360-dpi test printer, as the two checks
        // after the command confirm.
        SendMessageA(list, LB_SETCURSEL, 1, 0);
        pn::testing::PressKey(VK_RETURN);
    });
    Route(0x2007);
    EXPECT_STREQ(CurrentPrinterInfo->GetDeviceName(), "Pennaril Test 360");
    EXPECT_EQ(MeasuringMapping.logPixelsX, 360);
}

// ---------------------------------------------------------------- the job

TEST_F(PrintingTest, MeterCountsAndStartsAtHalf)
{
    MakeMainFrameForPrinting();
    AbortPrint box("文書.pn", "Pennaril PDF");
    box.Show();
    HWND meter = GetDlgItem(box.GetHwnd(), AbortPrint::Meter);
    ASSERT_NE(meter, nullptr);
    // The meter answers messages of its own: WM_USER + 1 gives the total and WM_USER + 3 what is
    // done. Before anything is set it stands at 50 of 100.
    EXPECT_EQ(SendMessageA(meter, WM_USER + 1, 0, 0), 100);
    EXPECT_EQ(SendMessageA(meter, WM_USER + 3, 0, 0), 50);
    // As a static control the meter is passed over by the dialog's keyboard handling.
    EXPECT_EQ(SendMessageA(meter, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    EXPECT_FALSE(IsWindowEnabled(MainFrameHandle)) << "only the box takes input while printing";
    EXPECT_EQ(ItemText(box.GetHwnd(), AbortPrint::TitleText), "「文書.pn」を「Pennaril PDF」上に印刷中。");
    box.SetMeterTotal(6);
    box.SetMeterDone(2);
    EXPECT_EQ(SendMessageA(meter, WM_USER + 1, 0, 0), 6);
    EXPECT_EQ(SendMessageA(meter, WM_USER + 3, 0, 0), 2);
    pn::testing::RunUntilIdle();
    pn::testing::SaveScreen(shelltest::ScreenPath("abort-print").c_str());
    // A third of the bar is dark, the rest light.
    RECT rect;
    GetWindowRect(meter, &rect);
    // One row of pixels inside the bar is enough: with 2 of 6 done the dark part ends a third of
    // the way along, so the left end is dark and the right end light.
    const int y = rect.top + 3;
    EXPECT_EQ(pn::testing::ScreenPixel(rect.left + 4, y), RGB(0, 0, 0));
    EXPECT_EQ(pn::testing::ScreenPixel(rect.right - 4, y), RGB(255, 255, 255));
    // A total of 0 must not be divided by; the bar is simply empty then.
    box.SetMeterTotal(0);
    box.SetMeterDone(0);
    pn::testing::RunUntilIdle();
    EXPECT_EQ(pn::testing::ScreenPixel(rect.left + 4, y), RGB(255, 255, 255)) << "nothing done of a total of none";
    box.Close();
    EXPECT_TRUE(IsWindowEnabled(MainFrameHandle));
    // Closing the box in the normal way does not count as a cancel, which the job asks about
    // separately.
    EXPECT_FALSE(box.IsCancelled());
}

// Once the box of the job has closed, the main window is the active one again and its caption
// is painted so.
TEST_F(PrintingTest, TheMainWindowsCaptionIsActiveAgainAfterTheJob)
{
    UsePrinter(PdfPrinter);
    MakeMainFrameForPrinting();
    pn::testing::RunUntilIdle();
    RECT frame;
    GetWindowRect(MainFrameHandle, &frame);
    // The point lies half way down the caption, below the window's border, so its colour shows
    // whether the caption is painted as active.
    const int captionX = frame.left + 60;
    const int captionY = frame.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    // Taken while the frame is known to be active, to compare with after each job, so the test
    // does not depend on a particular colour.
    const COLORREF active = pn::testing::ScreenPixel(captionX, captionY, false);
    ASSERT_EQ(GetActiveWindow(), MainFrameHandle);
    Document* document = PagedDocument(2);
    for (bool cancelled : {false, true})
    {
        // Print returns only when the job is over, so Escape is pressed beforehand and waits in
        // the input queue until the box of the job reads it.
        if (cancelled)
            pn::testing::PressKey(VK_ESCAPE);
        document->Print(false, 1, 2, 1, false);
        pn::testing::RunUntilIdle();
        pn::testing::SaveScreen(shelltest::ScreenPath("after-print-job").c_str());
        EXPECT_EQ(GetActiveWindow(), MainFrameHandle) << cancelled;
        EXPECT_EQ(pn::testing::ScreenPixel(captionX, captionY, false), active) << cancelled;
    }
}

TEST_F(PrintingTest, PagesInTheRangeAreSentForEveryCopy)
{
    if (!HaveTool("pdfinfo"))
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    UsePrinter(PdfPrinter);
    MakeMainFrameForPrinting();
    Document* document = PagedDocument(3);
    // The count comes from the layout and may be more than 3, so the cases below are written with
    // it.
    const int pages = document->GetBody()->CountPages();
    ASSERT_GE(pages, 3);
    struct Case
    {
        // The number sent is the pages in the range times the copies: pages 2 to 3 three times
        // give 6, twice in reverse 4. The order does not change the count.
        int from, to, copies;
        bool reverse;
        int sent;
    } cases[] = {
        {1, pages, 1, false, pages}, {2, 3, 3, false, 6}, {2, 3, 2, true, 4}, {pages, pages, 1, false, 1},
    };
    for (const Case& c : cases)
    {
        // OnlyPdf expects a single file, so the one from the case before is removed.
        for (const std::string& name : FilesEnding(scratch.Host(), ".pdf"))
            std::filesystem::remove(scratch.Host(name));
        document->Print(false, c.from, c.to, c.copies, c.reverse);
        EXPECT_EQ(PdfPages(OnlyPdf()), c.sent) << c.from << "-" << c.to << " x" << c.copies;
        EXPECT_EQ(CurrentAbortPrint(), nullptr) << "the box is gone after the job";
        EXPECT_TRUE(IsWindowEnabled(MainFrameHandle)) << "the main window takes input again";
    }
    EXPECT_STRNE(MessageBarText(), "印刷中止");
}

// Text selected in a table prints the page the table stands on.
TEST_F(PrintingTest, SelectedTextInATablePrintsThePageOfTheTable)
{
    if (!HaveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    UsePrinter(PdfPrinter);
    MakeMainFrameForPrinting();
    Document* document = PagedDocument(3);
    DocumentBody* body = document->GetBody();
    AnchoredLayout* table = AppendTable(document, 2000, 1000, 2, 1);
    ASSERT_NE(table, nullptr);
    TextFlow* cell = table->PrivateSection()->FlowAt(1);
    const int pages = body->CountPages();
    ASSERT_GE(pages, 3);

    OpenWindow(document);
    // RawOfOffset turns the character offsets 0 and 4, the whole of "cell", into the paragraph's
    // raw positions that a TextPos works with.
    TextPos from(cell->FirstParagraph(), cell->FirstParagraph()->RawOfOffset(0));
    TextPos to(cell->FirstParagraph(), cell->FirstParagraph()->RawOfOffset(4));
    // The range goes to the list and the list to the keeper; the test deletes neither of them.
    Selection* range = new Selection();
    range->InitSpan(&from, &to);
    SelectionList* list = new SelectionList();
    list->InitWithOne(range);
    CurrentDocumentWindow->GetEditController()->GetKeeper()->SetSelection(list);

    // The first argument asks for the selection, so a single page is expected although the range
    // given runs over all of them.
    document->Print(true, 1, pages, 1, false);
    const std::string pdf = OnlyPdf();
    ASSERT_EQ(PdfPages(pdf), 1);
    const std::string printed = RunAndRead("pdftotext '" + pdf + "' -");
    // The table follows the last line: the last page, not the first.
    EXPECT_NE(printed.find(reinterpret_cast<const char*>(u8"頁3の行")), std::string::npos) << printed;
    EXPECT_EQ(printed.find(reinterpret_cast<const char*>(u8"頁1の行")), std::string::npos) << printed;
}

// Escape in the box stops the job at once: nothing is left on the disk and the bar says so.
TEST_F(PrintingTest, CancelledJobLeavesNoFileAndSaysSo)
{
    UsePrinter(PdfPrinter);
    MakeMainFrameForPrinting();
    Document* document = PagedDocument(2);
    // Pressed before the job starts, so that it is the first input the box finds.
    pn::testing::PressKey(VK_ESCAPE);
    document->Print(false, 1, 2, 1, false);
    // The part of the PDF written before the cancel must be gone too, so that no broken file is
    // taken for a finished one.
    EXPECT_TRUE(FilesEnding(scratch.Host(), ".pdf").empty());
    EXPECT_STREQ(MessageBarText(), "印刷中止");
    EXPECT_EQ(CurrentAbortPrint(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(MainFrameHandle));
}

// A full disk reaches the abort procedure from the spooler: the job stops and is reported.
TEST_F(PrintingTest, FailedJobIsAbortedAndReported)
{
    UsePrinter(PdfPrinter);
    MakeMainFrameForPrinting();
    Document* document = PagedDocument(2);
    // Set only once the document is made and taken back right after the job, so that nothing but
    // the job meets failing writes.
    pn::testing::FailFileWritesAfter(0);
    document->Print(false, 1, 2, 1, false);
    pn::testing::ResetFileFaults();
    EXPECT_TRUE(FilesEnding(scratch.Host(), ".pdf").empty());
    EXPECT_STREQ(MessageBarText(), "印刷中止");
    EXPECT_EQ(CurrentAbortPrint(), nullptr);
}

// The banding printer hands out two bands a page, each painted; the page count is unchanged.
TEST_F(PrintingTest, BandingPrinterPrintsBandByBand)
{
    UsePrinter(BandingPrinter);
    MakeMainFrameForPrinting();
    Document* document = PagedDocument(1);
    // Banding has to be switched on in the settings as well as offered by the printer.
    PrinterBanding = 1;
    document->Print(false, 1, 1, 1, false);
    EXPECT_EQ(PagePictures().size(), 1u);
    EXPECT_STRNE(MessageBarText(), "印刷中止");
}

// A failed EndPage ends the job page by page; a banding driver that reports one goes on, and
// the pages after it print.
TEST_F(PrintingTest, AFailedEndPageStopsOnlyAJobWithoutBanding)
{
    struct Case
    {
        // With the same banding setting and the same failure, the two cases differ in the printer
        // alone. The banding one is expected to give a picture for each page, the other to leave
        // none.
        const char* printer;
        bool goesOn;
    } cases[] = {{BandingPrinter, true}, {TestPrinter, false}};
    MakeMainFrameForPrinting();
    PrinterBanding = 1;
    for (const Case& c : cases)
    {
        UsePrinter(c.printer);
        Document* document = PagedDocument(3);
        const int pages = document->GetBody()->CountPages();
        for (const std::string& name : PagePictures())
            std::filesystem::remove(scratch.Host(name));
        // The bar keeps its last text, so it is emptied; otherwise a cancel reported in one case
        // could be read again in the next.
        MessageBarPrintf("%s", "");
        pn::testing::FailEndPage(1);
        document->Print(false, 1, pages, 1, false);
        // Reset before the checks, so that the fault does not reach a later job.
        pn::testing::ResetPrintFaults();
        EXPECT_EQ(PagePictures().size(), c.goesOn ? size_t(pages) : 0u) << c.printer;
        EXPECT_EQ(std::string(MessageBarText()) == "印刷中止", !c.goesOn) << c.printer;
    }
}

// The command asks for the range in its dialog and prints what was asked.
TEST_F(PrintingTest, PrintCommandPrintsTheRangeAnsweredInItsDialog)
{
    if (!HaveTool("pdfinfo"))
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    UsePrinter(PdfPrinter);
    MakeMainFrameForPrinting();
    Document* document = PagedDocument(3);
    OpenWindow(document);
    // Both dialogs of the command are answered in advance. The last page is left as the dialog
    // proposes it, so the range runs from 2 to the end.
    WhenBoxAppears("印刷", [&](HWND box) {
        TypeInto(box, ::Print::FromEdit, "2");
        TypeInto(box, ::Print::CopiesEdit, "2");
        pn::testing::PressKey(VK_RETURN);
    });
    WhenBoxAppears("ファイルへ出力", [](HWND) { pn::testing::PressKey(VK_RETURN); });
    Route(0x2006);
    // From page 2 to the end is one page fewer than the document has, and there are two copies: a
    // document of 5 pages would give 8.
    EXPECT_EQ(PdfPages(OnlyPdf()), 2 * (document->GetBody()->CountPages() - 1));
    EXPECT_FALSE(PrintingInProgress);
}

// The PDF printer's file is asked for as a save dialog asks: the document's name with ".pdf"
// in its folder, or in the document folder for an untitled one.
TEST_F(PrintingTest, PrintCommandProposesThePdfBesideTheDocument)
{
    UsePrinter(PdfPrinter);
    MakeMainFrameForPrinting();
    std::filesystem::create_directory(scratch.Host("docs"));
    DocumentDirectory = "";
    const std::string documents = scratch.Program("docs");
    struct Case
    {
        std::string path;
        std::string folder, name;
    } cases[] = {
        {scratch.Program("letter.pn"), scratch.Program(), "letter.pdf"},
        {"", documents, "無名.pdf"},
    };
    for (const Case& c : cases)
    {
        Document* document = PagedDocument(1);
        document->SetPath(c.path.c_str());
        OpenWindow(document);
        DocumentDirectory = documents.c_str();
        std::string folder, name;
        WhenBoxAppears("印刷", [](HWND) { pn::testing::PressKey(VK_RETURN); });
        WhenBoxAppears("ファイルへ出力", [&](HWND box) {
            folder = ItemText(box, pn::dialogs::FileDialog::kPathId);
            name = ItemText(box, pn::dialogs::FileDialog::kNameId);
            pn::testing::SaveScreen(shelltest::ScreenPath("print-output-dialog").c_str());
            // Escape here only ends the dialog after its fields have been read. No PDF may appear
            // in either folder.
            pn::testing::PressKey(VK_ESCAPE);
        });
        Route(0x2006);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_STREQ(MessageBarText(), "印刷中止") << "Cancel there stops the job";
        EXPECT_TRUE(FilesEnding(scratch.Host(), ".pdf").empty());
        EXPECT_TRUE(FilesEnding(scratch.Host("docs"), ".pdf").empty());
        DocumentDirectory = "";
    }
}

// A file of that name is replaced only when the person says so; the message bar then says
// where the PDF went.
TEST_F(PrintingTest, PrintCommandAsksBeforeReplacingAFileAndSaysWhereThePdfWent)
{
    if (!HaveTool("pdfinfo"))
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    UsePrinter(PdfPrinter);
    MakeMainFrameForPrinting();
    Document* document = PagedDocument(2);
    document->SetPath(scratch.Program("letter.pn").c_str());
    OpenWindow(document);
    // A file that is no PDF at all, so that its bytes show plainly whether the job touched it.
    scratch.WriteBytes("letter.pdf", "other work");
    const std::string target = scratch.Program("letter.pdf");

    // A person's keys, each once the loop before has nothing else to do: Enter, No to the
    // question, then Cancel in the dialog that stayed.
    auto keys = [](std::vector<UINT> presses) {
        // The keys are pressed after this lambda has returned, so the callbacks share the list and
        // keep it alive between them.
        auto left = std::make_shared<std::vector<UINT>>(std::move(presses));
        std::function<bool()> next = [left]() {
            pn::testing::PressKey(left->front());
            left->erase(left->begin());
            return true;
        };
        // One callback is queued for each key, and each takes the first key left. Queueing does
        // not shorten the list, so its size holds for the loop.
        for (size_t n = 0; n < left->size(); ++n)
            pn::testing::WhenIdle(next);
    };
    bool stayed = false;
    WhenBoxAppears("印刷", [](HWND) { pn::testing::PressKey(VK_RETURN); });
    WhenBoxAppears("ファイルへ出力", [&](HWND box) {
        keys({VK_RETURN, 'N'});
        // Queued after the two keys, so it runs once the question has been answered with No. It
        // sees whether the dialog is still there and only then leaves it.
        pn::testing::WhenIdle([&stayed, box] {
            stayed = IsWindowVisible(box) != FALSE;
            pn::testing::PressKey(VK_ESCAPE);
            return true;
        });
    });
    Route(0x2006);
    EXPECT_TRUE(stayed) << "No keeps the dialog open";
    const std::vector<pn::testing::MessageBoxCall> asked = pn::testing::MessageBoxCalls();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "「" + target + "」は既に存在します。上書きしますか?");
    // After No and Cancel the old bytes must be intact, which also shows that the file is not
    // opened for writing before the question is answered.
    EXPECT_EQ(scratch.ReadBytes("letter.pdf"), "other work");
    EXPECT_EQ(FilesEnding(scratch.Host(), ".pdf"), std::vector<std::string>{"letter.pdf"});

    WhenBoxAppears("印刷", [](HWND) { pn::testing::PressKey(VK_RETURN); });
    // The same way again with Yes. The page count then shows that a real PDF stands in the place
    // of the old bytes.
    WhenBoxAppears("ファイルへ出力", [&](HWND) { keys({VK_RETURN, 'Y'}); });
    Route(0x2006);
    EXPECT_EQ(PdfPages(scratch.Host("letter.pdf")), document->GetBody()->CountPages());
    EXPECT_EQ(std::string(MessageBarText()), "「" + target + "」に印刷しました。");
}

TEST_F(PrintingTest, PrintCommandWithoutAPrinterSaysSo)
{
    Document* document = PagedDocument(1);
    OpenWindow(document);
    WriteWinIni("windows", "device", "Gone Printer,pennaril,LPT1:");
    auto* gone = new PrinterDescription;
    // The result is left unread because the load is meant to fail: the unusable description is the
    // state the command has to recognise.
    gone->LoadDefault();
    ReplaceCurrentPrinter(gone);
    // No dialog is answered here, as the command has to stop at the message before it opens one.
    Route(0x2006);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].text, "プリンタが未接続のため印刷できません。");
}


// The PDF printer has no paper of its own: each job takes the document's sheet, and a sheet
// turned across prints whole on a page turned across. The printer keeps the paper chosen for it.
TEST_F(PrintingTest, PrintCommandGivesThePdfTheDocumentsSheet)
{
    if (!HaveTool("pdfinfo") || !HaveTool("pdftotext"))
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    // Kept to look at after the job, when its own paper must still be A4 upright although the job
    // went out across.
    PrinterDescription* printer = UsePrinter(PdfPrinter);
    MakeMainFrameForPrinting();
    Document* document = DocumentAcrossA4();
    OpenWindow(document);
    WhenBoxAppears("印刷", [](HWND) { pn::testing::PressKey(VK_RETURN); });
    WhenBoxAppears("ファイルへ出力", [](HWND) { pn::testing::PressKey(VK_RETURN); });
    Route(0x2006);
    const std::string pdf = OnlyPdf();
    const std::string info = RunAndRead("pdfinfo '" + pdf + "' 2>/dev/null");
    double width = 0, height = 0;
    const size_t size = info.find("Page size:");
    ASSERT_NE(size, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &width, &height), 2) << info;
    // A4 across: 297 x 210 mm in points.
    EXPECT_NEAR(width, 841.9, 2.0) << info;
    EXPECT_NEAR(height, 595.3, 2.0) << info;
    const std::string text = RunAndRead("pdftotext -enc UTF-8 '" + pdf + "' -");
    // Each line is looked for as one piece from its first number to its last, so a line that was
    // cut at the edge or broken in two would not be found.
    for (int n = 1; n <= LongLines; ++n)
        EXPECT_NE(text.find(LongLine(n, true)), std::string::npos) << n << "\n" << text;
    // The message after << is evaluated only when the check fails, and then there is a first
    // message to show.
    EXPECT_TRUE(ShownMessages().empty()) << ShownMessages()[0].text;
    EXPECT_EQ(printer->GetDevMode()->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(printer->GetDevMode()->dmPaperSize, DMPAPER_A4);
    const std::string picture = shelltest::ScreenPath("printed-across-a4");
    // pdftoppm adds ".png" itself, so the four characters of the ending are taken off the path.
    std::system(("pdftoppm -r 50 -f 1 -l 1 -png -singlefile '" + pdf + "' '" + picture.substr(0, picture.size() - 4) + "'").c_str());
}

// A spooler's queue keeps its own paper; when that paper does not hold the document's sheet,
// the command asks first, and No prints nothing.
TEST_F(PrintingTest, PrintCommandAsksWhenTheQueuesPaperDoesNotHoldTheSheet)
{
    if (access("/usr/sbin/cupsd", X_OK) != 0)
        GTEST_SKIP() << "cupsd is not installed";
    {
        // The print server lives as long as this block. The list is refreshed after it starts, for
        // otherwise the new queue would not be found.
        PrivateCups cups(scratch.Host("cups"));
        ASSERT_TRUE(cups.Running()) << cups.Log();
        pn::print::PrinterList::Refresh();
        ASSERT_NE(pn::print::PrinterList::Find("PnQueue"), nullptr) << cups.Log();
        // The queue names no paper and so takes A4 upright first.
        UsePrinter("PnQueue,pennaril,CUPS:");
        MakeMainFrameForPrinting();
        struct Case
        {
            bool across;
            int answer;
            bool asked;
            // The jobs add up over the cases: none after No, one after Yes, and a second from the
            // upright document. That one fits the paper, so it prints without a question and the
            // prepared No is not used.
            size_t jobsAfter;
        } cases[] = {
            {true, IDNO, true, 0},
            {true, IDYES, true, 1},
            {false, IDNO, false, 2},
        };
        for (const Case& c : cases)
        {
            Document* document = c.across ? DocumentAcrossA4() : PagedDocument(1);
            OpenWindow(document);
            ClearMessages();
            AnswerMessages(c.answer);
            WhenBoxAppears("印刷", [](HWND) { pn::testing::PressKey(VK_RETURN); });
            // Only the print dialog is answered: the job goes to a queue, so no output file is
            // asked for.
            Route(0x2006);
            if (c.asked)
            {
                ASSERT_EQ(ShownMessages().size(), 1u) << c.across << c.answer;
                EXPECT_EQ(ShownMessages()[0].text, "用紙の向きまたはサイズが文書と異なります。このまま印刷しますか?");
                EXPECT_EQ(ShownMessages()[0].type & 0x0F, UINT(MB_YESNO));
            }
            else
                EXPECT_TRUE(ShownMessages().empty()) << ShownMessages()[0].text;
            EXPECT_EQ(JobsOf("PnQueue").size(), c.jobsAfter) << c.across << c.answer << cups.Log();
        }
        // The printer is let go while its server is still running. The refresh after the block
        // then drops the queue from the list for the tests that follow.
        ReplaceCurrentPrinter(nullptr);
    }
    pn::print::PrinterList::Refresh();
}

} // namespace

namespace {

// The print tool end to end: a Shift-JIS text to PDF, with its text given back by pdftotext.
TEST(PnPrintTool, PrintsATextFileToPdfAndReportsWhatItCannotOpen)
{
    if (!std::filesystem::exists(PN_PRINT_PATH) || !HaveTool("pdftotext"))
        GTEST_SKIP() << "pn-print or pdftotext is missing";
    ScratchFolder scratch;
    // "日本語の文書です。" and a Latin line, with CR LF ends.
    scratch.WriteBytes("in.txt", "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8f\x91\x82\xc5\x82\xb7\x81\x42\r\nLatin line\r\n");
    const std::string out = scratch.Host("out.pdf");
    // The command changes into the scratch folder, so the tool can be given bare file names, and
    // points PENNARIL_HOME there, so that it does not use the settings of the person running the
    // tests.
    const std::string run = std::string("cd '") + scratch.Host() + "' && PENNARIL_HOME='" + scratch.Host() + "' '" + PN_PRINT_PATH + "' ";
    EXPECT_EQ(std::system((run + "in.txt out.pdf").c_str()), 0);
    EXPECT_EQ(PdfPages(out), 1);
    // std::system returns the wait status, which holds the exit code in its second byte: an exit
    // with 1 reads as 256.
    EXPECT_EQ(std::system((run + "missing.txt other.pdf 2>/dev/null").c_str()), 1 << 8);
    EXPECT_FALSE(scratch.Exists("other.pdf"));
    EXPECT_NE(std::system((run + "--printer 'No Such' in.txt other.pdf 2>/dev/null").c_str()), 0);
}

} // namespace

namespace {

// Ink of a PNG page: the leftmost dark column and the count of dark pixels, or -1 without ink.
struct Ink
{
    // Left and top stay at -1 when the page has no dark pixel. Width and height of 0 mean that the
    // picture could not be read.
    int left = -1;
    int top = -1;
    long dark = 0;
    int width = 0;
    int height = 0;
};

// Goes over every pixel of the page and keeps the smallest column and row with ink, as well as the
// number of dark pixels.
Ink InkOf(const std::string& png)
{
    Ink ink;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        // Cairo returns a surface object even when loading fails, so it has to be destroyed on
        // this path too.
        cairo_surface_destroy(surface);
        return ink;
    }
    cairo_surface_flush(surface);
    ink.width = cairo_image_surface_get_width(surface);
    ink.height = cairo_image_surface_get_height(surface);
    // A row in memory may be longer than width * 4 bytes, so rows are stepped by the stride.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x)
        {
            const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            // Green stands for the brightness of the pixel, which is enough for black print on
            // white. 0xFF404040 gives 0x40 = 64 and counts as dark; 128 and above count as paper.
            const int green = (pixel >> 8) & 0xFF;
            if (green >= 128)
                continue;
            ++ink.dark;
            if (ink.left < 0 || x < ink.left)
                ink.left = x;
            if (ink.top < 0 || y < ink.top)
                ink.top = y;
        }
    cairo_surface_destroy(surface);
    return ink;
}

// Pixels of two pictures of one size that differ in darkness, as a share of all.
double DifferingShare(const std::string& a, const std::string& b)
{
    cairo_surface_t* first = cairo_image_surface_create_from_png(a.c_str());
    cairo_surface_t* second = cairo_image_surface_create_from_png(b.c_str());
    // The share starts at 1, so pictures that cannot be read or differ in size count as wholly
    // different and cannot pass for equal.
    double share = 1.0;
    if (cairo_surface_status(first) == CAIRO_STATUS_SUCCESS && cairo_surface_status(second) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_width(first) == cairo_image_surface_get_width(second) &&
        cairo_image_surface_get_height(first) == cairo_image_surface_get_height(second))
    {
        const int width = cairo_image_surface_get_width(first);
        const int height = cairo_image_surface_get_height(first);
        long differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                auto dark = [&](cairo_surface_t* s) {
                    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
                    return ((*reinterpret_cast<const uint32_t*>(row + x * 4) >> 8) & 0xFF) < 128;
                };
                // A pixel counts only when it is dark in one picture and light in the other: 90
                // against 100 is no difference, 120 against 130 is one.
                differing += dark(first) != dark(second) ? 1 : 0;
            }
        share = double(differing) / (double(width) * double(height));
    }
    cairo_surface_destroy(first);
    cairo_surface_destroy(second);
    return share;
}

using PrintedPagesTest = PrintingTest;

// Backwards over a range: pdftotext finds each page's own text, last page first.
TEST_F(PrintedPagesTest, PdfGivesTheTextBackInTheOrderPrinted)
{
    if (!HaveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    UsePrinter(PdfPrinter);
    MakeMainFrameForPrinting();
    Document* document = PagedDocument(3);
    // Printed in reverse, the document's first page becomes the PDF's page with this number, so
    // the count must be the real one.
    const int pages = document->GetBody()->CountPages();
    document->Print(false, 1, pages, 1, true);
    const std::string pdf = OnlyPdf();
    ASSERT_EQ(PdfPages(pdf), pages);
    // Named after the document's pages: the last page of the document is the first sheet of the
    // PDF.
    const std::string last = RunAndRead("pdftotext -f 1 -l 1 '" + pdf + "' -");
    const std::string first = RunAndRead("pdftotext -f " + std::to_string(pages) + " -l " + std::to_string(pages) + " '" + pdf + "' -");
    EXPECT_NE(first.find(reinterpret_cast<const char*>(u8"頁1の行です。日本語の文章が続きます。")), std::string::npos) << first;
    EXPECT_NE(last.find(reinterpret_cast<const char*>(u8"頁3の行です")), std::string::npos) << last;
    EXPECT_EQ(last.find(reinterpret_cast<const char*>(u8"頁1の行")), std::string::npos) << last;
}

// The PDF's page at 360 dpi and the test printer's page show the same page.
TEST_F(PrintedPagesTest, PdfPageLooksLikeTheTestPrintersPage)
{
    if (!HaveTool("pdftoppm"))
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    MakeMainFrameForPrinting();
    UsePrinter(TestPrinter);
    Document* document = PagedDocument(1);
    document->Print(false, 1, 1, 1, false);
    ASSERT_EQ(PagePictures().size(), 1u);
    const std::string printed = scratch.Host("printed.png");
    // Moved to a name of its own, so that the printer's page is at hand under a fixed name when
    // the PDF is compared with it.
    std::filesystem::rename(scratch.Host(PagePictures()[0]), printed);
    // The PDF printer becomes the measuring device too, as printer setup leaves it.
    UsePrinter(PdfPrinter);
    document->Print(false, 1, 1, 1, false);
    // At 360 dpi the PDF's page comes out with as many pixels to the inch as the test printer's,
    // so positions and amounts of ink can be compared directly.
    ASSERT_EQ(std::system(("pdftoppm -r 360 -f 1 -l 1 -png -singlefile '" + OnlyPdf() + "' '" + scratch.Host("pdf") + "'").c_str()), 0);
    const Ink fromPrinter = InkOf(printed);
    const Ink fromPdf = InkOf(scratch.Host("pdf.png"));
    // Two blank pages would agree as well, so the comparison needs some ink first.
    ASSERT_GT(fromPrinter.dark, 1000) << "the page has text";
    // Both are whole sheets; the text lies at the same place within a pixel or two of rounding.
    EXPECT_NEAR(fromPdf.left, fromPrinter.left, 3);
    EXPECT_NEAR(fromPdf.top, fromPrinter.top, 3);
    // The amount of ink may differ by 15 percent, since two different renderers draw the edges of
    // the characters.
    EXPECT_NEAR(double(fromPdf.dark), double(fromPrinter.dark), double(fromPrinter.dark) * 0.15);
    std::filesystem::copy_file(printed, shelltest::ScreenPath("printed-test-360"), std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(scratch.Host("pdf.png"), shelltest::ScreenPath("printed-pdf-360"),
                               std::filesystem::copy_options::overwrite_existing);
}

// The print tool prints the page the program's print command prints: the text and the ruled
// lines of a table, pixel for pixel.
TEST_F(PrintedPagesTest, ThePrintToolPrintsWhatThePrintCommandPrints)
{
    if (!std::filesystem::exists(PN_PRINT_PATH) || !HaveTool("pdftoppm"))
        GTEST_SKIP() << "pn-print or pdftoppm is missing";
    UsePrinter(PdfPrinter);
    MakeMainFrameForPrinting();
    Document* document = PagedDocument(1);
    // The table gives the page ruled lines besides text, and three rows and columns put rules
    // inside it as well as around it.
    ASSERT_NE(AppendTable(document, 1800, 1200, 3, 3), nullptr);
    ASSERT_TRUE(document->SetPath(scratch.Program("table.pn").c_str()));
    document->SaveBusy();
    ASSERT_FALSE(document->GetError());
    // Both print the file as it is opened.
    document = Document::Open(scratch.Program("table.pn").c_str());
    ASSERT_NE(document, nullptr);
    AddDocument(document);
    OpenWindow(document);
    WhenBoxAppears("印刷", [](HWND) { pn::testing::PressKey(VK_RETURN); });
    WhenBoxAppears("ファイルへ出力", [](HWND) { pn::testing::PressKey(VK_RETURN); });
    Route(0x2006);
    ASSERT_TRUE(scratch.Exists("table.pdf"));
    // The table follows the text, so the last page is the one that shows it; that page is compared
    // below.
    const int pages = document->GetBody()->CountPages();

    // The tool runs as a process of its own and opens the saved table.pn, so the two PDFs have
    // nothing in common but the file.
    const std::string tool = std::string("cd '") + scratch.Host() + "' && PENNARIL_HOME='" + scratch.Host() + "' '" +
                             PN_PRINT_PATH + "' table.pn tool.pdf";
    ASSERT_EQ(std::system(tool.c_str()), 0);
    // Checked before the pictures, since a different number of pages would mean comparing
    // different parts of the document.
    ASSERT_EQ(PdfPages(scratch.Host("tool.pdf")), PdfPages(scratch.Host("table.pdf")));
    const std::string page = std::to_string(pages);
    for (const char* name : {"table", "tool"})
        ASSERT_EQ(std::system(("pdftoppm -r 150 -f " + page + " -l " + page + " -png -singlefile '" + scratch.Host(name) +
                               ".pdf' '" + scratch.Host(name) + "'")
                                  .c_str()),
                  0);
    std::filesystem::copy_file(scratch.Host("tool.png"), shelltest::ScreenPath("printed-by-pn-print"),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(scratch.Host("table.png"), shelltest::ScreenPath("printed-by-command"),
                               std::filesystem::copy_options::overwrite_existing);
    // Exactly 0 can be asked for, because both pages go through the same renderer at the same
    // resolution. An unreadable picture would give 1 and fail.
    EXPECT_EQ(DifferingShare(scratch.Host("tool.png"), scratch.Host("table.png")), 0.0);
}

// A printer-x-offset of 10 (1.0 mm) moves the print 14 units, 14 pixels at 360 dpi, right; a
// printer-y-offset of -10 moves it up by (3600 - 127) / 254 = 13.
TEST_F(PrintedPagesTest, FineAdjustmentMovesThePrint)
{
    MakeMainFrameForPrinting();
    UsePrinter(TestPrinter);
    Document* document = PagedDocument(1);
    int lefts[2] = {-1, -1};
    int tops[2] = {-1, -1};
    // The first pass prints without adjustment and gives the place to measure from, so only the
    // shift is checked and not where the margin puts the text. 1.0 mm at 360 dpi is 360 / 25.4 =
    // 14.2 dots, of which the whole ones count.
    for (int pass = 0; pass < 2; ++pass)
    {
        PrinterXOffset = pass == 0 ? 0 : 10;
        PrinterYOffset = pass == 0 ? 0 : -10;
        // The picture of the first pass is removed, so that the one found after the job is the new
        // one.
        for (const std::string& name : PagePictures())
            std::filesystem::remove(scratch.Host(name));
        document->Print(false, 1, 1, 1, false);
        ASSERT_EQ(PagePictures().size(), 1u);
        const Ink ink = InkOf(scratch.Host(PagePictures()[0]));
        lefts[pass] = ink.left;
        tops[pass] = ink.top;
    }
    EXPECT_EQ(lefts[1] - lefts[0], 14);
    EXPECT_EQ(tops[1] - tops[0], -13);
}

} // namespace
