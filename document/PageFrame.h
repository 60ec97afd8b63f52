#pragma once
// PLACEHOLDER until pages and page frames are built: only what the text model asks of a frame.
#include "platform/win32/Types.h"

class TextLine;

class PageFrame {
 public:
  virtual ~PageFrame() = default;
  virtual POINT GetOriginInDocument() const { return POINT{0, 0}; }
  virtual TextLine* FirstLine() const { return nullptr; }
};
