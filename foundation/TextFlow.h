#pragma once
// One continuous text of a document: a chain of paragraphs shown by a chain of frames.
#include "foundation/Paragraph.h"

#include <vector>

class TextFlow {
 public:
  static constexpr DWORD FlagNeedsFormatting = 0x01;
  static constexpr DWORD FlagPageSetup = 0x02;
  static constexpr DWORD FlagInline = 0x04;
  static constexpr DWORD FlagPlacementKnown = 0x08;
  static constexpr DWORD FlagOverflow = 0x10;
  static constexpr DWORD FlagVertical = 0x20;

  explicit TextFlow(DocumentBody* body);
  virtual ~TextFlow();
  TextFlow(const TextFlow&) = delete;
  TextFlow& operator=(const TextFlow&) = delete;

  DocumentBody* Body() const { return body_; }
  TextFlow* NextFlow() const { return nextFlow_; }
  TextFlow* PreviousFlow() const { return previousFlow_; }
  void SetFlowLinks(TextFlow* previous, TextFlow* next) { previousFlow_ = previous; nextFlow_ = next; }
  // The body's flows in the order they were made, the document's order: the list above is the
  // idle formatting's, which moves the flows it finds laid out to its end.
  TextFlow* NextFlowMade() const { return nextMade_; }
  TextFlow* PreviousFlowMade() const { return previousMade_; }
  void SetMadeLinks(TextFlow* previous, TextFlow* next) { previousMade_ = previous; nextMade_ = next; }
  Paragraph* FirstParagraph() const { return first_; }
  Paragraph* LastParagraph() const { return last_; }
  PageFrame* ResumeFrame() const { return resumeFrame_; }
  void SetResumeFrame(PageFrame* frame) { resumeFrame_ = frame; }
  DWORD Flags() const { return flags_; }
  void SetFlags(DWORD set, DWORD clear) { flags_ = (flags_ & ~clear) | set; }
  DWORD Number() const { return number_; }
  void SetNumber(DWORD number) { number_ = number; }
  Paragraph* StaleMark() const { return staleMark_; }
  // Unique among the flows of the process, and kept through an undo snapshot: undo records name
  // flows by it, since a table undone and redone brings its cells back as new flows.
  DWORD Identity() const { return identity_; }

  void DropReferences(TextPos* fallback);
  Paragraph* CreateFirstParagraph();
  TextPos* CreateStartPos();
  TextPos* CreateEndPos();
  bool IsEmpty() const;
  void MarkNumbersStale(Paragraph* paragraph);
  // The paragraph of a 1-based number, or null; constant time while the flow keeps its
  // paragraphs, and after a change it numbers onwards from the first changed place only.
  Paragraph* ParagraphByNumber(LONG n);
  bool IsVertical() const { return (flags_ & FlagVertical) != 0; }
  void SetVertical(bool vertical) { SetFlags(vertical ? FlagVertical : 0, vertical ? 0 : FlagVertical); }
  void SetOverflow(bool overflow) { SetFlags(overflow ? FlagOverflow : 0, overflow ? 0 : FlagOverflow); }
  PageFrame* FirstPageFrame();
  // The first page frame is found again on next use: sections before it may come or go.
  void ForgetFirstPageFrame() { firstFrame_ = nullptr; }
  void ForgetPageFrame(PageFrame* frame);

  // Formatting of the flow into its page frames: one dirty frame with step, else up to the end.
  void Format(bool step);
  void FormatStep();
  void FormatAll();
  // The frame from which formatting resumes: the last trusted frame, else the first frame.
  PageFrame* FormatStartFrame();
  // The flow and its body wait for formatting.
  void MarkNeedsFormat();
  // Computed on first use from the page of the flow's first page frame.
  bool InPageSetupLayout();
  bool InInlineObject();

  void MarkUsedAttributes(ContentStream* stream);
  void Write(ContentStream* stream);
  void Read(ContentStream* stream);
  void WriteText(BufferedStream* stream);
  void CountStatistics(DocumentStatistics* statistics);

 private:
  friend class Paragraph;
  // Forgets the paragraphs numbered from n on.
  void DropNumberedFrom(LONG n) {
    if (n >= 1 && size_t(n) <= byNumber_.size()) byNumber_.resize(size_t(n - 1));
  }

  DocumentBody* body_;
  PageFrame* resumeFrame_;
  TextFlow* nextFlow_;
  TextFlow* previousFlow_;
  TextFlow* nextMade_;
  TextFlow* previousMade_;
  Paragraph* first_;
  Paragraph* last_;
  DWORD flags_;
  DWORD number_;
  Paragraph* staleMark_;
  // byNumber_[n - 1] is paragraph n: the paragraphs numbered so far, all before the stale mark.
  std::vector<Paragraph*> byNumber_;
  PageFrame* firstFrame_;
  DWORD identity_;
};
