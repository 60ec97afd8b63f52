#pragma once
// The line breaker: reads a paragraph's characters with their fonts and metrics, groups them into
// units, breaks the line by the break pairs, no-wrap text and tabs, aligns it and records its
// runs and extent. Its state is one program-wide record; formatting is never re-entered, and
// justification re-uses the same reader.

#include "document/FormatterChar.h"
#include "document/LineUnit.h"

class CachedFont;
class Page;
class PageFrame;
class Paragraph;
class TextLine;
class VariableTextObject;

class LineFormatterState
{
public:
    // More units than a line can hold: the cap of 682 characters, each a unit, and its end.
    static constexpr int MaxUnits = 1024;
    static constexpr int CharCap = 682;
    static constexpr int DefaultTabWidth = 213;

    void FormatLine(TextLine* line, int low, int high);
    void SetLineAxis(TextLine* line);
    void ResetCharReader();
    void ReadChar();
    void ReadNextChar();
    void BuildLineUnit(bool decimal);
    void PlaceLineUnits(bool decimal);
    static void MergeLineUnit(LineUnit* dst, const LineUnit* src);
    void AppendLineUnit(const LineUnit& unit);
    void AppendTextUnit(const LineUnit& unit);

    // Reader.
    FormatterChar current;
    FormatterChar previous;
    Paragraph* paragraph = nullptr;
    int index = 0;
    bool vertical = false;
    PageFrame* frame = nullptr;

    // Variable-text expansion.
    bool expanding = false;
    const CharCode* expansionText = nullptr;
    int expansionIndex = 0;
    bool expansionPageNumber = false;
    bool loadForced = false;
    Page* numberPage = nullptr; // chosen once per line

    // Line-wide values.
    int x = 0;
    int lineEnd = 0;
    int tabOrigin = 0;
    int tabWidth = DefaultTabWidth;
    int remaining = CharCap;
    bool capHit = false;
    int maxAscent = 0;
    int maxDescent = 0;
    int maxOverRoom = 0;
    int maxUnderRoom = 0;
    bool firstUnit = false;
    bool noteCharLine = false;
    bool noteObject = false;
    bool notePageNumber = false;

    LineUnit unit; // the unit being built, "U"
    LineUnit textRun;
    LineUnit pendingSpaces;
    LineUnit units[MaxUnits];
    int unitCount = 0;
    LineUnit* lastTextRun = nullptr;
    int lastTextRunTab = 0;
    int currentTab = 0;
    int textChars = 0;

private:
    enum StepResult { Continue, Stop };

    struct LoadedAttributes
    {
        bool valid = false;
        WORD derivation = 0;
        const LONG* values = nullptr;
        CachedFont* font = nullptr;
        int ascent = 0;
        int descent = 0;
        int overhang = 0;
        int shift = 0; // raised by the script
        LONG spacing = 0;
        bool noWrap = false;
        int overRoom = 0;
        int underRoom = 0;
        bool charLine = false;
    };
    LoadedAttributes loaded[2];

    void NextCode(CharCode* code, WORD* derivation);
    enum CommonRead { NotCommon, SameAttributes, LoadedAgain };
    CommonRead ReadCommonChar();
    void LoadAttributes();
    void TakeLoaded(const LoadedAttributes& slot);
    bool SkipHidden(CharCode* code, WORD* derivation);
    void MeasureObject();
    void StartExpansion(VariableTextObject* text);
    Page* PageForNumbers();
    void CopyMaxima(LineUnit* target) const;
    int AdvanceOfCurrent() const;
    bool EndsDecimalPart() const;
    StepResult TabStep();
    void Align(TextLine* line, const LONG* paraValues, int end, int* x0, bool endedWithEnd);
};

extern LineFormatterState TheLineFormatter;

void FormatLine(TextLine* line, int low, int high);
void SetLineAxis(TextLine* line);
void ResetCharReader();
void ReadChar();
bool IsDecimalTabChar(CharCode code);
