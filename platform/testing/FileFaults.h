#pragma once
// Failure switches of the run-time file calls, for tests of the program's save paths: a disk
// that fills up, a rename that is refused. Only tests call these; the program never does.

namespace pn::testing {

// Files opened for writing from now on (_fopen with "w" or "a", _tempfopen) accept this many
// bytes in all; the write that passes the budget fails with ENOSPC, at whichever flush or close
// hands the bytes down. A negative budget switches the fault off for files opened later.
void FailFileWritesAfter(long bytes);
// The nth call of _rename from now on (1 the next one) fails with EACCES and changes nothing.
void FailRename(int nth);
// The nth call of _remove from now on fails with EACCES and changes nothing.
void FailRemove(int nth);
void ResetFileFaults();

}  // namespace pn::testing
