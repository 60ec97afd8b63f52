/*
 * Drives the main frame with window messages, key presses and size changes, and checks what
 * follows in the IME, the client area, the open documents, the printer measuring and the message
 * bar. The tests act on shared globals such as MainFrameHandle, CurrentDocumentWindow and
 * MeasuringMapping, and read the outcome back from them. Settings like ImeKeepLines and NewMaxed
 * are set before the step that uses them. Answers to message boxes are likewise registered before
 * the message is sent, because SendMessage does not return until the box has been answered.
 */
#include "tests/shell/FrameTestSupport.h"

#include "editing/CommandRouter.h"
#include "editing/ImeControl.h"
#include "shell/PrinterDescription.h"
#include "shell/SharedGdiResources.h"

using namespace shelltest;

namespace {

class MainFrameTest : public FrameTest
{
};

TEST_F(MainFrameTest, MinimisingClosesTheImeAndRestoringReopensItOnlyWhenItWasOpen)
{
    // The second round, with the IME closed beforehand, catches a restore that would open it
    // regardless.
    for (bool wasOpen : {true, false})
    {
        SetImeOpen(wasOpen);
        ShowWindow(MainFrameHandle, SW_MINIMIZE);
        EXPECT_FALSE(IsImeOpen());
        EXPECT_EQ(GetMainFrameSizeType(), UINT(SIZE_MINIMIZED));
        ShowWindow(MainFrameHandle, SW_RESTORE);
        EXPECT_EQ(IsImeOpen() != 0, wasOpen);
    }
}

TEST_F(MainFrameTest, KeptImeLinesShortenTheClientOnlyWhileTheFrameIsMaximised)
{
    ImeKeepLines = 2;
    // Maximised goes first so that the restore really changes the size and the client is laid out
    // again without the kept lines.
    for (bool maximised : {true, false})
    {
        ShowWindow(MainFrameHandle, maximised ? SW_MAXIMIZE : SW_RESTORE);
        RECT frame;
        RECT client;
        GetClientRect(MainFrameHandle, &frame);
        GetClientRect(MdiClientObject->GetHwnd(), &client);
        // Two kept lines take twice the height of the kanji window off the bottom; the width is
        // never reduced.
        const int kept = maximised ? 2 * SystemMetrics.kanjiWindowHeight : 0;
        EXPECT_EQ(client.bottom, frame.bottom - kept) << maximised;
        EXPECT_EQ(client.right, frame.right);
    }
}

TEST_F(MainFrameTest, ClosingIsRefusedWhileAButtonIsHeldInTheCurrentWindow)
{
    Document* document = AddDocument(Document::CreateNew());
    ASSERT_NE(CurrentDocumentWindow, nullptr);
    CurrentDocumentWindow->SetMouseButtonHeld(true);
    const int beeps = pn::testing::BeepCount();
    SendMessageA(MainFrameHandle, WM_CLOSE, 0, 0);
    EXPECT_EQ(pn::testing::BeepCount(), beeps + 1);
    EXPECT_EQ(GetFirstDocument(), document);
    // A button still marked as held would go on refusing to close.
    CurrentDocumentWindow->SetMouseButtonHeld(false);
}

TEST_F(MainFrameTest, KeysReachTheirCommandsThroughTheAcceleratorTable)
{
    HACCEL keys = GetAcceleratorTable();
    ASSERT_NE(keys, nullptr);
    // TranslateAccelerator takes Ctrl and Shift from the key state, not from the message, so the
    // callers set them first. It returns after the command has been handled, which lets the
    // document count be checked at once.
    auto Translate = [&](UINT key) {
        MSG message = {MainFrameHandle, WM_KEYDOWN, key, 0, 0, {0, 0}};
        return TranslateAcceleratorA(MainFrameHandle, keys, &message) != 0;
    };
    // Ctrl+Shift+N makes a document, as the menu item says.
    pn::testing::SetKeyState(VK_CONTROL, true);
    pn::testing::SetKeyState(VK_SHIFT, true);
    EXPECT_TRUE(Translate('N'));
    pn::testing::SetKeyState(VK_SHIFT, false);
    pn::testing::SetKeyState(VK_CONTROL, false);
    EXPECT_EQ(CountDocuments(), 1);
    // A key of no command goes on to the window.
    EXPECT_FALSE(Translate('N'));
}

} // namespace

namespace {

TEST_F(MainFrameTest, OnlyAChangeOfThePrinterListMeasuresAnew)
{
    // The fixture's own measuring DC must be in use at the start, or the comparisons below would
    // prove nothing.
    ASSERT_EQ(MeasuringMapping.GetDC(), measuring_);
    SendMessageA(MainFrameHandle, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("intl"));
    EXPECT_EQ(MeasuringMapping.GetDC(), measuring_);
    // The default printer of win.ini is read again and measures.
    SendMessageA(MainFrameHandle, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("Devices"));
    EXPECT_NE(MeasuringMapping.GetDC(), measuring_);
    EXPECT_STREQ(CurrentPrinterInfo->GetDeviceName(), "Pennaril PDF");
    EXPECT_EQ(MeasuringMapping.logPixelsX, 600);
}

TEST_F(MainFrameTest, TheEndOfTheSessionAsksAboutModifiedDocumentsAndCancelStopsIt)
{
    AddDocument(Document::CreateNew())->GetBody()->SetModified(true);
    std::string asked;
    WhenBoxAsks([&](HWND, const std::string& text) {
        asked = text;
        // Escape answers the box with cancel, and FALSE then keeps the session from ending.
        pn::testing::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(SendMessageA(MainFrameHandle, WM_QUERYENDSESSION, 0, 0), FALSE);
    EXPECT_EQ(asked, "「無名」の変更内容を保存しますか?");
    // Alt+N answers no, so the changes are not saved and the session may end.
    WhenBoxAsks([](HWND, const std::string&) { pn::testing::PressKeyWith('N', {VK_MENU}); });
    EXPECT_EQ(SendMessageA(MainFrameHandle, WM_QUERYENDSESSION, 0, 0), TRUE);
}

} // namespace

namespace {

TEST_F(MainFrameTest, ADoubleClickOnTheMaximisedWindowsIconClosesIt)
{
    NewMaxed = 1;
    AddDocument(Document::CreateNew());
    ASSERT_TRUE(MainFrameObject->IsChildMaximized());
    RECT frame;
    GetWindowRect(MainFrameHandle, &frame);
    // The icon of a maximised child sits at the left end of the menu bar, just below the frame
    // border and the caption. Both clicks carry HTMENU, so only the position tells them apart.
    const int left = frame.left + SystemMetrics.frameWidth;
    const int top = frame.top + SystemMetrics.captionHeight + SystemMetrics.frameHeight;
    // Beside the icon, the menu bar does nothing special.
    const LPARAM beside = MAKELPARAM(left + CloseBoxWidth + 40, top + 2);
    SendMessageA(MainFrameHandle, WM_NCLBUTTONDBLCLK, HTMENU, beside);
    EXPECT_EQ(CountDocuments(), 1);
    const LPARAM onIcon = MAKELPARAM(left + 2, top + 2);
    SendMessageA(MainFrameHandle, WM_NCLBUTTONDBLCLK, HTMENU, onIcon);
    EXPECT_EQ(CountDocuments(), 0);
}

TEST_F(MainFrameTest, MessageBarTextsAreCutOnACharacterBoundary)
{
    // The one-byte "a" puts the two-byte characters at odd offsets, so a cut made by bytes alone
    // could split one.
    std::string path = "a";
    for (int n = 0; n < 150; ++n)
        path += "文";
    MessageBarPrintf("「%s」 読み込み中...", path.c_str());
    const std::string shown = MessageBarText();
    // 255 bytes hold "「", "a" and 126 whole characters; the half of the 127th is left out.
    EXPECT_EQ(shown.size(), 2u + 1u + 2u * 126u);
    EXPECT_EQ(shown.substr(shown.size() - 2), "文");
}

} // namespace

namespace {

// One idle step formats the newest document that has work, and only that one.
TEST_F(MainFrameTest, IdleStepsFormatTheNewestDocumentFirstOneStepAtATime)
{
    Document* older = AddDocument(Document::CreateNew());
    Document* newer = AddDocument(Document::CreateNew());
    // Both documents get work before the first step, so the order of formatting is decided by the
    // idle step alone.
    older->ReformatAll();
    newer->ReformatAll();
    int steps = 0;
    while (newer->GetBody()->NeedsFormatting())
    {
        ASSERT_TRUE(IdleStep());
        EXPECT_TRUE(older->GetBody()->NeedsFormatting()) << "the older one waits";
        // The limit turns formatting that never finishes into a failure rather than a hang. The
        // count carries on into the next loop, hence its higher limit.
        ASSERT_LT(++steps, 1000);
    }
    while (IdleStep())
        ASSERT_LT(++steps, 2000);
    EXPECT_FALSE(older->GetBody()->NeedsFormatting());
    EXPECT_FALSE(IdleStep());
}

} // namespace

namespace {

TEST_F(MainFrameTest, AChangeOfThePrinterEmptiesEveryUndoHistory)
{
    AddDocument(Document::CreateNew());
    ASSERT_NE(CurrentDocumentWindow, nullptr);
    SetFocus(CurrentDocumentWindow->GetHwnd());
    pn::testing::TypeText("abc");
    pn::testing::RunUntilIdle();
    constexpr int UndoCommand = 0x2101;
    // The state query asks whether undo is available without carrying it out, so the history is
    // still there for the next message.
    EXPECT_EQ(RunCommand(UndoCommand, StateQueryCode, 0), CommandEnabled);
    // A change message that names no section empties the history too.
    SendMessageA(MainFrameHandle, WM_WININICHANGE, 0, 0);
    EXPECT_EQ(RunCommand(UndoCommand, StateQueryCode, 0), CommandGrayed);
}

} // namespace
