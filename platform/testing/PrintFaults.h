#pragma once
// Failure switches of the print jobs, for tests of the program's print paths. Only tests call
// these; the program never does.

namespace pn::testing {

// The nth EndPage from now on (1 the next one) ends its page as usual but answers SP_ERROR, as a
// driver that reports a failure and goes on.
void FailEndPage(int nth);
void ResetPrintFaults();

}  // namespace pn::testing
