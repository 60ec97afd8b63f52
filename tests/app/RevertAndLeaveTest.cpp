// A document's file as a person meets it: the edits thrown away by going back to the saved file,
// and a save that cannot be made when the program is left, which keeps the program and the edits.
#include "tests/app/AppTestSupport.h"

#include <filesystem>
#include <vector>

#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"

using namespace apptest;
using pn::testing::PressKey;
using pn::testing::PressKeyWith;

namespace {

void PressAltF4()
{
    PressKeyWith(VK_F4, {VK_MENU});
}

int CountDocuments()
{
    int count = 0;
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
        ++count;
    return count;
}

// The main flow's text in CP932, each paragraph ended by "\n".
std::string MainText(Document* document)
{
    std::string text;
    for (Paragraph* p = document->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
    {
        for (int n = 0; n < p->Length(); ++n)
        {
            const CharCode code = p->CodeAt(n);
            if (code >= 0x8000)
                text += char(code >> 8);
            text += char(code & 0xFF);
        }
        text += '\n';
    }
    return text;
}

// A document file holding the double-byte text, saved inside the running program.
void SaveDocumentWithText(const std::string& path, const char* text)
{
    Document* document = Document::CreateNew();
    document->SetPath(path.c_str());
    const std::string bytes = text;
    std::vector<CharCode> codes;
    for (size_t n = 0; n + 1 < bytes.size(); n += 2)
        codes.push_back(CharCode(uint8_t(bytes[n]) << 8 | uint8_t(bytes[n + 1])));
    TextPos at(document->GetBody()->FirstMainFlow()->FirstParagraph(), 0);
    at.Insert(codes.data(), int(codes.size()), at.AttrForTyping(true));
    document->GetBody()->SetModified(true);
    document->HandleCommand(0, Document::CommandSave);
    delete document;
}

TEST_F(ApplicationTest, RevertThrowsTheEditsAwayAndTheDocumentGoesOn)
{
    std::vector<std::string> asked;
    std::string afterRevert;
    bool modifiedAfterRevert = true;
    Then([&] {
        SaveDocumentWithText(home.Program("r.pn"), "拝啓");
        OpenDocumentByPath(home.Program("r.pn").c_str());
    });
    Then([] { pn::testing::TypeText("追加"); });
    Then([] { PressKeyWith('R', {VK_CONTROL, VK_SHIFT}); });
    WhenBoxAsks([&](HWND, const std::string& text) {
        asked.push_back(text);
        PressKey(VK_RETURN);
    });
    Then([&] {
        afterRevert = MainText(CurrentDocument);
        modifiedAfterRevert = CurrentDocument->GetBody()->IsModified();
        // The fresh copy takes typing and saves like the old one.
        pn::testing::TypeText("敬具");
    });
    Then([] { PressKeyWith('Q', {VK_CONTROL, VK_SHIFT}); });
    Then([] { PressAltF4(); });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(asked, std::vector<std::string>{"「r.pn」の最終保存以降の編集内容を破棄し、保存時の状態に復帰しますか?"});
    EXPECT_EQ(afterRevert, "拝啓\n");
    EXPECT_FALSE(modifiedAfterRevert);
    EXPECT_EQ(MainTextOnReopening(home.Program("r.pn")), "敬具拝啓\n");
}

TEST_F(ApplicationTest, LeavingWhenTheSaveFailsKeepsTheProgramAndTheEdits)
{
    std::vector<std::string> asked;
    int documentsKept = -1;
    bool stillModified = false;
    std::filesystem::create_directories(home.Host("gone"));
    Then([&] {
        SaveDocumentWithText(home.Program("gone/g.pn"), "拝啓");
        OpenDocumentByPath(home.Program("gone/g.pn").c_str());
    });
    Then([&] {
        pn::testing::TypeText("追加");
        // The folder goes away under the open document.
        std::filesystem::remove_all(home.Host("gone"));
    });
    Then([] { PressAltF4(); });
    // Yes, save it; then the failure is acknowledged.
    for (int n = 0; n < 2; ++n)
        WhenBoxAsks([&](HWND, const std::string& text) {
            asked.push_back(text);
            PressKey(VK_RETURN);
        });
    Then([&] {
        documentsKept = CountDocuments();
        stillModified = CurrentDocument && CurrentDocument->GetBody()->IsModified();
        PressAltF4();
    });
    WhenBoxAsks([&](HWND, const std::string& text) {
        asked.push_back(text);
        PressKey('N');
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], "「g.pn」の変更内容を保存しますか?");
    EXPECT_EQ(asked[1].rfind("「", 0), 0u) << asked[1];
    EXPECT_NE(asked[1].find("g.pn」の保存に失敗しました。"), std::string::npos) << asked[1];
    EXPECT_EQ(asked[2], asked[0]) << "the second exit asks again";
    // The document and the untitled one of the start stay open, the edits unsaved.
    EXPECT_EQ(documentsKept, 2);
    EXPECT_TRUE(stillModified);
}

} // namespace

namespace {

// The state of File > Save as the menu shows it when it opens.
bool SaveIsEnabled()
{
    HMENU file = GetSubMenu(GetMenu(pn::testing::FindWindowOf(MainFrameClass)), 1);
    SendMessageA(pn::testing::FindWindowOf(MainFrameClass), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 1);
    return (GetMenuState(file, 5, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0;
}

// A person types, saves and then takes back what was typed: the document differs from its file
// again, whichever way the step is taken, so Save is offered and closing asks.
TEST_F(ApplicationTest, AnUndoOrARedoAfterASaveLeavesTheDocumentToBeSaved)
{
    struct Seen {
        std::string text;
        bool modified = false;
        bool saveEnabled = false;
    };
    Seen saved;
    Seen undone;
    Seen redone;
    auto look = [](Seen* seen) {
        seen->text = MainText(CurrentDocument);
        seen->modified = CurrentDocument->GetBody()->IsModified();
        seen->saveEnabled = SaveIsEnabled();
    };
    std::vector<std::string> asked;
    Then([&] {
        SaveEmptyDocument(home.Program("u.pn"));
        OpenDocumentByPath(home.Program("u.pn").c_str());
    });
    Then([] { TypeKeys("abc"); });
    Then([] { PressKeyWith('Q', {VK_CONTROL, VK_SHIFT}); });
    Then([&] {
        look(&saved);
        PressKeyWith('Z', {VK_CONTROL});
        PressKeyWith('Z', {VK_CONTROL});
    });
    Then([&] {
        look(&undone);
        PressKeyWith(VK_F4, {VK_CONTROL});
    });
    WhenBoxAsks([&](HWND, const std::string& text) {
        asked.push_back(text);
        PressKey(VK_ESCAPE);
    });
    // Kept open; saved as it is now, then the typing comes back through the Edit menu's redo.
    Then([] { PressKeyWith('Q', {VK_CONTROL, VK_SHIFT}); });
    Then([] { ChooseMenu({'E', 'R'}); });
    Then([&] {
        look(&redone);
        PressAltF4();
    });
    WhenBoxAsks([&](HWND, const std::string& text) {
        asked.push_back(text);
        PressKeyWith('N', {VK_MENU});
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(saved.text, "abc\n");
    EXPECT_FALSE(saved.modified);
    EXPECT_FALSE(saved.saveEnabled);
    EXPECT_EQ(undone.text, "a\n");
    EXPECT_TRUE(undone.modified);
    EXPECT_TRUE(undone.saveEnabled);
    EXPECT_EQ(redone.text, "abc\n");
    EXPECT_TRUE(redone.modified);
    EXPECT_TRUE(redone.saveEnabled);
    const std::vector<std::string> questions(2, "「u.pn」の変更内容を保存しますか?");
    EXPECT_EQ(asked, questions);

    // The file holds what was saved last: the text as it stood after the undo.
    EXPECT_EQ(MainTextOnReopening(home.Program("u.pn")), "a\n");
}

} // namespace
