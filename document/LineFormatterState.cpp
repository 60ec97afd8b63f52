/*
 * Lays out one line: it reads characters, groups them into units, places units until the line is
 * full, then aligns them and stores segments and metrics in the TextLine. The reader stays one
 * character ahead: current is not yet taken into a unit, previous is the last one taken.
 * BuildLineUnit gathers what may not be split, PlaceLineUnits joins fitting units into a text run
 * and its trailing spaces, and TabStep does the same around a tab. FormatLine drives them and
 * resets the shared state, which one program-wide object holds, so calls must not overlap.
 */
#include "document/LineFormatterState.h"

#include <algorithm>
#include <cstring>

#include "document/BreakPairTable.h"
#include "document/DocumentBody.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "document/VariableTextObject.h"
#include "foundation/VariableTextValue.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsEntry.h"
#include "foundation/BreakClass.h"
#include "foundation/CachedFont.h"
#include "foundation/LineKind.h"
#include "foundation/Paragraph.h"
#include "foundation/SjisText.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/Settings.h"

LineFormatterState TheLineFormatter;

namespace {

// Zero for every attribute, so values can be looked up before the first character has loaded any.
const LONG NoValues[AttsValueCount] = {};

constexpr CharCode TabCode = 0x09;
constexpr CharCode LineFeedCode = 0x0A;

// The digits, the full-width digits and the characters of no-decimal-tab-chars, made once.
struct DecimalTabChars
{
    CharCode* extra = nullptr;
    int extraCount = 0;
    bool made = false;
};

DecimalTabChars decimalTabChars;

bool IsObject(CharCode code)
{
    // Codes in this range name anchored objects. Shift-JIS double-byte codes start at 0x8140, so
    // the two do not collide.
    return code >= 0x1000 && code <= 0x1FFF;
}

int LongToInt(LONG value)
{
    return int(value);
}

} // namespace

bool IsDecimalTabChar(CharCode code)
{
    if ((code >= 0x30 && code <= 0x39) || (code >= 0x824F && code <= 0x8258))
        return true;
    if (!decimalTabChars.made)
    {
        // Set before the conversion, so a failed one leaves an empty list and is not tried again
        // for each character.
        decimalTabChars.made = true;
        const char* text = NoDecimalTabChars ? NoDecimalTabChars : "";
        decimalTabChars.extra = SjisToCodes(text, int(std::strlen(text)), &decimalTabChars.extraCount);
        if (!decimalTabChars.extra)
            decimalTabChars.extraCount = 0;
    }
    for (int n = 0; n < decimalTabChars.extraCount; ++n)
        if (decimalTabChars.extra[n] == code)
            return true;
    return false;
}

// ---- reader

void LineFormatterState::SetLineAxis(TextLine* line)
{
    // The page is looked up once per line, so the one found for the previous line must be
    // forgotten here.
    numberPage = nullptr;
    frame = line->owner;
    TextFlow* flow = nullptr;
    if (line->StartPos())
        flow = line->StartPos()->Flow();
    else if (frame)
        flow = frame->FlowFromSection();
    vertical = flow && flow->IsVertical();
}

void LineFormatterState::ResetCharReader()
{
    current = FormatterChar();
    current.values = NoValues;
    // The slots are keyed by derivation alone, although their fonts also depend on the axis.
    // Emptying them keeps a vertical line from using fonts loaded for a horizontal one.
    loaded[0].valid = loaded[1].valid = false;
    expanding = false;
    expansionText = nullptr;
    expansionIndex = 0;
    expansionPageNumber = false;
    loadForced = false;
}

void LineFormatterState::NextCode(CharCode* code, WORD* derivation)
{
    if (expanding)
    {
        // While expanding, index stays on the object and the derivation is left alone, so the
        // expanded text takes the object's attributes. An empty or finished expansion falls
        // through to the character after the object.
        ++expansionIndex;
        const CharCode next = expansionText ? expansionText[expansionIndex] : 0;
        if (next != 0)
        {
            *code = next;
            return;
        }
        expanding = false;
        expansionPageNumber = false;
        loadForced = true;
    }
    ++index;
    // Read around the gap directly: this runs once per character laid out.
    if (index < 0 || index >= paragraph->Length())
    {
        *code = 0;
        return;
    }
    // Indexes before the gap are used as they are and later ones skip it: with a gap from 5 to 8,
    // index 4 reads raw 4 and index 6 reads raw 9.
    const int raw = index < paragraph->GapStart() ? index : index + (paragraph->GapEnd() - paragraph->GapStart());
    *code = paragraph->RawCode(raw);
    *derivation = WORD(paragraph->RawAttr(raw) & AttrDerivMask);
}

// Hidden text takes indexes but no place. The skip ends at the paragraph end, where the
// derivation no longer changes, and at the end of an expansion.
bool LineFormatterState::SkipHidden(CharCode* code, WORD* derivation)
{
    const WORD hidden = *derivation;
    // The object itself is hidden, so the rest of its text is dropped and reading goes on after
    // it.
    if (expanding)
    {
        expanding = false;
        expansionPageNumber = false;
    }
    const int length = paragraph->Length();
    for (;;)
    {
        ++index;
        if (index >= length)
        {
            *code = 0;
            return true;
        }
        paragraph->CodeAndAttrAt(index, code, derivation);
        // The new derivation may be hidden as well; ReadChar goes round its loop again and tests
        // it.
        if (*code == 0 || *derivation != hidden)
            return true;
    }
}

void LineFormatterState::LoadAttributes()
{
    FormatterChar& c = current;
    // Within one line a derivation always loads the same way, so each of the two fonts of the
    // derivation last used is loaded once.
    LoadedAttributes& slot = loaded[c.doubleByte ? 1 : 0];
    if (!slot.valid || slot.derivation != c.derivation)
    {
        slot.valid = true;
        slot.derivation = c.derivation;
        slot.values = c.values;
        CachedFont* font = GetDerivFont(c.derivation, c.doubleByte ? 1 : 0, vertical);
        slot.font = font;
        slot.ascent = font ? font->ascent : 0;
        slot.descent = font ? font->descent : 0;
        slot.overhang = font ? font->overhang : 0;
        const LONG script = c.values[CharAttr::Script];
        // A positive script value raises the text by thirds of the ascent. With ascent 12, descent
        // 3 and script 1 the shift is 4, and TakeLoaded makes that ascent 16 and descent -1.
        slot.shift = script != 0 ? int(LONG(slot.ascent) * script / 3) : 0;
        slot.spacing = c.values[CharAttr::Spacing];
        slot.noWrap = c.values[CharAttr::NoWrap] != 0;
        slot.overRoom = 0;
        slot.underRoom = 0;
        slot.charLine = false;
        const LONG lineKindIndex = c.values[CharAttr::LineKind];
        if (lineKindIndex != 0)
        {
            if (const LineKind* kind = GetLineKind(LongToInt(lineKindIndex)))
            {
                const int thickness = kind->Thickness(0);
                if (kind->flags & LineAbove)
                {
                    // Adding 127, half the divisor, rounds to the nearest unit: a space of 2 gives
                    // 847 / 254 = 3, where plain division would give 2.
                    slot.overRoom = (CharOverSpace * 360 + 127) / 254 + thickness;
                    slot.charLine = true;
                }
                if (kind->flags & LineBelow)
                {
                    slot.underRoom = (CharUnderSpace * 360 + 127) / 254 + thickness;
                    slot.charLine = true;
                }
            }
        }
    }
    TakeLoaded(slot);
}

inline void LineFormatterState::TakeLoaded(const LoadedAttributes& slot)
{
    FormatterChar& c = current;
    c.font = slot.font;
    c.metricsChanged =
        slot.ascent != previous.ascent || slot.descent != previous.descent || slot.overhang != previous.overhang;
    c.ascent = slot.ascent + slot.shift;
    c.descent = slot.descent - slot.shift;
    c.overhang = slot.overhang;
    c.spacing = slot.spacing;
    c.noWrap = slot.noWrap;
    c.overRoom = slot.overRoom;
    c.underRoom = slot.underRoom;
    // Set here and never cleared, so one such character marks the whole line; FormatLine clears it
    // before the next.
    if (slot.charLine)
        noteCharLine = true;
}

// Most characters are read in place and keep the derivation of the character before, or go back
// to one of the two fonts already loaded for the line: they need no attribute lookup. Answers
// NotCommon, having changed nothing, for every other character, which the full reader reads.
inline LineFormatterState::CommonRead LineFormatterState::ReadCommonChar()
{
    FormatterChar& c = current;
    // An object overwrites the metrics without changing the derivation, so the character after it
    // must reload them even when its derivation is the same.
    if (expanding || loadForced || c.breakClass == BreakObject)
        return NotCommon;
    const Paragraph* p = paragraph;
    const int next = index + 1;
    if (next < 0 || next >= p->Length())
        return NotCommon;
    const int raw = next < p->GapStart() ? next : next + (p->GapEnd() - p->GapStart());
    const CharCode code = p->RawCode(raw);
    // These codes need the full reader: the paragraph end, objects, and single bytes that may be
    // replaced by another code.
    if (code == 0 || IsObject(code) || (code >= 0xE0 && code <= 0xFF))
        return NotCommon;
    const WORD derivation = WORD(p->RawAttr(raw) & AttrDerivMask);
    const bool doubleByte = code >= 0x100;
    const LoadedAttributes* slot = nullptr;
    if (derivation != c.derivation || doubleByte != c.doubleByte)
    {
        slot = &loaded[doubleByte ? 1 : 0];
        if (!slot->valid || slot->derivation != derivation ||
            (slot->values[CharAttr::Hidden] != 0 && !ShowHiddenText))
            return NotCommon;
    }
    // Nothing has been changed up to this point, so every NotCommon answer leaves ReadChar the
    // state it would have had without the attempt.
    index = next;
    previous = c;
    c.code = code;
    c.derivation = derivation;
    c.breakClass = BreakClassOf(code);
    c.doubleByte = doubleByte;
    c.metricsChanged = false;
    c.isObject = false;
    if (slot)
    {
        c.values = slot->values;
        TakeLoaded(*slot);
    }
    c.width = c.font ? c.font->CharWidth(code) : 0;
    if (previous.code == TabCode)
        previous.spacing = 0;
    return slot ? LoadedAgain : SameAttributes;
}

Page* LineFormatterState::PageForNumbers()
{
    if (numberPage)
        return numberPage;
    // Text in a page setup layout or an inline object takes the page from PageNumberPage; other
    // text, or a null there, takes the page of the line's frame. The result can still be null,
    // which StartExpansion shows as number 0.
    TextFlow* flow = paragraph->Flow();
    if (flow && (flow->InPageSetupLayout() || flow->InInlineObject()))
        numberPage = PageNumberPage;
    if (!numberPage && frame)
        numberPage = frame->GetPage();
    return numberPage;
}

void LineFormatterState::StartExpansion(VariableTextObject* text)
{
    expansionPageNumber = false;
    if (text->ValueKind() == VariableTextValue::PageNumberKind)
    {
        // The number depends on where the line lies, so the text is brought up to date each time
        // it is read, before CachedText is taken.
        Page* page = PageForNumbers();
        DocumentBody* body = paragraph->Body();
        text->Update(page && body ? int(body->PageNumberOf(page)) : 0);
        expansionPageNumber = true;
    }
    expanding = true;
    expansionText = text->CachedText();
    // NextCode advances before it reads, so -1 makes the first character of the text come next.
    expansionIndex = -1;
    loadForced = true;
}

void LineFormatterState::ReadChar()
{
    if (ReadCommonChar() != NotCommon)
        return;
    previous = current;
    FormatterChar& c = current;
    // Starts from the current values because NextCode leaves the derivation untouched inside an
    // expansion and at the paragraph end.
    CharCode code = c.code;
    WORD derivation = c.derivation;
    const int next = index + 1;
    if (!expanding && next >= 0 && next < paragraph->Length())
    {
        // The common case, read around the gap in place.
        index = next;
        const int raw = next < paragraph->GapStart() ? next : next + (paragraph->GapEnd() - paragraph->GapStart());
        code = paragraph->RawCode(raw);
        derivation = WORD(paragraph->RawAttr(raw) & AttrDerivMask);
    }
    else
    {
        NextCode(&code, &derivation);
    }
    // Goes round again when a character is replaced by another: hidden text by what follows it, a
    // variable text object by the first character of its text. The replacement has to be
    // classified and loaded from the start.
    for (;;)
    {
        c.code = code;
        c.derivation = derivation;
        c.breakClass = BreakClassOf(code);
        c.doubleByte = code >= 0x100;
        c.metricsChanged = false;
        c.isObject = false;
        if (code == 0)
            break;
        const bool load = loadForced || previous.breakClass == BreakObject || c.derivation != previous.derivation ||
                          c.doubleByte != previous.doubleByte;
        if (load)
        {
            loadForced = false;
            const LoadedAttributes& slot = loaded[c.doubleByte ? 1 : 0];
            c.values = slot.valid && slot.derivation == derivation ? slot.values : GetDerivValues(derivation);
            if (c.values[CharAttr::Hidden] != 0 && !ShowHiddenText)
            {
                SkipHidden(&code, &derivation);
                // The values now loaded are those of the hidden text, so the next visible
                // character must load its own.
                loadForced = true;
                continue;
            }
            LoadAttributes();
        }
        if (!IsObject(code))
        {
            c.width = c.font ? c.font->CharWidth(code) : 0;
        }
        else
        {
            DocumentBody* body = paragraph->Body();
            AnchoredObject* object = body ? body->FindObject(DocumentBody::ObjectIdOfCode(code)) : nullptr;
            if (object && object->Kind() == VariableTextObject::KindVariableText)
            {
                StartExpansion(static_cast<VariableTextObject*>(object));
                NextCode(&code, &derivation);
                continue;
            }
            // A missing object is a character without width, metrics or object.
            const int previousOverhang = previous.overhang;
            c.overhang = 0;
            c.metricsChanged = previousOverhang != 0;
            c.isObject = object != nullptr;
            if (object)
            {
                // Width runs along the line and ascent across it. An object 40 wide and 20 high
                // takes 40 along a horizontal line with ascent 20, but 20 along a vertical line
                // with ascent 40.
                c.width = vertical ? object->TotalHeight() : object->TotalWidth();
                c.ascent = vertical ? object->TotalWidth() : object->TotalHeight();
            }
            else
            {
                c.width = 0;
                c.ascent = 0;
            }
            c.descent = 0;
        }
        if (expanding)
            c.noWrap = (expansionText && expansionText[expansionIndex + 1] != 0) || c.values[CharAttr::NoWrap] != 0;
        break;
    }
    // A tab's width comes from its stop, so character spacing must not be added after it.
    if (previous.code == TabCode)
        previous.spacing = 0;
    // In a Shift-JIS font, bytes from 0xE0 up do not stand for single-byte characters, so the code
    // 0x20 lower is used, as 0xC5 for 0xE5, and measured again. The break class stays that of the
    // code read.
    if (code >= 0xE0 && code <= 0xFF && c.font && c.font->charset == SHIFTJIS_CHARSET)
    {
        c.code = CharCode(code - 0x20);
        c.width = c.font->CharWidth(c.code);
    }
}

void LineFormatterState::ReadNextChar()
{
    // The notes are made on leaving a character, when it has been taken into a unit; the
    // look-ahead character is not counted yet.
    if (current.isObject)
        noteObject = true;
    if (expanding && expansionPageNumber)
        notePageNumber = true;
    const CommonRead read = ReadCommonChar();
    if (read == NotCommon)
        ReadChar();
    // Past the cap the reader feigns a control character with code 0, which ends the line. capHit
    // lets FormatLine tell this from a real paragraph end.
    if (--remaining < 0)
    {
        current.code = 0;
        current.breakClass = BreakControl;
        capHit = true;
        return;
    }
    // A character with the metrics of the one before, whose metrics are already in the maxima,
    // cannot raise them.
    if (read == SameAttributes && previous.code != 0)
        return;
    if (current.code != 0)
    {
        maxAscent = std::max(maxAscent, current.ascent);
        maxDescent = std::max(maxDescent, current.descent);
        maxOverRoom = std::max(maxOverRoom, current.overRoom);
        maxUnderRoom = std::max(maxUnderRoom, current.underRoom);
    }
}

// ---- units

void LineFormatterState::CopyMaxima(LineUnit* target) const
{
    // The maxima run from the line start and already include the current character. Units copy
    // them before the next read, so a taller look-ahead character that goes to the next line does
    // not raise this one.
    target->maxAscent = maxAscent;
    target->maxDescent = maxDescent;
    target->maxOverRoom = maxOverRoom;
    target->maxUnderRoom = maxUnderRoom;
}

int LineFormatterState::AdvanceOfCurrent() const
{
    // Spacing and overhang belong to the character before and are added when the next one is
    // placed, so the last character's own do not widen a run. Width 10 after spacing 2 and
    // overhang 1 advances 13 when the metrics change, otherwise 12.
    int w = current.width + int(previous.spacing);
    if (current.metricsChanged)
        w += previous.overhang;
    return w;
}

bool LineFormatterState::EndsDecimalPart() const
{
    // True just after the last character of a number: in "12kg" between 2 and k. In "12.5" it is
    // already true after the 2, unless the point is among the extra characters.
    return IsDecimalTabChar(previous.code) && !IsDecimalTabChar(current.code);
}

void LineFormatterState::BuildLineUnit(bool decimal)
{
    LineUnit& u = unit;
    u = LineUnit();
    u.start = index;
    if (current.breakClass == BreakControl)
    {
        u.kind = UnitEnd;
        // A control character such as a line feed belongs to the line it ends; code 0 takes no
        // index.
        u.end = current.code != 0 ? index + 1 : index;
        CopyMaxima(&u);
        return;
    }
    if (current.code == TabCode)
    {
        u.kind = UnitTab;
        u.count = 1;
        CopyMaxima(&u);
        ReadNextChar();
    }
    else if (current.breakClass != BreakSpace || previous.noWrap)
    {
        u.kind = UnitText;
        for (;;)
        {
            // A unit that already passes the end cannot be placed, so reading more of it would be
            // wasted.
            if (u.count > 0 && x + u.width > lineEnd)
                break;
            const int w = AdvanceOfCurrent();
            u.width += w;
            // The line's first unit is cut where it stops fitting, as it has no earlier break to
            // fall back on. With 100 of room and characters 30 wide it keeps three, width 90. One
            // character is always taken, even if too wide, so the line advances.
            if (firstUnit && u.count > 0 && x + u.width > lineEnd)
            {
                u.width -= w;
                break;
            }
            CopyMaxima(&u);
            ++u.count;
            ReadNextChar();
            if (current.breakClass == BreakControl || current.code == TabCode)
                break;
            // A unit ends where the pair table permits a break or a no-wrap stretch begins, but
            // never after a no-wrap character.
            if (!previous.noWrap && (current.noWrap || BreakPairTable[previous.breakClass][current.breakClass] != 0))
                break;
            if (decimal && EndsDecimalPart())
                break;
        }
    }
    else
    {
        u.kind = UnitSpaces;
        do
        {
            u.width += AdvanceOfCurrent();
            CopyMaxima(&u);
            ++u.count;
            ReadNextChar();
        } while (current.breakClass == BreakSpace && current.code != TabCode && !previous.noWrap);
    }
    // Stopping inside an expansion leaves index on the object. The added one counts the object as
    // used, so the next line does not start with it again: for an object at 7 the end is 8.
    u.end = index + (expanding && expansionIndex > 0 ? 1 : 0);
}

void LineFormatterState::MergeLineUnit(LineUnit* dst, const LineUnit* src)
{
    if (src->IsEmpty())
        return;
    if (dst->IsEmpty())
    {
        *dst = *src;
        return;
    }
    if (src->kind == UnitText)
        dst->kind = UnitText;
    dst->end = src->end;
    dst->count += src->count;
    dst->width += src->width;
    // Overwritten rather than compared, because the later unit's running maxima already cover the
    // earlier one.
    dst->maxAscent = src->maxAscent;
    dst->maxDescent = src->maxDescent;
    dst->maxOverRoom = src->maxOverRoom;
    dst->maxUnderRoom = src->maxUnderRoom;
}

void LineFormatterState::PlaceLineUnits(bool decimal)
{
    textRun = LineUnit();
    pendingSpaces = LineUnit();
    // The kind tells FormatLine what stopped the run before anything was placed: a tab, an end, or
    // text that does not fit.
    textRun.kind = unit.kind;
    if (!unit.IsSpaceOrText())
        return;
    for (;;)
    {
        x += unit.width;
        if (unit.kind == UnitSpaces)
        {
            // Spaces may pass the line end.
            MergeLineUnit(&pendingSpaces, &unit);
        }
        else if (x < lineEnd || firstUnit)
        {
            // Spaces wait until text follows them and only then become part of the run. Those left
            // at the end stay a unit of their own and do not count in the alignment.
            if (!pendingSpaces.IsEmpty())
            {
                MergeLineUnit(&textRun, &pendingSpaces);
                pendingSpaces = LineUnit();
            }
            MergeLineUnit(&textRun, &unit);
        }
        else
        {
            // The unit stays in place unconsumed, and x again marks the end of what was placed.
            x -= unit.width;
            return;
        }
        firstUnit = false;
        if (decimal && EndsDecimalPart())
        {
            // The number is complete, so what follows is built as ordinary text and left for the
            // next placing call.
            BuildLineUnit(false);
            return;
        }
        BuildLineUnit(decimal);
        if (!unit.IsSpaceOrText())
            return;
    }
}

void LineFormatterState::AppendLineUnit(const LineUnit& source)
{
    if (unitCount >= MaxUnits)
        return;
    LineUnit& added = units[unitCount];
    added = source;
    added.next = nullptr;
    if (unitCount > 0)
        units[unitCount - 1].next = &added;
    ++unitCount;
    if (added.kind == UnitText)
    {
        // Points into the units array, so it holds until the array is filled again. Align uses it
        // together with the tab kind in force and the count of text characters.
        lastTextRun = &added;
        lastTextRunTab = currentTab;
        textChars += added.count;
    }
}

void LineFormatterState::AppendTextUnit(const LineUnit& source)
{
    if (source.IsSpaceOrText() && !source.IsEmpty())
        AppendLineUnit(source);
}

// ---- tabs

namespace {

// The largest of stop + k * step (k >= 0) that is not beyond limit; stop itself when it is.
int LastStopWithin(int stop, int step, int limit)
{
    if (stop > limit || step <= 0)
        return stop;
    // With stop 100, step 50 and limit 230 this gives 200.
    return stop + (limit - stop) / step * step;
}

} // namespace

LineFormatterState::StepResult LineFormatterState::TabStep()
{
    // Copied first, because building the text after the tab overwrites unit.
    LineUnit tab = unit;
    const int tabStart = x;
    int stop = tabOrigin;
    // Moves to the first stop strictly beyond x: with origin 0 and width 50, both 100 and 120 lead
    // to 150.
    if (stop <= x)
        stop += ((x - stop) / tabWidth + 1) * tabWidth;
    if (stop > lineEnd)
    {
        // A tab without room goes to the next line, unless it is the first thing on this one; then
        // it is cut to the line end so that the line still advances.
        if (unitCount > 0)
            return Stop;
        stop = lineEnd;
    }
    // The tab character's own attributes are those of the reader's previous character.
    const LONG kind = previous.values ? previous.values[CharAttr::TabKind] : TabLeft;
    currentTab = int(kind);
    const bool aligning = kind == TabRight || kind == TabDecimal || kind == TabCentre;
    if (kind == TabRight || kind == TabDecimal)
    {
        const bool decimal = kind == TabDecimal;
        const int savedEnd = lineEnd;
        // The text is measured as if the tab took one unit, the least width it can have.
        x = tabStart + 1;
        lineEnd = LastStopWithin(stop, tabWidth, lineEnd);
        BuildLineUnit(decimal);
        PlaceLineUnits(decimal);
        lineEnd = savedEnd;
        int d = stop - tabStart;
        // Steps to the first stop far enough away for the text to end on it. From 120 with stop
        // 150, width 50 and text 40, the distance grows from 30 to 80: the tab takes 40 and the
        // text runs from 160 to 200.
        while (d <= textRun.width)
            d += tabWidth;
        tab.width = d - textRun.width;
        x = tabStart + d + pendingSpaces.width;
    }
    else if (kind == TabCentre)
    {
        const int t = LastStopWithin(stop, 2 * tabWidth, lineEnd);
        const int savedEnd = lineEnd;
        x = tabStart + 1;
        const int left = stop - x;
        const int right = lineEnd - t;
        const int m = std::max(0, std::min(left, right));
        // Limits the text to what can be centred on some stop, given the smaller of the room left
        // of the first stop and right of the last one tried.
        lineEnd = x + 2 * m + (t - stop);
        BuildLineUnit(false);
        PlaceLineUnits(false);
        lineEnd = savedEnd;
        if (textRun.IsEmpty() && pendingSpaces.IsEmpty())
        {
            tab.width = stop - tabStart;
            x = stop;
        }
        else
        {
            const int half = textRun.width / 2;
            // Counts the stops to skip so that the left half fits after the tab. For a tab at 120,
            // stop 150, width 50 and text 100, half 50 exceeds the 29 to the left, so k is 1, the
            // tab takes 31 and the text runs from 151 to 251.
            const int k = (half - left + tabWidth - 1) / tabWidth;
            tab.width = stop + k * tabWidth - half - tabStart + 1;
            x = tabStart + tab.width + textRun.width + pendingSpaces.width;
        }
    }
    else
    {
        tab.width = stop - tabStart;
        x = stop;
        // A plain tab just prepares the next unit; the main loop places it from the stop.
        BuildLineUnit(false);
        textRun = LineUnit();
        pendingSpaces = LineUnit();
    }
    AppendLineUnit(tab);
    // The text after an aligning tab did not fit at all, so the line ends with the tab.
    if (aligning && textRun.IsSpaceOrText() && textRun.IsEmpty() && pendingSpaces.IsEmpty())
        return Stop;
    AppendTextUnit(textRun);
    AppendTextUnit(pendingSpaces);
    return Continue;
}

// ---- alignment

void LineFormatterState::Align(TextLine* line, const LONG* paraValues, int end, int* x0, bool endedWithEnd)
{
    (void)line;
    LONG align = paraValues[ParaAttr::Align];
    const int avail = end - *x0;
    // Measured to the end of the last text, so trailing spaces do not shift centred or
    // right-aligned lines.
    const int used = lastTextRun ? lastTextRun->x + lastTextRun->width - *x0 : 0;
    // The last line of a paragraph, or one closed by a line break, is not stretched; distributed
    // alignment still spreads it.
    if (align == AlignBothEnds && endedWithEnd)
    {
        align = AlignLeft;
    }
    else if (align == AlignBothEnds || align == AlignDistributed)
    {
        // Stretching would pull text away from the stop it was aligned to, and an overfull line
        // has nothing to spread.
        if (lastTextRunTab == TabRight || lastTextRunTab == TabCentre || lastTextRunTab == TabDecimal || avail < used)
        {
            align = AlignLeft;
        }
        else if (used == 0 || textChars <= 1)
        {
            align = align == AlignBothEnds ? AlignLeft : AlignCentre;
        }
        else if (lastTextRun->count <= 1)
        {
            align = AlignLeft;
        }
        else if (lastTextRun->x + lastTextRun->width < end)
        {
            // The spare width is spread inside the run when its positions are computed.
            lastTextRun->width = end - lastTextRun->x;
        }
    }
    if (align == AlignCentre)
    {
        // Half the spare room goes in front: with x0 10, room 160 and text 100 the line starts at
        // 40. A line that is too wide keeps its start.
        if (used < avail)
            *x0 += (avail - used) / 2;
    }
    else if (align == AlignRight)
    {
        *x0 = end - used;
    }
}

// ---- the line

void LineFormatterState::FormatLine(TextLine* line, int low, int high)
{
    line->DropPositions();
    line->FreeSegments();
    if (!line->StartPos())
        return;
    paragraph = line->StartPos()->Paragraph();
    const int s0 = line->StartPos()->Offset();
    const LONG* paraValues = GetDerivValues(paragraph->Attribute());
    line->SetEndsParagraph(false);
    line->SetNeedsFormat(false);
    maxAscent = maxDescent = maxOverRoom = maxUnderRoom = 0;

    // Stops count from the low edge of the line area, not from the indent, so they match between
    // lines with different indents.
    tabOrigin = low;
    tabWidth = paraValues[ParaAttr::TabWidth] > 0 ? int(paraValues[ParaAttr::TabWidth]) : DefaultTabWidth;

    int firstStart = 0;
    int start = 0;
    int end = 0;
    line->IndentLimits(low, high, &firstStart, &start, &end);
    // Offset 0 marks the paragraph's first line, which has an indent of its own.
    int x0 = s0 == 0 ? firstStart : start;
    x = x0;
    lineEnd = end;

    unitCount = 0;
    lastTextRun = nullptr;
    lastTextRunTab = currentTab = textChars = 0;
    noteCharLine = noteObject = notePageNumber = false;
    remaining = CharCap;
    capHit = false;
    // One before the start, since the reader advances before it reads. The axis must be set before
    // the first read because the fonts depend on it, and that read supplies the look-ahead
    // BuildLineUnit starts from.
    index = s0 - 1;
    SetLineAxis(line);
    ResetCharReader();
    ReadNextChar();

    firstUnit = true;
    BuildLineUnit(false);
    bool endedWithEnd = false;
    for (bool going = true; going;)
    {
        PlaceLineUnits(false);
        firstUnit = false;
        switch (textRun.kind)
        {
        case UnitSpaces:
        case UnitText:
            // The next text did not fit, so the line is full and that text is left for the next
            // one.
            if (textRun.IsEmpty() && pendingSpaces.IsEmpty())
            {
                going = false;
                break;
            }
            AppendTextUnit(textRun);
            AppendTextUnit(pendingSpaces);
            break;
        case UnitTab:
            going = TabStep() == Continue;
            break;
        default:
        {
            const LineUnit endUnit = unit;
            // An empty line still needs one unit to carry its end and metrics.
            if (unitCount == 0)
                AppendLineUnit(endUnit);
            // Takes a closing line feed into the line: after "ab" the end moves from 2 to 3, and
            // the next line starts behind it.
            units[unitCount - 1].end = endUnit.end;
            // Code 0 also appears when the character cap is reached, where the paragraph goes on.
            if (current.code == 0 && !capHit)
                line->SetEndsParagraph(true);
            endedWithEnd = true;
            going = false;
            break;
        }
        }
    }
    if (unitCount == 0)
    {
        // Every path places a unit; an empty list would still end the line cleanly.
        LineUnit empty = unit;
        empty.kind = UnitEnd;
        empty.count = 0;
        empty.width = 0;
        empty.end = s0;
        AppendLineUnit(empty);
    }
    const LineUnit& lastUnit = units[unitCount - 1];

    // Positions must be known before Align, which measures from the last text run's x.
    int pos = x0;
    for (int n = 0; n < unitCount; ++n)
    {
        units[n].x = pos;
        pos += units[n].width;
    }

    Align(line, paraValues, end, &x0, endedWithEnd);

    // The last unit's maxima cover the whole line, without the characters that were read but moved
    // to the next one.
    int ascent = lastUnit.maxAscent;
    int descent = lastUnit.maxDescent;
    // A line without characters has no metrics, so the font for empty text gives it its height.
    if (ascent == 0 && descent == 0)
    {
        if (CachedFont* font = GetDerivFont(GetEmptyDeriv(true), 0, vertical))
        {
            ascent = font->ascent;
            descent = font->descent;
        }
    }
    line->ascent = ascent + lastUnit.maxOverRoom + 1;
    line->descent = descent + lastUnit.maxUnderRoom + 1;

    line->length = lastUnit.end - s0;
    // Includes characters read beyond the line's end, which helped decide where it broke. From
    // offset 10 with the last unit ending at 25 and index at 31, length is 15 and readLength 22.
    line->readLength = index + 1 - s0;
    line->startOffset = x0;
    line->SetHasCharLine(noteCharLine);
    line->SetHasObject(noteObject);
    line->SetHasPageNumber(notePageNumber);

    // The first segment is part of the line itself and the others are allocated. Ends are summed
    // from the aligned x0, so they include the shift and any widened run.
    LineSegment* segment = &line->segments;
    int segmentEnd = x0;
    int charCount = 0;
    for (int n = 0; n < unitCount; ++n)
    {
        if (n > 0)
        {
            LineSegment* added = new LineSegment;
            segment->next = added;
            segment = added;
        }
        segment->count = units[n].count;
        segmentEnd += units[n].width;
        segment->end = segmentEnd;
        segment->next = nullptr;
        segment->trailingSpaces = false;
        charCount += units[n].count;
    }
    if (lastUnit.kind == UnitSpaces)
        segment->trailingSpaces = true;
    line->charCount = charCount;
    unitCount = 0;
    lastTextRun = nullptr;
}

// ---- the program-wide entry points

void FormatLine(TextLine* line, int low, int high)
{
    TheLineFormatter.FormatLine(line, low, high);
}

void SetLineAxis(TextLine* line)
{
    // Picks the axis and frame; the paragraph and the reading position stay as they are.
    TheLineFormatter.SetLineAxis(line);
}

void ResetCharReader()
{
    TheLineFormatter.ResetCharReader();
}

void ReadChar()
{
    // Steps the reader alone, without raising the line maxima or counting towards the character
    // cap as ReadNextChar does.
    TheLineFormatter.ReadChar();
}
