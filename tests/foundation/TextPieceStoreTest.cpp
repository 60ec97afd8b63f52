#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "TextModelFixture.h"
#include "foundation/TextPieceStore.h"

namespace {

TEST(TextPieceStore, PiecesHoldTheirCodesAndAttributeWordsApart) {
    TextPieceStore store;
    std::vector<CharCode*> pieces;
    for (int length : {1, 2, 7, 100, 1000, TextPieceStore::LargestPiece, 33, 1}) {
        CharCode* piece = store.Take(length);
        ASSERT_NE(piece, nullptr) << length;
        for (int i = 0; i < 2 * length; ++i) piece[i] = CharCode(length + i);
        pieces.push_back(piece);
    }
    for (CharCode* piece : pieces) {
        const int length = piece[0];
        for (int i = 0; i < 2 * length; ++i) ASSERT_EQ(piece[i], CharCode(length + i)) << length;
    }
    EXPECT_EQ(store.Take(0), nullptr);
    EXPECT_EQ(store.Take(TextPieceStore::LargestPiece + 1), nullptr);
    for (CharCode* piece : pieces) store.GiveBack(piece);
}

#ifndef PN_SYSTEM_MALLOC
TEST(TextPieceStore, PiecesArePackedAndABlockGoesBackWithItsLastPiece) {
    TextPieceStore store;
    CharCode* first = store.Take(10);
    CharCode* second = store.Take(3);
    // A 2-byte header and 40 bytes of text: nothing rounded up.
    EXPECT_EQ(reinterpret_cast<char*>(second), reinterpret_cast<char*>(first) + 42);
    EXPECT_EQ(store.BlockCount(), 1);
    std::vector<CharCode*> filling;
    while (store.BlockCount() == 1) filling.push_back(store.Take(TextPieceStore::LargestPiece));
    EXPECT_EQ(store.BlockCount(), 2);
    store.GiveBack(first);
    store.GiveBack(second);
    for (size_t n = 0; n + 1 < filling.size(); ++n) store.GiveBack(filling[n]);
    EXPECT_EQ(store.BlockCount(), 1);
    // The block still in use starts again from its beginning once empty.
    CharCode* last = filling.back();
    store.GiveBack(last);
    EXPECT_EQ(store.BlockCount(), 1);
    EXPECT_EQ(store.Take(TextPieceStore::LargestPiece), last);
    store.GiveBack(last);
}
#endif

using CompactParagraphTest = TextModelTest;

void TypeAt(Paragraph* p, int raw, const char* text) {
    TextPos at(p, raw);
    std::vector<CharCode> codes(text, text + std::strlen(text));
    at.Insert(codes.data(), int(codes.size()), 0);
}

std::string TextOf(const Paragraph* p) {
    std::string text;
    for (int i = 0; i < p->Length(); ++i) text += char(p->CodeAt(i));
    return text;
}

struct Layout {
    std::string text;
    std::vector<WORD> attributes;
    int capacity, gapStart, gapEnd, sizeClass;
    bool operator==(const Layout&) const = default;
};

Layout LayoutOf(const Paragraph* p) {
    Layout layout{TextOf(p), {}, p->Capacity(), p->GapStart(), p->GapEnd(), p->SizeClass()};
    for (int i = 0; i < p->Length(); ++i) layout.attributes.push_back(p->AttrAt(i));
    return layout;
}

TEST_F(CompactParagraphTest, CompactingKeepsTextAttributesGapAndPositions) {
    Build("abcdefghij");
    TextPos end(First(), First()->EndIndex());
    TextPos middle(First(), First()->RawOfOffset(4));
    TextPos from(First(), 2), to(First(), 6);
    SetHighlightBits(&from, &to, 0, 0x8000);
    const Layout before = LayoutOf(First());
    ASSERT_EQ(First()->GapEnd(), First()->Capacity());
    First()->Compact();
    EXPECT_TRUE(First()->IsCompact());
    EXPECT_TRUE(LayoutOf(First()) == before);
    EXPECT_EQ(First()->RawAttr(3) & 0x8000, 0x8000);
    EXPECT_EQ(end.Offset(), 10);
    EXPECT_EQ(middle.Offset(), 4);
}

TEST_F(CompactParagraphTest, AParagraphWithTextAfterItsGapOrNoRoomToSpareStaysAsItIs) {
    Build("abcdefgh");
    ASSERT_EQ(First()->Capacity(), 8);
    First()->Compact();
    EXPECT_FALSE(First()->IsCompact()) << "a full paragraph saves nothing";
    TextPos at(First(), 3);
    Type(&at, "x");
    ASSERT_LT(First()->GapEnd(), First()->Capacity());
    First()->Compact();
    EXPECT_FALSE(First()->IsCompact());
    TearDownFlow();
    First()->Compact();
    EXPECT_FALSE(First()->IsCompact()) << "no buffers yet";
}

// Each edit, made on a compact paragraph and on one that never was, gives the same paragraphs.
struct CompactEdit {
    const char* name;
    void (*edit)(Paragraph* middle);
    bool staysCompact;  // the paragraph is still compact after it
};

const CompactEdit compactEdits[] = {
    {"insert at the start", [](Paragraph* p) { TypeAt(p, 0, "XY"); }, false},
    {"insert in the middle", [](Paragraph* p) { TypeAt(p, 5, "XY"); }, false},
    {"insert at the end", [](Paragraph* p) { TypeAt(p, p->EndIndex(), "XY"); }, false},
    {"delete in the middle", [](Paragraph* p) { TextPos a(p, 2), b(p, 7); DeleteRange(&a, &b); }, false},
    {"delete at the end", [](Paragraph* p) { TextPos a(p, 7), b(p, p->EndIndex()); DeleteRange(&a, &b); }, false},
    {"join with the next", [](Paragraph* p) { TextPos a(p, 4), b(p->Next(), 2); DeleteRange(&a, &b); }, false},
    {"joined into the previous", [](Paragraph* p) { TextPos a(p->Previous(), 1), b(p, 3); DeleteRange(&a, &b); }, false},
    {"split", [](Paragraph* p) { TextPos at(p, 6); at.SplitParagraph(); }, false},
    {"tail moved out", [](Paragraph* p) { TextPos from(p, 3), to(p->Next(), 0); MoveParagraphTail(&to, &from); }, false},
    {"tail moved in", [](Paragraph* p) { TextPos from(p->Next(), 2), to(p, p->EndIndex()); MoveParagraphTail(&to, &from); }, false},
    {"highlight", [](Paragraph* p) { TextPos a(p, 1), b(p, 9); SetHighlightBits(&a, &b, 0, 0x4000); }, true},
    {"character attributes", [](Paragraph* p) { p->ApplyParagraphCharAttr(); }, true},
    {"deleted", [](Paragraph* p) { delete p; }, false},
};

TEST_F(CompactParagraphTest, EditsGiveWhatTheyGiveOnAParagraphThatWasNeverCompact) {
    for (const CompactEdit& edit : compactEdits) {
        SCOPED_TRACE(edit.name);
        std::vector<Layout> results[2];
        for (int compact = 0; compact < 2; ++compact) {
            TearDownFlow();
            Build("first one|the middle paragraph|last");
            Paragraph* middle = Nth(2);
            if (compact) {
                middle->Compact();
                ASSERT_TRUE(middle->IsCompact());
            }
            edit.edit(middle);
            for (Paragraph* p = First(); p; p = p->Next()) results[compact].push_back(LayoutOf(p));
            if (compact && edit.staysCompact) EXPECT_TRUE(Nth(2)->IsCompact());
            ExpectPositionsValid();
        }
        EXPECT_TRUE(results[0] == results[1]);
    }
}

}  // namespace
