#include "editing/Again.h"

void CancelAgainRecord() {}
