// temporary until the record stream lands
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
void Paragraph::MarkUsedAttributes(ContentStream*, int, int) const {}
