// The input method as the program meets it: one context, the open status both ways, results as
// WM_IME_REPORT IR_STRING in global memory (or typed bytes for a window that does not take
// them), in order among the keys, the composition drawn at the composition window.
#include "tests/platform/WindowFixture.h"

#include "platform/testing/InputMethod.h"
#include "platform/user/InputContext.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace pn::testing;

class InputMethodTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        SetFocus(top);
        context = ImmGetContext(top);
        ASSERT_NE(nullptr, context);
        RunUntilIdle();
        log.clear();
    }
    void TearDown() override
    {
        ImmReleaseContext(top, context);
        WindowTest::TearDown();
    }

    // The reports and characters the window got, as text: "S" start, "E" end, "O" open,
    // "C" close, "R<text>" an IR_STRING, "c<byte>" a WM_CHAR.
    std::string Heard(HWND hwnd)
    {
        std::string out;
        for (const Delivered& d : log) {
            if (d.hwnd != hwnd) continue;
            if (d.message == WM_CHAR) out += "c" + std::to_string(d.wParam) + " ";
            if (d.message != WM_IME_REPORT) continue;
            switch (d.wParam) {
            case IR_STRINGSTART: out += "S "; break;
            case IR_STRINGEND: out += "E "; break;
            case IR_OPENCONVERT: out += "O "; break;
            case IR_CLOSECONVERT: out += "C "; break;
            case IR_STRING: out += "R "; break;
            default: out += "? ";
            }
        }
        return out;
    }
    // Answers IR_STRING by reading the string as the program does, and remembers it.
    void TakeStrings()
    {
        answers[WM_IME_REPORT] = [this](HWND hwnd, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (wParam != IR_STRING) return DefWindowProcA(hwnd, WM_IME_REPORT, wParam, lParam);
            HGLOBAL memory = reinterpret_cast<HGLOBAL>(lParam);
            const char* text = static_cast<const char*>(GlobalLock(memory));
            if (!text) return 0;
            SIZE_T size = GlobalSize(memory);
            taken.push_back(std::string(text, strnlen(text, size)));
            EXPECT_EQ(taken.back().size() + 1, size);
            GlobalUnlock(memory);
            return 1;
        };
    }

    HWND top = nullptr;
    HIMC context = nullptr;
    std::vector<std::string> taken;
};

TEST_F(InputMethodTest, OneContextServesEveryWindowAndTheLayoutIsJapanese)
{
    HWND child = Child(top, RECT{10, 10, 100, 50});
    EXPECT_EQ(context, ImmGetContext(child));
    EXPECT_EQ(nullptr, ImmGetContext(reinterpret_cast<HWND>(0x7777)));
    EXPECT_TRUE(ImmReleaseContext(child, context));
    EXPECT_FALSE(ImmReleaseContext(child, nullptr));
    EXPECT_FALSE(ImmGetOpenStatus(nullptr));
    EXPECT_NE(nullptr, GetKeyboardLayout(0));
}

// A window that takes no text has no context: its keys arrive plain, so a button's or a message
// box's letters answer it whatever the input method's status. Only edits that take any text
// have it; the open status is the program's and stays as it was while the focus is away.
TEST_F(InputMethodTest, WindowsThatTakeNoTextHaveNoContext)
{
    struct Case {
        const char* className;
        DWORD style;
        bool hasContext;
    };
    const Case cases[] = {
        {"edit", ES_AUTOHSCROLL, true},
        {"edit", ES_MULTILINE, true},
        {"edit", ES_NUMBER, false},
        {"edit", ES_READONLY, false},
        {"button", BS_PUSHBUTTON, false},
        {"button", BS_AUTOCHECKBOX, false},
        {"button", BS_AUTORADIOBUTTON, false},
        {"static", SS_LEFT, false},
        {"listbox", LBS_NOTIFY, false},
        {"combobox", CBS_DROPDOWNLIST, false},
        {"scrollbar", SBS_HORZ, false},
    };
    ImmSetOpenStatus(context, TRUE);
    for (const Case& c : cases) {
        HWND control = CreateWindowExA(0, c.className, "", WS_CHILD | WS_VISIBLE | c.style, 10, 10, 100, 24, top,
                                       reinterpret_cast<HMENU>(5), nullptr, nullptr);
        ASSERT_NE(nullptr, control) << c.className;
        SetFocus(control);
        EXPECT_EQ(c.hasContext ? context : nullptr, ImmGetContext(control)) << c.className << " " << c.style;
        EXPECT_EQ(c.hasContext, pn::user::InputContext::Get().FocusTakesText()) << c.className << " " << c.style;
        DestroyWindow(control);
    }
    HWND dialog = CreateWindowExA(0, WC_DIALOG, "", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, top, nullptr, nullptr,
                                  nullptr);
    EXPECT_EQ(nullptr, ImmGetContext(dialog));
    DestroyWindow(dialog);
    SetFocus(top);
    EXPECT_TRUE(pn::user::InputContext::Get().FocusTakesText());
    EXPECT_TRUE(ImmGetOpenStatus(context)) << "the focus away and back leaves the status alone";
}

TEST_F(InputMethodTest, AContextIsTakenFromAWindowAndGivenBack)
{
    HWND edit = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 24, top, nullptr, nullptr, nullptr);
    EXPECT_EQ(context, ImmAssociateContext(edit, nullptr));
    EXPECT_EQ(nullptr, ImmGetContext(edit));
    EXPECT_EQ(nullptr, ImmAssociateContext(edit, context));
    EXPECT_EQ(context, ImmGetContext(edit));
    // Made read-only and writable again, an edit follows.
    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    EXPECT_EQ(nullptr, ImmGetContext(edit));
    SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
    EXPECT_EQ(context, ImmGetContext(edit));
    EXPECT_EQ(nullptr, ImmAssociateContext(reinterpret_cast<HWND>(0x7777), nullptr));
}

TEST_F(InputMethodTest, OpenStatusFollowsTheProgramAndTheInputMethod)
{
    EXPECT_FALSE(ImmGetOpenStatus(context));
    EXPECT_TRUE(ImmSetOpenStatus(context, TRUE));
    EXPECT_TRUE(ImmGetOpenStatus(context));
    ImmSetOpenStatus(context, TRUE);  // no change, no report
    SwitchInputMethod(false);         // the user switches it off in the input method
    EXPECT_FALSE(ImmGetOpenStatus(context));
    SwitchInputMethod(true);
    EXPECT_TRUE(ImmGetOpenStatus(context));
    RunUntilIdle();
    EXPECT_EQ("O C O ", Heard(top));
}

TEST_F(InputMethodTest, CommittedTextArrivesAsOneStringInGlobalMemory)
{
    TakeStrings();
    ImmSetOpenStatus(context, TRUE);
    ASSERT_TRUE(StartComposition());
    UpdateComposition("にほんご");
    EXPECT_TRUE(IsComposing());
    CommitComposition("日本語");
    EXPECT_FALSE(IsComposing());
    RunUntilIdle();
    ASSERT_EQ(1u, taken.size());
    EXPECT_EQ("日本語", taken[0]);
    EXPECT_EQ("O R ", Heard(top));  // taken: no characters follow
}

TEST_F(InputMethodTest, TextNotTakenArrivesAsTypedBytesBetweenTheReports)
{
    ImmSetOpenStatus(context, TRUE);
    CommitComposition("aあ");
    RunUntilIdle();
    // The end report comes before the last character, so a collecting window takes all at once.
    std::string lead = std::to_string(BYTE("あ"[0])), trail = std::to_string(BYTE("あ"[1]));
    EXPECT_EQ("O R S c97 E c" + lead + " c" + trail + " ", Heard(top));
}

TEST_F(InputMethodTest, ResultsKeepTheirPlaceAmongTheKeys)
{
    TakeStrings();
    ImmSetOpenStatus(context, TRUE);
    TypeText("a");
    CommitComposition("漢字");
    TypeText("b");
    RunUntilIdle();
    EXPECT_EQ("O c97 R c98 ", Heard(top));
}

TEST_F(InputMethodTest, ResultsReachAnEditControlAsItsText)
{
    HWND edit = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, top,
                                reinterpret_cast<HMENU>(5), nullptr, nullptr);
    ASSERT_NE(nullptr, edit);
    SetFocus(edit);
    ImmSetOpenStatus(context, TRUE);
    TypeText("x");
    CommitComposition("変換");
    RunUntilIdle();
    char text[64] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ("x変換", text);
}

TEST_F(InputMethodTest, ClosingWhileComposingCommitsWhatWasTyped)
{
    TakeStrings();
    ImmSetOpenStatus(context, TRUE);
    StartComposition();
    UpdateComposition("かな");
    ImmSetOpenStatus(context, FALSE);
    EXPECT_FALSE(IsComposing());
    RunUntilIdle();
    ASSERT_EQ(1u, taken.size());
    EXPECT_EQ("かな", taken[0]);
}

TEST_F(InputMethodTest, SwitchedOffOrGoneInputMethodDropsItsCompositionAndKeysStillType)
{
    TakeStrings();
    ImmSetOpenStatus(context, TRUE);
    StartComposition();
    UpdateComposition("かな");
    SwitchInputMethod(false);
    EXPECT_FALSE(IsComposing());
    EXPECT_FALSE(StartComposition());  // nothing composes while it is off

    SwitchInputMethod(true);
    StartComposition();
    UpdateComposition("か");
    pn::user::InputContext::Get().InputMethodGone();
    EXPECT_FALSE(IsComposing());
    EXPECT_FALSE(ImmGetOpenStatus(context));
    TypeText("k");
    RunUntilIdle();
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ("O C O C c107 ", Heard(top));
}

TEST_F(InputMethodTest, WordRegistrationIsRefusedAndRecorded)
{
    char word[] = "単語";
    REGISTERWORDA registration{nullptr, word};
    EXPECT_FALSE(ImmConfigureIMEA(GetKeyboardLayout(0), top, IME_CONFIG_REGISTERWORD, &registration));
    auto calls = ImeConfigureCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(top, calls[0].owner);
    EXPECT_EQ(DWORD(IME_CONFIG_REGISTERWORD), calls[0].mode);
    EXPECT_EQ("単語", calls[0].word);
}

TEST_F(InputMethodTest, CompositionFontAndWindowAreKept)
{
    LOGFONTA font{};
    EXPECT_FALSE(ImmGetCompositionFontA(context, &font));
    font.lfHeight = -20;
    std::strcpy(font.lfFaceName, "@ＭＳ 明朝");
    EXPECT_TRUE(ImmSetCompositionFontA(context, &font));
    LOGFONTA back{};
    EXPECT_TRUE(ImmGetCompositionFontA(context, &back));
    EXPECT_STREQ("@ＭＳ 明朝", back.lfFaceName);

    COMPOSITIONFORM form{CFS_RECT, POINT{30, 40}, RECT{0, 0, 200, 100}};
    EXPECT_TRUE(ImmSetCompositionWindow(context, &form));
    COMPOSITIONFORM got{};
    EXPECT_TRUE(ImmGetCompositionWindow(context, &got));
    EXPECT_EQ(30, got.ptCurrentPos.x);
    EXPECT_EQ(200, got.rcArea.right);
    EXPECT_FALSE(ImmSetCompositionWindow(context, nullptr));
}

// ---------------------------------------------------------------- what is drawn

class CompositionDrawingTest : public InputMethodTest {
protected:
    void SetUp() override
    {
        InputMethodTest::SetUp();
        answers[WM_ERASEBKGND] = [](HWND hwnd, WPARAM wParam, LPARAM) -> LRESULT {
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
            return 1;
        };
        InvalidateRect(top, nullptr, TRUE);
        RunUntilIdle();
        ImmSetOpenStatus(context, TRUE);
        origin = ScreenPoint(top, 0, 0);
    }
    void Place(const char* face, POINT point, RECT area, LONG escapement = 0)
    {
        LOGFONTA font{};
        font.lfHeight = -24;
        font.lfCharSet = SHIFTJIS_CHARSET;
        font.lfEscapement = font.lfOrientation = escapement;
        std::strcpy(font.lfFaceName, face);
        ImmSetCompositionFontA(context, &font);
        COMPOSITIONFORM form{CFS_RECT, point, area};
        ImmSetCompositionWindow(context, &form);
    }
    // Dark pixels (text or underline) inside a client rectangle of the window.
    int InkIn(RECT r)
    {
        ScreenImage screen = CaptureScreen(false);
        int ink = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                COLORREF c = screen.At(origin.x + x, origin.y + y);
                if (GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64) ++ink;
            }
        return ink;
    }
    COLORREF At(int x, int y) { return ScreenPixel(origin.x + x, origin.y + y, false); }
    void Save(const char* name)
    {
        if (const char* folder = std::getenv("PN_SCREENSHOTS")) SaveScreen((std::string(folder) + "/" + name).c_str());
    }

    POINT origin{};
};

TEST_F(CompositionDrawingTest, HorizontalCompositionShowsAtThePointInTheFont)
{
    Place("ＭＳ 明朝", POINT{40, 30}, RECT{20, 20, 360, 200});
    StartComposition();
    UpdateComposition("にほんごを", -1, 0, 8);  // the first four characters are the target clause
    Save("composition-horizontal.png");
    // On the window colour, right of and below the point; nothing above it or left of it.
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), At(41, 31));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), At(40 + 4 * 24 + 2, 31));
    EXPECT_GT(InkIn(RECT{40 + 4 * 24, 30, 40 + 5 * 24, 30 + 34}), 20);  // "を" and its underline
    EXPECT_EQ(0, InkIn(RECT{20, 20, 40, 30}));
    CommitComposition();
    EXPECT_EQ(At(41, 31), At(300, 150));  // gone with the composition
}

// A vertical face, and a face without a vertical twin turned down the page (as the program gives
// it for vertical text), compose down a column from the point and wrap leftward.
TEST_F(CompositionDrawingTest, AVerticalFontComposesDownwardAndWrapsInsideTheArea)
{
    struct Case {
        const char* face;
        LONG escapement;
    };
    for (const Case& c : {Case{"@ＭＳ 明朝", 0}, Case{"ＭＳ 明朝", 2700}}) {
        SCOPED_TRACE(c.face);
        Place(c.face, POINT{300, 20}, RECT{100, 20, 300, 100}, c.escapement);
        StartComposition();
        UpdateComposition("たてがきのへんかん");  // nine characters: three columns of three
        Save("composition-vertical.png");
        EXPECT_TRUE(pn::user::InputContext::Get().CompositionPlace().vertical);
        EXPECT_GT(InkIn(RECT{300 - 34, 20, 300, 100}), 40);                   // first column, left of the point
        EXPECT_GT(InkIn(RECT{300 - 3 * 34, 20, 300 - 2 * 34 + 4, 100}), 20);  // wrapped to a third column
        EXPECT_EQ(0, InkIn(RECT{301, 20, 340, 100}));
        EXPECT_EQ(0, InkIn(RECT{100, 101, 300, 140}));  // never below the area
        CancelComposition();
    }
}

TEST_F(CompositionDrawingTest, WithoutTheProgramsWindowTheCompositionFollowsTheFocusCaret)
{
    Place("ＭＳ 明朝", POINT{300, 150}, RECT{0, 0, 380, 250});
    HWND edit = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, top,
                                reinterpret_cast<HMENU>(5), nullptr, nullptr);
    SetFocus(edit);
    RunUntilIdle();
    StartComposition();
    UpdateComposition("えでぃと");
    const auto& place = pn::user::InputContext::Get().CompositionPlace();
    EXPECT_EQ(edit, place.window);
    EXPECT_LT(place.point.y, origin.y + 40);
    EXPECT_FALSE(place.vertical);
    Save("composition-edit.png");
}

}  // namespace
