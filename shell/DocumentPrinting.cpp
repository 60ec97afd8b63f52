// Printing the chosen pages of a document: every copy, in order or backwards, page by page or
// band by band, with the box that shows the progress and lets the user stop the job.
#include <vector>

#include "document/AnchoredObject.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/DocumentFile.h"
#include "document/FlowFormatting.h"
#include "document/Page.h"
#include "document/PageDefaults.h"
#include "document/PageSetupSection.h"
#include "editing/EditController.h"
#include "editing/Selection.h"
#include "editing/SelectionList.h"
#include "foundation/PathName.h"
#include "foundation/TextFlow.h"
#include "platform/win32/Win32.h"
#include "shell/AbortPrint.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"
#include "shell/PagePainting.h"
#include "shell/PrinterDescription.h"
#include "shell/Settings.h"
#include "shell/ViewMapping.h"

namespace {

constexpr const char JobCancelledText[] = "印刷中止";

// The body page a page stands for: an inline object's page is the page of the object's anchor,
// through every object it lies in.
Page* BodyPageOf(Page* page)
{
    while (page)
    {
        AnchoredObject* object = page->GetAnchoredObject();
        if (!object || !object->Anchor())
            return page;
        page = PageOfPosition(object->Anchor());
    }
    return nullptr;
}

// One mark per page, by its index over all sections, for the pages the selection touches.
std::vector<bool> MarkSelectionPages(DocumentBody* body, int* marked)
{
    std::vector<bool> marks(size_t(body->CountPages()) + 1, false);
    DocumentWindow* window = CurrentDocumentWindow;
    SelectionList* list = window && window->GetEditController() ? window->GetEditController()->GetSelectionList() : nullptr;
    auto mark = [&](Page* from, Page* to) {
        if (!from || !to)
            return;
        int first = body->PageIndexOf(from);
        int last = body->PageIndexOf(to);
        if (last < first)
            std::swap(first, last);
        for (int index = first; index <= last && index < int(marks.size()); ++index)
            marks[size_t(index)] = true;
    };
    for (Selection* range = list ? list->First() : nullptr; range; range = static_cast<Selection*>(range->Next()))
    {
        TextFlow* flow = range->GetFlow();
        if (flow && flow->InPageSetupLayout())
        {
            Page* current = window->GetCurrentPage();
            mark(current, current);
        }
        else
            mark(BodyPageOf(PageOfPosition(range->GetStart())), BodyPageOf(PageOfPosition(range->GetEnd())));
    }
    *marked = 0;
    for (bool each : marks)
        *marked += each ? 1 : 0;
    return marks;
}

// The mapping of the printed page: 360 units an inch at full size, the sheet's corner on the
// paper's corner, moved by the user's fine adjustment (tenths of a millimetre).
void PlaceSheet(ViewMapping* mapping, Page* page, POINT physicalOffset)
{
    const IntRect sheet = page->GetSheetRect();
    mapping->originX = physicalOffset.x * ViewMapping::DocUnitsPerInch / mapping->logPixelsX + sheet.left -
                       (PrinterXOffset * ViewMapping::DocUnitsPerInch + 127) / 254;
    mapping->originY = physicalOffset.y * ViewMapping::DocUnitsPerInch / mapping->logPixelsY + sheet.top -
                       (PrinterYOffset * ViewMapping::DocUnitsPerInch + 127) / 254;
}

// The page band by band as the driver hands the bands out. False when the job is to stop.
bool PrintBanded(HDC dc, Page* page, ViewMapping* mapping, HRGN sheet, AbortPrint* box)
{
    while (!box->IsCancelled())
    {
        RECT band = {};
        if (ExtEscape(dc, NEXTBAND, 0, nullptr, int(sizeof band), reinterpret_cast<LPSTR>(&band)) <= 0 || IsRectEmpty(&band))
            break;
        HRGN region = CreateRectRgnIndirect(&band);
        if (CombineRgn(region, region, sheet, RGN_AND) > NULLREGION)
        {
            SelectClipRgn(dc, region);
            PaintPage(page, mapping, region);
        }
        DeleteObject(region);
    }
    if (box->IsCancelled())
        return false;
    // A banding driver may report a failed page and go on; only a cancel stops the job.
    EndPage(dc);
    return true;
}

bool PrintWhole(HDC dc, Page* page, ViewMapping* mapping, HRGN sheet, AbortPrint* box)
{
    SelectClipRgn(dc, sheet);
    PaintPage(page, mapping, sheet);
    if (box->IsCancelled())
        return false;
    return EndPage(dc) >= 0;
}

} // namespace

void Document::Print(bool selectionPages, int from, int to, int copies, bool reverse, const char* output)
{
    // A print to a file goes only over a file: a pipe, a socket or a device under the name stays.
    if (output && IsOtherThanFile(output))
    {
        ReportOpenOrSaveFailure(output, true);
        MessageBarPrintf("%s", JobCancelledText);
        return;
    }
    DocumentBody* body = body_;
    body->FormatAll();
    PrinterDescription* printer = CurrentPrinterInfo;
    const bool driverCopies = copies != 1 && printer->CanDoCopies();
    if (driverCopies)
        printer->SetCopies(copies);
    const PageSetupSection* paper = body->GetPageSetupSection();
    HDC dc = printer->CreateDCForSheet(paper ? paper->GetPaperSize() : DefaultPaperSize());
    if (!dc)
    {
        MessageBarPrintf("%s", JobCancelledText);
        return;
    }
    int pageCount = 0;
    std::vector<bool> marks;
    if (selectionPages)
        marks = MarkSelectionPages(body, &pageCount);
    else
        pageCount = to - from + 1;
    const int total = copies * pageCount;

    AbortPrint box(GetTitle(), printer->GetDeviceName());
    SetAbortProc(dc, PrintAbortProc);
    const bool banding = PrinterBanding && (GetDeviceCaps(dc, RASTERCAPS) & RC_BANDING);
    DOCINFOA info = {};
    info.cbSize = int(sizeof info);
    info.lpszDocName = GetTitle();
    info.lpszOutput = output;
    info.fwType = banding ? DI_APPBANDING : 0;
    const bool started = StartDocA(dc, &info) > 0;
    box.Show();
    box.SetMeterDone(0);
    box.SetMeterTotal(total);

    ViewMapping mapping(false);
    mapping.AttachDC(dc);
    mapping.SetUnitsPerInch(ViewMapping::DocUnitsPerInch);
    const POINT physicalOffset = printer->GetPhysicalOffset();
    const int firstNumber = body->GetFirstPageNumber();
    const int lastNumber = firstNumber + body->CountPages() - 1;
    const int perPass = driverCopies ? copies : 1;
    bool fine = started;
    int done = 0;
    for (int left = copies; fine && left > 0 && !box.IsCancelled(); left -= perPass)
    {
        Page* page = reverse ? body->LastPage() : body->FirstPage();
        int number = reverse ? lastNumber : firstNumber;
        for (; page && fine && !box.IsCancelled(); page = reverse ? page->PreviousInDocument() : page->NextInDocument())
        {
            const int shown = number;
            number += reverse ? -1 : 1;
            if (selectionPages ? !marks[body->PageIndexOf(page)] : shown < from || shown > to)
                continue;
            PlaceSheet(&mapping, page, physicalOffset);
            const IntRect sheet = page->GetSheetRect();
            const RECT deviceSheet = mapping.DocToDeviceRect(sheet);
            HRGN sheetRegion = CreateRectRgnIndirect(&deviceSheet);
            StartPage(dc);
            fine = banding ? PrintBanded(dc, page, &mapping, sheetRegion, &box) : PrintWhole(dc, page, &mapping, sheetRegion, &box);
            DeleteObject(sheetRegion);
            if (fine)
            {
                done += perPass;
                box.SetMeterDone(done);
            }
        }
    }
    mapping.ForgetDC();
    const bool cancelled = box.IsCancelled();
    box.Close();
    if (started && fine && !cancelled)
        fine = EndDoc(dc) > 0;
    else if (started)
        AbortDoc(dc);
    DeleteDC(dc);
    if (!fine || cancelled)
        MessageBarPrintf("%s", JobCancelledText);
    else if (output)
        MessageBarPrintf("「%s」に印刷しました。", output);
}
