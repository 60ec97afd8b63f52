// Registers the standard entries for this test program.
#include "tests/support/StandardEntriesEnvironment.h"
