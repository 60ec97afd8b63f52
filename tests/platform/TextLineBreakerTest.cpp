// Where DrawTextA breaks a text into lines when it wraps between any two characters: a line
// neither begins with a closing mark nor ends with an opening bracket.
#include "tests/platform/JapaneseLineEnds.h"
#include "tests/platform/TextInControl.h"
#include "tests/support/FontRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT MessageFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;

// A printer context with IPA Gothic at 10 units: 10 to a full-width character, 5 to a half-width one.
class TextLineBreakerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dc_ = CreateICA(nullptr, "Pennaril PDF", nullptr, nullptr);
        ASSERT_NE(nullptr, dc_);
        const LOGFONTA request = FontRequest("IPAゴシック", -10);
        font_ = CreateFontIndirectA(&request);
        old_ = SelectObject(dc_, font_);
    }
    void TearDown() override
    {
        SelectObject(dc_, old_);
        DeleteObject(font_);
        DeleteDC(dc_);
    }
    int Width(const std::string& text) const
    {
        SIZE size{};
        GetTextExtentPoint32A(dc_, text.data(), int(text.size()), &size);
        return size.cx;
    }

    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

TEST_F(TextLineBreakerTest, ABreakBetweenCharactersMovesBackOverTheMarksThatMayNotEndOrBeginALine)
{
    using Lines = std::vector<std::string>;
    struct Row {
        std::string text;
        int width;
        Lines lines;
        UINT format = MessageFormat;
    };
    const Row rows[] = {
        // 「、」 would begin the second line: 「め」 goes down with it.
        {"選択範囲が大きすぎるため、コピーできません。", 120, {"選択範囲が大きすぎるた", "め、コピーできません。"}},
        // 「「」 would end the first line, 「」」 begin the third.
        {"ファイル「新しい文書」を開けませんでした。", 50, {"ファイル", "「新しい文", "書」を開け", "ませんでし", "た。"}},
        // Small kana and the long vowel mark.
        {"ちょっとコピー", 30, {"ちょっ", "とコ", "ピー"}},
        // A path cut where its line is full: no line begins with 「.」 or ends with 「(」.
        {"C:\\Users\\(draft)\\file.pn", 50, {"C:\\Users\\", "(draft)\\fi", "le.pn"}},
        // Half-width forms, one word cut.
        {"ｺﾋﾟｰｺﾋﾟｰ", 15, {"ｺ", "ﾋﾟｰ", "ｺ", "ﾋﾟｰ"}},
        // Where moving back would leave the line empty, the break stays where the line is full.
        {"、、、、、", 20, {"、、", "、、", "、"}},
        // A bracket before a word that a line holds is not left alone: the word is cut instead.
        {"「abcdefgh」", 50, {"「abcdefg", "h」"}},
        // Wrapping at blanks is as it was.
        {"ab ( cd", 20, {"ab (", "cd"}},
        // Without the edit's layout, Japanese text breaks at the character where the line is full.
        {"選択範囲が大きすぎるため、コピーできません。", 120, {"選択範囲が大きすぎるため", "、コピーできません。"},
         DT_WORDBREAK | DT_NOPREFIX},
    };
    ASSERT_EQ(10, Width("あ"));
    for (const Row& row : rows) {
        EXPECT_EQ(row.lines, LinesOf(dc_, row.text, row.width, row.format)) << row.text << " in " << row.width;
    }
}

// At every width from four full-width characters up (narrower, 「『ちょっ」 has no line that keeps
// the rules), the lines of a message, a sentence with brackets and
// a bracketed path hold every character of the text in order, each within the width, and keep
// the rules.
TEST_F(TextLineBreakerTest, AtEveryWidthNoLineBeginsWithAClosingMarkOrEndsWithAnOpeningOne)
{
    const std::string texts[] = {
        "選択範囲が大きすぎるため、コピーできません。",
        "「文書1」への変更を保存しますか？（「いいえ」を選ぶと、変更は失われます。）『ちょっと』待って、ください。",
        "「" + PathOf250Bytes() + "」の保存に失敗しました。",
        "ファイル「C:\\Documents\\(old)\\report[1].pn」を開けません。ｺﾋﾟｰ｢ﾃﾞｰﾀ｣､ｼｮｯﾄ｡",
    };
    for (const std::string& text : texts) {
        for (int width = 40; width <= Width(text); ++width) {
            const std::vector<std::string> lines = LinesOf(dc_, text, width, MessageFormat);
            std::string joined;
            for (size_t n = 0; n < lines.size(); ++n) {
                const std::string& line = lines[n];
                joined += line;
                EXPECT_LE(Width(line), width) << line;
                if (n > 0) {
                    EXPECT_FALSE(BeginsWithClosingMark(line)) << line << " in " << width;
                }
                if (n + 1 < lines.size()) {
                    EXPECT_FALSE(EndsWithOpeningMark(line)) << line << " in " << width;
                }
            }
            ASSERT_EQ(text, joined) << width;
        }
    }
}

}  // namespace
