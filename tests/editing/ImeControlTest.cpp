// The input method as the program controls it: the one context of the main window, its open
// status across activation and minimising, the composition font and window, word registration,
// and committed text reaching the typing handler.
#include "tests/editing/EditorTestSupport.h"

#include "platform/testing/InputMethod.h"
#include "platform/win32/Ime.h"
#include "platform/win32/Strings.h"
#include "shell/Application.h"

namespace {

constexpr int CommandImeRegister = 0x2125;
constexpr int CommandImeToggle = 0x2127;

// Stands in for the document window's procedure: keys and the input method's reports go to the
// current editor's typing handler.
LRESULT ForwardingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == WM_CHAR || message == WM_IME_REPORT) && CurrentDocumentWindow)
    {
        const LRESULT taken =
            CurrentDocumentWindow->GetEditController()->GetTypingHandler()->CharInput(message, wParam, lParam);
        if (message == WM_IME_REPORT && !taken)
            return DefWindowProcA(hwnd, message, wParam, lParam);
        return taken;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ImeControlTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ResetImeControl();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = ForwardingProc;
        windowClass.hInstance = AppInstance;
        windowClass.lpszClassName = "PnImeTestFrame";
        UnregisterClassA("PnImeTestFrame", AppInstance);
        RegisterClassA(&windowClass);
        frame_ = CreateWindowExA(0, "PnImeTestFrame", "Pennaril", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 300,
                                 nullptr, nullptr, AppInstance, nullptr);
        ASSERT_NE(nullptr, frame_);
        SetFocus(frame_);
        ImeAttach(frame_);
    }
    void TearDown() override
    {
        ResetImeControl();
        EditorTest::TearDown();
    }
    static COMPOSITIONFORM Placed()
    {
        COMPOSITIONFORM form = {};
        ImmGetCompositionWindow(ImmGetContext(GetFocus()), &form);
        return form;
    }
    static int SystemFontAscent()
    {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        TEXTMETRICA metrics = {};
        GetTextMetricsA(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return metrics.tmAscent;
    }

    HWND frame_ = nullptr;
};

TEST_F(ImeControlTest, TheToggleOpensAndClosesTheOneContext)
{
    Open("");
    EXPECT_EQ(0, IsImeOpen());
    Route(CommandImeToggle);
    EXPECT_EQ(1, IsImeOpen());
    EXPECT_TRUE(ImmGetOpenStatus(ImmGetContext(frame_)));
    Route(CommandImeToggle);
    EXPECT_EQ(0, IsImeOpen());
}

TEST_F(ImeControlTest, SwitchingApplicationsKeepsTheStatusExceptAtTheFirstActivation)
{
    SetImeOpen(1);
    // Before the first activation nothing is kept, and the status stays as start-up left it.
    ImeOnDeactivate();
    EXPECT_EQ(1, IsImeOpen());
    ImeOnActivate();
    EXPECT_EQ(1, IsImeOpen());
    ImeOnDeactivate();
    EXPECT_EQ(0, IsImeOpen());
    ImeOnActivate();
    EXPECT_EQ(1, IsImeOpen());
    // A closed IME stays closed across the switch.
    CloseIme();
    ImeOnDeactivate();
    ImeOnActivate();
    EXPECT_EQ(0, IsImeOpen());
}

TEST_F(ImeControlTest, MinimisingClosesTheImeAndRestoringReopensIt)
{
    SetImeOpen(1);
    ImeSaveOpen();
    CloseIme();
    EXPECT_EQ(0, IsImeOpen());
    ImeRestoreOpen();
    EXPECT_EQ(1, IsImeOpen());
}

TEST_F(ImeControlTest, TheCompositionWindowStartsAtTheTopOfTheCaretsLine)
{
    const RECT area = {10, 10, 200, 100};
    SetImeCompositionWindow(area, POINT{50, 60}, 12, false);
    COMPOSITIONFORM form = Placed();
    EXPECT_EQ(DWORD(CFS_RECT), form.dwStyle);
    EXPECT_EQ(50, form.ptCurrentPos.x);
    EXPECT_EQ(48, form.ptCurrentPos.y);
    EXPECT_EQ(10, form.rcArea.top);

    // Vertical: to the right; an area that would not hold the point grows to it.
    SetImeCompositionWindow(area, POINT{195, 60}, 12, true);
    form = Placed();
    EXPECT_EQ(207, form.ptCurrentPos.x);
    EXPECT_EQ(207, form.rcArea.right);

    // In system-font mode the offset is the system font's ascent.
    SetImeSystemFontMode(1);
    SetImeCompositionWindow(area, POINT{50, 60}, 12, false);
    EXPECT_EQ(60 - SystemFontAscent(), Placed().ptCurrentPos.y);
}

TEST_F(ImeControlTest, TheCompositionFontIsHeldUntilReplacedAndNeverGivenInSystemFontMode)
{
    LOGFONTA mincho = {};
    mincho.lfHeight = -20;
    mincho.lfCharSet = SHIFTJIS_CHARSET;
    lstrcpynA(mincho.lfFaceName, "@ＭＳ 明朝", LF_FACESIZE);
    HFONT first = CreateFontIndirectA(&mincho);
    SetImeCompositionFont(first);
    LOGFONTA given = {};
    ImmGetCompositionFontA(ImmGetContext(frame_), &given);
    EXPECT_STREQ("@ＭＳ 明朝", given.lfFaceName);

    mincho.lfHeight = -30;
    HFONT second = CreateFontIndirectA(&mincho);
    SetImeCompositionFont(second);
    // The first was deleted when the second replaced it.
    LOGFONTA probe = {};
    EXPECT_EQ(0, GetObjectA(first, sizeof probe, &probe));

    SetImeSystemFontMode(1);
    EXPECT_EQ(0, GetObjectA(second, sizeof probe, &probe));
    lstrcpynA(mincho.lfFaceName, "ＭＳ ゴシック", LF_FACESIZE);
    HFONT third = CreateFontIndirectA(&mincho);
    SetImeCompositionFont(third);
    ImmGetCompositionFontA(ImmGetContext(frame_), &given);
    EXPECT_STRNE("ＭＳ ゴシック", given.lfFaceName);
    // The caller keeps its font.
    EXPECT_NE(0, GetObjectA(third, sizeof probe, &probe));
    DeleteObject(third);
}

TEST_F(ImeControlTest, RegisteringAWordOpensTheImesDialogWithTheSelectedWord)
{
    Open("漢字 more");
    Select({{0, 0, 0, 2}});
    Route(CommandImeRegister);
    const auto calls = pn::testing::ImeConfigureCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(DWORD(IME_CONFIG_REGISTERWORD), calls[0].mode);
    EXPECT_EQ("漢字", calls[0].word);
    EXPECT_EQ(frame_, calls[0].owner);
}

TEST_F(ImeControlTest, CommittedTextIsTypedAtEverySelectionAsOneText)
{
    Open("ab\ncd");
    Select({{0, 1, 0, 1}, {1, 2, 1, 2}});
    pn::testing::SwitchInputMethod(true);
    ASSERT_TRUE(pn::testing::StartComposition());
    pn::testing::UpdateComposition("にほん");
    pn::testing::CommitComposition("日本");
    pn::testing::RunUntilIdle();
    EXPECT_EQ("a日本b\ncd日本", Text());
    int count = 0;
    GetAgainText(&count);
    EXPECT_EQ(2, count);
}

}  // namespace
