#include "document/PlainTextImport.h"

void ImportTextAt(TextPos*, BufferedStream*, int, bool) {}
