#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "TextStreamSupport.h"
#include "foundation/TextPieceStore.h"

namespace {

TEST(TextPieceStore, PiecesHoldTheirCodesAndAttributeWordsApart) {
    TextPieceStore store;
    struct Piece {
        CharCode* codes;
        int words;
    };
    std::vector<Piece> pieces;
    // Pieces with attribute words and pieces of codes alone, in turn.
    bool codesOnly = false;
    for (int length : {1, 2, 7, 100, 1000, TextPieceStore::LargestPiece, 33, 1, 5, TextPieceStore::LargestPiece}) {
        codesOnly = !codesOnly;
        CharCode* piece = codesOnly ? store.TakeCodesOnly(length) : store.Take(length);
        ASSERT_NE(piece, nullptr) << length;
        const int words = codesOnly ? length : 2 * length;
        for (int i = 0; i < words; ++i) piece[i] = CharCode(length + i);
        pieces.push_back({piece, words});
    }
    for (const Piece& piece : pieces)
        for (int i = 0; i < piece.words; ++i) ASSERT_EQ(piece.codes[i], CharCode(piece.codes[0] + i)) << piece.words;
    EXPECT_EQ(store.Take(0), nullptr);
    EXPECT_EQ(store.Take(TextPieceStore::LargestPiece + 1), nullptr);
    EXPECT_EQ(store.TakeCodesOnly(0), nullptr);
    EXPECT_EQ(store.TakeCodesOnly(TextPieceStore::LargestPiece + 1), nullptr);
    for (const Piece& piece : pieces) store.GiveBack(piece.codes);
}

#ifndef PN_SYSTEM_MALLOC
TEST(TextPieceStore, PiecesArePackedAndABlockGoesBackWithItsLastPiece) {
    TextPieceStore store;
    CharCode* first = store.Take(10);
    CharCode* second = store.Take(3);
    // A 2-byte header and 40 bytes of text: nothing rounded up.
    EXPECT_EQ(reinterpret_cast<char*>(second), reinterpret_cast<char*>(first) + 42);
    // Codes alone: a 2-byte header and 6 bytes.
    CharCode* codesOnly = store.TakeCodesOnly(3);
    CharCode* third = store.Take(1);
    EXPECT_EQ(reinterpret_cast<char*>(codesOnly), reinterpret_cast<char*>(second) + 14);
    EXPECT_EQ(reinterpret_cast<char*>(third), reinterpret_cast<char*>(codesOnly) + 8);
    store.GiveBack(codesOnly);
    store.GiveBack(third);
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
    std::vector<WORD> derivations;
    std::vector<AttrWord> words;
    int capacity, gapStart, gapEnd, sizeClass;
    bool operator==(const Layout&) const = default;
};

Layout LayoutOf(const Paragraph* p) {
    Layout layout{TextOf(p), {}, {}, p->Capacity(), p->GapStart(), p->GapEnd(), p->SizeClass()};
    for (int i = 0; i < p->Length(); ++i) {
        layout.derivations.push_back(p->AttrAt(i));
        layout.words.push_back(p->RawAttr(p->RawIndexOf(i)));
    }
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
    EXPECT_FALSE(First()->HasOneAttributeWord());
    EXPECT_TRUE(LayoutOf(First()) == before);
    EXPECT_EQ(First()->RawAttr(3) & 0x8000, 0x8000);
    EXPECT_EQ(end.Offset(), 10);
    EXPECT_EQ(middle.Offset(), 4);
}

TEST_F(CompactParagraphTest, CharactersOfOneWordKeepItOnce) {
    Build("abcdefghij");
    TextPos from(First(), 0), to(First(), First()->EndIndex());
    SetHighlightBits(&from, &to, 0, 0x4000);
    const Layout before = LayoutOf(First());
    First()->Compact();
    ASSERT_TRUE(First()->HasOneAttributeWord());
    EXPECT_TRUE(LayoutOf(First()) == before);
    CharCode code = 0;
    WORD derivation = 0;
    First()->CodeAndAttrAt(9, &code, &derivation);
    EXPECT_EQ(code, 'j');
    EXPECT_EQ(derivation, First()->AttrAt(0));
    EXPECT_EQ(First()->AttrAt(10), 0) << "past the end";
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

WORD SpacingDeriv(int n) { return SetDerivValue(GetEmptyDeriv(true), CharAttr::Spacing, n); }

WORD AddToDerivation(WORD old, int a, int) { return WORD(old + a); }

// Words read over the text from raw 2 on, as a reading of attributes alone puts them.
void ReadWordsOver(Paragraph* p, std::initializer_list<WORD> derivations) {
    DocumentBody body;
    TextFlow source(&body);
    Paragraph* words = source.CreateFirstParagraph();
    TextPos end(words, 0);
    for (WORD derivation : derivations) {
        const CharCode code = 'w';
        end.Insert(&code, 1, derivation);
    }
    ContentWriter writer(ContentStream::ContentCharAttributes);
    words->Write(&writer.stream, 0, words->EndIndex());
    ContentReader reader(writer.Bytes(), ContentStream::ContentCharAttributes);
    TextPos at(p, 2);
    p->Read(&reader.stream, &at);
    EXPECT_EQ(reader.stream.Error(), StreamOk);
}

// Each edit, made on a compact paragraph and on one that never was, gives the same paragraphs.
struct CompactEdit {
    const char* name;
    void (*edit)(Paragraph* middle);
    bool staysCompact;    // the paragraph is still compact after it
    bool keepsOneWord;    // a compact paragraph of one word still keeps it once
};

const CompactEdit compactEdits[] = {
    {"insert at the start", [](Paragraph* p) { TypeAt(p, 0, "XY"); }, false, false},
    {"insert in the middle", [](Paragraph* p) { TypeAt(p, 5, "XY"); }, false, false},
    {"insert at the end", [](Paragraph* p) { TypeAt(p, p->EndIndex(), "XY"); }, false, false},
    {"delete in the middle", [](Paragraph* p) { TextPos a(p, 2), b(p, 7); DeleteRange(&a, &b); }, false, false},
    {"delete at the end", [](Paragraph* p) { TextPos a(p, 7), b(p, p->EndIndex()); DeleteRange(&a, &b); }, false, false},
    {"join with the next", [](Paragraph* p) { TextPos a(p, 4), b(p->Next(), 2); DeleteRange(&a, &b); }, false, false},
    {"joined into the previous", [](Paragraph* p) { TextPos a(p->Previous(), 1), b(p, 3); DeleteRange(&a, &b); }, false, false},
    {"split", [](Paragraph* p) { TextPos at(p, 6); at.SplitParagraph(); }, false, false},
    {"tail moved out", [](Paragraph* p) { TextPos from(p, 3), to(p->Next(), 0); MoveParagraphTail(&to, &from); }, false, false},
    {"tail moved in", [](Paragraph* p) { TextPos from(p->Next(), 2), to(p, p->EndIndex()); MoveParagraphTail(&to, &from); }, false, false},
    {"highlight", [](Paragraph* p) { TextPos a(p, 1), b(p, 9); SetHighlightBits(&a, &b, 0, 0x4000); }, true, false},
    {"highlight of all of it", [](Paragraph* p) { TextPos a(p, 0), b(p, p->EndIndex()); SetHighlightBits(&a, &b, 0, 0x4000); }, true, true},
    {"highlight from the one before to the one after", [](Paragraph* p) {
         TextPos a(p->Previous(), 3), b(p->Next(), 2);
         SetHighlightBits(&a, &b, 0, 0x8000);
     }, true, true},
    {"highlight cleared where there is none", [](Paragraph* p) { TextPos a(p, 2), b(p, 5); SetHighlightBits(&a, &b, 0x8000, 0); }, true, true},
    {"highlight of no character", [](Paragraph* p) { TextPos a(p, 4), b(p, 4); SetHighlightBits(&a, &b, 0, 0x8000); }, true, true},
    {"character attributes", [](Paragraph* p) {
         p->SetAttributeRaw(SetDerivValue(GetEmptyDeriv(false), ParaAttr::CharDeriv, SpacingDeriv(3)));
         p->ApplyParagraphCharAttr();
     }, true, true},
    {"character derivations mapped in part", [](Paragraph* p) { TextPos a(p, 3), b(p, 8); MapCharAttributes(&a, &b, AddToDerivation, 1, 0); }, true, false},
    {"character derivations mapped over all of it", [](Paragraph* p) { TextPos a(p, 0), b(p, p->EndIndex()); MapCharAttributes(&a, &b, AddToDerivation, 2, 0); }, true, true},
    {"attributes read over it", [](Paragraph* p) { ReadWordsOver(p, {SpacingDeriv(4), SpacingDeriv(5), SpacingDeriv(4)}); }, true, false},
    {"deleted", [](Paragraph* p) { delete p; }, false, false},
};

// The middle paragraph's characters as an edit finds them.
struct MiddleWords {
    const char* name;
    void (*prepare)(Paragraph* middle);
    bool oneWord;
};

const MiddleWords middleWords[] = {
    {"one word", [](Paragraph*) {}, true},
    {"words of their own", [](Paragraph* p) {
         TextPos a(p, 2), b(p, 5);
         SetHighlightBits(&a, &b, 0, 0x8000);
         TextPos c(p, 7), d(p, 12);
         MapCharAttributes(&c, &d, AddToDerivation, 5, 0);
     }, false},
};

TEST_F(CompactParagraphTest, EditsGiveWhatTheyGiveOnAParagraphThatWasNeverCompact) {
    for (const MiddleWords& words : middleWords) {
        for (const CompactEdit& edit : compactEdits) {
            SCOPED_TRACE(std::string(words.name) + ", " + edit.name);
            std::vector<Layout> results[2];
            for (int compact = 0; compact < 2; ++compact) {
                TearDownFlow();
                Build("first one|the middle paragraph|last");
                Paragraph* middle = Nth(2);
                words.prepare(middle);
                if (compact) {
                    middle->Compact();
                    ASSERT_TRUE(middle->IsCompact());
                    ASSERT_EQ(middle->HasOneAttributeWord(), words.oneWord);
                }
                edit.edit(middle);
                for (Paragraph* p = First(); p; p = p->Next()) results[compact].push_back(LayoutOf(p));
                if (compact && edit.staysCompact) {
                    EXPECT_TRUE(Nth(2)->IsCompact());
                    EXPECT_EQ(Nth(2)->HasOneAttributeWord(), words.oneWord && edit.keepsOneWord);
                }
                ExpectPositionsValid();
            }
            EXPECT_TRUE(results[0] == results[1]);
        }
    }
}

}  // namespace
