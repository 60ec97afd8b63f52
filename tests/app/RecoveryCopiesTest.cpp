// Edits nobody could be asked about when the session ended: each modified document is written as a
// new file in the folder "recovery" beside the settings (in the user's temporary folder when that
// one cannot take it), and the next start names those files in one box, newest first, together
// with the documents no copy could be made of; the copies open as ordinary documents.
#include "tests/app/AppTestSupport.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <utime.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <vector>

#include "foundation/TextPos.h"
#include "platform/testing/FileFaults.h"
#include "platform/text/Codepage.h"
#include "shell/RecoveryCopies.h"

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

// A host name (UTF-8) as the program spells it.
std::string Cp932(const std::string& utf8)
{
    std::string cp932;
    EXPECT_TRUE(pn::text::Utf8ToCp932(utf8, cp932)) << utf8;
    return cp932;
}

std::string Two(int number)
{
    return std::string(1, char('0' + number / 10)) + char('0' + number % 10);
}

std::tm Local(time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

// The minute as copies made then carry it in their names: "2026-12-25 0947".
std::string NameStamp(time_t time)
{
    const std::tm t = Local(time);
    return std::to_string(t.tm_year + 1900) + "-" + Two(t.tm_mon + 1) + "-" + Two(t.tm_mday) + " " + Two(t.tm_hour) +
           Two(t.tm_min);
}

// The time as the box shows it: "2026/12/25 09:47".
std::string ShownTime(time_t time)
{
    const std::tm t = Local(time);
    return std::to_string(t.tm_year + 1900) + "/" + Two(t.tm_mon + 1) + "/" + Two(t.tm_mday) + " " + Two(t.tm_hour) +
           ":" + Two(t.tm_min);
}

// 2020-01-02 03:04 local time: long before any copy a test makes.
time_t LongAgo()
{
    std::tm t{};
    t.tm_year = 120;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_hour = 3;
    t.tm_min = 4;
    t.tm_isdst = -1;
    return mktime(&t);
}

void SetWriteTime(const std::string& host, time_t time)
{
    const utimbuf times = {time, time};
    ASSERT_EQ(utime(host.c_str(), &times), 0) << host;
}

time_t WriteTime(const std::string& host)
{
    struct stat info = {};
    EXPECT_EQ(stat(host.c_str(), &info), 0) << host;
    return info.st_mtime;
}

// The title's stem of a copy's name ("letter 2026-12-25 0947(2).pn": "letter"), or "?" for a name
// no copy gets.
std::string StemOf(const std::string& name)
{
    static const std::regex copyName(R"((.+) \d{4}-\d\d-\d\d \d{4}(\(\d+\))?\.pn)");
    std::smatch match;
    return std::regex_match(name, match, copyName) ? match[1].str() : "?";
}

const char CopiesHeading[] = "保存されないまま終わった文書の復旧用ファイルがあります (新しい順):\n";
const char CopiesAdvice[] = "\nファイルを開いて内容を確かめてください。要らなくなったファイルは削除してください。";

class RecoveryCopiesTest : public ApplicationTest
{
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        home.WriteBytes("pn.ini", "[pn3]\r\nstartup-about=No\r\n");
    }
    void TearDown() override
    {
        pn::testing::ResetFileFaults();
        ApplicationTest::TearDown();
    }

    // The user's own temporary folder, and the second place of the copies in it.
    std::string TemporaryFolderHost() const { return home.Temporary() + "/pennaril-" + std::to_string(getuid()); }
    std::string TemporaryCopiesHost() const { return TemporaryFolderHost() + "/recovery"; }
    std::string TemporaryCopiesProgram() const
    {
        std::string program = "Z:" + TemporaryCopiesHost();
        for (char& c : program)
            if (c == '/')
                c = '\\';
        return program;
    }

    // The names in a host folder, in byte order; none when it is missing.
    static std::vector<std::string> NamesIn(const std::string& folder)
    {
        std::vector<std::string> names;
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> CopyNames() const { return NamesIn(home.Host("recovery")); }

    // The session ends with the modified documents unasked about.
    static void EndSessionUnasked()
    {
        SendMessageA(MainWindow(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        for (Document* document = GetFirstDocument(); document; document = document->NextLink())
            document->GetBody()->SetModified(false);
    }

    // The boxes of the next start, with the main text of each copy opened then (program paths).
    std::vector<pn::testing::MessageBoxCall> NextStart(const std::vector<std::string>& copies = {},
                                                       std::vector<std::string>* texts = nullptr)
    {
        ApplicationTest::SetUp();
        Then([&] {
            for (const std::string& path : copies)
            {
                Document* copy = AddDocument(Document::Open(path.c_str()));
                ASSERT_NE(copy, nullptr) << path;
                if (texts)
                    texts->push_back(FlowText(copy->GetBody()->FirstMainFlow()));
            }
            pn::testing::PressKeyWith(VK_F4, {VK_MENU});
        });
        EXPECT_EQ(Run(), 0);
        return pn::testing::MessageBoxCalls();
    }
};

TEST_F(RecoveryCopiesTest, ASessionEndedWithoutQuestionsKeepsEachModifiedDocumentAsANewFile)
{
    ASSERT_TRUE(std::filesystem::create_directory(home.Host("recovery")));
    home.WriteBytes("recovery/letter.pn", "an earlier copy");
    SetWriteTime(home.Host("recovery/letter.pn"), LongAgo());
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
    std::vector<std::string> copies;
    std::multiset<std::string> stems;
    for (const std::string& name : CopyNames())
        if (name != "letter.pn")
        {
            copies.push_back(name);
            stems.insert(StemOf(name));
        }
    EXPECT_EQ(stems, (std::multiset<std::string>{"letter", "letter", "memo.txt", Utf8(u8"無名")}));
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_TRUE(NamesIn(TemporaryCopiesHost()).empty());

    // The next start names them, the earlier copy last; each opens as an ordinary document.
    std::vector<std::string> paths;
    for (const std::string& name : copies)
        paths.push_back(home.Program("recovery\\" + Cp932(name)));
    std::vector<std::string> texts;
    const std::vector<pn::testing::MessageBoxCall> boxes = NextStart(paths, &texts);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Pennaril");
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONINFORMATION));
    const std::string earlier = "\n    2020/01/02 03:04    letter.pn\n";
    EXPECT_EQ(boxes[0].text.rfind(std::string(CopiesHeading) + "\n" + home.Program("recovery") + "\n", 0), 0u)
        << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(earlier + CopiesAdvice), std::string::npos) << boxes[0].text;
    for (const std::string& name : copies)
        EXPECT_NE(boxes[0].text.find("    " + ShownTime(WriteTime(home.Host("recovery/" + name))) + "    " + Cp932(name) +
                                     "\n"),
                  std::string::npos)
            << name;
    std::map<std::string, std::multiset<std::string>> textsByStem;
    for (size_t n = 0; n < copies.size() && n < texts.size(); ++n)
        textsByStem[StemOf(copies[n])].insert(texts[n]);
    EXPECT_EQ(textsByStem["letter"], (std::multiset<std::string>{"first\n", "second\n"}));
    EXPECT_EQ(textsByStem["memo.txt"], std::multiset<std::string>{"memo\n"});
    EXPECT_EQ(textsByStem[Utf8(u8"無名")], std::multiset<std::string>{"untitled\n"});
}

// Every untitled document has the same stem: thousands of earlier copies, also under the very
// names this minute and the next give, leave the next copy a name, and the box shows it first.
TEST_F(RecoveryCopiesTest, ThousandsOfEarlierCopiesLeaveANameForTheNextAndTheBoxShowsTheNewestFirst)
{
    ASSERT_TRUE(std::filesystem::create_directory(home.Host("recovery")));
    const std::string untitled = Utf8(u8"無名");
    const time_t now = time(nullptr);
    std::vector<std::string> earlier;
    for (const std::string& stem : {untitled, untitled + " " + NameStamp(now), untitled + " " + NameStamp(now + 60)})
        for (int n = 1; n <= 1000; ++n)
            earlier.push_back(stem + (n > 1 ? "(" + std::to_string(n) + ")" : std::string()) + ".pn");
    for (const std::string& name : earlier)
    {
        home.WriteBytes("recovery/" + name, "an earlier copy");
        SetWriteTime(home.Host("recovery/" + name), LongAgo());
    }
    Then([&] {
        ModifiedDocument("", "the newest");
        EndSessionUnasked();
        pn::testing::PressKeyWith(VK_F4, {VK_MENU});
    });
    ASSERT_EQ(Run(), 0);
    std::vector<std::string> added;
    const std::set<std::string> before(earlier.begin(), earlier.end());
    for (const std::string& name : CopyNames())
        if (!before.count(name))
            added.push_back(name);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].substr(added[0].size() - 9), "(1001).pn") << added[0];
    EXPECT_EQ(StemOf(added[0]), untitled);
    for (const std::string& name : earlier)
        ASSERT_EQ(home.ReadBytes("recovery/" + name), "an earlier copy") << name;

    std::vector<std::string> texts;
    const std::vector<pn::testing::MessageBoxCall> boxes = NextStart({home.Program("recovery\\" + Cp932(added[0]))}, &texts);
    EXPECT_EQ(texts, std::vector<std::string>{"the newest\n"});
    ASSERT_EQ(boxes.size(), 1u);
    const std::string listStart = std::string(CopiesHeading) + "\n" + home.Program("recovery") + "\n    " +
                                  ShownTime(WriteTime(home.Host("recovery/" + added[0]))) + "    " + Cp932(added[0]) +
                                  "\n    2020/01/02 03:04    ";
    EXPECT_EQ(boxes[0].text.rfind(listStart, 0), 0u) << boxes[0].text.substr(0, 400);
    EXPECT_NE(boxes[0].text.find("\n    ほか 2991 個\n" + std::string(CopiesAdvice)), std::string::npos)
        << boxes[0].text;
}

// A folder that cannot take the copies (here a file in its place) sends them to the user's
// temporary folder, which the next start looks in as well.
TEST_F(RecoveryCopiesTest, CopiesTheFolderCannotTakeGoToTheTemporaryFolderAndTheNextStartNamesThem)
{
    home.WriteBytes("recovery", "a file in the folder's place");
    Then([&] {
        ModifiedDocument(home.Program("letter.pn"), "kept");
        EndSessionUnasked();
        pn::testing::PressKeyWith(VK_F4, {VK_MENU});
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(home.ReadBytes("recovery"), "a file in the folder's place");
    const std::vector<std::string> copies = NamesIn(TemporaryCopiesHost());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(StemOf(copies[0]), "letter");
    struct stat folder = {};
    ASSERT_EQ(stat((home.Temporary() + "/pennaril-" + std::to_string(getuid())).c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 077, 0u) << "nobody else may look into the user's temporary folder";

    std::vector<std::string> texts;
    const std::vector<pn::testing::MessageBoxCall> boxes =
        NextStart({TemporaryCopiesProgram() + "\\" + copies[0]}, &texts);
    EXPECT_EQ(texts, std::vector<std::string>{"kept\n"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::string(CopiesHeading) + "\n" + TemporaryCopiesProgram() + "\n    " +
                                 ShownTime(WriteTime(TemporaryCopiesHost() + "/" + copies[0])) + "    " + copies[0] +
                                 "\n" + CopiesAdvice);
}

// The box shows the newest copies wherever they are, each folder's under it, the folder of the
// newest first; the copies it has no room for are counted under their folder.
TEST_F(RecoveryCopiesTest, TheBoxListsTheNewestCopiesOfEveryFolderFirst)
{
    ASSERT_TRUE(std::filesystem::create_directories(home.Host("recovery")));
    ASSERT_TRUE(std::filesystem::create_directories(TemporaryCopiesHost()));
    ASSERT_EQ(chmod(std::filesystem::path(TemporaryCopiesHost()).parent_path().c_str(), 0700), 0);
    for (int n = 1; n <= 12; ++n)
    {
        const std::string name = "memo " + std::to_string(n) + ".pn";
        home.WriteBytes("recovery/" + name, "older");
        SetWriteTime(home.Host("recovery/" + name), LongAgo() + 60 * n);
    }
    const std::string newest = TemporaryCopiesHost() + "/letter.pn";
    std::ofstream(newest) << "newest";
    SetWriteTime(newest, LongAgo() + 86400);

    const std::vector<pn::testing::MessageBoxCall> boxes = NextStart();
    ASSERT_EQ(boxes.size(), 1u);
    std::string older;
    for (int n = 12; n >= 4; --n)
        older += "\n    2020/01/02 03:" + Two(4 + n) + "    memo " + std::to_string(n) + ".pn";
    EXPECT_EQ(boxes[0].text, std::string(CopiesHeading) + "\n" + TemporaryCopiesProgram() +
                                 "\n    2020/01/03 03:04    letter.pn\n\n" + home.Program("recovery") + older +
                                 "\n    ほか 3 個\n" + CopiesAdvice);
}

// When no place takes a copy, the next start says whose edits are lost, once; the earlier copies
// are listed below.
TEST_F(RecoveryCopiesTest, CopiesThatCannotBeWrittenAnywhereAreReportedAtTheNextStartOnce)
{
    ASSERT_TRUE(std::filesystem::create_directory(home.Host("recovery")));
    home.WriteBytes("recovery/memo.pn", "an earlier copy");
    SetWriteTime(home.Host("recovery/memo.pn"), LongAgo());
    time_t before = 0;
    time_t after = 0;
    Then([&] {
        ModifiedDocument(home.Program("letter.pn"), "lost");
        ModifiedDocument("", "lost too");
        // A full disk, beside the settings and in the temporary folder.
        pn::testing::FailFileWritesAfter(10);
        before = time(nullptr);
        EndSessionUnasked();
        after = time(nullptr);
        pn::testing::ResetFileFaults();
        pn::testing::PressKeyWith(VK_F4, {VK_MENU});
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(CopyNames(), std::vector<std::string>{"memo.pn"}) << "nothing half written is left";
    EXPECT_TRUE(NamesIn(TemporaryCopiesHost()).empty());

    const std::vector<pn::testing::MessageBoxCall> boxes = NextStart();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONEXCLAMATION));
    std::string expected;
    for (time_t at : {before, after})
    {
        expected = "前回 " + ShownTime(at) +
                   " の終了時に、次の文書の復旧用ファイルを書き込めませんでした。\n"
                   "保存されていなかった変更内容は失われています。\n\n    " +
                   "無名<2>\n    letter.pn\n\n" + CopiesHeading + "\n" + home.Program("recovery") +
                   "\n    2020/01/02 03:04    memo.pn\n" + CopiesAdvice;
        if (boxes[0].text == expected)
            break;
    }
    EXPECT_EQ(boxes[0].text, expected);

    // Told once: the start after that names only the copy.
    const std::vector<pn::testing::MessageBoxCall> again = NextStart();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].type, UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(again[0].text.find("前回"), std::string::npos) << again[0].text;
    EXPECT_EQ(home.ReadBytes("pn.ini").find("[recovery]"), std::string::npos) << home.ReadBytes("pn.ini");
}

// Fifty documents lost at one end: more than the note has room to name and than the box can show.
// The box names the first ten and counts the rest, and the whole of it is on the screen.
TEST_F(RecoveryCopiesTest, ManyLostDocumentsAreNamedUpToTenAndTheRestCounted)
{
    constexpr int Lost = 50;
    std::vector<std::string> titles;
    for (int n = 1; n <= Lost; ++n)
        titles.push_back("報告書 第" + std::to_string(n) + "版 (部署の皆さんへお送りする長い名前のついた文書) 下書きの二.pn");
    time_t before = 0;
    time_t after = 0;
    Then([&] {
        GetFirstDocument()->GetBody()->SetModified(false);
        // The newest document comes first in the list, and in the note.
        for (auto title = titles.rbegin(); title != titles.rend(); ++title)
            ModifiedDocument(home.Program(*title), "lost");
        pn::testing::FailFileWritesAfter(0);
        before = time(nullptr);
        EndSessionUnasked();
        after = time(nullptr);
        pn::testing::ResetFileFaults();
        pn::testing::PressKeyWith(VK_F4, {VK_MENU});
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(home.ReadBytes("unwritten.note").find(titles.back()), std::string::npos) << "the note has no room for all";

    ApplicationTest::SetUp();
    RECT box{}, text{}, button{};
    pn::testing::WhenIdle([&] {
        const HWND shown = pn::testing::FindWindowOf(WC_DIALOG, "Pennaril");
        if (!shown || !IsWindowVisible(shown))
            return false;
        EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath("recovery-many-lost").c_str()));
        GetWindowRect(shown, &box);
        for (HWND child = GetWindow(shown, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (WindowText(child).rfind("前回 ", 0) == 0)
                GetWindowRect(child, &text);
        GetWindowRect(GetDlgItem(shown, IDOK), &button);
        pn::testing::PressKey(VK_RETURN);
        Then([] { pn::testing::PressKeyWith(VK_F4, {VK_MENU}); });
        return true;
    });
    ASSERT_EQ(Run(), 0);
    const std::vector<pn::testing::MessageBoxCall> boxes = pn::testing::MessageBoxCalls();
    ASSERT_EQ(boxes.size(), 1u);
    std::string listed;
    for (int n = 0; n < 10; ++n)
        listed += "\n    " + titles[size_t(n)];
    std::string expected;
    for (time_t at : {before, after})
    {
        expected = "前回 " + ShownTime(at) +
                   " の終了時に、次の文書の復旧用ファイルを書き込めませんでした。\n"
                   "保存されていなかった変更内容は失われています。\n" +
                   listed + "\n    ほか 40 個";
        if (boxes[0].text == expected)
            break;
    }
    EXPECT_EQ(boxes[0].text, expected);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_LT(text.top, text.bottom);
    EXPECT_LE(text.bottom, button.top) << "the text ends above the button";
    // The text static is as tall as the text laid out in its width: nothing is cut off.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    RECT measure{0, 0, text.right - text.left, 0};
    DrawTextA(dc, boxes[0].text.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_LE(measure.bottom, text.bottom - text.top);
    EXPECT_TRUE(NextStart().empty()) << "told once, the counted ones too";
}

// A disk that filled up after the start takes neither a copy nor a new settings file: the note
// made at the start, written over in place, still names the documents at the next start, once.
TEST_F(RecoveryCopiesTest, ALossOnADiskThatFilledUpIsNamedAtTheNextStart)
{
    // The settings folder cannot take the note, or it can: the note is in the first that can.
    for (bool settingsTakeIt : {true, false})
    {
        SCOPED_TRACE(settingsTakeIt ? "beside the settings" : "in the temporary folder");
        ApplicationTest::SetUp();
        std::filesystem::remove_all(home.Host("unwritten.note"));
        std::filesystem::remove_all(TemporaryFolderHost());
        if (!settingsTakeIt)
        {
            ASSERT_TRUE(std::filesystem::create_directory(home.Host("unwritten.note")));
        }
        std::string settingsAtTheLoss;
        time_t lost = 0;
        Then([&] {
            ModifiedDocument(home.Program("letter.pn"), "lost");
            settingsAtTheLoss = home.ReadBytes("pn.ini");
            pn::testing::FailFileWritesAfter(0);
            lost = time(nullptr);
            EndSessionUnasked();
            pn::testing::ResetFileFaults();
            EXPECT_EQ(home.ReadBytes("pn.ini"), settingsAtTheLoss) << "nothing new could be written";
            pn::testing::PressKeyWith(VK_F4, {VK_MENU});
        });
        ASSERT_EQ(Run(), 0);
        EXPECT_TRUE(CopyNames().empty());
        EXPECT_TRUE(NamesIn(TemporaryCopiesHost()).empty());

        const std::vector<pn::testing::MessageBoxCall> boxes = NextStart();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONEXCLAMATION));
        const std::string told = "の終了時に、次の文書の復旧用ファイルを書き込めませんでした。\n"
                                 "保存されていなかった変更内容は失われています。\n\n    letter.pn";
        EXPECT_TRUE(boxes[0].text == "前回 " + ShownTime(lost) + " " + told ||
                    boxes[0].text == "前回 " + ShownTime(lost + 1) + " " + told)
            << boxes[0].text;
        EXPECT_TRUE(NextStart().empty()) << "told once";
    }
}

// Documents lost at different ends are each named with the time of their own loss, newest
// first, the earlier ones too.
TEST_F(RecoveryCopiesTest, EachLostDocumentKeepsTheTimeOfItsOwnLoss)
{
    time_t lost = 0;
    Then([&] {
        // Another instance, of an earlier version, noted a loss meanwhile.
        WritePrivateProfileStringA("recovery", "unwritten", "2020/01/02 03:04\tolder.pn\tother.pn", "pn.ini");
        ModifiedDocument(home.Program("letter.pn"), "lost");
        pn::testing::FailFileWritesAfter(0);
        lost = time(nullptr);
        EndSessionUnasked();
        pn::testing::ResetFileFaults();
        pn::testing::PressKeyWith(VK_F4, {VK_MENU});
    });
    ASSERT_EQ(Run(), 0);
    const std::vector<pn::testing::MessageBoxCall> boxes = NextStart();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string older = "\n    2020/01/02 03:04    older.pn\n    2020/01/02 03:04    other.pn";
    const std::string heading = "終了時に、次の文書の復旧用ファイルを書き込めませんでした (新しい順):\n"
                                "保存されていなかった変更内容は失われています。\n";
    EXPECT_TRUE(boxes[0].text == heading + "\n    " + ShownTime(lost) + "    letter.pn" + older ||
                boxes[0].text == heading + "\n    " + ShownTime(lost + 1) + "    letter.pn" + older)
        << boxes[0].text;
    EXPECT_TRUE(NextStart().empty()) << "told once";
    EXPECT_EQ(home.ReadBytes("pn.ini").find("[recovery]"), std::string::npos);
}

// A start with nothing to tell leaves the user's temporary folder as it was: looked in only when
// it is there.
TEST_F(RecoveryCopiesTest, AStartMakesNoTemporaryFolderToLookIn)
{
    std::filesystem::remove_all(TemporaryFolderHost());
    Then([] { pn::testing::PressKeyWith(VK_F4, {VK_MENU}); });
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(pn::testing::MessageBoxCalls().empty());
    EXPECT_TRUE(std::filesystem::exists(home.Temporary()));
    EXPECT_FALSE(std::filesystem::exists(TemporaryFolderHost()));
}

// The stem of a copy's name is the title without the number that tells open documents of one
// name apart, and never empty: a title that is nothing but such a number is the file's own name.
TEST_F(RecoveryCopiesTest, ACopyIsNamedAfterItsTitleWithoutTheNumberOfASecondDocument)
{
    const std::pair<std::string, std::string> cases[] = {
        {"<12>", "<12>"}, {"<12>.pn", "<12>"}, {"a<3>", "a"}, {".pn", ".pn"}, {"memo.pn", "memo"},
    };
    Then([&] {
        for (const auto& [file, stem] : cases)
            ModifiedDocument(home.Program(file), file.c_str());
        // A second document of the name.
        ModifiedDocument(home.Program("<12>"), "second");
        EndSessionUnasked();
        pn::testing::PressKeyWith(VK_F4, {VK_MENU});
    });
    ASSERT_EQ(Run(), 0);
    std::multiset<std::string> stems;
    for (const std::string& name : CopyNames())
        stems.insert(StemOf(name));
    EXPECT_EQ(stems, (std::multiset<std::string>{"<12>", "<12>", "<12>", "a", ".pn", "memo"}));
}

// A process killed at any step of writing a copy (by the session manager, or a second X error)
// leaves nothing that is taken for a copy: only a whole copy gets a copy's name, and what it
// wrote whole becomes one at the next start.
TEST_F(RecoveryCopiesTest, ACopyKilledHalfWrittenIsNeverListedAndOneWrittenWholeIsAtTheNextStart)
{
    int kills = 0;
    bool finished = false;
    Then([&] {
        ModifiedDocument(home.Program("letter.pn"), "whole");
        for (int step = 1; !finished && step < 20; ++step)
        {
            SCOPED_TRACE(step);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
            {
                pn::testing::KillBeforeFileStep(step);
                WriteRecoveryCopies();
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            if (WIFSIGNALED(status))
            {
                ASSERT_EQ(WTERMSIG(status), SIGKILL);
                ++kills;
                for (const std::string& name : CopyNames())
                    EXPECT_NE(name.substr(name.size() < 3 ? 0 : name.size() - 3), ".pn") << name;
            }
            else
            {
                ASSERT_TRUE(WIFEXITED(status));
                finished = true;
            }
        }
        GetFirstDocument()->GetBody()->SetModified(false);
        pn::testing::PressKeyWith(VK_F4, {VK_MENU});
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_GE(kills, 3) << "made, synced and named: a kill before each";
    ASSERT_TRUE(finished);
    std::vector<std::string> copies;
    size_t left = 0;
    for (const std::string& name : CopyNames())
    {
        if (StemOf(name) == "letter")
            copies.push_back(name);
        left += name[0] == '~';
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_GE(left, 2u) << "written whole, killed before it was synced or named";

    // The next start makes each whole one left the copy it was being written as; the box lists
    // them all, and each opens whole.
    ApplicationTest::SetUp();
    Then([] { pn::testing::PressKeyWith(VK_F4, {VK_MENU}); });
    ASSERT_EQ(Run(), 0);
    const std::vector<pn::testing::MessageBoxCall> boxes = pn::testing::MessageBoxCalls();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind(std::string(CopiesHeading) + "\n" + home.Program("recovery") + "\n", 0), 0u);
    std::vector<std::string> paths;
    for (const std::string& name : CopyNames())
    {
        EXPECT_EQ(StemOf(name), "letter") << name;
        paths.push_back(home.Program("recovery\\" + name));
        EXPECT_NE(boxes[0].text.find("\n    " + ShownTime(WriteTime(home.Host("recovery/" + name))) + "    " + name + "\n"),
                  std::string::npos)
            << name;
    }
    EXPECT_EQ(paths.size(), 1 + left);
    std::vector<std::string> texts;
    NextStart(paths, &texts);
    EXPECT_EQ(texts, std::vector<std::string>(paths.size(), "whole\n"));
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
