#pragma once
// What one whole reading of a paste's run list ('il') learned of it, kept for the readings of the
// same list at the paste's other places: from each run on, the fewest characters a run left would
// add to the paragraph it joins. A paragraph with less room than that refuses every run left,
// so a reading there can stop instead of skipping them one by one.
#include <cstdint>
#include <vector>

#include "platform/win32/Types.h"

class RunListShape {
 public:
  // No run from there on adds a character to the paragraph it joins.
  static constexpr int NothingAdded = 0xFFFF;

  bool IsKnown() const { return known_; }
  // The whole reading tells each run as it reads it, then whether it read the list to its end.
  void AddRun(DWORD paragraphs, int firstLength, bool firstHasObjects);
  void Finish(bool whole);
  // The fewest characters a run from `run` on adds to the paragraph it joins, NothingAdded when
  // none adds any; 0 when a run from there on may change the text even at a full paragraph: it
  // ends a paragraph, or holds an object, whose reading may fail where the first did not.
  int FewestFrom(DWORD run) const;

 private:
  std::vector<uint16_t> fewest_;
  bool known_ = false;
};
