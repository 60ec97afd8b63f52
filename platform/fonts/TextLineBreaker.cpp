#include "platform/fonts/TextLineBreaker.h"

#include "platform/fonts/RealisedFont.h"
#include "platform/win32/Fonts.h"

namespace {

// Japanese line-breaking rules for the breaks between any two characters. `code` is a byte, or
// lead * 256 + trail for a double-byte character; the half-width forms count only in Shift-JIS.
bool MayNotBeginLine(unsigned code, bool shiftJis)
{
    if (code < 0x80) {
        switch (code) {
        case ')': case ']': case '}': case ',': case '.': case ':': case ';': case '?': case '!':
            return true;
        default:
            return false;
        }
    }
    if (code <= 0xFF)  // half-width 。」、・, small kana, long vowel mark and sound marks
        return shiftJis && (code == 0xA1 || (code >= 0xA3 && code <= 0xA5) || (code >= 0xA7 && code <= 0xB0) ||
                            code == 0xDE || code == 0xDF);
    if (code >= 0x8141 && code <= 0x814B)  // 、。，．・：；？！゛゜
        return true;
    if ((code >= 0x8152 && code <= 0x8158) || code == 0x815B)  // ヽヾゝゞ〃仝々 ー
        return true;
    if (code >= 0x8166 && code <= 0x817A)  // the closing quotes and brackets ’”）〕］｝〉》」』】
        return code % 2 == 0;
    switch (code) {
    case 0x829F: case 0x82A1: case 0x82A3: case 0x82A5: case 0x82A7:  // ぁぃぅぇぉ
    case 0x82C1: case 0x82E1: case 0x82E3: case 0x82E5: case 0x82EC:  // っゃゅょゎ
    case 0x8340: case 0x8342: case 0x8344: case 0x8346: case 0x8348:  // ァィゥェォ
    case 0x8362: case 0x8383: case 0x8385: case 0x8387: case 0x838E:  // ッャュョヮ
    case 0x8395: case 0x8396:                                         // ヵヶ
        return true;
    default:
        return false;
    }
}

bool MayNotEndLine(unsigned code, bool shiftJis)
{
    if (code < 0x80)
        return code == '(' || code == '[' || code == '{';
    if (code <= 0xFF)
        return shiftJis && code == 0xA2;  // half-width 「
    return code >= 0x8165 && code <= 0x8179 && code % 2 == 1;  // ‘“（〔［｛〈《「『【
}

struct Character {
    int start;
    unsigned code;
    bool isDouble;
};

// Where a line that would break before `at` breaks instead so that it neither ends with an opening
// bracket nor leaves a closing mark to begin the next line: the nearest place at or before `at`
// where the line may break (any place between characters when the line cuts a word, otherwise a
// blank or a side of a double-byte character) and both rules hold. The mark is pushed down with
// the character before it; it never hangs past the width. -1 where no such place leaves anything
// on the line.
int KeepLineRules(RealisedFont* font, const std::vector<BYTE>& text, int lineStart, int at, int end, bool anyPlace)
{
    std::vector<Character> characters;
    for (int i = lineStart; i <= at && i < end; ) {
        int length = 1;
        font->GlyphAt(text.data() + i, end - i, &length);
        unsigned code = length == 2 ? unsigned(text[i]) << 8 | text[i + 1] : text[i];
        characters.push_back({i, code, length == 2});
        i += length;
    }
    const bool shiftJis = font->IsShiftJis();
    for (int k = int(characters.size()) - 1; k > 0; --k) {
        const Character& before = characters[k - 1];
        const Character& after = characters[k];
        bool mayBreak = anyPlace || after.start == at || before.isDouble || after.isDouble || before.code == ' ' ||
                        after.code == ' ';
        if (!mayBreak)
            continue;
        // Blanks on either side of the break are dropped: the rules hold for what is shown.
        int last = k - 1, first = k;
        while (last >= 0 && characters[last].code == ' ')
            --last;
        while (first < int(characters.size()) && characters[first].code == ' ')
            ++first;
        if (last < 0)
            break;
        bool beginsWell = first >= int(characters.size()) || !MayNotBeginLine(characters[first].code, shiftJis);
        if (beginsWell && !MayNotEndLine(characters[last].code, shiftJis))
            return after.start;
    }
    return -1;
}

// The width of the word at `from` (after any blanks): up to a blank, or to a place between two
// characters of which one is double-byte.
int WordWidth(RealisedFont* font, const std::vector<BYTE>& text, int from, int end, int extra)
{
    while (from < end && text[from] == ' ')
        ++from;
    int width = 0;
    bool previousDouble = false;
    for (int i = from; i < end; ) {
        int length = 1;
        int advance = font->GlyphAt(text.data() + i, end - i, &length).advance + extra;
        bool isDouble = length == 2;
        if (text[i] == ' ' || (i > from && (isDouble || previousDouble)))
            break;
        width += advance;
        previousDouble = isDouble;
        i += length;
    }
    return width;
}

} // namespace

// Splits at line ends, and with word breaks also where a line would pass the width: after a blank, or
// between two characters of which one is double-byte (Japanese text breaks between any two characters).
// A word wider than the line is not cut, unless the text is laid out as a multi-line edit lays it
// out (DT_EDITCONTROL): then such a word (a path, say) goes on at the character where the line is
// full, and a break between characters keeps the Japanese rules for the ends of lines.
std::vector<TextLine> TextLineBreaker::Break(RealisedFont* font, const std::vector<BYTE>& text, UINT format, int width,
                                             int extra)
{
    std::vector<TextLine> lines;
    int count = (int)text.size();
    bool single = (format & DT_SINGLELINE) != 0;
    bool wrap = (format & DT_WORDBREAK) && !single;
    bool cutWords = (format & DT_EDITCONTROL) != 0;
    int position = 0;
    while (true) {
        int end = position;
        while (end < count && (single || (text[end] != '\r' && text[end] != '\n')))
            ++end;
        int lineStart = position;
        while (wrap) {
            // Walk the characters; remember the last place a break may fall, stop when the width is passed.
            int used = 0, lastBreak = -1, resume = -1;
            bool previousDouble = false, cut = false;
            int i = lineStart;
            for (; i < end; ) {
                int length = 1;
                int advance = font->GlyphAt(text.data() + i, end - i, &length).advance + extra;
                bool isDouble = length == 2;
                if (i > lineStart && text[i] != ' ' && (isDouble || previousDouble))
                    lastBreak = resume = i;
                if (text[i] != ' ' && used + advance > width && i > lineStart) {
                    // A word no line can hold is cut where it stands rather than moved down whole.
                    if (lastBreak > lineStart && !(cutWords && WordWidth(font, text, resume, end, extra) > width))
                        break;
                    if (cutWords) {
                        lastBreak = resume = i;
                        cut = true;
                        break;
                    }
                }
                if (text[i] == ' ') {
                    lastBreak = i;
                    resume = i + 1;
                }
                used += advance;
                previousDouble = isDouble;
                i += length;
            }
            if (i >= end)
                break;
            if (cutWords && resume == lastBreak) {
                int kept = KeepLineRules(font, text, lineStart, lastBreak, end, cut);
                // A word moved down whole that would leave an opening bracket alone behind it ("「" before
                // a path) is cut where the line is full instead.
                if (kept < 0 && !cut)
                    kept = KeepLineRules(font, text, lineStart, i, end, true);
                if (kept >= 0)
                    lastBreak = resume = kept;
            }
            int lineEnd = lastBreak;
            while (lineEnd > lineStart && text[lineEnd - 1] == ' ')
                --lineEnd;
            lines.push_back({lineStart, lineEnd - lineStart});
            lineStart = resume;
            while (lineStart < end && text[lineStart] == ' ')
                ++lineStart;
        }
        lines.push_back({lineStart, end - lineStart});
        if (end >= count)
            break;
        position = end + ((text[end] == '\r' && end + 1 < count && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

