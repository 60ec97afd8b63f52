// What saves killed midway leave beside a document ("~a.pn.Xy12Ab"): a whole one newer than the
// file is offered when the document is next opened, one that does not read whole (or that a later
// save made old) goes at the next opening or saving, and one that another running instance still
// writes, or whose refused rename its own instance named, is left alone. Only what the program
// made and marked is ever such a leftover: whatever else has a name like one stays untouched.

#include "tests/document/DocumentTestSupport.h"
#include "tests/support/RandomSeeds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>

#include "platform/testing/FileFaults.h"
#include "platform/win32/CRuntime.h"

namespace {

const char OfferFormat[] = "「a.pn」には、%s に途中で終わった保存の内容が残っています。その内容を開きますか?\n"
                           "「いいえ」では、保存されている内容を開きます。残っている内容は、この文書を次に保存するときに削除されます。";
const char SavedText[] = "あいう\nabc";
const char EditedText[] = "あいう\nabcz";

// The offer of a leftover written at that time.
std::string Offer(time_t written)
{
    std::tm local{};
    localtime_r(&written, &local);
    char shown[32];
    strftime(shown, sizeof shown, "%Y/%m/%d %H:%M", &local);
    char text[512];
    snprintf(text, sizeof text, OfferFormat, shown);
    return text;
}

void SetWriteTime(const std::string& host, time_t time)
{
    const struct timespec times[2] = {{time, 0}, {time, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, host.c_str(), times, 0), 0) << host;
}

time_t WriteTime(const std::string& host)
{
    struct stat info = {};
    EXPECT_EQ(stat(host.c_str(), &info), 0) << host;
    return info.st_mtime;
}

// What is under each name in the folder and below it: a file's bytes, or where a link leads.
std::map<std::string, std::string> Contents(const std::string& host)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(host))
    {
        const std::string path = entry.path().string();
        if (entry.is_symlink())
            contents[path] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
        {
            std::ifstream in(path, std::ios::binary);
            contents[path] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        else
            contents[path] = "folder";
    }
    return contents;
}

// The descriptors the process has open.
size_t OpenDescriptors()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

class SaveTemporaryTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        MakeBackup = 0;
    }

    // "a.pn" saved with the text, and its document, edited since.
    Document* EditedDocument()
    {
        Document* document = NewDocumentWith(SavedText);
        EXPECT_TRUE(document->SetPath(folder.Program("a.pn").c_str()));
        document->SaveBusy();
        EXPECT_FALSE(document->GetError()) << LastMessage();
        TextPos* end = document->GetBody()->FirstMainFlow()->CreateEndPos();
        const CharCode z = 'z';
        end->Insert(&z, 1, GetEmptyDeriv(true));
        delete end;
        document->GetBody()->SetModified(true);
        return document;
    }

    // A leftover of the file with the bytes, written at the time, as a save killed after writing
    // them leaves one: made by a process that then ends, and given a tail the test knows.
    std::string Leftover(const std::string& tail, const std::string& bytes, time_t written,
                         const std::string& fileName = "a.pn") const
    {
        const std::string name = "~" + fileName + "." + tail;
        const pid_t child = fork();
        if (child == 0)
        {
            char made[512];
            char host[1024];
            FILE* file = PnCreateTemporaryFor(folder.Program().c_str(), fileName.c_str(), made, int(sizeof made));
            const bool left = file && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && fflush(file) == 0 &&
                              PnGetHostPathA(made, host, unsigned(sizeof host)) > 0 &&
                              rename(host, folder.Host(name).c_str()) == 0;
            _exit(left ? 0 : 1);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
        SetWriteTime(folder.Host(name), written);
        return name;
    }

    // The old bytes alone in the folder under "a.pn", a minute old, and a save of the document by
    // a process killed before the step; how that process ended (its wait status).
    int SaveKilledBeforeStep(Document* document, const std::string& oldBytes, int step)
    {
        for (const std::string& name : FolderNames())
            std::filesystem::remove(folder.Host(name));
        folder.WriteBytes("a.pn", oldBytes);
        SetWriteTime(folder.Host("a.pn"), time(nullptr) - 60);
        const pid_t child = fork();
        if (child == 0)
        {
            pn::testing::KillBeforeFileStep(step);
            document->SaveBusy();
            _exit(document->GetError() ? 1 : 0);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        return status;
    }

    // "a.pn" opened as a person does, the offer answered; its main text, or "?" when it did not open.
    std::string OpenAnswering(int answer, bool* modified = nullptr)
    {
        AnswerMessages(answer);
        Document* document = AddDocument(Document::Open(folder.Program("a.pn").c_str()));
        if (!document)
            return "?";
        const std::string text = MainText(document);
        if (modified)
            *modified = document->GetBody()->IsModified();
        EXPECT_EQ(document->GetPath(), folder.Program("a.pn"));
        RemoveDocument(document);
        return text;
    }
};

// A kill at every step of a save: whatever it leaves is either the file under the name, a whole
// new document offered at the next opening, or nothing.
TEST_F(SaveTemporaryTest, AProcessKilledAtAnyStepOfASaveLeavesNoTemporaryUnaccountedFor)
{
    Document* document = EditedDocument();
    const std::string oldBytes = folder.ReadBytes("a.pn");
    int offered = 0;
    int offeringStep = 0;
    bool finished = false;
    for (int step = 1; !finished && step < 20; ++step)
    {
        SCOPED_TRACE(step);
        finished = WIFEXITED(SaveKilledBeforeStep(document, oldBytes, step));
        const std::vector<std::string> left = TemporaryNames();
        ASSERT_LE(left.size(), 1u);
        const time_t leftWritten = left.empty() ? 0 : WriteTime(folder.Host(left[0]));

        ClearMessages();
        bool modified = false;
        const std::string opened = OpenAnswering(IDYES, &modified);
        if (folder.ReadBytes("a.pn") != oldBytes)
        {
            EXPECT_EQ(opened, EditedText);
            EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
            EXPECT_FALSE(modified);
        }
        else if (!left.empty())
        {
            ++offered;
            offeringStep = step;
            ASSERT_EQ(ShownMessages().size(), 1u);
            EXPECT_EQ(ShownMessages()[0].text, Offer(leftWritten));
            EXPECT_EQ(ShownMessages()[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
            EXPECT_EQ(opened, EditedText) << "the edits the killed save had written";
            EXPECT_TRUE(modified) << "not yet under the document's name";
        }
        else
        {
            EXPECT_EQ(opened, SavedText);
            EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
        }
        // Left only as what was just offered.
        const std::vector<std::string> after = TemporaryNames();
        EXPECT_TRUE(after.empty() || (after == left && !ShownMessages().empty())) << after[0];
    }
    EXPECT_TRUE(finished);
    EXPECT_GE(offered, 2) << "killed after the writing, before and at the rename";

    // The offer taken and saved: the next opening finds nothing left to offer.
    SaveKilledBeforeStep(document, oldBytes, offeringStep);
    ASSERT_EQ(TemporaryNames().size(), 1u);
    ClearMessages();
    Document* taken = AddDocument(Document::Open(folder.Program("a.pn").c_str()));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(ShownMessages().size(), 1u);
    ClearMessages();
    EXPECT_EQ(taken->HandleCommand(0, Document::CommandSave), 1);
    EXPECT_TRUE(ShownMessages().empty()) << "the file under the name is the one it read: " << LastMessage();
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"a.pn"}) << "what it was read from is old now";
    RemoveDocument(taken);
    EXPECT_EQ(OpenAnswering(IDYES), EditedText);
    EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"a.pn"});
}

// At the next opening or saving: what does not read as a whole document goes, and so does a whole
// one older than the file; what is another file's, or no temporary's name, stays.
TEST_F(SaveTemporaryTest, ALeftoverThatDoesNotReadWholeOrIsOlderThanTheFileGoesAtTheNextOpeningOrSaving)
{
    Document* document = EditedDocument();
    const std::string whole = folder.ReadBytes("a.pn");
    const time_t saved = WriteTime(folder.Host("a.pn"));
    RemoveDocument(document);
    struct Case
    {
        const char* what;
        std::string bytes;
        time_t written;
        bool goes;
    };
    const Case cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2), saved + 60, true},
        {"cut in its head", whole.substr(0, 8), saved + 60, true},
        {"empty", "", saved + 60, true},
        {"never on the disk", std::string(whole.size(), '\0'), saved + 60, true},
        {"whole but older", whole, saved - 60, true},
    };
    for (bool saving : {false, true})
        for (const Case& each : cases)
        {
            SCOPED_TRACE(testing::Message() << each.what << (saving ? ", saving" : ", opening"));
            const std::string name = Leftover("Xy12Ab", each.bytes, each.written);
            folder.WriteBytes("~b.pn.Xy12Ab", "another document's");
            folder.WriteBytes("~a.pn.short", "no temporary's name");
            ClearMessages();
            if (saving)
            {
                Document* again = EditedDocument();
                EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
                RemoveDocument(again);
            }
            else
            {
                EXPECT_EQ(OpenAnswering(IDYES), SavedText);
                EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
            }
            EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a.pn", "~a.pn.short", "~b.pn.Xy12Ab"}));
            std::filesystem::remove(folder.Host("~a.pn.short"));
            std::filesystem::remove(folder.Host("~b.pn.Xy12Ab"));
        }
}

// No to the offer opens the file as saved and keeps the leftover, offered again at the next
// opening; of several, the newest is offered.
TEST_F(SaveTemporaryTest, NoToTheOfferOpensTheSavedFileAndTheNewestLeftoverIsOfferedAgain)
{
    Document* document = EditedDocument();
    const std::string savedBytes = folder.ReadBytes("a.pn");
    const time_t saved = WriteTime(folder.Host("a.pn"));
    Document* edited = NewDocumentWith("newest");
    ASSERT_TRUE(edited->SetPath(folder.Program("b.pn").c_str()));
    edited->SaveBusy();
    const std::string newestBytes = folder.ReadBytes("b.pn");
    RemoveDocument(edited);
    RemoveDocument(document);
    std::filesystem::remove(folder.Host("b.pn"));
    Leftover("Older1", savedBytes, saved + 60);
    const std::string newest = Leftover("Newer2", newestBytes, saved + 120);

    for (int round = 0; round < 2; ++round)
    {
        ClearMessages();
        bool modified = true;
        EXPECT_EQ(OpenAnswering(IDNO, &modified), SavedText);
        EXPECT_FALSE(modified);
        ASSERT_EQ(ShownMessages().size(), 1u);
        EXPECT_EQ(ShownMessages()[0].text, Offer(saved + 120));
        EXPECT_EQ(TemporaryNames(), (std::vector<std::string>{"~a.pn.Newer2", "~a.pn.Older1"}));
    }
    ClearMessages();
    EXPECT_EQ(OpenAnswering(IDYES), "newest");
}

// The file gone (a first save killed): the leftover is offered all the same, and the document
// takes the name it was being saved under.
TEST_F(SaveTemporaryTest, ALeftoverOfAFileThatIsNotThereIsOffered)
{
    Document* document = EditedDocument();
    const std::string bytes = folder.ReadBytes("a.pn");
    RemoveDocument(document);
    std::filesystem::remove(folder.Host("a.pn"));
    const std::string name = Leftover("Xy12Ab", bytes, time(nullptr));
    bool modified = false;
    EXPECT_EQ(OpenAnswering(IDYES, &modified), SavedText);
    EXPECT_TRUE(modified);
    EXPECT_EQ(ShownMessages().size(), 1u);
}

// Written through the layer by a process still running: its lock tells it apart, and nothing is
// asked, read or removed until that process is gone.
TEST_F(SaveTemporaryTest, ATemporaryAnotherRunningInstanceIsWritingIsNeverTouched)
{
    Document* document = EditedDocument();
    const std::string whole = folder.ReadBytes("a.pn");
    const std::string oldBytes = whole;
    RemoveDocument(document);
    for (bool wholeYet : {false, true})
    {
        SCOPED_TRACE(wholeYet ? "written whole, not yet renamed" : "half written");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            char name[512];
            FILE* file = PnCreateTemporaryFor(folder.Program().c_str(), "a.pn", name, int(sizeof name));
            const std::string bytes = wholeYet ? whole : whole.substr(0, whole.size() / 2);
            if (!file || fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || fflush(file) != 0)
                _exit(1);
            if (wholeYet)
                fclose(file);
            if (write(ready[1], "!", 1) != 1)
                _exit(1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char signal = 0;
        ASSERT_EQ(read(ready[0], &signal, 1), 1);
        close(ready[0]);
        ASSERT_EQ(TemporaryNames().size(), 1u);
        const std::string name = TemporaryNames()[0];
        const std::string before = folder.ReadBytes(name);

        ClearMessages();
        EXPECT_EQ(OpenAnswering(IDYES), SavedText);
        Document* saving = EditedDocument();
        RemoveDocument(saving);
        EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
        EXPECT_EQ(TemporaryNames(), std::vector<std::string>{name});
        EXPECT_EQ(folder.ReadBytes(name), before);

        // That instance killed: its lock goes with it.
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
        folder.WriteBytes("a.pn", oldBytes);
        SetWriteTime(folder.Host("a.pn"), time(nullptr) - 60);
        ClearMessages();
        EXPECT_EQ(OpenAnswering(IDYES), SavedText);
        EXPECT_EQ(ShownMessages().size(), wholeYet ? 1u : 0u);
        EXPECT_EQ(TemporaryNames().empty(), !wholeYet);
        for (const std::string& left : TemporaryNames())
            std::filesystem::remove(folder.Host(left));
    }
}

// A refused rename names the temporary that holds the saved data: it stays as it is while its
// instance runs, and the next instance offers it.
TEST_F(SaveTemporaryTest, TheTemporaryARefusedRenameNamedStaysWhileItsInstanceRunsAndIsOfferedAfter)
{
    Document* document = EditedDocument();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        pn::testing::FailRename(1);
        const bool refused = document->HandleCommand(0, Document::CommandSave) == 0 &&
                             LastMessage().find("の名前変更中にエラーが発生しました。") != std::string::npos;
        ClearMessages();
        // Its own instance, saving again with the rename refused once more and opening the file.
        pn::testing::FailRename(1);
        document->HandleCommand(0, Document::CommandSave);
        Document* opened = AddDocument(Document::Open(folder.Program("a.pn").c_str()));
        const bool asked = !ShownMessages().empty() &&
                           ShownMessages().back().text.find("途中で終わった保存") != std::string::npos;
        const bool kept = TemporaryNames().size() == 2;
        _exit(refused && opened && !asked && kept ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the instance that named the temporaries kept them";
    ASSERT_EQ(TemporaryNames().size(), 2u);
    RemoveDocument(document);
    ClearMessages();
    EXPECT_EQ(OpenAnswering(IDYES), EditedText);
    EXPECT_EQ(ShownMessages().size(), 1u);
}

// Only a temporary this program made is ever its leftover: a regular file of the person's own,
// with no other name, carrying the program's mark. Whatever else has a leftover's name stays as it
// is at every opening and saving, and is never offered: copies and notes the person named with a
// word of six letters or digits, what an earlier version left (a name, no mark), another account's
// leftover, a link (to a leftover or to a note) and a leftover of two names.
TEST_F(SaveTemporaryTest, NothingButATemporaryThisProgramMadeIsEverRemovedOrOffered)
{
    Document* document = EditedDocument();
    const std::string whole = folder.ReadBytes("a.pn");
    const time_t saved = WriteTime(folder.Host("a.pn"));
    RemoveDocument(document);
    std::filesystem::create_directory(folder.Host("elsewhere"));
    // Each would have been taken for a leftover by its name: a whole newer one offered, and one
    // cut short (a note) removed.
    const std::string note = "a note of the person's";
    const auto persons = [&](const std::string& bytes) {
        for (const char* tail : {"backup", "old123", "notes1", "before", "mycopy", "Xy12Ab"})
        {
            folder.WriteBytes(std::string("~a.pn.") + tail, bytes);
            SetWriteTime(folder.Host(std::string("~a.pn.") + tail), saved + 60);
        }
    };
    struct Case
    {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"the person's copies", [&] { persons(whole); }},
        {"the person's notes", [&] { persons(note); }},
        {"another account's leftover",
         [&] {
             for (const std::string& bytes : {whole, note})
             {
                 const std::string name = Leftover(bytes == whole ? "Theirs" : "Theirz", bytes, saved + 60);
                 ASSERT_EQ(lchown(folder.Host(name).c_str(), 4242, 4242), 0);
             }
         }},
        {"links to a leftover and to a note",
         [&] {
             const std::string name = Leftover("Target", whole, saved + 60);
             std::filesystem::rename(folder.Host(name), folder.Host("elsewhere/" + name));
             folder.WriteBytes("elsewhere/note", note);
             std::filesystem::create_symlink(folder.Host("elsewhere/" + name), folder.Host("~a.pn.Link01"));
             std::filesystem::create_symlink(folder.Host("elsewhere/note"), folder.Host("~a.pn.Link02"));
         }},
        {"a leftover of two names",
         [&] {
             for (const std::string& bytes : {whole, note})
             {
                 const std::string name = Leftover(bytes == whole ? "Hard01" : "Hard02", bytes, saved + 60);
                 std::filesystem::create_hard_link(folder.Host(name), folder.Host("elsewhere/" + name));
             }
         }},
    };
    for (bool saving : {false, true})
        for (const Case& each : cases)
        {
            SCOPED_TRACE(testing::Message() << each.what << (saving ? ", saving" : ", opening"));
            each.make();
            std::map<std::string, std::string> before = Contents(folder.Host());
            ClearMessages();
            if (saving)
                RemoveDocument(EditedDocument());
            else
                EXPECT_EQ(OpenAnswering(IDYES), SavedText);
            EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
            std::map<std::string, std::string> after = Contents(folder.Host());
            before.erase(folder.Host("a.pn"));
            after.erase(folder.Host("a.pn"));
            EXPECT_EQ(after, before);
            for (const std::string& name : FolderNames())
                if (name != "a.pn")
                    std::filesystem::remove_all(folder.Host(name));
            std::filesystem::create_directory(folder.Host("elsewhere"));
        }
}

// A file whose name is too long to take a temporary's whole: its temporary has the name cut short
// (the file carries the whole), and is sorted out, offered and removed as any other; a file of the
// person's named with the cut name stays.
TEST_F(SaveTemporaryTest, ALeftoverOfAFileWithALongNameIsOfferedAndSortedOutLikeAnyOther)
{
    std::string longName;
    std::string longHost;
    for (int n = 0; n < 82; ++n)
    {
        longName += "\x95\xb6";  // 文
        longHost += "\xe6\x96\x87";
    }
    longName += ".pn";
    longHost += ".pn";
    Document* document = NewDocumentWith(SavedText);
    ASSERT_TRUE(document->SetPath(folder.Program(longName).c_str()));
    document->SaveBusy();
    ASSERT_FALSE(document->GetError()) << LastMessage();
    ASSERT_EQ(FolderNames(), std::vector<std::string>{longHost});
    const std::string oldBytes = folder.ReadBytes(longHost);
    TextPos* end = document->GetBody()->FirstMainFlow()->CreateEndPos();
    const CharCode z = 'z';
    end->Insert(&z, 1, GetEmptyDeriv(true));
    delete end;
    document->GetBody()->SetModified(true);

    int offered = 0;
    for (int step = 1; step < 8; ++step)
    {
        SCOPED_TRACE(step);
        for (const std::string& name : FolderNames())
            std::filesystem::remove(folder.Host(name));
        folder.WriteBytes(longHost, oldBytes);
        SetWriteTime(folder.Host(longHost), time(nullptr) - 60);
        const pid_t child = fork();
        if (child == 0)
        {
            pn::testing::KillBeforeFileStep(step);
            document->SaveBusy();
            _exit(0);
        }
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
        if (folder.ReadBytes(longHost) != oldBytes || TemporaryNames().empty())
            continue;
        ASSERT_EQ(TemporaryNames().size(), 1u);
        const std::string left = TemporaryNames()[0];
        EXPECT_LE(left.size(), 255u);
        EXPECT_EQ(left.substr(0, 1 + 3 * 80), "~" + longHost.substr(0, 3 * 80)) << "the name cut short";
        const std::string persons = left.substr(0, left.size() - 6) + "backup";
        folder.WriteBytes(persons, "a note of the person's");

        // No, then a save: the offer said it would go then.
        for (int answer : {IDNO, IDYES})
        {
            ClearMessages();
            AnswerMessages(answer);
            Document* opened = AddDocument(Document::Open(folder.Program(longName).c_str()));
            ASSERT_NE(opened, nullptr);
            ASSERT_EQ(ShownMessages().size(), 1u);
            EXPECT_NE(ShownMessages()[0].text.find("途中で終わった保存の内容"), std::string::npos);
            EXPECT_EQ(MainText(opened), answer == IDYES ? EditedText : SavedText);
            if (answer == IDNO)
            {
                opened->GetBody()->SetModified(true);
                ClearMessages();
                EXPECT_EQ(opened->HandleCommand(0, Document::CommandSave), 1) << LastMessage();
                EXPECT_EQ(FolderNames(), (std::vector<std::string>{persons, longHost}));
                // Left again for the Yes.
                std::filesystem::remove(folder.Host(longHost));
                const pid_t again = fork();
                if (again == 0)
                {
                    folder.WriteBytes(longHost, oldBytes);
                    SetWriteTime(folder.Host(longHost), time(nullptr) - 60);
                    pn::testing::KillBeforeFileStep(step);
                    document->SaveBusy();
                    _exit(0);
                }
                ASSERT_EQ(waitpid(again, nullptr, 0), again);
            }
            RemoveDocument(opened);
        }
        ++offered;
        EXPECT_EQ(folder.ReadBytes(persons), "a note of the person's");
    }
    EXPECT_GE(offered, 2) << "killed after the writing, before and at the rename";
    RemoveDocument(document);
}

// Where the file system gives no locks (flock answers ENOLCK or EOPNOTSUPP), saves work and leave
// nothing behind, and a leftover nobody can lock is taken for one still in use: it stays until
// locks can be had.
TEST_F(SaveTemporaryTest, WhereTheFileSystemGivesNoLocksSavesWorkAndALeftoverIsTakenForOneInUse)
{
    for (int refusal : {ENOLCK, EOPNOTSUPP})
    {
        SCOPED_TRACE(refusal);
        pn::testing::RefuseFileLocks(refusal);
        Document* document = EditedDocument();
        ClearMessages();
        EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 1) << LastMessage();
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"a.pn"});
        RemoveDocument(document);
        const std::string cut = Leftover("Xy12Ab", "cut", time(nullptr) + 60);
        ClearMessages();
        EXPECT_EQ(OpenAnswering(IDYES), EditedText);
        EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
        EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a.pn", cut}));
        pn::testing::RefuseFileLocks(0);
        EXPECT_EQ(OpenAnswering(IDYES), EditedText);
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"a.pn"});
    }
}

// Each refused rename leaves its temporary, with the saved data, but no descriptor held for it:
// refused saves in one session, one after another, leave the count as it was. (Each save looks at
// the temporaries the ones before it left, so that a thousand take a while; run by hand.)
TEST_F(SaveTemporaryTest, RefusedSavesKeepNoDescriptorForTheirTemporaries)
{
    Document* document = EditedDocument();
    size_t before = 0;
    constexpr int Saves = 200;
    for (int n = 0; n < Saves; ++n)
    {
        pn::testing::FailRename(1);
        ClearMessages();
        ASSERT_EQ(document->HandleCommand(0, Document::CommandSave), 0) << n;
        ASSERT_NE(LastMessage().find("の名前変更中にエラーが発生しました。"), std::string::npos);
        // From the first refused save on, which lets go of what the save before it held.
        if (n == 0)
            before = OpenDescriptors();
        ASSERT_EQ(OpenDescriptors(), before) << n;
    }
    EXPECT_EQ(TemporaryNames().size(), size_t(Saves));
    RemoveDocument(document);
}

// The other program's file put under the name just before the rename, and the exchange that puts
// it back refused (a disk error, a file made immutable): the document is under its name, the other
// file under the temporary's, and the message says where each is. Nothing is removed, then or at
// the next opening or saving, and nothing is offered.
TEST_F(SaveTemporaryTest, AnExchangeThatCannotBePutBackIsToldAndRemovesNothing)
{
    Document* document = EditedDocument();
    std::string temporary;
    bool written = false;
    // Another program puts its file under the name after the save's last look at it, as the
    // rename is made.
    pn::testing::WhenVersionConfirmed([&] {
        ASSERT_EQ(TemporaryNames().size(), 1u);
        temporary = TemporaryNames()[0];
        folder.WriteBytes("theirs", "another program's version");
        ASSERT_EQ(rename(folder.Host("theirs").c_str(), folder.Host("a.pn").c_str()), 0);
        written = true;
    });
    pn::testing::FailExchangeBack(1, EIO);
    ClearMessages();
    EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 1);
    pn::testing::ResetFileFaults();
    ASSERT_TRUE(written);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].text,
              "「" + folder.Program("a.pn") +
                  "」に保存しましたが、保存中に他のプログラムがこの名前に置いたファイルを元に戻せませんでした。\n"
                  "そのファイルは「" + folder.Program(temporary) + "」という名前で残っています。");
    EXPECT_EQ(folder.ReadBytes(temporary), "another program's version");
    EXPECT_FALSE(document->GetBody()->IsModified());
    RemoveDocument(document);
    ClearMessages();
    EXPECT_EQ(OpenAnswering(IDYES), EditedText);
    Document* again = EditedDocument();
    RemoveDocument(again);
    EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a.pn", temporary}));
    EXPECT_EQ(folder.ReadBytes(temporary), "another program's version");
}

// Files of the person's beside a document, named like its leftovers, through saves killed at
// random moments and the openings and saves after them: none is ever changed, removed or offered.
// By hand: PN_RANDOM_SEEDS=N runs N seeds of ten kills each.
TEST_F(SaveTemporaryTest, DecoysBesideADocumentStayThroughSavesKilledAtRandomMoments)
{
    Document* decoy = NewDocumentWith("decoy");
    ASSERT_TRUE(decoy->SetPath(folder.Program("b.pn").c_str()));
    decoy->SaveBusy();
    const std::string decoyBytes = folder.ReadBytes("b.pn");
    RemoveDocument(decoy);
    // Far from any save's time, so that an offer of one would show it.
    const time_t decoyTime = time(nullptr) + 86400;
    int offers = 0;
    int kills = 0;
    for (unsigned seed : RandomSeedsToRun(2))
    {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        for (const std::string& name : FolderNames())
            std::filesystem::remove_all(folder.Host(name));
        Document* document = EditedDocument();
        std::filesystem::create_directory(folder.Host("elsewhere"));
        for (const char* tail : {"backup", "old123", "notes1", "before", "mycopy"})
        {
            const std::string name = std::string("~a.pn.") + tail;
            folder.WriteBytes(name, random() % 2 ? decoyBytes : "a note");
            SetWriteTime(folder.Host(name), decoyTime);
        }
        for (const char* tail : {"Theirs", "Theirz"})
        {
            const std::string name = Leftover(tail, tail[5] == 's' ? decoyBytes : "cut", decoyTime);
            ASSERT_EQ(lchown(folder.Host(name).c_str(), 4242, 4242), 0);
        }
        const std::string target = Leftover("Target", decoyBytes, decoyTime);
        std::filesystem::rename(folder.Host(target), folder.Host("elsewhere/" + target));
        std::filesystem::create_symlink(folder.Host("elsewhere/" + target), folder.Host("~a.pn.Link01"));
        const std::string twoNames = Leftover("Hard01", decoyBytes, decoyTime);
        std::filesystem::create_hard_link(folder.Host(twoNames), folder.Host("elsewhere/second"));
        std::map<std::string, std::string> decoys = Contents(folder.Host());
        decoys.erase(folder.Host("a.pn"));

        for (int round = 0; round < 10; ++round)
        {
            SCOPED_TRACE(round);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
            {
                for (;;)
                    document->SaveBusy();
            }
            usleep(useconds_t(random() % 30000));
            kill(child, SIGKILL);
            ASSERT_EQ(waitpid(child, nullptr, 0), child);
            ++kills;
            ClearMessages();
            bool modified = false;
            const std::string opened = OpenAnswering(random() % 2 ? IDYES : IDNO, &modified);
            EXPECT_TRUE(opened == SavedText || opened == EditedText) << opened;
            for (const ShownMessage& shown : ShownMessages())
            {
                EXPECT_NE(shown.text, Offer(decoyTime));
                offers += shown.text.find("途中で終わった保存") != std::string::npos;
            }
            if (random() % 2)
            {
                ClearMessages();
                RemoveDocument(EditedDocument());
                EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
            }
            std::map<std::string, std::string> now = Contents(folder.Host());
            for (const auto& [path, content] : decoys)
                EXPECT_EQ(now[path], content) << path;
        }
        RemoveDocument(document);
    }
    if (std::getenv("PN_RANDOM_SEEDS"))
        std::fprintf(stderr, "%d saves killed, %d leftovers of the document offered\n", kills, offers);
}

} // namespace
