#include "foundation/MarkTable.h"

MarkTable* TheMarkTable = nullptr;
