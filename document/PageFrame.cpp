#include "document/PageFrame.h"

PageFrame* PageFrame::CreateAfter(TextFrame*, PageFrame*, Page*) { return nullptr; }
