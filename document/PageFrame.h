#pragma once
// PLACEHOLDER until pages and page frames are built: only what the text model and the text frames
// ask of a page frame.
#include "platform/win32/Types.h"

class Page;
class TextFrame;
class TextLine;

class PageFrame {
 public:
  virtual ~PageFrame() = default;
  virtual POINT GetOriginInDocument() const { return POINT{0, 0}; }
  virtual TextLine* FirstLine() const { return nullptr; }

  // A page frame for the text frame behind the previous one of its chain; none is made while
  // pages are not built.
  static PageFrame* CreateAfter(TextFrame* frame, PageFrame* previous, Page* page);
  void MarkDirty(int dirty) { dirty_ = dirty != 0; }
  // Its lines are laid out again.
  void Relayout() {}
  bool IsDirty() const { return dirty_; }

 private:
  bool dirty_ = true;
};
