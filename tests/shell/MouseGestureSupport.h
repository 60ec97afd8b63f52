#pragma once
// Gestures of the line, margin and indent mouse modes through the real mouse path: a document
// formatted on the 360-dpi test device in a headless document window, the mode chosen by its
// command through the router, and the buttons pressed at screen points computed from page points
// with the window's view mapping. Every gesture is followed by the grid checker.

#include "tests/shell/PaintingTestSupport.h"
#include "tests/document/GridTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/FrameGrid.h"
#include "document/GridLine.h"
#include "document/GridNode.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "document/PageSetupSection.h"
#include "editing/CommandTable.h"
#include "editing/MouseModeContext.h"
#include "foundation/TextPos.h"
#include "shell/Application.h"
#include "shell/Cursors.h"
#include "shell/DocumentList.h"
#include "shell/MainFrame.h"
#include "resources/Resources.h"

class MouseGestureTest : public PaintingTest
{
protected:
    void SetUp() override
    {
        PaintingTest::SetUp();
        BuildCommandIndexes();
        ASSERT_TRUE(RegisterResources());
        LoadCursors(AppInstance);
        MessageBarPrintf("");
    }
    void TearDown() override
    {
        CurrentCursor = nullptr;
        FreeCursors();
        pn::testing::SetKeyState(VK_CONTROL, false);
        pn::testing::SetKeyState(VK_SHIFT, false);
        pn::testing::SetKeyState(VK_MENU, false);
        PaintingTest::TearDown();
    }

    static int Route(int id) { return TheMainFrame()->RouteCommand(id, 0, 0); }

    // A document of the text in a window of the given client size at the zoom, the whole first
    // page's sheet in view, in the mode chosen by its command.
    void Open(const char* text, int modeCommand, int width = 700, int height = 520, int zoom = 25)
    {
        document_ = FormattedDocument(text);
        // Open documents are listed: the page-setup body frame finds its document there.
        PushDocument(document_);
        window_ = OpenWindow(document_, width, height, zoom);
        page_ = document_->GetBody()->FirstPage();
        ShowPageCorner(window_, page_, 40);
        Repaint(window_);
        Route(modeCommand);
        // The mode's guide lines repaint the window before any gesture starts.
        pn::testing::RunUntilIdle();
        context_ = document_->GetMouseModeContext();
    }

    // An inline table of two columns and one row after the first paragraph's third character,
    // its cells holding the texts when given.
    AnchoredLayout* AddTable(int width, int height, const char* left = nullptr, const char* right = nullptr)
    {
        Paragraph* first = document_->GetBody()->FirstMainFlow()->FirstParagraph();
        TextPos where(first, first->RawOfOffset(3));
        AnchoredLayout* table = AnchoredLayout::CreateTable(document_->GetBody(), &where, width, height, 2, 1);
        const char* texts[] = {left, right};
        for (int slot = 1; slot <= 2; ++slot)
            if (texts[slot - 1])
            {
                AppendText(table->PrivateSection()->FlowAt(slot), texts[slot - 1], plain);
                ReformatWholeFlow(table->PrivateSection()->FlowAt(slot));
            }
        document_->GetBody()->FormatAll();
        Repaint(window_);
        return table;
    }

    PageSetupSection* PageSetup() const { return document_->GetBody()->GetPageSetupSection(); }
    Page* PaperPage() const { return PageSetup()->GetPaperPage(); }
    FrameGrid* BodyGrid() const { return page_->GetLayout()->Grid(); }
    FrameGrid* PaperGrid() const { return PaperPage()->GetLayout()->Grid(); }

    // The screen point over a point of the page (page units from the page's origin).
    POINT OnPage(Page* page, int x, int y) const
    {
        if (page != page_)
            page->LocateInView(window_);
        const POINT origin = page->GetOrigin();
        ViewMapping* view = window_->GetView();
        return pn::testing::ScreenPoint(window_->GetHandle(), view->DocToDeviceX(origin.x + x),
                                        view->DocToDeviceY(origin.y + y));
    }
    POINT OnBody(int x, int y) const { return OnPage(page_, x, y); }
    // The page coordinate a press at OnPage(page, x, y) stands for, on the x axis or the y axis:
    // the device pixels round the document units.
    int PageX(Page* page, int x) const
    {
        ViewMapping* view = window_->GetView();
        const int origin = page->GetOrigin().x;
        return view->DeviceToDocX(view->DocToDeviceX(origin + x)) - origin;
    }
    int PageY(Page* page, int y) const
    {
        ViewMapping* view = window_->GetView();
        const int origin = page->GetOrigin().y;
        return view->DeviceToDocY(view->DocToDeviceY(origin + y)) - origin;
    }

    // A press, moves in steps to the end point, and a release; far apart in time from the last
    // gesture so that no press makes a double-click.
    static void Drag(POINT from, POINT to, int steps = 4)
    {
        pn::testing::AdvanceClock(1000);
        pn::testing::MouseMove(from);
        pn::testing::MouseDown(from);
        for (int n = 1; n <= steps; ++n)
            pn::testing::MouseMove(POINT{from.x + (to.x - from.x) * n / steps, from.y + (to.y - from.y) * n / steps});
        pn::testing::MouseUp(to);
        pn::testing::RunUntilIdle();
    }
    // The press and moves of a drag, without the release.
    static void DragTo(POINT from, POINT to, int steps = 4)
    {
        pn::testing::AdvanceClock(1000);
        pn::testing::MouseMove(from);
        pn::testing::MouseDown(from);
        for (int n = 1; n <= steps; ++n)
            pn::testing::MouseMove(POINT{from.x + (to.x - from.x) * n / steps, from.y + (to.y - from.y) * n / steps});
        pn::testing::RunUntilIdle();
    }
    static void Click(POINT at)
    {
        pn::testing::AdvanceClock(1000);
        pn::testing::MouseMove(at);
        pn::testing::MouseDown(at);
        pn::testing::MouseUp(at);
        pn::testing::RunUntilIdle();
    }

    // How much of the straight stretch between two screen points, in per cent of its pixels, the
    // screen shows black there or in the pixel beside it (the feedback pen is two pixels wide).
    int BlackRun(POINT from, POINT to) const
    {
        const ClientShot shot = Shot(window_);
        const POINT origin = pn::testing::ScreenPoint(window_->GetHandle(), 0, 0);
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        int black = 0;
        for (int n = 0; n <= steps; ++n)
        {
            const int x = from.x - origin.x + (steps ? (to.x - from.x) * n / steps : 0);
            const int y = from.y - origin.y + (steps ? (to.y - from.y) * n / steps : 0);
            bool dark = false;
            for (int d = -1; d <= 1; ++d)
                dark = dark || (from.y == to.y ? shot(x, y + d) : shot(x + d, y)) == RGB(0, 0, 0);
            black += dark;
        }
        return black * 100 / (steps + 1);
    }

    // No mark of a gesture stays on the screen: what shows is what a fresh paint shows.
    void ExpectNothingLeftOnScreen() const
    {
        const ClientShot shown = Shot(window_);
        Repaint(window_);
        const ClientShot fresh = Shot(window_);
        EXPECT_TRUE(shown.screen.pixels == fresh.screen.pixels);
    }

    // The feedback a paint lays over the pages (the mode's overlay through the window's own
    // mapping) falls exactly on the lines the gesture drew: drawn once more in XOR the two
    // cancel and the screen shows what it showed before; a second time puts them back. A
    // repaint in the middle of the gesture shows the feedback just as it was.
    void ExpectOverlayOnTheFeedback(const ClientShot& before) const
    {
        const ClientShot marked = Shot(window_);
        context_->PaintOverlay(window_->GetView());
        const ClientShot cancelled = Shot(window_);
        EXPECT_TRUE(before.screen.pixels == cancelled.screen.pixels);
        context_->PaintOverlay(window_->GetView());
        Repaint(window_);
        EXPECT_TRUE(marked.screen.pixels == Shot(window_).screen.pixels);
    }

    // The lines of the grid of one orientation (0 vertical, 1 horizontal) at their positions.
    static std::vector<int> Positions(const FrameGrid* grid, int orientation)
    {
        std::vector<int> positions;
        for (GridLine* line = grid->FirstLine(); line; line = line->Next())
            if (line->Orientation() == orientation)
                positions.push_back(line->Position());
        std::sort(positions.begin(), positions.end());
        return positions;
    }
    static GridLine* LineAt(const FrameGrid* grid, int orientation, int position)
    {
        for (GridLine* line = grid->FirstLine(); line; line = line->Next())
            if (line->Orientation() == orientation && line->Position() == position)
                return line;
        return nullptr;
    }

    // "H 0-2976 at 0; V ..." : every line with its span and position, in the grid's order.
    static std::string LinesText(const FrameGrid* grid)
    {
        std::string text;
        for (GridLine* line : Lines(grid))
        {
            const int along = line->Orientation();
            text += std::string(text.empty() ? "" : "; ") + (line->IsHorizontal() ? "H " : "V ") +
                    std::to_string(line->First()->PositionOf(1 - along)) + "-" +
                    std::to_string(line->Last()->PositionOf(1 - along)) + " at " + std::to_string(line->Position());
        }
        return text;
    }

    // Every grid of a document, each as its lines sorted: the page setup's paper, each page's
    // layout once in page order, then each table's; with the body's place on the sheet.
    static std::string DocumentGrids(Document* document)
    {
        DocumentBody* body = document->GetBody();
        std::string text;
        if (PageSetupSection* setup = body->GetPageSetupSection())
            text += "body at " + std::to_string(setup->GetBodyLeft()) + "," + std::to_string(setup->GetBodyTop()) + "\n";
        std::vector<Layout*> seen;
        std::vector<std::string> grids;
        auto add = [&](const char* what, Page* page) {
            if (!page || !page->GetLayout() || std::find(seen.begin(), seen.end(), page->GetLayout()) != seen.end())
                return;
            seen.push_back(page->GetLayout());
            // The lines by place: the order of the grid's list is not kept in a file.
            std::vector<std::string> lines;
            const std::string all = LinesText(page->GetLayout()->Grid()) + "; ";
            for (size_t at = 0, end; (end = all.find("; ", at)) != std::string::npos; at = end + 2)
                lines.push_back(all.substr(at, end - at));
            std::sort(lines.begin(), lines.end());
            std::string shown = what;
            for (const std::string& line : lines)
                shown += " | " + line;
            grids.push_back(shown + "\n");
        };
        add("paper", body->GetPaperPage());
        for (uint16_t index = 1; index <= body->CountPages(); ++index)
            add("page", body->PageAtIndex(index));
        const size_t pages = grids.size();
        for (int n = 1; n <= body->CountObjects(); ++n)
            add("table", body->ObjectAt(n)->GetPage());
        // The tables sorted too: a file need not list them in the same order.
        std::sort(grids.begin() + pages, grids.end());
        for (const std::string& grid : grids)
            text += grid;
        return text;
    }

    // The document saved under the name and opened again beside it.
    Document* SaveAndReopen(const std::string& name)
    {
        EXPECT_TRUE(document_->SetPath(folder.Program(name).c_str()));
        document_->SaveBusy();
        EXPECT_FALSE(document_->GetError()) << LastMessage();
        return AddDocument(Document::Open(folder.Program(name).c_str()));
    }

    // What the file gives back is what the document holds.
    void ExpectTheFileGivesBackTheGrids(const std::string& name)
    {
        const std::string grids = DocumentGrids(document_);
        Document* reopened = SaveAndReopen(name);
        ASSERT_NE(nullptr, reopened) << LastMessage();
        EXPECT_EQ(grids, DocumentGrids(reopened));
        delete reopened;
        pn::testing::RunUntilIdle();
    }

    // The body grid and the page-setup grid are sound.
    void ExpectSoundGrids() const
    {
        EXPECT_EQ(std::string(), CheckGrid(BodyGrid())) << LinesText(BodyGrid());
        EXPECT_EQ(std::string(), CheckGrid(PaperGrid())) << LinesText(PaperGrid());
    }

    Document* document_ = nullptr;
    DocumentWindow* window_ = nullptr;
    Page* page_ = nullptr;
    MouseModeContext* context_ = nullptr;
};
