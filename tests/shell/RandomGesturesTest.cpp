// Seeded runs of mouse gestures in every mode that works on frame grids, and of the frame
// commands on selected cells, over the body page, the page setup's paper and inline tables.
// After every step each grid is checked, no gesture is left open, the main text is as it was,
// and the document saved and opened again gives back the same grids. A few seeds run always; PN_RANDOM_SEEDS runs others
// by hand: "N" for seeds 1 to N, "A-B" for A to B (PN_RANDOM_STEPS steps each, 40 unless set;
// PN_RANDOM_TRAIL tells each step as it runs).
#include "tests/shell/MouseGestureSupport.h"
#include "tests/support/RandomSeeds.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editing/MoveLineMode.h"
#include "editing/SelectFrameMode.h"
#include "document/PageDefaults.h"
#include "foundation/CharCode.h"
#include "foundation/Paragraph.h"
#include "shell/CombineFrameDialog.h"
#include "shell/MakeTableDialog.h"
#include "shell/NumberEntryDialog.h"
#include "shell/RemoveFrameDialog.h"
#include "tests/shell/DialogTestSupport.h"

namespace {

// The mode commands of modes 2 to 10.
constexpr int ModeCommands[] = {0x211C, 0x2121, 0x2122, 0x211A, 0x211B, 0x211D, 0x211E, 0x211F, 0x2120};
constexpr int SelectFrameCommand = 0x211C;
// The frame menu's commands that change cells.
constexpr int FrameCommands[] = {0x1500, 0x1501, 0x1502, 0x1503, 0x1504, 0x1505, 0x1508, 0x150B,
                                 0x150C, 0x150E, 0x150F, 0x1510, 0x1511, 0x1512, 0x1513};
// Those that reshape the grid, tried most: combine, split, delete strips, make a table.
constexpr int ReshapingCommands[] = {0x1511, 0x1510, 0x150F, 0x1513};

class RandomGesturesTest : public MouseGestureTest
{
protected:
    void TearDown() override
    {
        if (answering_)
            *answering_ = false;
        MouseGestureTest::TearDown();
    }

    int Pick(int count) { return int(random_() % unsigned(count)); }
    bool Chance(int percent) { return Pick(100) < percent; }

    // Every dialog that comes up is answered: the split and table questions with small counts,
    // the others with Enter or Escape; a dialog that stays after Enter gets Escape.
    void AnswerDialogs()
    {
        if (answering_)
            *answering_ = false;
        answering_ = std::make_shared<bool>(true);
        Arm(answering_);
    }
    void Arm(std::shared_ptr<bool> live)
    {
        pn::testing::WhenIdle([this, live] {
            if (!*live)
                return true;
            HWND box = shelltest::TopDialog();
            if (box == nullptr || !IsWindowVisible(box))
                return false;
            // The hand lets go of Shift, Ctrl and Alt before it answers.
            SetKeys(false, false, false);
            if (box == lastBox_)
                pn::testing::PressKey(VK_ESCAPE);
            else
            {
                lastBox_ = box;
                if (GetDlgItem(box, FirstNumberEdit) && GetDlgItem(box, SecondNumberEdit))
                {
                    const std::string columns = std::to_string(1 + Pick(3));
                    const std::string rows = std::to_string(1 + Pick(3));
                    trail_ += "  answer " + columns + " x " + rows + "\n";
                    for (auto [id, text] : {std::pair{FirstNumberEdit, columns}, std::pair{SecondNumberEdit, rows}})
                    {
                        SetFocus(GetDlgItem(box, id));
                        SendDlgItemMessageA(box, id, EM_SETSEL, 0, -1);
                        pn::testing::TypeText(text.c_str());
                    }
                    pn::testing::PressKey(VK_RETURN);
                }
                else if (GetDlgItem(box, MakeTableColumnsEdit) && GetDlgItem(box, MakeTableHeightEdit))
                {
                    const std::string columns = std::to_string(1 + Pick(3));
                    const std::string rows = std::to_string(1 + Pick(3));
                    trail_ += "  table " + columns + " x " + rows + "\n";
                    for (auto [id, text] :
                         {std::pair{MakeTableColumnsEdit, columns}, std::pair{MakeTableRowsEdit, rows}})
                    {
                        SetFocus(GetDlgItem(box, id));
                        SendDlgItemMessageA(box, id, EM_SETSEL, 0, -1);
                        pn::testing::TypeText(text.c_str());
                    }
                    pn::testing::PressKey(VK_RETURN);
                }
                else
                {
                    // Combine both ways or either alone; delete rows or columns.
                    const std::string caption = shelltest::WindowCaption(box);
                    int radio = 0;
                    static constexpr int combineRadios[] = {CombineBothRadio, CombineFirstRadio, CombineSecondRadio};
                    if (caption == "領域合併")
                        radio = combineRadios[Pick(3)];
                    else if (caption == "領域削除")
                        radio = Chance(50) ? RemoveRowsRadio : RemoveColumnsRadio;
                    if (radio && IsWindowEnabled(GetDlgItem(box, radio)))
                    {
                        trail_ += "  choose " + std::to_string(radio) + "\n";
                        dialogtest::ClickItem(box, radio);
                    }
                    const bool ok = Chance(80);
                    trail_ += ok ? "  answer Enter\n" : "  answer Escape\n";
                    pn::testing::PressKey(ok ? VK_RETURN : VK_ESCAPE);
                }
            }
            Arm(live);
            return true;
        });
    }

    // The grids a gesture may reach, with the page each lies on and the offset from that page's
    // points to the body page's.
    struct Target
    {
        FrameGrid* grid;
        Page* page;
        int dx, dy;
        const char* name;
    };
    std::vector<Target> Targets()
    {
        DocumentBody* body = document_->GetBody();
        page_ = body->FirstPage();
        std::vector<Target> targets;
        targets.push_back({BodyGrid(), page_, 0, 0, "body"});
        targets.push_back({PaperGrid(), page_, -PageSetup()->GetBodyLeft(), -PageSetup()->GetBodyTop(), "paper"});
        for (int n = 1; n <= body->CountObjects(); ++n)
            if (Page* page = body->ObjectAt(n)->GetPage())
                if (page->GetLayout() && page->GetLayout()->Grid())
                {
                    page->LocateInView(window_);
                    targets.push_back({page->GetLayout()->Grid(), page, 0, 0, "table"});
                }
        return targets;
    }

    // A point on a random line of the grid, or anywhere over it, in the grid's own units.
    GridPoint PointNear(const Target& target, bool onLine)
    {
        const GridPoint extent = target.grid->Extent();
        if (!onLine)
            return GridPoint{Pick(extent.x + 200) - 100, Pick(extent.y + 200) - 100};
        std::vector<GridLine*> lines = Lines(target.grid);
        GridLine* line = lines[Pick(int(lines.size()))];
        const int along = line->Orientation();
        const int from = line->First()->PositionOf(1 - along);
        const int to = line->Last()->PositionOf(1 - along);
        int at = from + Pick(std::max(1, to - from));
        // Often at a crossing or an end, where lines meet and coincide.
        if (Chance(35))
        {
            std::vector<int> crossings;
            for (GridNode* node = line->First(); node; node = node == line->Last() ? nullptr : node->NextOn(along))
                crossings.push_back(node->PositionOf(1 - along));
            at = crossings[Pick(int(crossings.size()))];
        }
        const int jitter = Chance(30) ? 0 : Pick(41) - 20;
        return along == GridLine::kHorizontal ? GridPoint{at, line->Position() + jitter}
                                              : GridPoint{line->Position() + jitter, at};
    }
    POINT Screen(const Target& target, GridPoint p)
    {
        if (target.page == page_)
            return OnBody(p.x + target.dx, p.y + target.dy);
        return OnPage(target.page, p.x, p.y);
    }
    static std::string Text(GridPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

    void SetKeys(bool shift, bool control, bool alt)
    {
        pn::testing::SetKeyState(VK_SHIFT, shift);
        pn::testing::SetKeyState(VK_CONTROL, control);
        pn::testing::SetKeyState(VK_MENU, alt);
    }

    // One gesture: a press on or near a line, moves to another line or anywhere, and a release,
    // or a click, or a drag cancelled with the right button.
    void Gesture()
    {
        std::vector<Target> targets = Targets();
        const Target& target = targets[Pick(int(targets.size()))];
        const GridPoint from = PointNear(target, Chance(85));
        const int kind = Pick(10);
        const GridPoint to = kind < 2 ? from : PointNear(target, Chance(50));
        const bool shift = Chance(30), control = Chance(15), alt = Chance(12);
        const int steps = 1 + Pick(4);
        trail_ += std::string("  ") + target.name + " " + (kind < 2 ? "click " : kind == 9 ? "cancelled drag " : "drag ") +
                  Text(from) + " to " + Text(to) + (shift ? " shift" : "") + (control ? " ctrl" : "") +
                  (alt ? " alt" : "") + "\n";
        const POINT a = Screen(target, from);
        const POINT b = Screen(target, to);
        SetKeys(shift, control, alt);
        pn::testing::AdvanceClock(1000);
        pn::testing::MouseMove(a);
        pn::testing::MouseDown(a);
        for (int n = 1; n <= steps; ++n)
            pn::testing::MouseMove(POINT{a.x + (b.x - a.x) * n / steps, a.y + (b.y - a.y) * n / steps});
        if (kind == 9)
        {
            pn::testing::MouseDown(b, VK_RBUTTON);
            pn::testing::MouseUp(b, VK_RBUTTON);
        }
        pn::testing::MouseUp(b);
        pn::testing::RunUntilIdle();
        SetKeys(false, false, false);
        // The pointer moves on, as a hand does: the hover feedback follows. The gesture may have
        // taken the table away (the text that held it went with a cell), so the grids are found anew.
        std::vector<Target> now = Targets();
        const Target& over = now[Pick(int(now.size()))];
        pn::testing::MouseMove(Screen(over, PointNear(over, false)));
        pn::testing::RunUntilIdle();
    }

    // The corners of a band from a cell before the end of an inner line that ends inside the grid
    // to a cell beyond it; unchanged when no line ends so.
    void RaggedBand(FrameGrid* grid, GridPoint* from, GridPoint* to)
    {
        std::vector<GridNode*> ends;
        for (GridLine* line : Lines(grid))
            for (GridNode* end : {line->First(), line->Last()})
                if (!grid->IsBorder(end->LineOf(1 - line->Orientation())))
                    ends.push_back(end);
        if (ends.empty())
            return;
        const GridNode* end = ends[Pick(int(ends.size()))];
        const GridPoint extent = grid->Extent();
        auto clamp = [](int value, int limit) { return std::max(1, std::min(value, limit - 1)); };
        const int reach = 20 + Pick(400);
        *from = GridPoint{clamp(end->X() - reach + Pick(reach), extent.x), clamp(end->Y() - reach + Pick(reach), extent.y)};
        *to = GridPoint{clamp(end->X() + 1 + Pick(reach), extent.x), clamp(end->Y() + 1 + Pick(reach), extent.y)};
    }

    // Cells selected by a band in the select-frame mode, then a command of the frame menu.
    void FrameCommand()
    {
        if (Chance(70))
        {
            Route(SelectFrameCommand);
            std::vector<Target> targets = Targets();
            const Target& target = targets[Pick(int(targets.size()))];
            const GridPoint extent = target.grid->Extent();
            GridPoint from{Pick(std::max(1, extent.x)), Pick(std::max(1, extent.y))};
            GridPoint to = Chance(40) ? from : GridPoint{Pick(std::max(1, extent.x)), Pick(std::max(1, extent.y))};
            // Often a band around the end of a line that stops inside the grid: the range then
            // holds ragged lines.
            if (Chance(50))
                RaggedBand(target.grid, &from, &to);
            trail_ += std::string("  select in ") + target.name + " " + Text(from) + " to " + Text(to) + "\n";
            Drag(Screen(target, from), Screen(target, to), 2);
        }
        const int id = Chance(60) ? ReshapingCommands[Pick(int(std::size(ReshapingCommands)))]
                                  : FrameCommands[Pick(int(std::size(FrameCommands)))];
        trail_ += "  frame command " + std::to_string(id) + "\n";
        Route(id);
        pn::testing::RunUntilIdle();
        // A new table takes the place of the selected text, as typing does.
        if (id == 0x1513)
            mainText_ = MainCharacters();
    }

    void Step()
    {
        if (Chance(12))
        {
            const int id = ModeCommands[Pick(int(std::size(ModeCommands)))];
            trail_ += "  mode " + std::to_string(id) + "\n";
            Route(id);
            pn::testing::RunUntilIdle();
        }
        else if (Chance(15))
            FrameCommand();
        else
            Gesture();
    }

    // The main text's characters, the objects standing in it left out: no gesture and no frame
    // command changes them.
    std::string MainCharacters() const
    {
        std::string text;
        for (Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
        {
            for (int n = 0; n < p->Length(); ++n)
                if (!IsObjectCode(p->CodeAt(n)))
                    text += std::to_string(p->CodeAt(n)) + " ";
            text += "|";
        }
        return text;
    }

    // The first fault after a step, or an empty text.
    std::string Fault(const std::string& file)
    {
        DocumentBody* body = document_->GetBody();
        if (MainCharacters() != mainText_)
            return "the main text changed";
        if (context_->moveLine.state != MoveLineMode::Idle && context_->moveLine.state != MoveLineMode::SelectingLine &&
            context_->moveLine.state != MoveLineMode::SelectingSegment)
            return "a move-line gesture stayed open in state " + std::to_string(context_->moveLine.state);
        if (context_->moveLine.drawn || context_->drawLine.active)
            return "a gesture's feedback stayed set";
        GridLine *top = nullptr, *bottom = nullptr, *left = nullptr, *right = nullptr;
        if (static_cast<Layout*>(PaperGrid()->Owner())->PageBodyLines(&top, &bottom, &left, &right))
        {
            const int width = right->Position() - left->Position();
            const int height = bottom->Position() - top->Position();
            if (width < PageBodyMinExtent || height < PageBodyMinExtent)
                return "the page body is " + std::to_string(width) + " by " + std::to_string(height) + ", below its least extent\n" +
                       LinesText(PaperGrid());
        }
        for (const Target& target : Targets())
        {
            const std::string fault = CheckGrid(target.grid, nullptr, true);
            if (!fault.empty())
                return std::string(target.name) + " grid: " + fault + "\n" + LinesText(target.grid);
        }
        (void)body;
        const std::string grids = DocumentGrids(document_);
        Document* reopened = SaveAndReopen(file);
        if (!reopened)
            return "the saved file does not open: " + LastMessage();
        const std::string again = DocumentGrids(reopened);
        delete reopened;
        pn::testing::RunUntilIdle();
        if (again != grids)
            return "the file gives back other grids:\n" + grids + "reopened:\n" + again;
        return "";
    }

    // One seed's run from a new document; false, with the fault reported, when a step left one.
    bool RunSeed(unsigned seed, int steps)
    {
        random_.seed(seed);
        trail_.clear();
        lastBox_ = nullptr;
        ResetMouseMode();
        Open("abc def ghi jkl\nmno pqr\nstu", ModeCommands[Pick(int(std::size(ModeCommands)))], 700, 560, 25);
        AddTable(1500, 400, "left", "right");
        mainText_ = MainCharacters();
        AnswerDialogs();
        const std::string file = "random" + std::to_string(seed) + ".pn";
        bool sound = true;
        for (int step = 0; step < steps && sound; ++step)
        {
            const size_t before = trail_.size();
            trail_ += "step " + std::to_string(step) + "\n";
            Step();
            // With PN_RANDOM_TRAIL set the steps are told as they run, for a run that crashes.
            if (std::getenv("PN_RANDOM_TRAIL"))
                std::fprintf(stderr, "%s", trail_.substr(before).c_str());
            const std::string fault = Fault(file);
            if (!fault.empty())
            {
                ADD_FAILURE() << "seed " << seed << ": " << fault << "\nafter:\n" << trail_;
                sound = false;
            }
        }
        Route(0x2119);
        pn::testing::RunUntilIdle();
        return sound;
    }

    std::mt19937 random_;
    std::string trail_;
    std::string mainText_;
    std::shared_ptr<bool> answering_;
    HWND lastBox_ = nullptr;
};

// The shape seed 51215 reached: the page body's cell on the paper, 270 high, split into 23 rows,
// which left the body 11 high and made the file give back other grids. A split that would leave
// the body below its least width or height beeps and changes nothing; one that leaves it enough
// is made, and the file gives the grids back.
TEST_F(RandomGesturesTest, SplittingThePageBodysCellKeepsItsLeastExtent)
{
    Open("abc def ghi jkl\nmno pqr\nstu", SelectFrameCommand, 700, 560, 25);
    FrameGrid* paper = PaperGrid();
    GridLine *top = nullptr, *bottom = nullptr, *left = nullptr, *right = nullptr;
    ASSERT_TRUE(static_cast<Layout*>(paper->Owner())->PageBodyLines(&top, &bottom, &left, &right));
    paper->MoveLine(bottom, top->Position() + 270);
    PageSetup()->MarginsFromBodyFrame();
    pn::testing::RunUntilIdle();
    mainText_ = MainCharacters();
    const std::string width = std::to_string((right->Position() - left->Position()) / PageBodyMinExtent + 1);
    const struct
    {
        const char* columns;
        const char* rows;
        bool made;
    } cases[] = {{"1", "23", false}, {"1", "5", false}, {width.c_str(), "1", false}, {"2", "4", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.columns) + " x " + c.rows);
        Frame* body = PageSetup()->GetBodyFrame();
        SelectFrameMode(context_).Clear();
        context_->FrameSelection()->Append(body->Cell());
        SelectFrameMode(context_).ComputeShape();
        const std::string before = LinesText(paper);
        dialogtest::InBox("フレーム分割", {dialogtest::TypeInto(FirstNumberEdit, c.columns),
                                         dialogtest::TypeInto(SecondNumberEdit, c.rows), dialogtest::Key(VK_RETURN)});
        const int beeps = pn::testing::BeepCount();
        Route(0x1510);
        pn::testing::RunUntilIdle();
        EXPECT_EQ(c.made ? 0 : 1, pn::testing::BeepCount() - beeps);
        if (c.made)
        {
            EXPECT_NE(before, LinesText(paper));
        }
        else
        {
            EXPECT_EQ(before, LinesText(paper));
        }
        EXPECT_EQ("", Fault("split.pn"));
    }
}

// Seed 391 of 300 steps: equalizing moved the middle pieces of the lines that cross the range so
// that four lines started and ended on one another in a ring, which the file dropped.
TEST_F(RandomGesturesTest, Seed391EqualizesNoLinesIntoARing)
{
    EXPECT_TRUE(RunSeed(391, 295));
}

TEST_F(RandomGesturesTest, EveryStepLeavesSoundGridsThatTheFileGivesBack)
{
    // PN_RANDOM_STEPS makes each seed's run longer by hand.
    const char* asked = std::getenv("PN_RANDOM_STEPS");
    const int Steps = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 40;
    int faults = 0;
    bool first = true;
    for (unsigned seed : RandomSeedsToRun())
    {
        // Each seed starts from a fresh window system, as a test of its own.
        if (!first)
        {
            TearDown();
            SetUp();
        }
        first = false;
        if (!RunSeed(seed, Steps))
            ++faults;
        // Runs by hand say how far they got.
        if (std::getenv("PN_RANDOM_SEEDS"))
            std::fprintf(stderr, "seed %u done\n", seed);
        // A run by hand goes through all its seeds; the fixed seeds stop after a few faults.
        if (faults >= 5 && !std::getenv("PN_RANDOM_SEEDS"))
            break;
    }
}

} // namespace
