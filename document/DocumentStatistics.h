#pragma once
// The counts of the document-information dialog.
#include "platform/win32/Types.h"

struct DocumentStatistics {
  LONG fullWidthCharacters = 0;
  LONG halfWidthCharacters = 0;
  LONG paragraphs = 0;
  LONG lines = 0;
  LONG flows = 0;
  LONG pages = 0;
};
