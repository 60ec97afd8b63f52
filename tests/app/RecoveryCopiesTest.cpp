// Edits nobody could be asked about when the session ended: each modified document is written as a
// new file in the folder "recovery" beside the settings, and the next start names those files in
// one box; they open as ordinary documents.
#include "tests/app/AppTestSupport.h"

#include <filesystem>
#include <map>
#include <vector>

#include "foundation/TextPos.h"

using namespace apptest;

namespace {

std::string Utf8(const char8_t* text)
{
    return std::string(reinterpret_cast<const char*>(text));
}

// An open, modified document holding the ASCII text, under the path (none: untitled).
Document* ModifiedDocument(const std::string& path, const char* text, bool asText = false)
{
    Document* document = AddDocument(Document::CreateNew());
    if (!path.empty())
        document->SetPath(path.c_str());
    document->SetSaveAsText(asText);
    std::vector<CharCode> codes(text, text + std::strlen(text));
    TextPos at(document->GetBody()->FirstMainFlow()->FirstParagraph(), 0);
    at.Insert(codes.data(), int(codes.size()), at.AttrForTyping(true));
    document->GetBody()->SetModified(true);
    return document;
}

class RecoveryCopiesTest : public ApplicationTest
{
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        home.WriteBytes("pn.ini", "[pn3]\r\nstartup-about=No\r\n");
    }

    std::vector<std::string> CopyNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(home.Host("recovery")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(RecoveryCopiesTest, ASessionEndedWithoutQuestionsKeepsEachModifiedDocumentAsANewFile)
{
    ASSERT_TRUE(std::filesystem::create_directory(home.Host("recovery")));
    home.WriteBytes("recovery/letter.pn", "an earlier copy");
    home.WriteBytes("letter.pn", "the letter as saved");
    Then([&] {
        std::vector<Document*> modified = {
            ModifiedDocument(home.Program("letter.pn"), "first"),
            ModifiedDocument(home.Program("letter.pn"), "second"),
            ModifiedDocument("", "untitled"),
            ModifiedDocument(home.Program("memo.txt"), "memo", true),
        };
        Document* unchanged = ModifiedDocument(home.Program("same.pn"), "same");
        unchanged->GetBody()->SetModified(false);
        ASSERT_STREQ(modified[1]->GetTitle(), "letter.pn<2>");

        SendMessageA(MainWindow(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        // The start's own untitled document is there already, unchanged.
        const char* titles[] = {"letter.pn", "letter.pn<2>", "無名<2>", "memo.txt"};
        for (size_t n = 0; n < modified.size(); ++n)
        {
            SCOPED_TRACE(titles[n]);
            EXPECT_TRUE(modified[n]->GetBody()->IsModified()) << "the document itself is not saved";
            EXPECT_STREQ(modified[n]->GetTitle(), titles[n]);
            modified[n]->GetBody()->SetModified(false);
        }
        EXPECT_EQ(modified[0]->GetPath(), home.Program("letter.pn"));
        EXPECT_TRUE(modified[3]->IsSaveAsText());
        pn::testing::PressKeyWith(VK_F4, {VK_MENU});
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(home.ReadBytes("letter.pn"), "the letter as saved");
    EXPECT_EQ(home.ReadBytes("recovery/letter.pn"), "an earlier copy") << "a copy is never written over";
    EXPECT_FALSE(home.Exists("memo.txt"));
    EXPECT_FALSE(home.Exists("same.pn"));
    EXPECT_EQ(CopyNames(), (std::vector<std::string>{"letter(2).pn", "letter(3).pn", "letter.pn", "memo.txt.pn",
                                                     Utf8(u8"無名.pn")}));

    // The next start names them; each opens as an ordinary document with its edits.
    ApplicationTest::SetUp();
    std::map<std::string, std::string> texts;
    Then([&] {
        for (const char* name : {"letter(2).pn", "letter(3).pn", "memo.txt.pn", "無名.pn"})
        {
            Document* copy = AddDocument(Document::Open(home.Program(std::string("recovery\\") + name).c_str()));
            ASSERT_NE(copy, nullptr) << name;
            texts[name] = FlowText(copy->GetBody()->FirstMainFlow());
        }
        pn::testing::PressKeyWith(VK_F4, {VK_MENU});
    });
    ASSERT_EQ(Run(), 0);
    const std::vector<pn::testing::MessageBoxCall> boxes = pn::testing::MessageBoxCalls();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Pennaril");
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(boxes[0].text, "保存されないまま終わった文書の復旧用ファイルがあります。\n\n" + home.Program("recovery") +
                                 "\n    letter(2).pn\n    letter(3).pn\n    letter.pn\n    memo.txt.pn\n    無名.pn"
                                 "\n\nファイルを開いて内容を確かめてください。要らなくなったファイルは削除してください。");
    // Newest first: the second letter took the first free number.
    EXPECT_EQ(texts["letter(2).pn"], "second\n");
    EXPECT_EQ(texts["letter(3).pn"], "first\n");
    EXPECT_EQ(texts["memo.txt.pn"], "memo\n");
    EXPECT_EQ(texts["無名.pn"], "untitled\n");
}

TEST_F(RecoveryCopiesTest, AStartWithoutCopiesShowsNoBox)
{
    ASSERT_TRUE(std::filesystem::create_directory(home.Host("recovery")));
    home.WriteBytes("recovery/notes.txt", "not a copy");
    Then([] { pn::testing::PressKeyWith(VK_F4, {VK_MENU}); });
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(pn::testing::MessageBoxCalls().empty());
}

TEST_F(RecoveryCopiesTest, ASessionEndThePersonWasAskedAboutWritesNoCopies)
{
    Then([&] {
        ModifiedDocument(home.Program("letter.pn"), "edited");
        PostMessageA(MainWindow(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    });
    // The person is asked and answers No: the edits go, as chosen.
    std::string asked;
    WhenBoxAsks([&](HWND, const std::string& text) {
        asked = text;
        pn::testing::PressKeyWith('N', {VK_MENU});
    });
    Then([&] {
        SendMessageA(MainWindow(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        EXPECT_TRUE(GetFirstDocument()->GetBody()->IsModified());
        GetFirstDocument()->GetBody()->SetModified(false);
        pn::testing::PressKeyWith(VK_F4, {VK_MENU});
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(asked, "「letter.pn」の変更内容を保存しますか?");
    EXPECT_FALSE(home.Exists("recovery"));
    EXPECT_FALSE(home.Exists("letter.pn"));
}

} // namespace
