/*
 * Checks the text of internal error reports and the short messages for file errors. The fixture
 * swaps in Capture as hook, which keeps the last report in a global because a plain function
 * pointer has no object to write to, and puts the old hook back afterwards. The tests outside the
 * fixture read standard error instead.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "foundation/FileErrorText.h"
#include "foundation/InternalError.h"

namespace {

std::string captured;
void Capture(const char* text) { captured = text; }

class InternalErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        captured.clear();
        previous = SetInternalErrorHook(Capture);
    }
    void TearDown() override { SetInternalErrorHook(previous); }
    InternalErrorHook previous = nullptr;
};

TEST_F(InternalErrorTest, PrefixesTheFormattedText) {
    ReportInternalError("bad index %d in %s", 42, "table");
    EXPECT_EQ(captured, std::string("内部エラー: bad index 42 in table"));
}

// The limit of 255 bytes includes the prefix, so fewer than 255 of the 300 letters survive. The
// prefix is measured with size(), since its Japanese characters take several bytes each.
TEST_F(InternalErrorTest, CutsTheWholeTextAt255Bytes) {
    std::string longText(300, 'a');
    ReportInternalError("%s", longText.c_str());
    ASSERT_EQ(captured.size(), 255u);
    EXPECT_EQ(captured.substr(0, std::string("内部エラー: ").size()), "内部エラー: ");
    EXPECT_EQ(captured.back(), 'a');
}

TEST(InternalErrorDefault, GoesToStandardErrorAndContinues) {
    testing::internal::CaptureStderr();
    ReportInternalError("check %x", 0xAB);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("内部エラー: check ab\n"));
}

struct ErrnoCase {
    int number;
    bool reading;
    const char* text;
};

TEST(FileErrorText, ErrnoShortTexts) {
    const ErrnoCase cases[] = {
        {2, true, "ファイルがありません"},
        {2, false, "ファイルがありません"},
        {3, false, "パスがありません"},
        {11, true, "ディスクエラーです"},
        {14, true, "ドライブが存在しません"},
        {18, false, "書き込み禁止になっています"},
        {13, false, "ファイルに書き込めません"},
        {13, true, "ファイルを読めません"},
        {7, true, "ファイルを読めません"},   // 1 to 18 go through the DOS index only
        {36, true, "ロック違反です"},
        {22, true, "不正な引数"},
        {33, false, "定義域エラー"},
        {34, false, "値域エラー"},
        {28, true, "その他エラー"},
        {0, true, "その他エラー"},
    };
    for (const ErrnoCase& c : cases) {
        EXPECT_STREQ(ErrnoShortText(c.number, c.reading), c.text) << c.number << " " << c.reading;
    }
}

// Codes without an entry get the general text for reading or writing, as the flag says. CErrnoText
// knows 7 by a text of its own, which ErrnoShortText does not use.
TEST(FileErrorText, DosCodesOutsideTheIndexFallBack) {
    EXPECT_STREQ(DosErrorShortText(-1, true), "ファイルを読めません");
    EXPECT_STREQ(DosErrorShortText(68, false), "ファイルに書き込めません");
    EXPECT_STREQ(DosErrorShortText(0, false), "ファイルに書き込めません");
    EXPECT_STREQ(CErrnoText(7), "長すぎる引数リスト");
    EXPECT_STREQ(CErrnoText(8), "exec書式エラー");
}

TEST(FileErrorText, ShowErrnoErrorTellsTheCurrentError) {
    testing::internal::CaptureStderr();
    // Set after the capture has started, because opening the capture file may itself change errno.
    errno = 2;
    ShowErrnoError(true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("ファイルがありません\n"));
}

}  // namespace
