#pragma once
// PLACEHOLDER until text lines are built: the stepping and hit test cursor motion uses.
// No line exists before formatting does, so nothing here is reached yet.
#include "platform/win32/Types.h"

class TextPos;
class PageFrame;

class TextLine {
 public:
  virtual ~TextLine() = default;
  virtual bool IsSentinel() const { return true; }
  virtual TextPos* StartPos() const { return nullptr; }
  virtual int CharCount() const { return 0; }
  virtual TextLine* Next() const { return nullptr; }
  virtual TextLine* PrevAcrossFrames() const { return nullptr; }
  virtual TextLine* NextAcrossFrames() const { return nullptr; }
  virtual PageFrame* Frame() const { return nullptr; }
  virtual void HitTest(POINT point, TextPos* out) const { (void)point; (void)out; }
};

// The last visible line of the position's frame that starts at or before it; null while unformatted.
TextLine* LineOfPosition(TextPos* pos);
