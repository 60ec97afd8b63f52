// MessageBoxA as a dialog of the layer: the buttons of each type, the default, Escape, and how
// the box looks on the headless screen.
#include "tests/platform/DialogTestSupport.h"

#include "platform/testing/Headless.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

using namespace dialogtest;

namespace {

class MessageBoxTest : public DialogTest {
protected:
    // The ids of the buttons the box shows, left to right.
    static std::vector<int> ShownButtons(HWND box)
    {
        std::vector<std::pair<int, int>> placed;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char name[16];
            GetClassNameA(child, name, sizeof name);
            if (std::string(name) != "button" || !IsWindowVisible(child)) continue;
            RECT rect;
            GetWindowRect(child, &rect);
            placed.push_back({int(rect.left), GetDlgCtrlID(child)});
        }
        std::sort(placed.begin(), placed.end());
        std::vector<int> ids;
        for (auto& p : placed) ids.push_back(p.second);
        return ids;
    }

    static std::string PicturePath(const std::string& name)
    {
        if (const char* root = std::getenv("PENNARIL_TEST_ROOT")) {
            std::filesystem::create_directories(root);
            return std::string(root) + "/" + name;
        }
        return (std::filesystem::temp_directory_path() / ("pn-" + name)).string();
    }

    // The static that shows the message.
    static HWND MessageText(HWND box)
    {
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char name[16];
            GetClassNameA(child, name, sizeof name);
            if (std::string(name) == "static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
                return child;
        }
        return nullptr;
    }
};

// Pixels of a text's ink: those that are not the face colour the box is painted in.
int InkIn(const pn::testing::ScreenImage& image, const RECT& area, COLORREF face, RECT* extent)
{
    int ink = 0;
    *extent = RECT{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (image.At(x, y) == face) continue;
            ++ink;
            extent->left = std::min<LONG>(extent->left, x);
            extent->top = std::min<LONG>(extent->top, y);
            extent->right = std::max<LONG>(extent->right, x + 1);
            extent->bottom = std::max<LONG>(extent->bottom, y + 1);
        }
    return ink;
}

TEST_F(MessageBoxTest, EachTypeShowsItsButtonsAndEnterAnswersTheFirst)
{
    struct Case {
        UINT type;
        std::vector<int> buttons;
    } cases[] = {
        {MB_OK, {IDOK}},
        {MB_OKCANCEL, {IDOK, IDCANCEL}},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
        {MB_YESNO, {IDYES, IDNO}},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
    };
    for (const Case& c : cases) {
        std::vector<int> shown;
        pn::testing::WhenIdle([&] {
            HWND box = GetActiveWindow();
            shown = ShownButtons(box);
            Press(VK_RETURN);
            return true;
        });
        EXPECT_EQ(c.buttons.front(), MessageBoxA(nullptr, "本文", "題名", c.type)) << c.type;
        EXPECT_EQ(c.buttons, shown) << c.type;
    }
}

TEST_F(MessageBoxTest, DefaultButtonBitsMoveTheDefault)
{
    pn::testing::WhenIdle([] {
        Press(VK_RETURN);
        return true;
    });
    EXPECT_EQ(IDNO, MessageBoxA(nullptr, "保存しますか?", "Pennaril", MB_YESNOCANCEL | MB_DEFBUTTON2));
}

TEST_F(MessageBoxTest, EscapeAnswersCancelOrNoOrOk)
{
    struct Case {
        UINT type;
        int answer;
    } cases[] = {{MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL}, {MB_YESNO, IDNO}};
    for (const Case& c : cases) {
        pn::testing::WhenIdle([] {
            Press(VK_ESCAPE);
            return true;
        });
        EXPECT_EQ(c.answer, MessageBoxA(nullptr, "本文", nullptr, c.type | MB_ICONQUESTION)) << c.type;
    }
}

TEST_F(MessageBoxTest, MnemonicsAndClicksAnswer)
{
    pn::testing::WhenIdle([] {
        Press('N');
        return true;
    });
    EXPECT_EQ(IDNO, MessageBoxA(nullptr, "本文", nullptr, MB_YESNO));
    pn::testing::WhenIdle([] {
        HWND box = GetActiveWindow();
        Click(GetDlgItem(box, IDCANCEL));
        return true;
    });
    EXPECT_EQ(IDCANCEL, MessageBoxA(nullptr, "本文", nullptr, MB_OKCANCEL));
}

TEST_F(MessageBoxTest, UnattendedBoxesGiveTheTestsAnswerAndAreRecorded)
{
    pn::testing::AnswerMessageBoxes(IDNO);
    EXPECT_EQ(IDNO, MessageBoxA(nullptr, "上書きしますか?", "確認", MB_YESNO));
    std::vector<pn::testing::MessageBoxCall> calls = pn::testing::MessageBoxCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("上書きしますか?", calls[0].text);
    EXPECT_EQ(UINT(MB_YESNO), calls[0].type);
}

TEST_F(MessageBoxTest, OwnerIsDisabledWhileTheBoxShows)
{
    WNDCLASSA owner{};
    owner.lpfnWndProc = &DefWindowProcA;
    owner.lpszClassName = "BoxOwner";
    RegisterClassA(&owner);
    HWND main = CreateWindowExA(0, "BoxOwner", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                nullptr, nullptr, nullptr);
    bool enabledMeanwhile = true;
    HWND boxOwner = nullptr;
    pn::testing::WhenIdle([&] {
        enabledMeanwhile = IsWindowEnabled(main) != FALSE;
        boxOwner = GetWindow(GetActiveWindow(), GW_OWNER);
        Press(VK_RETURN);
        return true;
    });
    MessageBoxA(main, "本文", nullptr, MB_OK);
    EXPECT_FALSE(enabledMeanwhile);
    EXPECT_EQ(main, boxOwner);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(main, GetActiveWindow());
    DestroyWindow(main);
    UnregisterClassA("BoxOwner", nullptr);
}

TEST_F(MessageBoxTest, DrawnOnTheHeadlessScreen)
{
    std::string path = (std::filesystem::temp_directory_path() / "pn-messagebox.png").string();
    if (const char* root = std::getenv("PENNARIL_TEST_ROOT")) {
        std::filesystem::create_directories(root);
        path = std::string(root) + "/messagebox.png";
    }
    COLORREF face = 0;
    RECT rect{};
    pn::testing::WhenIdle([&] {
        HWND box = GetActiveWindow();
        GetWindowRect(box, &rect);
        RECT client;
        GetClientRect(box, &client);
        POINT corner{2, 2};
        ClientToScreen(box, &corner);
        face = pn::testing::ScreenPixel(corner.x, corner.y);
        EXPECT_TRUE(pn::testing::SaveScreen(path.c_str()));
        Press(VK_RETURN);
        return true;
    });
    MessageBoxA(nullptr, "「文書1」への変更を保存しますか?長い行は二重バイト文字の間で折り返されます。", "Pennaril",
                MB_YESNOCANCEL | MB_ICONQUESTION);
    // The box stands in the middle of the screen, on the face colour.
    EXPECT_NEAR((rect.left + rect.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 2);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), face);
    EXPECT_TRUE(std::filesystem::exists(path));
}

// A message without blanks (a long path, a Japanese sentence) wraps at the character where the
// line is full, and the box grows down for it: the whole text lies inside the box, nothing cut.
TEST_F(MessageBoxTest, LongTextWithoutBlanksWrapsAndIsDrawnWholeInsideTheBox)
{
    std::string path = "Z:\\home\\writer\\";
    for (int n = 1; path.size() < 250 - 8; ++n) path += "drafts-" + std::to_string(n) + "\\";
    path.resize(250 - 8);
    if (path.back() == '\\') path.back() = 'x';
    path += "\\link.pn";
    ASSERT_EQ(250u, path.size());
    std::string sentence;
    while (sentence.size() < 400) sentence += "保存先の書き込みが拒まれたため、文書を別の名前で保存してください。";
    sentence.resize(398);
    sentence += "。";
    ASSERT_EQ(400u, sentence.size());  // 200 double-byte characters
    struct Case {
        std::string text;
        UINT type;
        const char* picture;
    } cases[] = {
        {"「" + path + "」の保存に失敗しました。", MB_OK | MB_ICONEXCLAMATION, "messagebox-path.png"},
        {sentence, MB_YESNOCANCEL | MB_ICONQUESTION, "messagebox-sentence.png"},
        // Too tall for the screen at two thirds of its width: the box takes the screen's width.
        {sentence + sentence + sentence + sentence + sentence + sentence + sentence + sentence + sentence + sentence +
             sentence + sentence,
         MB_OK | MB_ICONHAND, "messagebox-tall.png"},
    };
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    for (const Case& c : cases) {
        RECT box{}, client{}, shown{}, measured{};
        std::string textShown;
        int inkShown = 0, inkWhole = 0, lineHeight = 0;
        RECT inkExtent{}, wholeExtent{};
        pn::testing::WhenIdle([&] {
            HWND window = GetActiveWindow();
            HWND text = MessageText(window);
            EXPECT_NE(nullptr, text);
            if (!text) return true;
            GetWindowRect(window, &box);
            GetClientRect(window, &client);
            MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
            GetWindowRect(text, &shown);
            std::string held(size_t(GetWindowTextLengthA(text)) + 1, '\0');
            GetWindowTextA(text, held.data(), int(held.size()));
            textShown = held.c_str();
            const char* buffer = textShown.c_str();
            // The layer's own measure of the text wrapped in the static's width.
            HFONT font = reinterpret_cast<HFONT>(SendMessageA(text, WM_GETFONT, 0, 0));
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
            TEXTMETRICA metrics{};
            GetTextMetricsA(dc, &metrics);
            lineHeight = metrics.tmHeight;
            measured = RECT{0, 0, shown.right - shown.left, 0};
            const UINT format = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;
            DrawTextA(dc, buffer, -1, &measured, format | DT_CALCRECT);
            // The same text drawn where nothing can cut it, beside the screen's pixels.
            const int spare = 40;
            const int canvasWidth = shown.right - shown.left + spare, canvasHeight = measured.bottom + spare;
            HDC screenDc = GetDC(nullptr);
            HBITMAP canvas = CreateCompatibleBitmap(screenDc, canvasWidth, canvasHeight);
            ReleaseDC(nullptr, screenDc);
            HGDIOBJ oldBitmap = SelectObject(dc, canvas);
            RECT all{0, 0, canvasWidth, canvasHeight};
            HBRUSH faceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
            FillRect(dc, &all, faceBrush);
            DeleteObject(faceBrush);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            RECT place{0, 0, shown.right - shown.left, measured.bottom};
            DrawTextA(dc, buffer, -1, &place, format | DT_NOCLIP);
            pn::testing::ScreenImage whole;
            whole.width = all.right;
            whole.height = all.bottom;
            for (int y = 0; y < whole.height; ++y)
                for (int x = 0; x < whole.width; ++x) whole.pixels.push_back(GetPixel(dc, x, y));
            inkWhole = InkIn(whole, all, GetSysColor(COLOR_BTNFACE), &wholeExtent);
            SelectObject(dc, oldBitmap);
            DeleteObject(canvas);
            SelectObject(dc, old);
            DeleteDC(dc);
            pn::testing::ScreenImage screen = pn::testing::CaptureScreen(false);
            inkShown = InkIn(screen, shown, GetSysColor(COLOR_BTNFACE), &inkExtent);
            EXPECT_TRUE(pn::testing::SaveScreen(PicturePath(c.picture).c_str()));
            Press(VK_ESCAPE);
            return true;
        });
        MessageBoxA(nullptr, c.text.c_str(), "Pennaril", c.type);
        const std::string label = c.picture;
        EXPECT_EQ(c.text, textShown) << label;
        // The box on the screen, the text's static inside its client area.
        EXPECT_GE(box.left, 0) << label;
        EXPECT_GE(box.top, 0) << label;
        EXPECT_LE(box.right, screenWidth) << label;
        EXPECT_LE(box.bottom, screenHeight) << label;
        EXPECT_TRUE(shown.left >= client.left && shown.top >= client.top && shown.right <= client.right &&
                    shown.bottom <= client.bottom)
            << label;
        // Wrapped in the static's width the text needs several lines, and the static holds them all.
        EXPECT_LE(measured.right, shown.right - shown.left) << label;
        EXPECT_LE(measured.bottom, shown.bottom - shown.top) << label;
        EXPECT_GE(measured.bottom, 3 * lineHeight) << label;
        // Every pixel of the text drawn whole is on the screen, inside the static.
        EXPECT_GT(inkWhole, 0) << label;
        EXPECT_EQ(inkWhole, inkShown) << label;
        EXPECT_EQ(wholeExtent.right - wholeExtent.left, inkExtent.right - inkExtent.left) << label;
        EXPECT_EQ(wholeExtent.bottom - wholeExtent.top, inkExtent.bottom - inkExtent.top) << label;
        EXPECT_LT(inkExtent.right, shown.right) << label;
        EXPECT_LT(inkExtent.bottom, shown.bottom) << label;
    }
}

}  // namespace
