/*
 * Checks the memory behind paragraph text: a store that hands out pieces for codes and attribute
 * words, shared runs of one repeated attribute word, and the compact form of a paragraph. The
 * store and the runs are tested alone, by address and content. Compact paragraphs are then tested
 * by comparison: a table of edits is run on a compact paragraph and on an ordinary one and must
 * give equal layouts, and random edits are checked against a simple model after each step. Compact
 * only acts on a paragraph whose gap is at its end and has room to spare, so the tests bring
 * paragraphs into that state first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "TextStreamSupport.h"
#include "foundation/SharedAttrRuns.h"
#include "foundation/TextPieceStore.h"
#include "tests/support/RandomSeeds.h"

namespace {

// All pieces are taken and filled before the first is checked, so a piece reaching into another
// would show as a break in the other's rising values.
TEST(TextPieceStore, PiecesHoldTheirCodesAndAttributeWordsApart) {
    TextPieceStore store;
    struct Piece {
        CharCode* codes;
        int words;
    };
    std::vector<Piece> pieces;
    // Pieces with attribute words and pieces of codes alone, in turn.
    bool codesOnly = false;
    // Length 1 comes once as codes alone and once with attribute words; the largest length comes
    // twice with attribute words.
    for (int length : {1, 2, 7, 100, 1000, TextPieceStore::LargestPiece, 33, 1, 5, TextPieceStore::LargestPiece}) {
        codesOnly = !codesOnly;
        CharCode* piece = codesOnly ? store.TakeCodesOnly(length) : store.Take(length);
        ASSERT_NE(piece, nullptr) << length;
        // A piece with attribute words has two words for each character, its code and its
        // attribute, so the whole of it is written and not just the codes.
        const int words = codesOnly ? length : 2 * length;
        for (int i = 0; i < words; ++i) piece[i] = CharCode(length + i);
        pieces.push_back({piece, words});
    }
    for (const Piece& piece : pieces)
        for (int i = 0; i < piece.words; ++i) ASSERT_EQ(piece.codes[i], CharCode(piece.codes[0] + i)) << piece.words;
    // A length of zero and one above LargestPiece give null from both methods; LargestPiece itself
    // was still served above.
    EXPECT_EQ(store.Take(0), nullptr);
    EXPECT_EQ(store.Take(TextPieceStore::LargestPiece + 1), nullptr);
    EXPECT_EQ(store.TakeCodesOnly(0), nullptr);
    EXPECT_EQ(store.TakeCodesOnly(TextPieceStore::LargestPiece + 1), nullptr);
    // GiveBack is told neither the length nor the kind of the piece, so both kinds go back by the
    // same call.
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
    // The piece before has 3 characters with attribute words: 2 + 3 * 4 = 14 bytes. The piece of
    // codes alone that follows takes 2 + 3 * 2 = 8.
    EXPECT_EQ(reinterpret_cast<char*>(codesOnly), reinterpret_cast<char*>(second) + 14);
    EXPECT_EQ(reinterpret_cast<char*>(third), reinterpret_cast<char*>(codesOnly) + 8);
    store.GiveBack(codesOnly);
    store.GiveBack(third);
    // The first two pieces are still out and hold the block, though the two behind them have gone
    // back.
    EXPECT_EQ(store.BlockCount(), 1);
    std::vector<CharCode*> filling;
    while (store.BlockCount() == 1) filling.push_back(store.Take(TextPieceStore::LargestPiece));
    // The loop stopped at the piece that opened the second block, so the last one in filling is
    // the only piece there and all the others are in the first block.
    EXPECT_EQ(store.BlockCount(), 2);
    store.GiveBack(first);
    store.GiveBack(second);
    // Leaves out the last piece. With the two small ones this empties the first block, which then
    // goes, while the second stays in use.
    for (size_t n = 0; n + 1 < filling.size(); ++n) store.GiveBack(filling[n]);
    EXPECT_EQ(store.BlockCount(), 1);
    // The block still in use starts again from its beginning once empty.
    CharCode* last = filling.back();
    store.GiveBack(last);
    EXPECT_EQ(store.BlockCount(), 1);
    // The same address as before: the piece was the first in its block, and the emptied block was
    // kept and hands out its space from the beginning.
    EXPECT_EQ(store.Take(TextPieceStore::LargestPiece), last);
    store.GiveBack(last);
}
#endif

// RunOf gives an array of LargestPiece words that all equal the word asked for, and the same array
// whenever that word is asked for again. Once Capacity different words have runs, a new word gets
// null, so a caller has to be ready for that.
TEST(SharedAttrRuns, EachWordHasOneRunUntilTheRunsAreAllTaken) {
    SharedAttrRuns runs;
    AttrWord* first = runs.RunOf(0x8012);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(runs.RunOf(0x8012), first);
    for (int i = 0; i < TextPieceStore::LargestPiece; ++i) ASSERT_EQ(first[i], 0x8012) << i;
    std::set<AttrWord*> distinct = {first};
    // Starts at 1 because 0x8012 already has a run: 1 + (Capacity - 1) fills the table exactly.
    // This needs a Capacity small enough that n reaches neither 0x4444 nor 0x8012.
    for (int n = 1; n < SharedAttrRuns::Capacity; ++n) {
        AttrWord* run = runs.RunOf(AttrWord(n));
        ASSERT_NE(run, nullptr) << n;
        EXPECT_EQ(run[TextPieceStore::LargestPiece - 1], AttrWord(n));
        distinct.insert(run);
    }
    EXPECT_EQ(distinct.size(), size_t(SharedAttrRuns::Capacity));
    EXPECT_EQ(runs.RunOf(0x4444), nullptr) << "no room for another word";
    EXPECT_EQ(runs.RunOf(0x8012), first) << "the words that have runs keep them";
}

using CompactParagraphTest = TextModelTest;

// A free function, as the edits in the table below are plain functions outside the fixture and
// can't use its protected helpers. Characters are widened without a mask, so the text has to be
// ASCII.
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

// All that a caller can see of a paragraph's storage, compared member by member. Capacity, gap and
// size class are part of it because a compact paragraph must go on reporting the values it had
// before, and must have the same ones as an ordinary paragraph after an edit.
struct Layout {
    std::string text;
    std::vector<WORD> derivations;
    std::vector<AttrWord> words;
    int capacity, gapStart, gapEnd, sizeClass;
    bool operator==(const Layout&) const = default;
};

Layout LayoutOf(const Paragraph* p) {
    Layout layout{TextOf(p), {}, {}, p->Capacity(), p->GapStart(), p->GapEnd(), p->SizeClass()};
    // Each attribute is read in two ways: AttrAt takes an offset in the text and gives the
    // derivation, RawAttr takes a raw index and gives the whole word with its highlight bits.
    // RawIndexOf leads from the offset to the raw index past the gap.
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
    // The last two arguments are the bits to clear and the bits to set. Characters 2 to 5 get
    // 0x8000 and the others don't, so the paragraph has two different words and can't keep just
    // one.
    SetHighlightBits(&from, &to, 0, 0x8000);
    const Layout before = LayoutOf(First());
    // Compact leaves a paragraph with text behind its gap alone, so without this the checks below
    // would say nothing about the compact form.
    ASSERT_EQ(First()->GapEnd(), First()->Capacity());
    First()->Compact();
    EXPECT_TRUE(First()->IsCompact());
    EXPECT_FALSE(First()->HasOneAttributeWord());
    EXPECT_TRUE(LayoutOf(First()) == before);
    // Raw index 3 lies in the highlighted range from 2 up to 6.
    EXPECT_EQ(First()->RawAttr(3) & 0x8000, 0x8000);
    EXPECT_EQ(end.Offset(), 10);
    EXPECT_EQ(middle.Offset(), 4);
}

TEST_F(CompactParagraphTest, CharactersOfOneWordKeepItOnce) {
    Build("abcdefghij");
    TextPos from(First(), 0), to(First(), First()->EndIndex());
    // The range covers all ten characters, so they have the same word and a single one can stand
    // for them.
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
    // Offset 10 is the length, one past 'j'. It reads as derivation 0.
    EXPECT_EQ(First()->AttrAt(10), 0) << "past the end";
}

TEST_F(CompactParagraphTest, AParagraphWithTextAfterItsGapOrNoRoomToSpareStaysAsItIs) {
    Build("abcdefgh");
    ASSERT_EQ(First()->Capacity(), 8);
    First()->Compact();
    EXPECT_FALSE(First()->IsCompact()) << "a full paragraph saves nothing";
    // The full paragraph has to grow for the "x", and its gap then lies behind the new character
    // with "defgh" after it. Now there is room to spare, but the gap isn't at the end.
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

// The callback gets the old derivation and the two numbers handed to MapCharAttributes; it adds
// the first and ignores the second.
WORD AddToDerivation(WORD old, int a, int) { return WORD(old + a); }

// Words read over the text from raw 2 on, as a reading of attributes alone puts them.
void ReadWordsOver(Paragraph* p, std::initializer_list<WORD> derivations) {
    // The words are built in a body of their own, so the flow under test is changed by nothing but
    // the Read at the end.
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
    // Three derivations starting here replace those of the characters at raw 2, 3 and 4; the text
    // under them stays.
    TextPos at(p, 2);
    p->Read(&reader.stream, &at);
    EXPECT_EQ(reader.stream.Error(), StreamOk);
}

// Each edit, made on a compact paragraph and on one that never was, gives the same paragraphs.
struct CompactEdit {
    const char* name;
    // A plain function pointer, so an edit can capture nothing and finds the other paragraphs
    // through Previous and Next.
    void (*edit)(Paragraph* middle);
    bool staysCompact;    // the paragraph is still compact after it
    bool keepsOneWord;    // a compact paragraph of one word still keeps it once
};

// Edits that change the text turn the paragraph back into an ordinary one; those that change only
// attributes leave it compact. One word survives only where all characters are treated alike or
// none is touched. A false in the first flag means that the form is not checked afterwards, not
// that it must be gone. The numbers in the edits are raw indices, equal to offsets here because
// the paragraphs have their gap at the end.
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
         // Runs from inside the first paragraph to inside the last, so the middle one is covered
         // completely and still has one word, while its neighbours are changed in part.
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
    // The state of the middle paragraph before the edit. It is prepared in both passes, before any
    // compacting, so the passes differ only in the compact form.
    const char* name;
    void (*prepare)(Paragraph* middle);
    bool oneWord;
};

const MiddleWords middleWords[] = {
    {"one word", [](Paragraph*) {}, true},
    {"words of their own", [](Paragraph* p) {
         // Characters 2 to 4 get a highlight bit and 7 to 11 get derivation 5, while the rest stay
         // at 0: three different words in one paragraph.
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
            // The first list is for the ordinary paragraph, the second for the compact one.
            std::vector<Layout> results[2];
            for (int compact = 0; compact < 2; ++compact) {
                TearDownFlow();
                Build("first one|the middle paragraph|last line");
                // The last paragraph shares the run of the middle one's word where that has one:
                // a write through the middle paragraph's words must not reach it.
                Nth(3)->Compact();
                ASSERT_TRUE(Nth(3)->HasOneAttributeWord());
                Paragraph* middle = Nth(2);
                words.prepare(middle);
                if (compact) {
                    middle->Compact();
                    ASSERT_TRUE(middle->IsCompact());
                    ASSERT_EQ(middle->HasOneAttributeWord(), words.oneWord);
                }
                edit.edit(middle);
                // Walks the flow afresh instead of using middle, which an edit such as "deleted"
                // has destroyed.
                for (Paragraph* p = First(); p; p = p->Next()) results[compact].push_back(LayoutOf(p));
                if (compact && edit.staysCompact) {
                    EXPECT_TRUE(Nth(2)->IsCompact());
                    // A single word can only be left if there was one before the edit and the edit
                    // keeps it.
                    EXPECT_EQ(Nth(2)->HasOneAttributeWord(), words.oneWord && edit.keepsOneWord);
                }
                ExpectPositionsValid();
            }
            // All paragraphs are compared, not just the middle one. A write into the run shared
            // with the last paragraph would change that paragraph's words in the compact pass
            // only, and the lists would differ.
            EXPECT_TRUE(results[0] == results[1]);
        }
    }
}

// Random edits and attribute changes on paragraphs compacted at random, checked after every step
// against a plain model of each character's code and attribute word.
class CompactParagraphRandomTest : public TextModelTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  // A place in the model. Paragraphs count from 0 here but from 1 in Nth, hence the + 1 wherever
  // one leads to the other. The offset may equal the text's length, which is the place behind the
  // last character.
  struct ModelAt {
    int paragraph;
    int offset;
  };

  // A failed ASSERT leaves only this function, so the caller has to ask for a fatal failure
  // itself. The step is in the messages because, with the seed, it leads back to the edit that
  // went wrong.
  void ExpectModel(int step) {
    ASSERT_EQ(ParagraphCount(), int(texts.size())) << step;
    for (size_t n = 0; n < texts.size(); ++n) {
      const Paragraph* p = Nth(int(n) + 1);
      ASSERT_EQ(Text(p), texts[n]) << step << " paragraph " << n;
      for (int i = 0; i < p->Length(); ++i) {
        ASSERT_EQ(p->RawAttr(p->RawIndexOf(i)), words[n][size_t(i)]) << step << " paragraph " << n << " at " << i;
        ASSERT_EQ(p->AttrAt(i), words[n][size_t(i)] & AttrDerivMask);
      }
    }
    ExpectPositionsValid();
  }

  // Visits every model character from a to b (ordered).
  template <typename Visit>
  void ForEachModelChar(ModelAt a, ModelAt b, Visit visit) {
    // The end is not included. From offset 16 of "the first paragraph", which has 19 characters,
    // to offset 2 of the next one, it visits 16, 17 and 18 and then 0 and 1.
    for (int n = a.paragraph; n <= b.paragraph; ++n) {
      const int from = n == a.paragraph ? a.offset : 0;
      const int to = n == b.paragraph ? b.offset : int(texts[size_t(n)].size());
      for (int i = from; i < to; ++i) visit(words[size_t(n)][size_t(i)]);
    }
  }

  // The two vectors run in parallel: a text has as many characters as its entry in words has
  // words. Each edit below has to change both.
  std::vector<std::string> texts;
  std::vector<std::vector<AttrWord>> words;
};

// Leads 0 to 1, 1 to 2, 2 to 3 and 3 back to 1. Derivations therefore change at each call but stay
// few, so that paragraphs of one word keep turning up.
WORD NextOfThree(WORD old, int, int) { return WORD(old % 3 + 1); }

TEST_P(CompactParagraphRandomTest, EditsAndAttributeChangesKeepEveryCharactersWord) {
  std::mt19937 random(GetParam());
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  Build("the first paragraph|a second one|third");
  texts = {"the first paragraph", "a second one", "third"};
  words.clear();
  for (const std::string& text : texts) words.push_back(std::vector<AttrWord>(text.size(), AttrWord(0)));
  auto pickAt = [&]() {
    const int n = pick(int(texts.size()));
    // The + 1 lets the end of the text be picked, and keeps pick from dividing by zero on an empty
    // paragraph.
    return ModelAt{n, pick(int(texts[size_t(n)].size()) + 1)};
  };
  auto posOf = [&](ModelAt at) {
    Paragraph* p = Nth(at.paragraph + 1);
    return TextPos(p, p->RawOfOffset(at.offset));
  };
  auto ordered = [&](ModelAt* a, ModelAt* b) {
    if (b->paragraph < a->paragraph || (b->paragraph == a->paragraph && b->offset < a->offset)) std::swap(*a, *b);
  };
  int oneWordEdits = 0;
  for (int step = 0; step < 1500; ++step) {
    // A paragraph read from a file: its gap at its end, then compact.
    {
      Paragraph* p = Nth(1 + pick(int(texts.size())));
      TextPos end(p, p->EndIndex());
      // Random edits leave the gap anywhere, and Compact does nothing unless it is at the end. The
      // positions for the edit are made only after this, since moving the gap changes raw indices.
      p->MoveGap(&end);
      p->Compact();
    }
    ModelAt a = pickAt(), b = pickAt();
    ordered(&a, &b);
    oneWordEdits += Nth(a.paragraph + 1)->HasOneAttributeWord();
    TextPos at = posOf(a), to = posOf(b);
    // An op whose condition fails falls through to a later branch. With 12 paragraphs typing
    // becomes deleting and splitting becomes highlighting; with 2, a delete across both becomes a
    // split. The number of paragraphs thus stays between 1 and 12.
    const int op = pick(9);
    if (op < 2 && texts.size() < 12) {  // type
      const std::string typed(size_t(1 + pick(4)), char('a' + pick(26)));
      const WORD derivation = WORD(pick(3));
      Type(&at, typed, derivation);
      texts[size_t(a.paragraph)].insert(size_t(a.offset), typed);
      std::vector<AttrWord>& w = words[size_t(a.paragraph)];
      // Typed characters get just the derivation given, with no highlight bits, even between
      // highlighted ones.
      w.insert(w.begin() + a.offset, typed.size(), derivation);
    } else if (op < 4 && (a.paragraph == b.paragraph || texts.size() > 2)) {  // delete, joining paragraphs
      // The model below knows only deletes that join the two ends, so another range is skipped
      // with nothing changed on either side.
      if (!DeleteRangeJoins(&at, &to)) continue;
      DeleteRange(&at, &to);
      // The head of the first paragraph and the tail of the last are put together before anything
      // is erased, as erasing moves the later paragraphs. Within one paragraph the erased range is
      // empty.
      std::vector<AttrWord> joined(words[size_t(a.paragraph)].begin(), words[size_t(a.paragraph)].begin() + a.offset);
      joined.insert(joined.end(), words[size_t(b.paragraph)].begin() + b.offset, words[size_t(b.paragraph)].end());
      std::string text = texts[size_t(a.paragraph)].substr(0, size_t(a.offset)) + texts[size_t(b.paragraph)].substr(size_t(b.offset));
      texts.erase(texts.begin() + a.paragraph + 1, texts.begin() + b.paragraph + 1);
      words.erase(words.begin() + a.paragraph + 1, words.begin() + b.paragraph + 1);
      texts[size_t(a.paragraph)] = text;
      words[size_t(a.paragraph)] = joined;
    } else if (op < 5 && texts.size() < 12) {  // split
      at.SplitParagraph();
      const std::string& text = texts[size_t(a.paragraph)];
      // The tail is copied out before the insert, which may move the strings and leave the
      // reference behind; the next line therefore goes through the index again. For the words, the
      // cut is made before their insert.
      texts.insert(texts.begin() + a.paragraph + 1, text.substr(size_t(a.offset)));
      texts[size_t(a.paragraph)].resize(size_t(a.offset));
      std::vector<AttrWord>& w = words[size_t(a.paragraph)];
      std::vector<AttrWord> tail(w.begin() + a.offset, w.end());
      w.resize(size_t(a.offset));
      words.insert(words.begin() + a.paragraph + 1, tail);
    } else if (op < 7) {  // highlight set or cleared, over one paragraph or several
      const AttrWord bit = pick(2) ? AttrCurrentHighlight : AttrOtherHighlight;
      const bool set = pick(3) != 0;
      // One time in three the range becomes the whole of the first paragraph, so a paragraph of
      // one word is also changed as a whole. Model places and positions have to be set together,
      // or the two sides would highlight different ranges.
      if (pick(3) == 0) {
        a.offset = 0;
        b = {a.paragraph, int(texts[size_t(a.paragraph)].size())};
        at.Assign(posOf(a));
        to.Assign(posOf(b));
      }
      SetHighlightBits(&at, &to, set ? 0 : bit, set ? bit : 0);
      ForEachModelChar(a, b, [&](AttrWord& word) { word = AttrWord(set ? word | bit : word & ~bit); });
    } else {  // derivations mapped
      MapCharAttributes(&at, &to, NextOfThree, 0, 0);
      ForEachModelChar(a, b, [&](AttrWord& word) {
        // Only the derivation is mapped: a highlighted character of derivation 2 gets derivation 3
        // and keeps its highlight.
        word = AttrWord((word & AttrHighlightMask) | (NextOfThree(word & AttrDerivMask, 0, 0) & AttrDerivMask));
      });
    }
    ExpectModel(step);
    if (HasFatalFailure()) return;
  }
  // Guards the test itself: if few steps met a paragraph keeping one word, the shared runs would
  // hardly have been tried.
  EXPECT_GT(oneWordEdits, 100) << "the paragraphs of one word were edited";
}

INSTANTIATE_TEST_SUITE_P(Seeds, CompactParagraphRandomTest, ::testing::ValuesIn(RandomSeedsToRun()));

}  // namespace
