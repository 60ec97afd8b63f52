// The settings tables and "pn.ini": what a file gives at start-up, what is written at exit, the
// history lists and the call-list text of the bar layouts.
#include "tests/document/DocumentTestSupport.h"
#include "tests/platform/SpecialNodes.h"
#include "tests/shell/ShellTestSupport.h"

#include <cstring>
#include <string>

#include "shell/CallList.h"
#include "shell/HistoryList.h"
#include "shell/SettingsFile.h"

using namespace shelltest;

namespace {

// Drives the settings through the file "pn.ini" and the program's global variables: a test writes
// the file, calls LoadSettings, checks or changes the globals, calls SaveSettings and reads the
// file back. LoadSettings also fixes what a later save compares against, so the tests load before
// they change anything they expect to be saved. History lists and the call-list text of the bar
// layouts are checked on their own and through a trip to the file. The call-list tests extend this
// fixture with the settings buffer that their text is built in and read from.
class SettingsTest : public ShellTest
{
protected:
    // A file with one section "pn3" holding the lines given.
    void WriteFile(const std::string& lines)
    {
        scratch.WriteBytes("pn.ini", "[pn3]\r\n" + lines);
    }
    // The raw bytes, for checks on comments, blanks and damaged contents, which the profile reader
    // behind Value would skip or trim.
    std::string File() { return scratch.ReadBytes("pn.ini"); }
    std::string Value(const char* key)
    {
        char buffer[512];
        GetPrivateProfileStringA("pn3", key, "<none>", buffer, sizeof buffer, "pn.ini");
        return buffer;
    }
};

struct CountRows
{
    // Indexed by the setting type that ForEachSetting hands to its callback, and zeroed because
    // the callback only increments.
    int rows[SettingTableCount] = {};
    int shown = 0;
};

// Walks all tables once and looks each row up again by its key. The lookup must return the very
// same row, so a key used twice would fail for one of its two rows.
TEST_F(SettingsTest, TablesHoldEverySettingOnce)
{
    CountRows count;
    // The callback captures nothing; its counters reach it through the context pointer given as
    // the last argument.
    ForEachSetting(
        [](int type, SettingRecord* row, void* context) {
            auto* c = static_cast<CountRows*>(context);
            ++c->rows[type];
            // The comparison adds 0 or 1. The six table sizes below sum to 89, so 67 shown rows
            // mean 22 hidden ones.
            c->shown += row->kind != HiddenSetting;
            // Starts at a value that is no type, so a lookup that finds the row but leaves the
            // type unset fails too.
            int foundType = -1;
            EXPECT_EQ(row, FindSettingByKey(row->key, &foundType)) << row->key;
            EXPECT_EQ(type, foundType);
            // A row has a change callback exactly when it is shown; code that changes a setting
            // may meet null only on hidden rows.
            EXPECT_EQ(row->kind != HiddenSetting, row->change != nullptr) << row->key;
            if (type == IntegerSettings || type == LengthSettings)
            {
                EXPECT_LE(row->minimum, row->standardValue) << row->key;
                EXPECT_GE(row->maximum, row->standardValue) << row->key;
            }
        },
        &count);
    EXPECT_EQ(40, count.rows[YesNoSettings]);
    EXPECT_EQ(10, count.rows[ChoiceSettings]);
    EXPECT_EQ(13, count.rows[IntegerSettings]);
    EXPECT_EQ(16, count.rows[LengthSettings]);
    EXPECT_EQ(7, count.rows[StringSettings]);
    EXPECT_EQ(3, count.rows[HistorySettings]);
    EXPECT_EQ(67, count.shown);
    EXPECT_EQ(nullptr, FindSettingByKey("Startup-About", nullptr)) << "keys compare byte for byte";
}

// Every callback stores the value first; the page-default ones mark the page defaults for the
// editor to recompute.
TEST_F(SettingsTest, ChangeCallbacksStoreTheNewValue)
{
    ForEachSetting(
        [](int type, SettingRecord* row, void*) {
            // Hidden rows have no callback, and types above LengthSettings hold no plain number.
            // The test relies on the number types being numbered up to LengthSettings.
            if (row->change == nullptr || type > LengthSettings)
                return;
            // Cleared for each row; otherwise the flag left by one page-default setting would be
            // counted for the rows after it.
            PageDefaultsChanged = false;
            // A row with a maximum is given that maximum, others get 1. A choice takes the value
            // of its second name instead, so the number stored is one the row really offers.
            int value = row->maximum != 0 ? row->maximum : 1;
            if (type == ChoiceSettings)
                value = row->names[1].value;
            row->change(row->Number(), value);
            EXPECT_EQ(value, *row->Number()) << row->key;
            EXPECT_EQ(row->change == SettingChangedPageDefaults, PageDefaultsChanged) << row->key;
        },
        nullptr);
}

// No section: every standard value; and a run without changes writes nothing, not even a file.
TEST_F(SettingsTest, MissingFileGivesStandardValuesAndIsNotWritten)
{
    // Both variables start away from their standard values, 1 and 16, so the checks pass only if
    // the load really sets them.
    StartupMaxed = 0;
    MenuLines = 40;
    LoadSettings();
    EXPECT_EQ(1, StartupMaxed);
    EXPECT_EQ(16, MenuLines);
    EXPECT_STREQ("ＭＳ ゴシック", DefaultKanjiFont);
    EXPECT_EQ(1, DefaultPaper);
    SaveSettings();
    EXPECT_FALSE(scratch.Exists("pn.ini"));
}

TEST_F(SettingsTest, YesNoValuesReadInAnyCaseAndWord)
{
    // Blanks around the word and its case do not matter, and "No thanks" still counts as No. Words
    // that are not a No, even an empty value, give 1, which is also the standard value of this
    // setting.
    struct Case
    {
        const char* text;
        int value;
    } cases[] = {
        {"False", 0}, {"nil", 0},  {"0", 0},     {"NO", 0},      {"cancel", 0}, {"  yes", 1},
        {"Yes  ", 1}, {"T", 1},    {"maybe", 1}, {"", 1},        {"null", 0},   {"No thanks", 0},
    };
    for (const Case& c : cases)
    {
        WriteFile(std::string("startup-maxed=") + c.text + "\r\n");
        LoadSettings();
        EXPECT_EQ(c.value, StartupMaxed) << "\"" << c.text << "\"";
    }
}

TEST_F(SettingsTest, NumbersAreClampedAndRounded)
{
    // Lengths are kept in tenths: "210" becomes 2100. Halves round upwards, so 1.25 is 12.5 tenths
    // and gives 13, while -1.25 is -12.5 and gives -12. Numbers out of range go to the nearer
    // limit, 10 or 50 for the menu lines, even when they are too big for an int; text that is no
    // number gives the standard 16. Full-width digits count as digits.
    struct Case
    {
        const char* key;
        const char* text;
        int* variable;
        int value;
    } cases[] = {
        {"menu-lines", "5", &MenuLines, 10},
        {"menu-lines", " ２０ ", &MenuLines, 20},
        {"menu-lines", "99999999999", &MenuLines, 50},
        {"menu-lines", "-99999999999", &MenuLines, 10},
        {"menu-lines", "many", &MenuLines, 16},
        {"menu-lines", "1e30", &MenuLines, 50},
        {"char-over-space", "1.25", &CharOverSpace, 13},
        {"char-over-space", "1e30", &CharOverSpace, 100},
        {"printer-x-offset", "-1.25", &PrinterXOffset, -12},
        {"printer-x-offset", "-0.5", &PrinterXOffset, -5},
        {"user-page-width", "210", &UserPageWidth, 2100},
        {"user-top-margin", "0", &UserTopMargin, 10},
    };
    for (const Case& c : cases)
    {
        WriteFile(std::string(c.key) + "=" + c.text + "\r\n");
        LoadSettings();
        EXPECT_EQ(c.value, *c.variable) << c.key << "=" << c.text;
    }
}

// Only values that differ from what the file gave at start-up are written; the rest stays as it was.
// The settings go only into a file: with a pipe, a socket, a device or a link to one under the
// name "pn.ini", the write at exit says once that it failed, and the node stays as it was.
TEST_F(SettingsTest, ASettingsFileThatIsNoFileIsLeftAndTheFailureIsTold)
{
    LoadSettings();
    const std::string failure = "「" + scratch.Program("pn.ini") + "」の保存に失敗しました。";
    for (const specialnodes::Row& row : specialnodes::Rows())
    {
        SCOPED_TRACE(row.what);
        const std::string host = scratch.Host("pn.ini");
        // A kind of node that cannot be made here is passed over, and the others are still tried.
        if (!specialnodes::MakeOrSkip(row, host))
            continue;
        const specialnodes::Node before = specialnodes::Look(host);
        // Changed in each round, because a save that finds no change writes nothing and would have
        // no failure to tell.
        StartupNew = StartupNew != 0 ? 0 : 1;
        const MessageResponder previous = SetMessageResponder(RespondToMessage);
        ClearMessages();
        SaveSettings();
        // Put back before the assertion below, which leaves the test at once when it fails and
        // would otherwise leave the responder installed for later tests.
        SetMessageResponder(previous);
        ASSERT_EQ(ShownMessages().size(), 1u);
        EXPECT_EQ(ShownMessages()[0].text, failure);
        EXPECT_TRUE(specialnodes::Look(host) == before) << "the node was replaced";
        // Frees the name "pn.ini" for the next kind of node.
        specialnodes::Remove(host);
    }
    ClearMessages();
}

TEST_F(SettingsTest, OnlyChangedValuesAreWritten)
{
    // The comment line and the unknown key belong to no setting; they are there to show that a
    // save changes single values and does not write the file anew.
    WriteFile("; kept\r\nchar-over-space=1.25\r\nscroll-bar-vertical=Auto\r\nstartup-about=1\r\nunknown=kept\r\n");
    LoadSettings();
    // The file's 1.25 was loaded as 13 tenths, so 12 is a real change and is written as "1.2".
    CharOverSpace = 12;
    PrinterXOffset = -5;
    // Yes/No settings are compared as truth values: 1 and 7 are both Yes, so the file keeps its
    // "1".
    StartupAbout = 7;        // still Yes as a truth value
    ScrollBarHorizontal = 2; // changed
    CaretWidth = 3;          // changed and back
    DefaultKanjiFont = "ＭＳ 明朝";
    SaveSettings();
    EXPECT_EQ("1.2", Value("char-over-space"));
    EXPECT_EQ("-0.5", Value("printer-x-offset"));
    EXPECT_EQ("1", Value("startup-about"));
    EXPECT_EQ("Auto", Value("scroll-bar-vertical"));
    EXPECT_EQ("非表示", Value("scroll-bar-horizontal"));
    EXPECT_EQ("<none>", Value("caret-width"));
    EXPECT_EQ("ＭＳ 明朝", Value("default-kanji-font"));
    EXPECT_EQ("kept", Value("unknown"));
    EXPECT_NE(std::string::npos, File().find("; kept\r\n"));
    // Only the value at the time of the save counts. Going through 1 and back to 0 leaves the
    // file's own word "Auto" in place.
    ScrollBarVertical = 1;
    ScrollBarVertical = 0;
    StartupNew = 0;
    DocumentDirectory = "";
    SaveSettings();
    EXPECT_EQ("No", Value("startup-new"));
    EXPECT_EQ("Auto", Value("scroll-bar-vertical"));
}

TEST_F(SettingsTest, ChoicesReadByAnyNameAndWrittenByTheFirst)
{
    // A name also matches when more text follows it, so "Letter anything" is paper 6. "Letter
    // Small " must still give 7, although it begins with "Letter" as well: a longer name may not
    // lose to a shorter one that starts it. A word that fits no name, such as "huge", gives 0 for
    // the button size.
    struct Case
    {
        const char* key;
        const char* text;
        int* variable;
        int value;
    } cases[] = {
        {"button-size", "large", &ButtonSize, 8},
        {"button-size", "中", &ButtonSize, 6},
        {"button-size", "huge", &ButtonSize, 0},
        {"default-paper", "B5", &DefaultPaper, 4},
        {"default-paper", "11 x 17 インチ", &DefaultPaper, 16},
        {"default-paper", "#10 Envelope", &DefaultPaper, 19},
        {"default-paper", "Letter Small ", &DefaultPaper, 7},
        {"default-paper", "Letter anything", &DefaultPaper, 6},
        {"default-paper", "Tabloid", &DefaultPaper, 8},
        {"message_bar", "left", &MessageBarPosition, 2},
        {"message_bar", "", &MessageBarPosition, 1},
        {"display-metafile", "Fast Rough", &DisplayMetafile, 3},
    };
    for (const Case& c : cases)
    {
        WriteFile(std::string(c.key) + "=" + c.text + "\r\n");
        LoadSettings();
        EXPECT_EQ(c.value, *c.variable) << c.key << "=" << c.text;
    }
}

// Every paper written under its first name reads back as the same paper, blanks and all.
TEST_F(SettingsTest, EveryPaperRoundTrips)
{
    for (int paper = 0; paper <= 27; ++paper)
    {
        // Emptied for each paper, so that the load starts from the standard value and the save
        // cannot find the paper of the round before.
        scratch.WriteBytes("pn.ini", "");
        LoadSettings();
        // Paper 1 is the standard value, which a save after an empty file would not write; 0 is
        // tried in its place.
        DefaultPaper = paper == 1 ? 0 : paper;
        SaveSettings();
        // No paper has this number, so the value checked can only come from the load.
        DefaultPaper = -1;
        LoadSettings();
        EXPECT_EQ(paper == 1 ? 0 : paper, DefaultPaper) << Value("default-paper");
    }
}

TEST_F(SettingsTest, StringsAndTheirLimits)
{
    // Longer than a stored string may be. The load must then give an empty directory, not one cut
    // short, which would name a different folder.
    std::string tooLong(300, 'd');
    WriteFile("gengo=令和\r\ndocument-directory=" + tooLong + "\r\ndefault-ansi-font=Arial\r\n");
    LoadSettings();
    EXPECT_STREQ("令和", Gengo);
    EXPECT_STREQ("", DocumentDirectory);
    EXPECT_STREQ("Arial", DefaultAnsiFont);
    DefaultAnsiFont = "";
    SaveSettings();
    // Looked for in the raw bytes, since Value would return the single blank trimmed to "".
    EXPECT_NE(std::string::npos, File().find("default-ansi-font= \r\n")) << "an empty value is one blank";
    // A folder whose name ends in a blank is the folder the next start goes back to.
    DocumentDirectory = "Z:\\docs\\draft ";
    SaveSettings();
    LoadSettings();
    EXPECT_STREQ("Z:\\docs\\draft ", DocumentDirectory);
}

// Pushing "b" onto a, b, c gives b, a, c: the old place is closed, so no text is listed twice.
// Pushing the text already in front changes nothing and leaves the list unmodified.
TEST_F(SettingsTest, HistoryPushMovesAnEntryToTheFront)
{
    HistoryList list;
    list.Push("c");
    list.Push("b");
    list.Push("a");
    list.SetModified(false);
    list.Push("b");
    EXPECT_STREQ("b", list.GetAt(0));
    EXPECT_STREQ("a", list.GetAt(1));
    EXPECT_STREQ("c", list.GetAt(2));
    EXPECT_STREQ("", list.GetAt(3));
    EXPECT_TRUE(list.IsModified());
    list.SetModified(false);
    list.Push("b");
    EXPECT_FALSE(list.IsModified());
    // The list holds ten entries. Twelve pushes of "0" to "11" drop the older texts and also "0"
    // and "1", leaving "11" first and "2" last; an index beyond either end is taken as the nearest
    // end.
    for (int i = 0; i < 12; ++i)
        list.Push(std::to_string(i).c_str());
    EXPECT_STREQ("11", list.GetAt(0));
    EXPECT_STREQ("2", list.GetAt(9));
    EXPECT_STREQ("2", list.GetAt(99));
    EXPECT_STREQ("11", list.GetAt(-3));
}

TEST_F(SettingsTest, HistoriesLoadWithoutDuplicatesAndSaveWhenChanged)
{
    // The second a.pn, the missing file3 and the overlong file5 are all passed over, and the rest
    // closes up to a, b, c without gaps.
    WriteFile("file0=a.pn\r\nfile1=b.pn\r\nfile2=a.pn\r\nfile4=c.pn\r\nfile5=" + std::string(300, 'p') +
              "\r\npicture-file0=logo.bmp\r\n");
    LoadSettings();
    EXPECT_STREQ("a.pn", RecentFiles.GetAt(0));
    EXPECT_STREQ("b.pn", RecentFiles.GetAt(1));
    EXPECT_STREQ("c.pn", RecentFiles.GetAt(2));
    EXPECT_STREQ("", RecentFiles.GetAt(3));
    EXPECT_STREQ("logo.bmp", PictureFiles.GetAt(0));
    SaveSettings();
    EXPECT_EQ("b.pn", Value("file1")) << "nothing changed, nothing written";
    RecentFiles.Push("c.pn");
    PictureFiles.Push("new.bmp");
    SaveSettings();
    EXPECT_EQ("c.pn", Value("file0"));
    EXPECT_EQ("a.pn", Value("file1"));
    EXPECT_EQ("b.pn", Value("file2"));
    // A changed history is written over all ten keys, with empty values after its last entry.
    // Otherwise the old file4=c.pn would come back at the next load.
    EXPECT_EQ("", Value("file3"));
    EXPECT_EQ("", Value("file9"));
    EXPECT_EQ("logo.bmp", Value("picture-file0")) << "picture files are never written back";
}

// A search for a quoted text comes back with its quotes.
const PnDialogItem ComboItems[] = {
    {"combobox", 300, "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 7, 7, 120, 80, 0},
};
const PnDialogTemplate ComboTemplate = {"HistoryComboTest", "検索", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 134,
                                        30, "ＭＳ Ｐゴシック", 9, nullptr, nullptr, ComboItems, 1};

TEST_F(SettingsTest, HistoryFillsACombo)
{
    PnRegisterDialogTemplate(&ComboTemplate);
    HWND dialog = CreateDialogParamA(AppInstance, "HistoryComboTest", nullptr, nullptr, 0);
    ASSERT_NE(nullptr, dialog);
    // An entry left from before; the count of 2 below shows that FillCombo empties the list first.
    SendDlgItemMessageA(dialog, 300, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("old"));
    HistoryList list;
    list.Push("二番");
    list.Push("一番");
    list.FillCombo(dialog, 300);
    ASSERT_EQ(2, SendDlgItemMessageA(dialog, 300, CB_GETCOUNT, 0, 0));
    // CB_GETLBTEXT is told no buffer size, so the buffer has to be longer than any entry read into
    // it.
    char text[64];
    SendDlgItemMessageA(dialog, 300, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ("一番", text);
    SendDlgItemMessageA(dialog, 300, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ("二番", text);
    ClearCombo(dialog, 300);
    EXPECT_EQ(0, SendDlgItemMessageA(dialog, 300, CB_GETCOUNT, 0, 0));
    DestroyWindow(dialog);
}

TEST_F(SettingsTest, QuotedSearchTextsRoundTrip)
{
    LoadSettings();
    SearchTexts.Push("plain");
    SearchTexts.Push("\"引用\"");
    SearchTexts.Push("'single'");
    // Blanks at either end would be trimmed by the reader: a search for blanks, a file name
    // that ends in one.
    SearchTexts.Push("  ");
    SearchTexts.Push(" 前 後\t");
    RecentFiles.Push("Z:\\docs\\memo .pn ");
    SaveSettings();
    // Emptied so that the texts checked after the load can only have come from the file.
    SearchTexts.Clear();
    RecentFiles.Clear();
    LoadSettings();
    EXPECT_STREQ(" 前 後\t", SearchTexts.GetAt(0));
    EXPECT_STREQ("  ", SearchTexts.GetAt(1));
    EXPECT_STREQ("'single'", SearchTexts.GetAt(2));
    EXPECT_STREQ("\"引用\"", SearchTexts.GetAt(3));
    EXPECT_STREQ("plain", SearchTexts.GetAt(4));
    EXPECT_STREQ("Z:\\docs\\memo .pn ", RecentFiles.GetAt(0));
}

TEST_F(SettingsTest, DamagedFileGivesStandardValuesAndStaysUntilSaved)
{
    // The section header does not start its line and is never closed, so there is no section "pn3"
    // and the No below it is not read. The save then finds no change and must leave these bytes
    // alone.
    std::string damaged = "\xFF\xFE garbage [pn3\r\nstartup-maxed=No\x01\x02\r\n";
    scratch.WriteBytes("pn.ini", damaged);
    LoadSettings();
    EXPECT_EQ(1, StartupMaxed);
    SaveSettings();
    EXPECT_EQ(damaged, File());
}

// The call-list functions work in the settings buffer, so it is allocated after the base set-up
// and freed before the base tear-down.
class CallListTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        ASSERT_TRUE(AllocSettingsBuffer());
    }
    void TearDown() override
    {
        FreeSettingsBuffer();
        SettingsTest::TearDown();
    }

    struct Parsed
    {
        // Own copies of the strings, so a parsed call does not depend on the record that the next
        // CallListNext fills again.
        std::string name;
        std::vector<std::string> arguments;  // strings quoted, numbers as digits
    };
    // CallListLoad sets the text and each CallListNext takes one call from it until none is left.
    // Strings come back in quotes, so the text "60" and the number 60 cannot be confused.
    static std::vector<Parsed> ReadAll(const char* text)
    {
        CallListLoad(text);
        std::vector<Parsed> calls;
        CallRecord call;
        while (CallListNext(&call))
        {
            Parsed parsed{call.name, {}};
            for (int i = 0; i < call.argumentCount; ++i)
                parsed.arguments.push_back(call.arguments[i].isString ? "\"" + std::string(call.arguments[i].text) + "\""
                                                                      : std::to_string(call.arguments[i].number));
            calls.push_back(parsed);
            // Ends the loop if damaged text makes the reader return calls without moving on; the
            // longest text here has four.
            if (calls.size() > 100)
                break;
        }
        return calls;
    }
};

TEST_F(CallListTest, CallsRoundTripWithEscapedQuotesAndBackslashes)
{
    // The order for writing: CallListBegin, one append for each call, then CallListWriteEnd with
    // the key to store the text under. Each argument gives whether it is a string, then its
    // number, then its text.
    CallListBegin();
    CallRecord visible = {"visible", 1, {{false, 1, nullptr}}};
    CallRecord size = {"size", 2, {{false, 4, nullptr}, {false, -4, nullptr}}};
    CallRecord button = {"text-button", 3, {{true, 0, "say \"表\" \\ ソ"}, {true, 0, "char-bold"}, {false, 60, nullptr}}};
    CallRecord bare = {"twist", 0, {}};
    CallListAppend(visible);
    CallListAppend(size);
    CallListAppend(button);
    CallListAppend(bare);
    std::string text = CallListText();
    // Byte by byte: the trail byte 0x5C of "表" and "ソ" is escaped as a backslash is.
    EXPECT_EQ(0u, text.find(" visible(1) size(4, -4) text-button(\"say \\\"\x95\\\\\\\" \\\\ \x83\\\\\", \"char-bold\", 60) twist"));
    CallListWriteEnd("top-ribbon-0");
    LoadSettings();
    ASSERT_TRUE(AllocSettingsBuffer());
    std::string stored = ReadProfileValue("top-ribbon-0");
    auto calls = ReadAll(stored.c_str());
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ("visible", calls[0].name);
    EXPECT_EQ((std::vector<std::string>{"4", "-4"}), calls[1].arguments);
    EXPECT_EQ("text-button", calls[2].name);
    EXPECT_EQ((std::vector<std::string>{"\"say \"表\" \\ ソ\"", "\"char-bold\"", "\"60\""}).size(),
              calls[2].arguments.size());
    EXPECT_EQ("\"say \"表\" \\ ソ\"", calls[2].arguments[0]);
    EXPECT_EQ("60", calls[2].arguments[2]);
    EXPECT_EQ("twist", calls[3].name);
    EXPECT_TRUE(calls[3].arguments.empty());
}

TEST_F(CallListTest, DamagedTextsEndCleanly)
{
    // The reader must stop at the end of the text even inside an open string or after a lone
    // backslash, and still return the call it had begun. Surplus arguments are skipped up to the
    // closing parenthesis, so the b that follows is found.
    struct Case
    {
        const char* text;
        size_t calls;
    } cases[] = {
        {" a(\"never closed", 1},
        {" a(\"ends in a backslash\\", 1},
        {" a(1, 2", 1},
        {" a(1,,2) b", 2},
        {" a(1, 2, 3, 4, 5, 6, 7, 8, 9) b(x)", 2},
        {" a (1) b", 2},
        {"", 0},
        {"   ", 0},
        {"(", 1},
        {" a(99999999999999999999)", 1},
    };
    for (const Case& c : cases)
    {
        auto calls = ReadAll(c.text);
        EXPECT_EQ(c.calls, calls.size()) << c.text;
    }
    auto many = ReadAll(" a(1, 2, 3, 4, 5, 6, 7, 8, 9)");
    // A call keeps seven arguments at most; the eighth and ninth are dropped.
    EXPECT_EQ(7u, many[0].arguments.size());
    auto spaced = ReadAll(" a (1) b");
    EXPECT_EQ((std::vector<std::string>{"1"}), spaced[0].arguments);
    // A number too large for an int stops at the largest one and does not wrap round.
    EXPECT_EQ("2147483647", ReadAll(" a(99999999999999999999)")[0].arguments[0]);
}

TEST_F(CallListTest, AppendsThatDoNotFitAreDropped)
{
    CallListBegin();
    std::string long40(40, 'x');
    CallRecord call = {"text-button", 1, {{true, 0, long40.c_str()}}};
    // One call takes 56 bytes, 16 around the 40 letters, so a thousand ask for 56000, meant to be
    // more than the buffer holds.
    for (int i = 0; i < 1000; ++i)
        CallListAppend(call);
    size_t length = std::strlen(CallListText());
    EXPECT_LT(length, size_t(SettingsBufferSize));
    // A remainder would mean a call cut in the middle, which would be read back as a damaged one.
    EXPECT_EQ(0u, length % std::string(" text-button(\"" + long40 + "\")").size()) << "only whole calls";
    // The full buffer must still be accepted for writing.
    CallListWriteEnd("big-toolbox-0");
}

} // namespace
