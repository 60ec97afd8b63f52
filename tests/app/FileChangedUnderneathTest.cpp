// A document whose file someone else writes while it is open in the program: another program, or
// a second process of this one. The person's save asks before it writes over that version.
#include "tests/app/AppTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/TextPos.h"

using namespace apptest;
using pn::testing::PressKey;
using pn::testing::PressKeyWith;

namespace {

void PressSave()
{
    PressKeyWith('Q', {VK_CONTROL, VK_SHIFT});
}

// A second process of the program opens the file, puts "B" before its text and saves it, as
// Pennaril started a second time would. True when it saved without being asked anything.
bool SecondProcessSaves(const std::string& path)
{
    const pid_t child = fork();
    if (child == 0)
    {
        SetMessageResponder([](const char*, UINT) -> int { _exit(3); });
        Document* second = Document::Open(path.c_str());
        if (second == nullptr)
            _exit(2);
        TextPos at(second->GetBody()->FirstMainFlow()->FirstParagraph(), 0);
        const CharCode code = 'B';
        at.Insert(&code, 1, at.AttrForTyping(true));
        second->GetBody()->SetModified(true);
        _exit(second->HandleCommand(0, Document::CommandSave) == 1 ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The letter is open and typed into; someone else writes its file; File > Save asks, and No
// leaves the other version on the disk with the edits still unsaved; the next Save asked the same
// and answered Yes writes the person's version, after which the program ends without a question.
TEST_F(ApplicationTest, ASaveOverALetterWrittenByAnotherSinceItWasOpenedAsksFirst)
{
    const std::string path = home.Program("letter.pn");
    struct Case {
        const char* what;
        std::function<void()> writeIt;
    };
    const Case cases[] = {
        {"another program", [&] { home.WriteBytes("letter.pn", "another program's letter"); }},
        {"a second process of the program", [&] { EXPECT_TRUE(SecondProcessSaves(path)); }},
    };
    const std::string question = "「letter.pn」は、開いた後に他のプログラムによって変更されています。上書きしますか?";
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        FreshScreen();
        Then([&] {
            SaveEmptyDocument(path);
            PressKeyWith(VK_F4, {VK_MENU});
        });
        ASSERT_EQ(Run(), 0);

        FreshScreen();
        std::vector<std::string> asked;
        std::string theirs, afterNo;
        bool modifiedAfterNo = false, modifiedAfterYes = true;
        Then([] { TypeKeys("abc"); });
        Then([&] {
            each.writeIt();
            theirs = home.ReadBytes("letter.pn");
            PressSave();
        });
        WhenBoxAsks([&](HWND, const std::string& text) {
            asked.push_back(text);
            PressKey('N');
        });
        Then([&] {
            afterNo = home.ReadBytes("letter.pn");
            modifiedAfterNo = CurrentDocument->GetBody()->IsModified();
            PressSave();
        });
        WhenBoxAsks([&](HWND, const std::string& text) {
            asked.push_back(text);
            PressKey('Y');
        });
        Then([&] {
            modifiedAfterYes = CurrentDocument->GetBody()->IsModified();
            PressKeyWith(VK_F4, {VK_MENU});
        });
        EXPECT_EQ(Run(path), 0);
        EXPECT_EQ(asked, (std::vector<std::string>{question, question}));
        EXPECT_EQ(afterNo, theirs) << "No leaves the other version";
        EXPECT_TRUE(modifiedAfterNo);
        EXPECT_FALSE(modifiedAfterYes);

        FreshScreen();
        std::string saved;
        Then([&] {
            saved = FlowText(GetFirstDocument()->GetBody()->FirstMainFlow());
            PressKeyWith(VK_F4, {VK_MENU});
        });
        EXPECT_EQ(Run(path), 0);
        EXPECT_EQ(saved, "abc\n");
    }
}

} // namespace
