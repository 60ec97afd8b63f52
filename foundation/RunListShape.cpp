/*
 * AddRun notes one figure per run in list order; Finish turns them into minima for FewestFrom.
 */
#include "foundation/RunListShape.h"

#include <algorithm>

void RunListShape::AddRun(DWORD paragraphs, int firstLength, bool firstHasObjects) {
  if (paragraphs != 1 || firstHasObjects) fewest_.push_back(0);
  else fewest_.push_back(uint16_t(firstLength > 0 ? firstLength : NothingAdded));
}

void RunListShape::Finish(bool whole) {
  known_ = whole;
  if (!whole) {
    fewest_.clear();
    return;
  }
  // Going backwards, each figure takes in all later ones: 5, 9, 3 becomes 3, 3, 3.
  for (size_t run = fewest_.size(); run-- > 1;) fewest_[run - 1] = std::min(fewest_[run - 1], fewest_[run]);
}

int RunListShape::FewestFrom(DWORD run) const {
  return known_ && run < fewest_.size() ? fewest_[run] : 0;
}
