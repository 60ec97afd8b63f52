#pragma once
// The documents the benchmarks share, on the fixed-metrics device.
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsEntry.h"
#include "foundation/FontEntry.h"
#include "foundation/FontTable.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/win32/Fonts.h"
#include "shell/DocumentList.h"
#include "shell/ViewMapping.h"

#include <cstring>
#include <vector>

namespace bench {

inline int InternFont(const char* face, BYTE charset)
{
    LOGFONTA font = {};
    font.lfHeight = -60;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = charset;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return TheFontTable.Intern(FontEntry::FromLogFont(font, TRUETYPE_FONTTYPE));
}

// The standard entries and the fixed-metrics device text is measured on, once a run.
inline void UseFixedMetrics()
{
    static bool ready = false;
    if (!ready)
    {
        CreateStandardEntries();
        MeasuringMapping.AttachDC(PnCreateFixedMetricsIC());
        ready = true;
    }
}

// The flow, from its last paragraph on, gets `count` paragraphs of the codes, the first in that
// last paragraph.
inline void AppendParagraphs(TextFlow* flow, const std::vector<CharCode>& codes, int count, WORD deriv)
{
    for (int paragraph = 0; paragraph < count; ++paragraph)
    {
        TextPos end(flow->LastParagraph(), flow->LastParagraph()->EndIndex());
        if (paragraph > 0)
        {
            end.SplitParagraph();
            end.SetToParagraphEnd(flow->LastParagraph());
        }
        end.Insert(codes.data(), int(codes.size()), deriv);
    }
}

// One new document whose main flow holds 12000 paragraphs of 250 characters, Japanese and Latin: some 500 pages.
inline Document* BigDocument()
{
    UseFixedMetrics();
    std::vector<AttrPair> pairs = {{CharAttr::LatinFont, InternFont("Fixed Latin", ANSI_CHARSET)},
                                   {CharAttr::JapaneseFont, InternFont("Fixed Mincho", SHIFTJIS_CHARSET)},
                                   {CharAttr::Size, 12},
                                   {0, 0}};
    const WORD plain = SetDerivValues(GetEmptyDeriv(true), pairs.data());

    Document* document = AddDocument(Document::CreateNew());
    TextFlow* flow = document->GetBody()->FirstMainFlow();
    std::vector<CharCode> codes;
    for (int n = 0; n < 250; ++n)
        codes.push_back(n % 25 == 24 ? CharCode(' ') : (n % 7 == 0 ? CharCode('a' + n % 26) : CharCode(0x82A0 + n % 80)));
    AppendParagraphs(flow, codes, 12000, plain);
    ReformatWholeFlow(flow);
    return document;
}


} // namespace bench
