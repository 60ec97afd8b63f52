#pragma once
// A body with one flow, and helpers that read and write paragraph text as ASCII.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/DocumentBody.h"
#include "foundation/AttributeAccess.h"
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"

class TextModelTest : public ::testing::Test {
 protected:
  TextModelTest() : flow(new TextFlow(&body)) { flow->CreateFirstParagraph(); }

  // Replaces the flow by a new one with one empty paragraph.
  void TearDownFlow() {
    delete flow;
    flow = new TextFlow(&body);
    flow->CreateFirstParagraph();
  }

  Paragraph* First() { return flow->FirstParagraph(); }
  Paragraph* Nth(int n) {
    Paragraph* p = flow->FirstParagraph();
    while (--n > 0 && p) p = p->Next();
    return p;
  }
  int ParagraphCount() {
    int count = 0;
    for (Paragraph* p = flow->FirstParagraph(); p; p = p->Next()) ++count;
    return count;
  }

  static std::vector<CharCode> Codes(const std::string& text) {
    std::vector<CharCode> codes(text.begin(), text.end());
    for (CharCode& c : codes) c &= 0xFF;
    return codes;
  }
  static void Type(TextPos* pos, const std::string& text, WORD derivation = 0) {
    std::vector<CharCode> codes = Codes(text);
    pos->Insert(codes.data(), int(codes.size()), derivation);
  }
  static std::string Text(const Paragraph* p) {
    std::string text;
    for (int i = 0; i < p->Length(); ++i) text += char(p->CodeAt(i));
    return text;
  }
  // Paragraphs joined with '|'.
  std::string FlowText() {
    std::string text;
    for (Paragraph* p = flow->FirstParagraph(); p; p = p->Next()) text += (p == flow->FirstParagraph() ? "" : "|") + Text(p);
    return text;
  }
  // Builds the flow from '|'-separated paragraphs; returns nothing, positions come from the test.
  void Build(const std::string& text) {
    TextPos pos(First(), 0);
    std::string piece;
    for (char c : text) {
      if (c == '|') {
        Type(&pos, piece);
        piece.clear();
        pos.NewParagraphAfter();
      } else {
        piece += c;
      }
    }
    Type(&pos, piece);
  }
  // Every position of every paragraph keeps the gap invariant, and each ring its order.
  void ExpectPositionsValid() { ExpectPositionsValid(flow); }
  static void ExpectPositionsValid(TextFlow* f) {
    for (Paragraph* p = f->FirstParagraph(); p; p = p->Next()) {
      int previousRaw = 0;
      for (PositionLink* link = p->Ring()->next; link != p->Ring(); link = link->next) {
        TextPos* pos = static_cast<TextPos*>(link);
        EXPECT_EQ(pos->Paragraph(), p);
        EXPECT_LE(previousRaw, pos->Raw()) << "out of order on the ring";
        previousRaw = pos->Raw();
        EXPECT_GE(pos->Raw(), 0);
        EXPECT_LE(pos->Raw(), p->Capacity());
        if (p->GapEnd() > p->GapStart()) {
          EXPECT_FALSE(pos->Raw() > p->GapStart() && pos->Raw() <= p->GapEnd()) << "raw " << pos->Raw();
        }
      }
    }
  }

  // Real derivations, distinct for distinct n >= 1, for text that streams with table references.
  static WORD CharDeriv(int n) { return SetDerivValue(GetEmptyDeriv(true), CharAttr::Spacing, n); }
  static WORD ParaDeriv(int n) { return SetDerivValue(GetEmptyDeriv(false), ParaAttr::ParaSpacing, n); }
  // Characters and paragraphs still at derivation 0 get the empty ones, as the program's text
  // always has: table references in a stream name no derivation 0.
  void UseRealDerivations() {
    for (Paragraph* p = First(); p; p = p->Next()) {
      if (p->Attribute() == 0) p->SetAttributeRaw(GetEmptyDeriv(false));
      for (int i = 0; i < p->Length(); ++i)
        if (p->AttrAt(i) == 0) p->SetRawAttr(p->RawIndexOf(i), GetEmptyDeriv(true));
    }
  }

  DocumentBody body;
  TextFlow* flow;
};
