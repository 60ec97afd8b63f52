// A whole working session with the program, as a person has it: Japanese typed through the
// input method and Latin text through the keys, a heading made and kept as a paragraph style, a
// character size, vertical writing, a page number in the footer, a word searched and replaced,
// undo and redo, saving, closing, opening again from the recent files, printing to PDF and the
// end. Only the menus, the keys, the mouse and the dialogs are used; the screen is saved as a
// picture after each step.
#include "tests/app/AppTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/AttributeAccess.h"
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "editing/EditController.h"
#include "editing/Selection.h"
#include "shell/WindowViewMapping.h"
#include "platform/testing/InputMethod.h"
#include "document/AnchoredLayout.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "editing/MouseModeTable.h"
#include "shell/HVSetDialog.h"
#include "shell/NumberEntryDialog.h"
#include "shell/Print.h"
#include "tests/support/DialogSteps.h"

using namespace apptest;
using pn::testing::PressKey;
using pn::testing::PressKeyWith;

namespace {

std::string printer;

// What the program holds of a document: its pages, and each flow's direction, each paragraph's
// attribute word and each character with its attribute word (an object by its kind); the flows in the order of their
// descriptions, as the body's list of flows is ordered anew by loading.
std::string DescribeDocument(Document* document)
{
    DocumentBody* body = document->GetBody();
    std::vector<std::string> flows;
    for (TextFlow* flow = body->FirstFlow(); flow; flow = flow->NextFlow())
    {
        std::ostringstream out;
        out << "flow " << (flow->IsVertical() ? "vertical" : "horizontal") << (flow == body->FirstMainFlow() ? " main" : "")
            << "\n";
        for (Paragraph* paragraph = flow->FirstParagraph(); paragraph; paragraph = paragraph->Next())
        {
            out << " para " << std::hex << paragraph->Attribute() << std::dec << ":";
            for (int n = 0; n < paragraph->Length(); ++n)
            {
                // Objects by their kind: loading numbers them anew.
                const CharCode code = paragraph->CodeAt(n);
                if (code >= 0x1000 && code < 0x2000)
                    out << " object" << body->FindObject(DocumentBody::ObjectIdOfCode(code))->Kind();
                else
                    out << " " << std::hex << code << std::dec;
                out << "/" << std::hex << paragraph->AttrAt(n) << std::dec;
            }
            out << "\n";
        }
        flows.push_back(out.str());
    }
    std::sort(flows.begin(), flows.end());
    std::string description = "pages " + std::to_string(body->CountPages()) + " from " +
                              std::to_string(body->GetHeaderStartPage()) + "\n";
    for (const std::string& flow : flows)
        description += flow;
    return description;
}


std::string RunAndRead(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    pclose(pipe);
    return out;
}

bool HaveTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}




// The session's steps, taken strictly one after the other: each waits until the program waits
// for input in the state it needs (no dialog, or a dialog up), acts, and only then is the next
// one looked at.
class Script
{
public:
    // A step taken when no dialog is up.
    Script& Then(std::function<void()> act)
    {
        steps_.push_back({[] { return TopDialog() == nullptr && !FileDialogUp(); }, [act](HWND) { act(); }});
        return *this;
    }
    // A step taken in the program's dialog with this template or caption.
    Script& InDialog(const char* templateOrCaption, std::function<void(HWND)> act)
    {
        std::string name = templateOrCaption;
        steps_.push_back({[name] {
                              DialogBase* top = GetTopModalDialog();
                              return top && IsWindowVisible(top->GetHwnd()) &&
                                     (name == top->GetTemplateName() || name == WindowText(top->GetHwnd()));
                          },
                          act});
        return *this;
    }
    // A step taken in the common file dialog, with its name edit.
    Script& InFileDialog(std::function<void(HWND)> act)
    {
        steps_.push_back({[] { return FileDialogUp(); }, act});
        return *this;
    }
    // A step taken once a message box is up.
    Script& InMessageBox(std::function<void(HWND, const std::string&)> act)
    {
        steps_.push_back({[] {
                              HWND box = TopDialog();
                              return box && IsWindowVisible(box) && GetDlgItem(box, MessageTextItem);
                          },
                          [act](HWND box) { act(box, ItemText(box, MessageTextItem)); }});
        return *this;
    }

    int Size() const { return int(steps_.size()); }
    void Start() { Queue(std::make_shared<std::vector<Step>>(std::move(steps_)), 0); }
    static int Taken() { return taken_; }

private:
    struct Step
    {
        std::function<bool()> ready;
        std::function<void(HWND)> act;
    };
    static bool FileDialogUp() { return GetDlgItem(GetActiveWindow(), 1152) != nullptr; }
    static void Queue(std::shared_ptr<std::vector<Step>> steps, size_t index)
    {
        if (index >= steps->size())
            return;
        pn::testing::WhenIdle([steps, index] {
            const Step& step = (*steps)[index];
            if (!step.ready())
                return false;
            Queue(steps, index + 1);
            taken_ = int(index) + 1;
            HWND box = TopDialog();
            step.act(box ? box : GetActiveWindow());
            return true;
        });
    }

    std::vector<Step> steps_;
    static inline int taken_ = 0;
};

// The texts of the cells of the document's one table, in the table's order of flows.
std::vector<std::string> TableCellTexts(Document* document)
{
    std::vector<std::string> cells;
    DocumentBody* body = document->GetBody();
    for (int n = 1; n <= body->CountObjects(); ++n)
    {
        AnchoredObject* object = body->ObjectAt(n);
        if (object->Kind() != AnchoredLayout::KindLayout)
            continue;
        InlineSection* table = static_cast<AnchoredLayout*>(object)->GetInlineSection();
        for (int slot = 1; slot <= table->GetLayout()->FlowCount(); ++slot)
            cells.push_back(FlowText(table->FlowAt(slot)));
    }
    return cells;
}

// The lowest point of the window's client area whose text lies in a page-setup flow: where a
// person sees the footer.
bool LowestPointInPageSetupText(DocumentWindow* window, POINT* found)
{
    RECT client;
    GetClientRect(window->GetHwnd(), &client);
    bool any = false;
    for (int y = client.top + 4; y < client.bottom; y += 4)
        for (int x = client.left + 4; x < client.right; x += 16)
        {
            TextPos* pos = window->HitTest(window->GetView()->DeviceToDocPoint({x, y}), nullptr, nullptr);
            if (pos && pos->Flow()->InPageSetupLayout())
            {
                *found = {x, y};
                any = true;
            }
            delete pos;
        }
    return any;
}

void Look(const char* name)
{
    EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath(std::string("session-") + name).c_str())) << name;
}

class SessionTest : public ApplicationTest
{
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        // The print job's file is made in the current folder.
        folder_ = std::make_unique<CurrentFolder>(home.Host());
        ASSERT_TRUE(folder_->Entered());
    }
    void TearDown() override
    {
        ApplicationTest::TearDown();
        folder_.reset();
    }

    std::unique_ptr<CurrentFolder> folder_;
};

TEST_F(SessionTest, FromTheFirstKeyToThePrintedPage)
{
    using dialogsteps::TypeInto;
    std::string typed;
    std::string saved;
    Script script;
    script
        .Then([] {
            ASSERT_NE(CurrentDocumentWindow, nullptr);
            Look("01-start");
            pn::testing::SwitchInputMethod(true);
        })
        .Then([] { TypeThroughInputMethod("みだし", "見出し"); })
        .Then([] { PressKey(VK_RETURN); })
        .Then([] { TypeThroughInputMethod("にほんごのぶんしょう", "日本語の文章"); })
        .Then([] { pn::testing::SwitchInputMethod(false); })
        .Then([] { TypeKeys(" Pennaril draft"); })
        .Then([&] {
            typed = FlowText(CurrentDocument->GetBody()->FirstMainFlow());
            EXPECT_EQ(typed, "見出し\n日本語の文章 Pennaril draft\n");
            Look("02-typed");
            // The heading: its line selected, its size asked for in the size dialog.
            PressKey(VK_HOME);
            PressKeyWith('F', {VK_CONTROL, VK_SHIFT});
            ChooseMenu({'C', 'S', 'S'});
        })
        .InDialog("TextSize", [](HWND box) {
            TypeInto(box, 1200, "18");
            PressKey(VK_RETURN);
        })
        .Then([] {
            // Centred, its characters made the paragraph's own, kept as a style.
            PressKeyWith('O', {VK_CONTROL});
            PressKey(VK_F9);
            ChooseMenu({'P', 'Y', 'D'});
        })
        .InDialog("DefStyle", [](HWND box) {
            TypeInto(box, 1610, "表題");
            PressKey(VK_RETURN);
        })
        .Then([] {
            Look("03-heading");
            // A table dragged out in make-table mode after the end of the text.
            // 移動 > 文末: its mnemonic is also 後方再検索's, so B twice and Enter.
            ChooseMenu({'M', 'B', 'B'});
        })
        .Then([] {
            Look("03b-move-menu");
            PressKey(VK_RETURN);
            ChooseMenu({'E', 'M', 'M'});
        })
        .Then([] {
            EXPECT_EQ(GetMouseMode(), 5) << "make-table mode";
            POINT caret;
            ASSERT_TRUE(GetCaretPos(&caret));
            HWND window = CurrentDocumentWindow->GetHwnd();
            pn::testing::MouseDown(pn::testing::ScreenPoint(window, caret.x + 8, caret.y + 4));
            pn::testing::MouseMove(pn::testing::ScreenPoint(window, caret.x + 100, caret.y + 50));
            pn::testing::MouseMove(pn::testing::ScreenPoint(window, caret.x + 188, caret.y + 94));
            pn::testing::MouseUp(pn::testing::ScreenPoint(window, caret.x + 188, caret.y + 94));
        })
        .InDialog("表作成", [](HWND box) { TypeInto(box, FirstNumberEdit, "3"); })
        .InDialog("表作成", [](HWND box) { TypeInto(box, SecondNumberEdit, "2"); })
        .InDialog("表作成", [](HWND) {
            Look("04-table-size");
            PressKey(VK_RETURN);
        })
        .Then([] {
            // Into its cells: Japanese, then Latin text, a cell to the right each time.
            EXPECT_EQ(GetMouseMode(), SelectTextMode);
            pn::testing::SwitchInputMethod(true);
            TypeThroughInputMethod("とうきょう", "東京");
        })
        .Then([] {
            pn::testing::SwitchInputMethod(false);
            PressKeyWith(VK_RIGHT, {VK_MENU});
            TypeKeys("kyoto");
            PressKeyWith(VK_RIGHT, {VK_MENU});
            TypeKeys("nara");
        })
        .Then([] {
            std::vector<std::string> cells = TableCellTexts(CurrentDocument);
            EXPECT_EQ(cells, (std::vector<std::string>{"東京\n", "kyoto\n", "nara\n", "\n", "\n", "\n"}));
            Look("05-table");
            // Vertical writing for the main text, from its start.
            ChooseMenu({'M', 'O'});
        })
        .Then([] {
            Look("05b-top");
            ChooseMenu({'E', 'J'});
        })
        .InDialog("HVSetDialog", [](HWND box) {
            dialogsteps::ClickItem(box, HVSetVerticalRadio);
            PressKey(VK_RETURN);
        })
        .Then([] {
            EXPECT_TRUE(CurrentDocument->GetBody()->FirstMainFlow()->IsVertical());
            Look("06-vertical");
            PressKey(VK_NEXT);
        })
        .Then([] {
            Look("07-page-down");
            // The page's foot shows the footer: a click there, then a page number.
            POINT footer;
            ASSERT_TRUE(LowestPointInPageSetupText(CurrentDocumentWindow, &footer));
            pn::testing::Click(pn::testing::ScreenPoint(CurrentDocumentWindow->GetHwnd(), footer.x, footer.y));
        })
        .Then([] {
            ASSERT_NE(CurrentDocumentWindow->GetEditController()->GetFirstSelection(), nullptr);
            EXPECT_TRUE(CurrentDocumentWindow->GetEditController()->GetFirstSelection()->GetFlow()->InPageSetupLayout());
            ChooseMenu({'E', 'V', 'P'});
        })
        .InDialog("VTPageNo", [](HWND) { PressKey(VK_RETURN); })
        .Then([&] {
            TextFlow* footer = CurrentDocumentWindow->GetEditController()->GetFirstSelection()->GetFlow();
            EXPECT_EQ(FlowText(footer), "\x1f\n");
            Look("08-page-number");
            // The word searched for and typed over.
            PressKey(VK_F5);
        })
        .Then([] {
            pn::testing::TypeText("draft");
            PressKey(VK_RETURN);
        })
        .Then([] {
            Look("09-found");
            TypeKeys("final");
        })
        .Then([] {
            EXPECT_EQ(FlowText(CurrentDocument->GetBody()->FirstMainFlow()), "見出し\n日本語の文章 Pennaril final\x1f\n");
            Look("10-replaced");
            PressKeyWith(VK_BACK, {VK_MENU});
        })
        .Then([] {
            EXPECT_EQ(FlowText(CurrentDocument->GetBody()->FirstMainFlow()), "見出し\n日本語の文章 Pennaril draft\x1f\n");
            Look("11-undone");
            PressKeyWith(VK_BACK, {VK_MENU, VK_SHIFT});
        })
        .Then([] {
            EXPECT_EQ(FlowText(CurrentDocument->GetBody()->FirstMainFlow()), "見出し\n日本語の文章 Pennaril final\x1f\n");
            Look("12-redone");
            PressKeyWith('Q', {VK_CONTROL, VK_SHIFT});
        })
        .InFileDialog([](HWND box) {
            Look("13-save-as");
            HWND name = GetDlgItem(box, 1152);
            SetFocus(name);
            SendMessageA(name, EM_SETSEL, 0, -1);
            pn::testing::TypeText("session.pn");
            PressKey(VK_RETURN);
        })
        .Then([&] {
            EXPECT_STREQ(CurrentDocument->GetPath(), home.Program("session.pn").c_str());
            EXPECT_FALSE(CurrentDocument->GetBody()->IsModified());
            // The window, and with it the frame, shows the new name.
            EXPECT_EQ(WindowText(CurrentDocumentWindow->GetHwnd()), "session.pn");
            EXPECT_EQ(WindowText(MainWindow()), "Pennaril 3.0 Beta 6 - [session.pn]");
            saved = DescribeDocument(CurrentDocument);
            ChooseMenu({'F', 'C'});
        })
        .Then([] {
            EXPECT_EQ(GetFirstDocument(), nullptr);
            Look("14-closed");
            ChooseMenu({'F', 'F'});
        })
        .Then([] {
            Look("15-recent");
            PressKey('1');
        })
        .Then([&] {
            ASSERT_NE(CurrentDocument, nullptr);
            EXPECT_STREQ(CurrentDocument->GetPath(), home.Program("session.pn").c_str());
            EXPECT_EQ(DescribeDocument(CurrentDocument), saved);
            // The heading keeps its style, its centring and its size.
            Paragraph* heading = CurrentDocument->GetBody()->FirstMainFlow()->FirstParagraph();
            EXPECT_STREQ(GetStyleName(GetDerivStyle(heading->Attribute())), "表題");
            EXPECT_EQ(GetDerivValue(heading->Attribute(), ParaAttr::Align), AlignCentre);
            EXPECT_EQ(GetDerivValue(heading->AttrAt(0), CharAttr::Size), 18);
            EXPECT_NE(GetDerivValue(heading->Next()->AttrAt(0), CharAttr::Size), 18) << "the body text keeps its own size";
            Look("16-reopened");
            PressKeyWith('P', {VK_CONTROL, VK_SHIFT});
        })
        .InDialog("Print", [](HWND box) {
            printer = ItemText(box, ::Print::PrinterText);
            Look("17-print");
            PressKey(VK_RETURN);
        })
        .InFileDialog([](HWND) {
            Look("17-print-to-file");
            PressKey(VK_RETURN);
        })
        .Then([] {
            Look("18-printed");
            PressKeyWith(VK_F4, {VK_MENU});
        });
    const int steps = script.Size();
    script.Start();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Script::Taken(), steps) << "the session stopped early";
    EXPECT_EQ(printer, "Pennaril PDF (PDF:上)");

    // The printed page holds the typed text, the replaced word and the page number.
    ASSERT_TRUE(home.Exists("session.pdf"));
    // Kept beside the screens, to be looked at.
    const std::string kept = shelltest::ScreenPath("session-printed").replace(shelltest::ScreenPath("session-printed").size() - 4, 4, ".pdf");
    std::filesystem::copy_file(home.Host("session.pdf"), kept, std::filesystem::copy_options::overwrite_existing);
    if (!HaveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Vertical text comes out a character a line.
    const std::string text = RunAndRead("pdftotext -raw '" + home.Host("session.pdf") + "' - | tr -d '\\n' | iconv -f UTF-8 -t CP932");
    for (const char* piece : {"見出し", "日本語の文章", "Pennaril", "final", "東京", "kyoto", "nara", "1"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << " in\n" << text;
    EXPECT_EQ(text.find("draft"), std::string::npos) << text;
}

} // namespace

namespace {

// Where the caret stands: its paragraph's number in its flow and its offset there.
std::string CaretPlace()
{
    Selection* selection = CurrentDocumentWindow->GetEditController()->GetFirstSelection();
    if (!selection)
        return "none";
    int number = 0;
    for (Paragraph* p = selection->GetFlow()->FirstParagraph(); p && p != selection->GetStart()->Paragraph(); p = p->Next())
        ++number;
    return std::to_string(number) + ":" + std::to_string(selection->GetStart()->Offset()) + "-" +
           std::to_string(selection->GetEnd()->Offset());
}

TEST_F(SessionTest, VerticalTextWithItsMarksAndStylesGoesBackToHorizontalUnchangedAndPrints)
{
    std::string before;
    std::string caretBefore;
    std::string vertical;
    std::string after;
    std::string caretAfter;
    Script script;
    script
        .Then([] {
            // Brackets, the long vowel mark, small kana, Latin, numbers, punctuation, enough to wrap.
            for (int n = 0; n < 6; ++n)
                pn::testing::TypeText("「コーヒー」とジュースを、ちょっと飲んだ。Word 2026年、");
            PressKey(VK_RETURN);
            pn::testing::TypeText("（括弧）は行頭に来ない。ぁぃぅぇぉっゃゅょ、。");
            // Bold, italic and underline on words of the first paragraph, a size on another.
            ChooseMenu({'M', 'O'});
        })
        .Then([] {
            PressKeyWith(VK_RIGHT, {VK_SHIFT});
            PressKeyWith(VK_RIGHT, {VK_SHIFT});
            PressKeyWith('B', {VK_CONTROL});
            PressKey(VK_RIGHT);
            PressKeyWith(VK_RIGHT, {VK_SHIFT});
            PressKeyWith(VK_RIGHT, {VK_SHIFT});
            PressKeyWith('I', {VK_CONTROL});
            PressKeyWith('U', {VK_CONTROL});
            PressKey(VK_RIGHT);
            PressKeyWith(VK_RIGHT, {VK_SHIFT});
            PressKeyWith(VK_RIGHT, {VK_SHIFT});
            ChooseMenu({'C', 'S', '1'});
        })
        .Then([&] {
            // A selection over the bold and the italic words, kept across both changes.
            PressKey(VK_LEFT);
            PressKey(VK_LEFT);
            PressKey(VK_LEFT);
            PressKey(VK_LEFT);
            PressKey(VK_LEFT);
            PressKey(VK_LEFT);
            PressKey(VK_LEFT);
            PressKey(VK_RIGHT);
            PressKeyWith(VK_RIGHT, {VK_SHIFT});
            PressKeyWith(VK_RIGHT, {VK_SHIFT});
            PressKeyWith(VK_RIGHT, {VK_SHIFT});
        })
        .Then([&] {
            before = DescribeDocument(CurrentDocument);
            caretBefore = CaretPlace();
            Look("v01-horizontal");
            ChooseMenu({'E', 'J'});
        })
        .InDialog("HVSetDialog", [](HWND box) {
            Look("v02-dialog");
            dialogsteps::ClickItem(box, HVSetVerticalRadio);
            PressKey(VK_RETURN);
        })
        .Then([&] {
            EXPECT_TRUE(CurrentDocument->GetBody()->FirstMainFlow()->IsVertical());
            vertical = DescribeDocument(CurrentDocument);
            EXPECT_EQ(CaretPlace(), caretBefore);
            Look("v03-vertical");
            PressKeyWith('P', {VK_CONTROL, VK_SHIFT});
        })
        .InDialog("Print", [](HWND) { PressKey(VK_RETURN); })
        .InFileDialog([](HWND) { PressKey(VK_RETURN); })
        .Then([] { ChooseMenu({'E', 'J'}); })
        .InDialog("HVSetDialog", [](HWND box) {
            dialogsteps::ClickItem(box, HVSetHorizontalRadio);
            PressKey(VK_RETURN);
        })
        .Then([&] {
            after = DescribeDocument(CurrentDocument);
            caretAfter = CaretPlace();
            Look("v04-horizontal-again");
            PressKeyWith(VK_F4, {VK_MENU});
        })
        .InMessageBox([](HWND, const std::string&) { PressKey('N'); });
    const int steps = script.Size();
    script.Start();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Script::Taken(), steps) << "the session stopped early";
    EXPECT_EQ(after, before);
    EXPECT_EQ(caretAfter, caretBefore);
    std::string verticalAsHorizontal = vertical;
    for (size_t at; (at = verticalAsHorizontal.find("vertical")) != std::string::npos;)
        verticalAsHorizontal.replace(at, 8, "horizontal");
    EXPECT_EQ(verticalAsHorizontal, before);
    std::vector<std::string> pdfs;
    for (const auto& entry : std::filesystem::directory_iterator(home.Host()))
        if (entry.path().extension() == ".pdf")
            pdfs.push_back(entry.path().string());
    ASSERT_EQ(pdfs.size(), 1u);
    if (!HaveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The vertical page gives its text back in reading order, a character a line.
    const std::string text = RunAndRead("pdftotext -raw '" + pdfs[0] + "' - | tr -d '\\n' | iconv -f UTF-8 -t CP932");
    EXPECT_EQ(text.find("「コーヒー」とジュースを、ちょっと飲んだ。Word2026年、「コーヒー」"), 0u) << text;
    EXPECT_NE(text.find("（括弧）は行頭に来ない。ぁぃぅぇぉっゃゅょ、。"), std::string::npos) << text;
}

} // namespace
