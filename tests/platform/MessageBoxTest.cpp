// MessageBoxA as a dialog of the layer: the buttons of each type, the default, Escape, and how
// the box looks on the headless screen.
#include "tests/platform/DialogTestSupport.h"
#include "tests/platform/JapaneseLineEnds.h"
#include "tests/platform/TextInControl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

using namespace dialogtest;

namespace {

// Except where an answer is set beforehand, the tests here work from inside the box. MessageBoxA
// returns only once the box is answered, so a callback is handed to WhenIdle first, and it
// inspects the box and then presses a key or clicks. The callbacks may capture locals by reference
// because they run while MessageBoxA is still on the stack.
class MessageBoxTest : public DialogTest {
protected:
    // The ids of the buttons the box shows, left to right.
    static std::vector<int> ShownButtons(HWND box)
    {
        // Pairs of left edge and id. The children come in window order, which need not be the
        // order on the screen, so sorting by the left edge gives the order a user reads.
        std::vector<std::pair<int, int>> placed;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            // A longer class name is cut to fit the 16 bytes and then cannot equal "button".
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

    // With PENNARIL_TEST_ROOT set the picture goes there under its own name, and the directory is
    // made if needed. Otherwise it goes to the shared temporary directory, where the "pn-" prefix
    // sets it apart.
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
            // The icon is a static too, so the type bits of the style tell the two apart: the
            // first static that is not SS_ICON is the message. Callers must allow for nullptr.
            if (std::string(name) == "static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
                return child;
        }
        return nullptr;
    }
};

TEST_F(MessageBoxTest, EachTypeShowsItsButtonsAndEnterAnswersTheFirst)
{
    // The buttons are listed in the order expected from left to right, since the result of
    // ShownButtons is compared as a sequence.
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
            // The buttons are read before Enter is pressed, because the key closes the box and its
            // children go with it.
            shown = ShownButtons(box);
            Press(VK_RETURN);
            return true;
        });
        // No MB_DEFBUTTON bits are set, so Enter must answer with the leftmost button, which is
        // the front of the expected list.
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
    // MB_DEFBUTTON2 picks the second of Yes, No and Cancel, so Enter gives IDNO where the plain
    // type gives IDYES.
    EXPECT_EQ(IDNO, MessageBoxA(nullptr, "保存しますか?", "Pennaril", MB_YESNOCANCEL | MB_DEFBUTTON2));
}

TEST_F(MessageBoxTest, EscapeAnswersCancelOrNoOrOk)
{
    // Escape answers Cancel where there is such a button. Without one, the OK box answers IDOK and
    // the Yes/No box answers IDNO.
    struct Case {
        UINT type;
        int answer;
    } cases[] = {{MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL}, {MB_YESNO, IDNO}};
    for (const Case& c : cases) {
        pn::testing::WhenIdle([] {
            Press(VK_ESCAPE);
            return true;
        });
        // The icon bits are combined with the type and the caption is null; neither may change
        // what Escape answers.
        EXPECT_EQ(c.answer, MessageBoxA(nullptr, "本文", nullptr, c.type | MB_ICONQUESTION)) << c.type;
    }
}

TEST_F(MessageBoxTest, MnemonicsAndClicksAnswer)
{
    pn::testing::WhenIdle([] {
        // The letter is pressed alone, without Alt, and must still find the No button.
        Press('N');
        return true;
    });
    EXPECT_EQ(IDNO, MessageBoxA(nullptr, "本文", nullptr, MB_YESNO));
    pn::testing::WhenIdle([] {
        HWND box = GetActiveWindow();
        // The button is looked up by its id, so the click does not depend on where the box has
        // placed it.
        Click(GetDlgItem(box, IDCANCEL));
        return true;
    });
    EXPECT_EQ(IDCANCEL, MessageBoxA(nullptr, "本文", nullptr, MB_OKCANCEL));
}

TEST_F(MessageBoxTest, UnattendedBoxesGiveTheTestsAnswerAndAreRecorded)
{
    // With an answer set beforehand no WhenIdle callback is needed: MessageBoxA gives IDNO by
    // itself, and the call is kept in the list read below.
    pn::testing::AnswerMessageBoxes(IDNO);
    EXPECT_EQ(IDNO, MessageBoxA(nullptr, "上書きしますか?", "確認", MB_YESNO));
    std::vector<pn::testing::MessageBoxCall> calls = pn::testing::MessageBoxCalls();
    // An assertion rather than an expectation, because calls[0] below must not be read from an
    // empty list.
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
    // Starts as true, so the test also fails if the callback never runs.
    bool enabledMeanwhile = true;
    HWND boxOwner = nullptr;
    pn::testing::WhenIdle([&] {
        enabledMeanwhile = IsWindowEnabled(main) != FALSE;
        // The active window is the box at this point, and its owner must be the window passed to
        // MessageBoxA.
        boxOwner = GetWindow(GetActiveWindow(), GW_OWNER);
        Press(VK_RETURN);
        return true;
    });
    MessageBoxA(main, "本文", nullptr, MB_OK);
    EXPECT_FALSE(enabledMeanwhile);
    EXPECT_EQ(main, boxOwner);
    // Once the box has gone, the owner must take input again and be the active window.
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(main, GetActiveWindow());
    // The window goes before its class, since a class cannot be unregistered while a window of it
    // exists.
    DestroyWindow(main);
    UnregisterClassA("BoxOwner", nullptr);
}

TEST_F(MessageBoxTest, DrawnOnTheHeadlessScreen)
{
    // The same choice of place as PicturePath makes: the temporary directory unless the variable
    // names a root.
    std::string path = (std::filesystem::temp_directory_path() / "pn-messagebox.png").string();
    if (const char* root = std::getenv("PENNARIL_TEST_ROOT")) {
        std::filesystem::create_directories(root);
        path = std::string(root) + "/messagebox.png";
    }
    COLORREF face = 0;
    RECT rect{};
    pn::testing::WhenIdle([&] {
        HWND box = GetActiveWindow();
        // Screen coordinates, kept for after the call, when the window can no longer be asked. The
        // middle of this rectangle must lie within 2 pixels of the middle of the screen in the
        // horizontal direction.
        GetWindowRect(box, &rect);
        RECT client;
        GetClientRect(box, &client);
        // A point just inside the client area's top left corner, clear of icon, text and buttons,
        // so that it shows the bare background. ScreenPixel wants screen coordinates, hence the
        // conversion.
        POINT corner{2, 2};
        ClientToScreen(box, &corner);
        face = pn::testing::ScreenPixel(corner.x, corner.y);
        // The picture is saved before Enter is pressed, while the box is still on the screen.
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
// line is full, and the box grows down for it, up to the screen: the whole text lies inside the
// box, nothing cut.
TEST_F(MessageBoxTest, LongTextWithoutBlanksWrapsAndIsDrawnWholeInsideTheBox)
{
    const std::string path = PathOf250Bytes(), sentence = SentenceOf200Characters();
    // Both lengths are in bytes. The 200 characters of the sentence take two bytes each, which
    // makes 400, so a break at the wrong byte would split a character.
    ASSERT_EQ(250u, path.size());
    ASSERT_EQ(400u, sentence.size());
    std::string tall;
    // Twelve sentences make 4800 bytes, or 2400 double-byte characters.
    for (int i = 0; i < 12; ++i) tall += sentence;
    struct Case {
        std::string text;
        UINT type;
        const char* picture;
    } cases[] = {
        {"「" + path + "」の保存に失敗しました。", MB_OK | MB_ICONEXCLAMATION, "messagebox-path.png"},
        {sentence, MB_YESNOCANCEL | MB_ICONQUESTION, "messagebox-sentence.png"},
        // Too tall for the screen at two thirds of its width: the box takes the screen's width.
        {tall, MB_OK | MB_ICONHAND, "messagebox-tall.png"},
    };
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    for (const Case& c : cases) {
        RECT box{}, client{};
        TextInControl look;
        pn::testing::WhenIdle([&] {
            HWND window = GetActiveWindow();
            GetWindowRect(window, &box);
            GetClientRect(window, &client);
            // Both corners of the rectangle are converted as two points, which brings the client
            // area into the screen coordinates that GetWindowRect uses.
            MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
            // If no message static is found, look keeps its empty text, and the comparison after
            // the call fails because no case has an empty message.
            if (HWND text = MessageText(window))
                look = TextInControl::Of(text, DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS,
                                         GetSysColor(COLOR_BTNFACE));
            EXPECT_TRUE(pn::testing::SaveScreen(PicturePath(c.picture).c_str()));
            // Escape closes both kinds of box used here, the one with OK alone and the one with
            // Cancel.
            Press(VK_ESCAPE);
            return true;
        });
        MessageBoxA(nullptr, c.text.c_str(), "Pennaril", c.type);
        EXPECT_EQ(c.text, look.text) << c.picture;
        // The box itself must stay on the screen; ExpectWholeInside then checks the text against
        // the client area.
        EXPECT_TRUE(box.left >= screen.left && box.top >= screen.top && box.right <= screen.right &&
                    box.bottom <= screen.bottom)
            << c.picture;
        look.ExpectWholeInside(client, c.picture);
    }
}

// A Japanese message wrapped in the box keeps the rules for the ends of lines: the lines the
// box's text is broken into at its width neither begin with a closing mark nor end with an
// opening one, and the whole text is drawn inside the box.
TEST_F(MessageBoxTest, WrappedJapaneseLinesNeitherBeginWithAClosingMarkNorEndWithAnOpeningOne)
{
    // One constant for both uses, so that the lines measured by LinesOf are broken by the same
    // rules as the text examined in the control.
    constexpr UINT format = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;
    std::string message, sentence;
    for (int i = 0; i < 16; ++i) message += "選択範囲が大きすぎるため、コピーできません。";
    // The counter runs from 1 to 8. The brackets are nested, so the text holds two opening marks
    // in a row and a closing mark after a full stop, and a break may go wrong at either place.
    for (int i = 0; i < 8; ++i)
        sentence += "「文書" + std::to_string(i + 1) + "」への変更を保存しますか？（「いいえ」で、変更は失われます。）";
    struct Case {
        std::string text;
        const char* picture;
    } cases[] = {
        {message, "messagebox-kinsoku-message.png"},
        {sentence, "messagebox-kinsoku-brackets.png"},
        {"「" + PathOf250Bytes() + "」の保存に失敗しました。", "messagebox-kinsoku-path.png"},
    };
    for (const Case& c : cases) {
        RECT client{};
        TextInControl look;
        std::vector<std::string> lines;
        pn::testing::WhenIdle([&] {
            HWND window = GetActiveWindow();
            GetClientRect(window, &client);
            MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
            if (HWND text = MessageText(window)) {
                look = TextInControl::Of(text, format, GetSysColor(COLOR_BTNFACE));
                // The canvas serves only for its DC, in which text is measured; nothing is drawn
                // on it, so one pixel is enough.
                Canvas measure(1, 1);
                // Line breaks depend on character widths, so the control's own font has to be
                // selected before measuring.
                HFONT font = reinterpret_cast<HFONT>(SendMessageA(text, WM_GETFONT, 0, 0));
                HGDIOBJ old = SelectObject(measure.dc(), font);
                lines = LinesOf(measure.dc(), look.text, int(look.control.right - look.control.left), format);
                // The font belongs to the control, so it is taken out of the DC again once the
                // lines are known.
                SelectObject(measure.dc(), old);
            }
            EXPECT_TRUE(pn::testing::SaveScreen(PicturePath(c.picture).c_str()));
            Press(VK_ESCAPE);
            return true;
        });
        MessageBoxA(nullptr, c.text.c_str(), "Pennaril", MB_OK | MB_ICONEXCLAMATION);
        ASSERT_EQ(c.text, look.text) << c.picture;
        look.ExpectWholeInside(client, c.picture);
        // With three lines or more there is at least one middle line, which is checked at both
        // ends. A message on a single line would pass the loop below without testing anything.
        ASSERT_GE(lines.size(), 3u) << c.picture;
        std::string joined;
        // Only ends made by wrapping are checked. Of three lines, the beginnings of the second and
        // third and the ends of the first and second count, as the message itself opens and closes
        // as it likes.
        for (size_t n = 0; n < lines.size(); ++n) {
            joined += lines[n];
            if (n > 0) {
                EXPECT_FALSE(BeginsWithClosingMark(lines[n])) << c.picture << ": " << lines[n];
            }
            if (n + 1 < lines.size()) {
                EXPECT_FALSE(EndsWithOpeningMark(lines[n])) << c.picture << ": " << lines[n];
            }
        }
        // The lines put together again must give the message byte for byte, so wrapping may
        // neither drop nor repeat a character.
        EXPECT_EQ(c.text, joined) << c.picture;
    }
}

}  // namespace
