// A seeded run of page steps (paper, header, page number, sections, layouts, opening and closing
// pages) mixed with paragraph and character styles, typing, selections and undo and redo, the
// page dialogs answered on the headless screen as a person would. After every step: no internal
// error was reported, the document saved and opened again writes the same body, and an undo or
// redo gives back exactly the text and attributes of every flow (paper, sections, tables' cells)
// the history position had before (the pages are the formatting's, which undo does not keep). A
// second run adds typing at many places, idle formatting, lookups, frame commands and tables,
// and also finds after every step the layout kept the same as the one the reopened file is
// formatted to, and the file saved the same as the one a process that only read it (pn-dump)
// saves, but for the window records; a third adds typing in tables' cells and tables cut, copied
// and pasted.
//
// A few fixed seeds run with the tests; PN_RANDOM_SEEDS=first-last (or a count) runs others.
#include "tests/editing/EditingTestSupport.h"
#include "tests/support/RandomSeeds.h"

#include <gtest/gtest-spi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/GridNode.h"
#include "document/Layout.h"
#include "document/LayoutCatalog.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/PageSetupSection.h"
#include "document/Section.h"
#include "editing/CharacterCommands.h"
#include "editing/LayoutCommands.h"
#include "editing/MouseModeContext.h"
#include "editing/ParagraphCommands.h"
#include "editing/SelectFrameMode.h"
#include "foundation/ContentStream.h"
#include "foundation/InternalError.h"
#include "foundation/MemoryBlock.h"
#include "foundation/MemoryStream.h"
#include "foundation/StyleTable.h"
#include "resources/Resources.h"
#include "shell/Application.h"
#include "shell/ChangeLayoutDialog.h"
#include "shell/CombineFrameDialog.h"
#include "shell/DefLayoutDialog.h"
#include "shell/HeaderDialog.h"
#include "shell/InsertFrameDialog.h"
#include "shell/MakeTableDialog.h"
#include "shell/NewSectionDialog.h"
#include "shell/NumberEntryDialog.h"
#include "shell/PageNoDialog.h"
#include "shell/PageSizeDialog.h"
#include "shell/RemoveFrameDialog.h"
#include "tests/document/FormattedStateSupport.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/support/DialogSteps.h"

using namespace dialogsteps;

namespace {

constexpr int CutCommand = 0x2104;
constexpr int CopyCommand = 0x2105;
constexpr int PasteCommand = 0x2106;
constexpr int SelectTextModeCommand = 0x2119;
constexpr int SelectFrameModeCommand = 0x211C;

class RandomPageStepsTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        ASSERT_TRUE(RegisterResources());
        InternalErrors().clear();
        previousHook_ = SetInternalErrorHook([](const char* text) { InternalErrors().push_back(text); });
    }
    void TearDown() override
    {
        SetInternalErrorHook(previousHook_);
        EditingTest::TearDown();
        pn::testing::ResetWindowSystem();
    }

    DocumentBody* Body() const { return document_->GetBody(); }

    // The dialog steps answer the next dialog; those the command never asked for are dropped.
    void RouteAnswering(int id, std::vector<dialogsteps::Step> steps)
    {
        auto live = std::make_shared<bool>(true);
        auto queue = std::make_shared<std::vector<dialogsteps::Step>>(std::move(steps));
        std::shared_ptr<std::function<void(size_t)>> next = std::make_shared<std::function<void(size_t)>>();
        std::weak_ptr<std::function<void(size_t)>> weakNext = next;
        *next = [live, queue, weakNext](size_t index) {
            if (index >= queue->size())
                return;
            pn::testing::WhenIdle([live, queue, weakNext, index] {
                if (!*live)
                    return true;
                DialogBase* top = GetTopModalDialog();
                if (top == nullptr || !IsWindowVisible(top->GetHwnd()))
                    return false;
                if (auto again = weakNext.lock())
                    (*again)(index + 1);
                (*queue)[index](top->GetHwnd());
                return true;
            });
        };
        (*next)(0);
        Route(id);
        *live = false;
        pn::testing::RunUntilIdle();
    }

    // The caret (or a range) somewhere in the flow of a page, a header or the main text.
    void PlaceSelection(std::mt19937& random, std::string* trail)
    {
        Body()->FormatAll();
        TextFlow* flow = nullptr;
        const int where = int(random() % 6);
        if (where == 0)
        {
            PageSetupSection* paper = Body()->GetPageSetupSection();
            if (paper->SlotCount() == 0)
                return;
            flow = paper->FlowAt(1 + int(random() % paper->SlotCount()));
            *trail += "select in paper flow\n";
        }
        else
        {
            const uint16_t pages = Body()->CountPages();
            Page* page = Body()->PageAtIndex(uint16_t(1 + random() % pages));
            PageFrame* frame = page ? page->GetFirstPageFrame() : nullptr;
            if (frame == nullptr || frame->StartPos() == nullptr)
                return;
            flow = frame->StartPos()->Paragraph()->Flow();
            *trail += "select on page\n";
        }
        if (flow == nullptr)
            return;
        int paragraphs = 0;
        for (Paragraph* p = flow->FirstParagraph(); p; p = p->Next())
            ++paragraphs;
        auto positionAt = [&](int paragraph, int offset) {
            Paragraph* p = flow->FirstParagraph();
            while (paragraph-- > 0 && p->Next())
                p = p->Next();
            return TextPos(p, p->RawOfOffset(std::min(offset, p->Length())));
        };
        const int a = int(random() % paragraphs);
        const int b = random() % 2 ? a : std::min(paragraphs - 1, a + int(random() % 3));
        TextPos anchor = positionAt(a, int(random() % 12));
        TextPos caret = positionAt(b, int(random() % 12));
        *trail += "  " + std::to_string(a) + ":" + std::to_string(anchor.Offset()) + "-" + std::to_string(b) + ":" +
                  std::to_string(caret.Offset()) + "\n";
        SelectionList* list = new SelectionList();
        list->AddSpan(&anchor, &caret);
        window_->GetEditController()->SetSelection(list);
        Selections(window_)->UpdateTypingAttributes();
    }

    // True when the step was an undo or a redo.
    bool TakeAction(std::mt19937& random, std::string* trail)
    {
        static const char* const margins[] = {"0", "5", "15", "25", "30", "60"};
        auto margin = [&] { return margins[random() % std::size(margins)]; };
        const int kind = int(random() % 16);
        switch (kind)
        {
        case 0: {
            const int paper = int(random() % 8);
            const bool landscape = random() % 3 == 0;
            const std::string top = margin(), bottom = margin(), left = margin(), right = margin();
            *trail += "paper " + std::to_string(paper) + (landscape ? " landscape " : " ") + top + " " + bottom + " " +
                      left + " " + right + "\n";
            RouteAnswering(LayoutCommands::PageSizeId,
                           {[paper](HWND box) { ChooseWithKeys(box, PaperCombo, paper, CB_GETCURSEL); },
                            [landscape](HWND box) { ClickItem(box, landscape ? LandscapeRadio : PortraitRadio); },
                            [top](HWND box) { TypeInto(box, TopMarginEdit, top.c_str()); },
                            [bottom](HWND box) { TypeInto(box, BottomMarginEdit, bottom.c_str()); },
                            [left](HWND box) { TypeInto(box, LeftMarginEdit, left.c_str()); },
                            [right](HWND box) { TypeInto(box, RightMarginEdit, right.c_str()); },
                            [](HWND box) { ClickItem(box, IDOK); }});
            break;
        }
        case 1: {
            static const int radios[] = {AllPagesShowRadio, AllPagesHideRadio, ThisPageShowRadio, ThisPageHideRadio};
            const int radio = radios[random() % 4];
            const std::string start = std::to_string(1 + random() % 4);
            *trail += "header " + std::to_string(radio) + " from " + start + "\n";
            RouteAnswering(LayoutCommands::PageHeaderId,
                           {[radio](HWND box) { ClickItem(box, radio); },
                            [start](HWND box) { TypeInto(box, HeaderStartEdit, start.c_str()); },
                            [](HWND box) { ClickItem(box, IDOK); }});
            break;
        }
        case 2: {
            const std::string number = std::to_string(random() % 30);
            *trail += "page number " + number + "\n";
            RouteAnswering(LayoutCommands::PageNumberId, {[number](HWND box) { TypeInto(box, PageNoEdit, number.c_str()); },
                                                          [](HWND box) { ClickItem(box, IDOK); }});
            break;
        }
        case 3: {
            const bool before = random() % 2;
            *trail += std::string("new section") + (before ? " before\n" : "\n");
            RouteAnswering(LayoutCommands::PageNewSectionId,
                           {[before](HWND box) { ClickItem(box, before ? PreviousPageRadio : NextPageRadio); },
                            [](HWND box) { ClickItem(box, IDOK); }});
            break;
        }
        case 4: {
            const std::string name = "組" + std::to_string(random() % 5);
            *trail += "new layout " + name + "\n";
            RouteAnswering(LayoutCommands::PageNewLayoutId, {[name](HWND box) { TypeInto(box, LayoutNameEdit, name.c_str()); },
                                                             [](HWND box) { ClickItem(box, IDOK); }});
            break;
        }
        case 5: {
            const int entry = int(random() % std::max(1, LayoutCatalog::Count()));
            const bool thisPage = random() % 2;
            *trail += "replace layout " + std::to_string(entry) + (thisPage ? " this page\n" : "\n");
            std::vector<dialogsteps::Step> steps = {[entry](HWND box) { ChooseWithKeys(box, LayoutList, entry, LB_GETCURSEL); }};
            if (thisPage)
                steps.push_back([](HWND box) { ClickItem(box, ThisPageOnlyCheck); });
            steps.push_back([](HWND box) { ClickItem(box, IDOK); });
            RouteAnswering(LayoutCommands::PageReplaceLayoutId, steps);
            break;
        }
        case 6:
        case 7: {
            const int id = kind == 6 ? LayoutCommands::PageOpenId : LayoutCommands::PageCloseId;
            *trail += kind == 6 ? "open page\n" : "close page\n";
            Route(id);
            break;
        }
        case 8: {
            const int style = paragraphStyles_[random() % paragraphStyles_.size()];
            *trail += "paragraph style " + std::to_string(style) + "\n";
            window_->GetEditController()->GetParagraphCommands()->SetStyle(false, style);
            break;
        }
        case 9: {
            const int style = characterStyles_[random() % characterStyles_.size()];
            *trail += "character style " + std::to_string(style) + "\n";
            window_->GetEditController()->GetCharacterCommands()->SetStyle(false, style);
            break;
        }
        case 10: {
            static const int commands[] = {0x1301, 0x1302, 0x1848, 0x1408, 0x1409, 0x140a, 0x1410, 0x1413};
            const int id = commands[random() % std::size(commands)];
            *trail += "command " + std::to_string(id) + "\n";
            Route(id);
            break;
        }
        case 11: {
            static const char* const texts[] = {"頁", "本文の段落。", "\r", "段落を足す。\r\r\r\r\r\r\r\r\r\r"};
            const char* text = texts[random() % std::size(texts)];
            *trail += std::string("type ") + text + "\n";
            for (const char* p = text; *p;)
            {
                if (*p == '\r')
                {
                    window_->GetEditController()->NewParagraph();
                    ++p;
                    continue;
                }
                const char* end = p;
                while (*end && *end != '\r')
                    ++end;
                Type(window_, std::string(p, end).c_str());
                p = end;
            }
            break;
        }
        case 12:
        case 13:
            PlaceSelection(random, trail);
            break;
        case 14:
            *trail += "undo\n";
            Route(0x2101);
            pn::testing::RunUntilIdle();
            return true;
        default:
            *trail += "redo\n";
            Route(0x2103);
            pn::testing::RunUntilIdle();
            return true;
        }
        pn::testing::RunUntilIdle();
        return false;
    }

    static TextPos PositionIn(TextFlow* flow, int paragraph, int offset)
    {
        Paragraph* p = flow->FirstParagraph();
        while (paragraph-- > 0 && p->Next())
            p = p->Next();
        return TextPos(p, p->RawOfOffset(std::min(offset, p->Length())));
    }

    // Cells of a section's, the paper's or a table's grid selected in the select-frame mode, and a
    // command of the frame menu on them, its dialog answered.
    void FrameCommand(std::mt19937& random, std::string* trail)
    {
        // Entering the mode may lay text out and take pages, sections and their layouts away: the
        // grids are looked at after it.
        Route(SelectFrameModeCommand);
        std::vector<Layout*> layouts;
        for (Section* section = Body()->FirstSection(); section; section = Body()->NextSection(section))
            layouts.push_back(section->GetLayout());
        if (!earlierFrameSteps_)
            layouts.push_back(Body()->GetPageSetupSection()->GetLayout());
        for (int n = 1; n <= Body()->CountObjects(); ++n)
            if (AnchoredObject* object = Body()->ObjectAt(n))
                if (object->Kind() == AnchoredLayout::KindLayout)
                    layouts.push_back(static_cast<AnchoredLayout*>(object)->GetInlineSection()->GetLayout());
        const size_t chosen = random() % layouts.size();
        FrameGrid* grid = layouts[chosen]->Grid();
        std::vector<GridNode*> cells;
        if (grid)
        {
            GridCellIterator it(grid);
            while (GridNode* cell = it.Next())
                cells.push_back(cell);
        }
        if (cells.empty())
        {
            Route(SelectTextModeCommand);
            return;
        }
        MouseModeContext* context = document_->GetMouseModeContext();
        SelectFrameMode frames(context);
        frames.Clear();
        *trail += "frames of grid " + std::to_string(chosen) + ":";
        for (int n = 1 + int(random() % 3); n > 0; --n)
        {
            const size_t place = random() % cells.size();
            GridNode* cell = cells[place];
            if (context->FrameSelection()->IndexOf(cell) != 0)
                continue;
            context->FrameSelection()->Append(cell);
            if (Frame* frame = cell->GetFrame())
                frame->SetSelected(true);
            *trail += " " + std::to_string(place);
        }
        frames.ComputeShape();
        const std::string first = std::to_string(1 + random() % 3);
        const std::string second = std::to_string(1 + random() % 3);
        std::vector<dialogsteps::Step> steps;
        int id = 0;
        unsigned kind = random() % (earlierFrameSteps_ ? 4 : 5);
        if (earlierFrameSteps_ && kind >= 2)
            ++kind;  // no strips inserted
        switch (kind)
        {
        case 0:
            id = FrameSplitCommand;
            steps = {[first](HWND box) { TypeInto(box, FirstNumberEdit, first.c_str()); },
                     [second](HWND box) { TypeInto(box, SecondNumberEdit, second.c_str()); }};
            break;
        case 1: {
            id = FrameDeleteCommand;
            const int radio = random() % 2 ? RemoveRowsRadio : RemoveColumnsRadio;
            steps = {[radio](HWND box) { ClickItem(box, radio); }};
            break;
        }
        case 2: {
            id = FrameInsertCommand;
            static const int radios[] = {InsertAboveRadio, InsertBelowRadio, InsertLeftRadio, InsertRightRadio};
            const int radio = radios[random() % 4];
            steps = {[radio](HWND box) { ClickItem(box, radio); },
                     [first](HWND box) { TypeInto(box, InsertCountEdit, first.c_str()); }};
            break;
        }
        case 3: {
            id = FrameCombineCommand;
            static const int radios[] = {CombineBothRadio, CombineFirstRadio, CombineSecondRadio};
            const int radio = radios[random() % 3];
            steps = {[radio](HWND box) { ClickItem(box, radio); }};
            break;
        }
        default:
            id = FrameNewFlowCommand;
            break;
        }
        steps.push_back([](HWND box) { ClickItem(box, IDOK); });
        *trail += " command " + std::to_string(id) + " " + first + " " + second + "\n";
        RouteAnswering(id, steps);
        Route(SelectTextModeCommand);
    }

    // The sections' flows, where tables are made and pasted: a table in a table's cell would be
    // read back under other object ids.
    std::vector<TextFlow*> SectionFlows() const
    {
        std::vector<TextFlow*> flows;
        for (Section* section = Body()->FirstSection(); section; section = Body()->NextSection(section))
            for (int slot = 1; slot <= section->SlotCount(); ++slot)
                if (TextFlow* flow = section->FlowAt(slot))
                    flows.push_back(flow);
        return flows;
    }

    // Where the sections' flows hold a table's character.
    std::vector<TextPos> TablePlaces() const
    {
        std::vector<TextPos> places;
        for (TextFlow* flow : SectionFlows())
            for (Paragraph* p = flow->FirstParagraph(); p; p = p->Next())
                for (int n = 0; n < p->Length(); ++n)
                    if (IsObjectCode(p->CodeAt(n)))
                        places.push_back(TextPos(p, p->RawOfOffset(n)));
        return places;
    }

    // A few characters typed, one group each, at a place in a table's cell.
    void TypeInACell(std::mt19937& random, std::string* trail)
    {
        std::vector<TextFlow*> cells;
        for (int n = 1; n <= Body()->CountObjects(); ++n)
            if (AnchoredObject* object = Body()->ObjectAt(n))
                if (object->Kind() == AnchoredLayout::KindLayout)
                {
                    InlineSection* section = static_cast<AnchoredLayout*>(object)->GetInlineSection();
                    for (int slot = 1; slot <= section->SlotCount(); ++slot)
                        if (TextFlow* flow = section->FlowAt(slot))
                            cells.push_back(flow);
                }
        if (cells.empty())
            return;
        const size_t chosen = random() % cells.size();
        TextPos at = PositionIn(cells[chosen], int(random() % 3), int(random() % 6));
        SelectionList* list = new SelectionList();
        list->AddSpan(&at, &at);
        window_->GetEditController()->SetSelection(list);
        Selections(window_)->UpdateTypingAttributes();
        static const char* const texts[] = {"表の字", "AB", "\r"};
        const char* text = texts[random() % std::size(texts)];
        *trail += "type in cell " + std::to_string(chosen) + " at " + std::to_string(at.Offset()) + "\n";
        if (*text == '\r')
            window_->GetEditController()->NewParagraph();
        else
            Type(window_, text);
    }

    // A range holding a table cut or copied, then pasted at a caret in a section's flow.
    void CutOrCopyATableAndPaste(std::mt19937& random, std::string* trail)
    {
        const std::vector<TextPos> places = TablePlaces();
        if (places.empty())
            return;
        const TextPos& table = places[random() % places.size()];
        Paragraph* p = table.Paragraph();
        const int from = std::max(0, table.Offset() - int(random() % 3));
        const int to = std::min(p->Length(), table.Offset() + 1 + int(random() % 3));
        TextPos anchor(p, p->RawOfOffset(from));
        TextPos caret(p, p->RawOfOffset(to));
        SelectionList* list = new SelectionList();
        list->AddSpan(&anchor, &caret);
        window_->GetEditController()->SetSelection(list);
        const bool cut = random() % 2;
        *trail += std::string(cut ? "cut " : "copy ") + std::to_string(from) + "-" + std::to_string(to) + "\n";
        Route(cut ? CutCommand : CopyCommand);
        pn::testing::RunUntilIdle();
        const std::vector<TextFlow*> flows = SectionFlows();
        if (flows.empty())
            return;
        TextPos at = PositionIn(flows[random() % flows.size()], int(random() % 40), int(random() % 12));
        list = new SelectionList();
        list->AddSpan(&at, &at);
        window_->GetEditController()->SetSelection(list);
        *trail += "paste at " + std::to_string(at.Offset()) + "\n";
        Route(PasteCommand);
    }

    // Actions the page steps leave out, which lay frames out or move them: typing at every match
    // or at carets in several places at once, idle formatting and lookups between actions, frame
    // commands, and a table made at the selection; with the table steps also typing in cells,
    // tables cut or copied and pasted, and several groups undone or redone at once, so that the
    // making of a table is undone and redone under the changes in its cells. True when the action
    // was only undo or redo.
    bool TakeLayoutAction(std::mt19937& random, std::string* trail)
    {
        EditController* editor = window_->GetEditController();
        auto typeOrBreak = [&](const char* where) {
            const bool split = random() % 3 == 0;
            *trail += std::string(where) + (split ? ": new paragraph\n" : ": type\n");
            if (split)
                editor->NewParagraph();
            else
                Type(window_, "字");
        };
        switch (random() % (tableSteps_ ? 10 : 6))
        {
        case 0: {
            static const char* const words[] = {"段落", "頁", "。"};
            const char* word = words[random() % std::size(words)];
            document_->Search(word, false, true);
            typeOrBreak((std::string("at every ") + word).c_str());
            break;
        }
        case 1: {
            std::vector<TextFlow*> flows = EveryFlow(Body());
            TextFlow* flow = flows[random() % flows.size()];
            int paragraphs = 0;
            for (Paragraph* p = flow->FirstParagraph(); p; p = p->Next())
                ++paragraphs;
            std::vector<std::pair<int, int>> places;
            for (int n = 2 + int(random() % 4); n > 0; --n)
                places.push_back({int(random() % paragraphs), int(random() % 12)});
            std::sort(places.begin(), places.end());
            places.erase(std::unique(places.begin(), places.end(), [](auto a, auto b) { return a.first == b.first; }),
                         places.end());
            if (random() % 2)
                std::reverse(places.begin(), places.end());
            SelectionList* list = new SelectionList();
            std::string where = "carets";
            for (auto [paragraph, offset] : places)
            {
                TextPos at = PositionIn(flow, paragraph, offset);
                list->AddSpan(&at, &at);
                where += " " + std::to_string(paragraph) + ":" + std::to_string(at.Offset());
            }
            editor->SetSelection(list);
            Selections(window_)->UpdateTypingAttributes();
            typeOrBreak(where.c_str());
            break;
        }
        case 2: {
            const int steps = 1 + int(random() % 6);
            *trail += "idle " + std::to_string(steps) + "\n";
            for (int n = 0; n < steps && IdleStep(); ++n)
            {
            }
            break;
        }
        case 3: {
            std::vector<TextFlow*> flows = EveryFlow(Body());
            TextFlow* flow = flows[random() % flows.size()];
            TextPos at = PositionIn(flow, int(random() % 40), int(random() % 12));
            *trail += "look up\n";
            FindFrameOfPosition(&at);
            break;
        }
        case 4:
            FrameCommand(random, trail);
            break;
        case 5: {
            const std::vector<TextFlow*> flows = SectionFlows();
            if (flows.empty())
                break;
            TextFlow* flow = flows[random() % flows.size()];
            TextPos at = PositionIn(flow, int(random() % 40), int(random() % 12));
            SelectionList* list = new SelectionList();
            list->AddSpan(&at, &at);
            editor->SetSelection(list);
            const std::string columns = std::to_string(1 + random() % 3);
            const std::string rows = std::to_string(1 + random() % 3);
            *trail += "table " + columns + " x " + rows + " at " + std::to_string(at.Offset()) + "\n";
            RouteAnswering(MakeTableCommand, {[columns](HWND box) { TypeInto(box, MakeTableColumnsEdit, columns.c_str()); },
                                              [rows](HWND box) { TypeInto(box, MakeTableRowsEdit, rows.c_str()); },
                                              [](HWND box) { TypeInto(box, MakeTableWidthEdit, "50.8"); },
                                              [](HWND box) { TypeInto(box, MakeTableHeightEdit, "25.4"); },
                                              [](HWND box) { ClickItem(box, IDOK); }});
            break;
        }
        case 6:
            TypeInACell(random, trail);
            break;
        case 7:
            CutOrCopyATableAndPaste(random, trail);
            break;
        default: {
            const bool redo = random() % 2;
            const int count = 2 + int(random() % 8);
            *trail += std::string(redo ? "redo " : "undo ") + std::to_string(count) + " steps\n";
            for (int n = 0; n < count; ++n)
                Route(redo ? 0x2102 : 0x2100);
            pn::testing::RunUntilIdle();
            return true;
        }
        }
        pn::testing::RunUntilIdle();
        return false;
    }

    // The lines of both texts around the first line where they part.
    static std::string LinesAround(const std::string& a, const std::string& b, const char* first = "kept",
                                   const char* second = "fresh")
    {
        auto lines = [](const std::string& text) {
            std::vector<std::string> all;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);)
                all.push_back(line);
            return all;
        };
        const std::vector<std::string> left = lines(a), right = lines(b);
        size_t at = 0;
        while (at < left.size() && at < right.size() && left[at] == right[at])
            ++at;
        std::string text;
        const size_t from = at > 6 ? at - 6 : 0;
        for (const auto* side : {&left, &right})
        {
            text += std::string(side == &left ? first : second) + ":\n";
            for (size_t n = from; n < side->size() && n < at + 8; ++n)
                text += (n == at ? "> " : "  ") + (*side)[n] + "\n";
        }
        return text;
    }

    static std::string InternalErrorFaults()
    {
        std::string faults;
        for (const std::string& error : InternalErrors())
            faults += "internal error: " + error + "\n";
        InternalErrors().clear();
        return faults;
    }

    // What a step did to the history: only undo and redo, one other action, or several.
    enum StepKind
    {
        ReplaysOnly,
        OneAction,
        SeveralActions,
    };

    // Faults after a step: internal errors, a reopened file that differs, an inexact undo.
    std::string Check(const std::string& path, StepKind kind)
    {
        std::string faults = InternalErrorFaults();

        const std::string bytes = BodyBytes(document_->GetBody());
        const std::string text = EveryFlowText(Body());
        std::string order;
        for (TextFlow* flow : EveryFlow(Body()))
            order += std::to_string(flow->Identity()) + " ";
        UndoHistory* history = Body()->GetUndoHistory();
        const int position = history->GetPosition();
        const bool moved = history->GetEnd() != lastEnd_ || position != lastPosition_;
        // A ring that moved on renumbers its groups.
        if (history->GetStart() < lastStart_)
            atPosition_.clear();
        if (kind == ReplaysOnly)
        {
            auto known = atPosition_.find(position);
            if (moved && known != atPosition_.end() && known->second != text)
                faults += "undo or redo to position " + std::to_string(position) + " gave another text (" +
                          BytesDifference(known->second, text) + ")\n" +
                          LinesAround(known->second, text, "there before", "now");
        }
        else if (kind == OneAction && moved)
        {
            // A new group leaves no redo: every place above the one before the action is another
            // now, also where the action made more than one group.
            for (auto it = atPosition_.begin(); it != atPosition_.end();)
                it = it->first > lastPosition_ ? atPosition_.erase(it) : std::next(it);
        }
        else if (kind == SeveralActions || text != lastText_ || order != lastOrder_)
        {
            // Changes the history does not hold: what it held no longer matches the text, or the
            // flows its places name now stand in other frames.
            atPosition_.clear();
        }
        atPosition_[position] = text;
        lastPosition_ = position;
        lastEnd_ = history->GetEnd();
        lastStart_ = history->GetStart();
        lastText_ = text;
        lastOrder_ = order;

        const bool modified = Body()->IsModified();
        document_->SaveBusy();
        Body()->SetModified(modified);
        if (document_->GetError())
            return faults + "the save failed\n";
        Document* reopened = AddDocument(Document::Open(path.c_str()));
        if (reopened == nullptr)
            return faults + "the file did not open\n";
        const std::string again = BodyBytes(reopened->GetBody());
        if (again != bytes)
            faults += "the reopened file writes another body (" + BytesDifference(bytes, again) + ")\n";
        if (compareLayouts_)
        {
            // Kept for the processes that only read it, which the run's end starts all at once.
            const std::string bytesOnDisk = ReadFile(hostPath_);
            const std::string copy = hostPath_.substr(0, hostPath_.rfind('/')) + "/step" +
                                     std::to_string(freshSaves_.size()) + ".pn";
            std::ofstream(copy, std::ios::binary) << bytesOnDisk;
            freshSaves_.push_back({copy, WithoutWindowRecords(bytesOnDisk), step_, trail_->size()});
            const std::string kept = FormattedStateOfEveryFlow(Body());
            const std::string fresh = FormattedStateOfEveryFlow(reopened->GetBody());
            if (kept != fresh)
                faults += "the layout kept differs from the reopened file's fresh one:\n" + LinesAround(kept, fresh);
            else
                faults += HoldersUnlikeAFreshFormat(Body(), reopened->GetBody());
        }
        faults += LinelessTailFaults(Body()) + LinelessTailFaults(reopened->GetBody());
        delete reopened;
        CurrentDocumentWindow = window_;
        CurrentDocument = document_;
        pn::testing::RunUntilIdle();
        for (const std::string& error : InternalErrors())
            faults += "internal error on reopening: " + error + "\n";
        InternalErrors().clear();
        return faults;
    }

    // With `layouts` the steps take the layout actions too, and the layout kept after every step
    // is compared with the reopened file's.
    // With `earlierFrameSteps` the frame steps are those of the runs before strips were inserted
    // and the paper's grid was worked on, so that seeds found then make the same steps again.
    // With `tableSteps` the layout actions also type in tables' cells and cut or copy tables and
    // paste them.
    void Run(unsigned seed, int steps, bool layouts = false, bool earlierFrameSteps = false, bool tableSteps = false)
    {
        compareLayouts_ = layouts;
        earlierFrameSteps_ = earlierFrameSteps;
        tableSteps_ = tableSteps;
        // Runs by hand say how far they got, for a run that crashes.
        if (std::getenv("PN_RANDOM_SEEDS"))
            std::fprintf(stderr, "seed %u\n", seed);
        ScratchFolder folder;
        std::string text;
        for (int n = 0; n < 50; ++n)
            text += "頁を埋める段落。\n";
        document_ = FormattedDocument(text.c_str());
        window_ = OpenWindow(document_);
        const std::string path = folder.Program("random.pn");
        hostPath_ = folder.Host("random.pn");
        ASSERT_TRUE(document_->SetPath(path.c_str()));
        if (paragraphStyles_.empty())
        {
            const WORD bold = SetDerivValue(GetEmptyDeriv(true), CharAttr::Bold, 1);
            WORD centred = SetDerivValue(GetEmptyDeriv(false), ParaAttr::Align, AlignCentre);
            paragraphStyles_ = {0, StyleNamed("乱見出し", SetDerivValue(centred, ParaAttr::CharDeriv, bold), ParaAttsKind),
                                StyleNamed("乱右寄せ", SetDerivValue(GetEmptyDeriv(false), ParaAttr::Align, AlignRight),
                                           ParaAttsKind),
                                StyleNamed("乱改頁", SetDerivValue(GetEmptyDeriv(false), ParaAttr::Placement, PlacementPageStart),
                                           ParaAttsKind)};
            characterStyles_ = {0, StyleNamed("乱太字", bold, CharAttsKind),
                                StyleNamed("乱大", SetDerivValue(GetEmptyDeriv(true), CharAttr::Size, 40), CharAttsKind)};
        }
        atPosition_.clear();
        lastPosition_ = lastEnd_ = lastStart_ = -1;
        lastText_.clear();
        lastOrder_.clear();
        freshSaves_.clear();
        std::mt19937 random(seed);
        std::string trail;
        trail_ = &trail;
        step_ = -1;
        ASSERT_EQ("", Check(path, SeveralActions));
        // A step is one to four actions with no formatting between them, as a person's quick
        // commands leave the idle formatting behind; internal errors are looked for after each.
        for (int step = 0; step < steps; ++step)
        {
            // The table steps take one action a step, so that the text of every place the history
            // passes is known when undo and redo come back to it.
            const int actions = tableSteps_ ? 1 : 1 + int(random() % 4);
            bool replaysOnly = true;
            std::string faults;
            for (int n = 0; n < actions && faults.empty(); ++n)
            {
                if (layouts && random() % (tableSteps_ ? 2 : 3) == 0)
                {
                    replaysOnly = TakeLayoutAction(random, &trail) && replaysOnly;
                }
                else
                {
                    replaysOnly = TakeAction(random, &trail) && replaysOnly;
                }
                faults = InternalErrorFaults();
            }
            trail += "--\n";
            step_ = step;
            if (faults.empty())
                faults = Check(path, replaysOnly ? ReplaysOnly : actions == 1 ? OneAction : SeveralActions);
            if (!faults.empty())
            {
                ADD_FAILURE() << "seed " << seed << ", step " << step << ":\n" << faults << "after:\n" << trail;
                break;
            }
        }
        CurrentDocumentWindow = nullptr;
        CurrentDocument = nullptr;
        delete document_;
        document_ = nullptr;
        pn::testing::RunUntilIdle();
        ReportFreshProcessFault(seed);
    }

    // A process of its own numbers its tables' entries as it reads them; the file it saves is the
    // one this process saved all the same. The first file of the run that it saves otherwise is
    // reported with the steps that led to it.
    void ReportFreshProcessFault(unsigned seed)
    {
        std::vector<std::string> copies;
        for (const FreshSave& save : freshSaves_)
            copies.push_back(save.copy);
        const std::vector<std::string> elsewhere = SavedByFreshProcesses(copies);
        for (size_t n = 0; n < freshSaves_.size(); ++n)
        {
            const FreshSave& save = freshSaves_[n];
            std::string fault;
            if (elsewhere[n].empty())
                fault = "a process that only read the file could not save it\n";
            else if (WithoutWindowRecords(elsewhere[n]) != save.file)
                fault = "a process that only read the file saves other bytes (" +
                        BytesDifference(save.file, WithoutWindowRecords(elsewhere[n])) + ")\n";
            if (fault.empty())
                continue;
            ADD_FAILURE() << "seed " << seed << ", step " << save.step << ":\n"
                          << fault << "after:\n"
                          << trail_->substr(0, save.trailLength);
            break;
        }
        freshSaves_.clear();
    }

    // The style of that name, defined as the style commands do: a name the menus show already is
    // that style, given the set again. Styles outlive the documents, and a run after another in one
    // process would otherwise make a second style equal to the first, which a file read back
    // merges with it.
    static int StyleNamed(const char* name, WORD derivation, int kind)
    {
        const int existing = TheStyleTable.FindByName(name, kind, false);
        if (existing == 0)
            return DefineStyle(name, derivation, kind);
        return SetStyleAttsFromDeriv(existing, derivation);
    }

    static std::string ReadFile(const std::string& hostPath)
    {
        std::ifstream in(hostPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A file saved after a step, its copy for the processes that only read it.
    struct FreshSave
    {
        std::string copy;
        std::string file; // without the window records
        int step;
        size_t trailLength;
    };

    std::string hostPath_;
    std::vector<FreshSave> freshSaves_;
    int step_ = -1;
    const std::string* trail_ = nullptr;
    bool compareLayouts_ = false;
    bool earlierFrameSteps_ = false;
    bool tableSteps_ = false;
    InternalErrorHook previousHook_ = nullptr;
    Document* document_ = nullptr;
    DocumentWindow* window_ = nullptr;
    std::vector<int> paragraphStyles_;
    std::vector<int> characterStyles_;
    std::map<int, std::string> atPosition_;
    int lastPosition_ = -1;
    int lastEnd_ = -1;
    int lastStart_ = -1;
    std::string lastText_;
    std::string lastOrder_;
};

// A seed list asked for by hand that names no seeds fails the run instead of passing it empty.
TEST(RandomSeedsTest, AValueThatCannotBeReadFailsNamingTheVariable)
{
    const char* before = std::getenv("PN_RANDOM_SEEDS");
    const std::string kept = before ? before : "";
    for (const char* value : {"abc", "0", "5-", "-5", "7-3", "0-4", "12x", "3-4-5"})
    {
        SCOPED_TRACE(value);
        setenv("PN_RANDOM_SEEDS", value, 1);
        EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(RandomSeedsToRun().empty()), "PN_RANDOM_SEEDS");
    }
    const struct
    {
        const char* value;
        unsigned first, last;
        size_t count;
    } readable[] = {{"3", 1, 3, 3}, {"5-7", 5, 7, 3}, {"51215-51215", 51215, 51215, 1}, {"", 1, 6, 6}};
    for (const auto& c : readable)
    {
        SCOPED_TRACE(c.value);
        setenv("PN_RANDOM_SEEDS", c.value, 1);
        const std::vector<unsigned> seeds = RandomSeedsToRun();
        ASSERT_EQ(c.count, seeds.size());
        EXPECT_EQ(c.first, seeds.front());
        EXPECT_EQ(c.last, seeds.back());
    }
    if (before)
        setenv("PN_RANDOM_SEEDS", kept.c_str(), 1);
    else
        unsetenv("PN_RANDOM_SEEDS");
}

TEST_F(RandomPageStepsTest, PageAndStyleStepsKeepFilesAndUndoExact)
{
    for (unsigned seed : RandomSeedsToRun())
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Run(seed, 40);
    }
}

// The same steps with typing at many places, idle formatting, lookups, frame commands and tables
// among them: after every step the pages, sections, frames, lines and paragraph holders kept are
// those the file opened again and formatted afresh gets. Seeds of the widened run that found
// faults, each run to its end, one test for each kind of run.
// Found before strips were inserted and the paper's grid was worked on, and run with the frame
// steps of then:
// - 90: a frame laid out empty before a paragraph that starts a page, its previous frame on its
//   page; a new flow put in place of frames took that previous frame's place on the page away,
//   and the frame kept its empty layout, an empty page more than a fresh format gives.
// - 1259: a page's layout replaced with the caret in a table's cell. Taking the page from its
//   section showed the caret, which placed the table from its character and so laid out the
//   text holding it, which took the section emptied for the moment away under the command.
// - 2768: a new paragraph at every match. A frame laid out again had taken back text that the
//   frame after the next still held lines of, from an older layout; the splits marked only the
//   first frame's lines, and the emptied paragraphs' old lines were taken up again unchanged.
TEST_F(RandomPageStepsTest, SeedsThatFoundFaultsWithTheFrameStepsOfThenRunClean)
{
    for (unsigned seed : {90u, 1259u, 2768u})
    {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", the frame steps of then");
        Run(seed, 40, true, true);
    }
}

// Found since:
// - 27: a row put above a grid's top row; its new top border was last in the grid's lines, and
//   the frames were written in that order, another than the grid read back walks them in.
// - 903: cells of the paper split below the body and the bottom margin made 0; the footer rows
//   moved up to keep a unit each, but one meeting the column where another ends was left on the
//   paper's edge, a closed cell the file read back leaves out.
// - 3019: a section dropped whole with its pages held flows' fronts past their ends; marked out of
//   the body, its frames found none before them and left those flows without a front, which
//   formatting from their clean first frames never gave back.
TEST_F(RandomPageStepsTest, SeedsThatFoundFaultsRunClean)
{
    for (unsigned seed : {27u, 903u, 3019u})
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Run(seed, 40, true);
    }
}

// With the table steps:
// - 5: a table's making undone and redone; undoing it had deleted its cells' flows and with them
//   the changes typed in the cells, which redo then never gave back.
// - 1645: a table's making undone, then the empty flow that had held it dropped by the page steps
//   after; the making went with that flow, but the changes in its cells were kept, and their redo
//   failed.
// - 4902: typing in a narrow cell past the end of the line laid out after its last visible one;
//   that line had broken back short of what its formatting read, so its breaking hung on the
//   text typed, but the frame's laid-out end stopped at the line's end and the edit was not
//   marked in it.
TEST_F(RandomPageStepsTest, SeedsThatFoundFaultsWithTheTableStepsRunClean)
{
    for (unsigned seed : {5u, 1645u, 4902u})
    {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", the table steps");
        Run(seed, 60, true, false, true);
    }
}

TEST_F(RandomPageStepsTest, EveryStepKeepsTheLayoutAFreshFormatGives)
{
    // Each seed's steps reopen the file and compare every flow's layout: two seeds run with the
    // tests.
    for (unsigned seed : RandomSeedsToRun(2))
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Run(seed, 40, true);
    }
}

// The layout run with tables typed in, cut, copied and pasted among its steps: undo and redo give
// back the text of every cell with the tables they bring back.
TEST_F(RandomPageStepsTest, TablesTypedInCutAndPastedKeepUndoExact)
{
    for (unsigned seed : RandomSeedsToRun(2))
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Run(seed, 60, true, false, true);
    }
}

} // namespace
