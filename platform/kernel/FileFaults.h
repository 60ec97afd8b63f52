#pragma once
// The run-time file calls' side of the test failure switches (platform/testing/FileFaults.h).

#include <cstdio>

namespace pn::kernel {

// The stream itself, or a stream over it that runs into the write budget when one is set.
FILE* ApplyWriteFault(FILE* stream);
// How many of `size` bytes the write budget lets a write of the layer's own pass, taken from it.
size_t TakeFromWriteBudget(size_t size);
// True when this call is the one a test asked to fail.
bool RenameFaultDue();
bool RemoveFaultDue();
bool FolderSyncFaultDue();
// The host error this call is to fail with, or 0 when it is not the one a test asked to fail.
int AccessFaultDue();
int FolderOpenFaultDue();
bool HardLinksRefused();
bool RenameFlagsRefused();
// The host error every file lock is to fail with, or 0.
int FileLockRefusal();
// The host error this exchange back is to fail with, or 0 when it is not the one a test asked to fail.
int ExchangeBackFaultDue();
// True when a test has the owner's read permission honoured and a file of this mode lacks it.
bool ReadingRefused(unsigned mode);
// Kills the process when this is the step a test asked to die at.
void BeforeFileStep();
// Runs what a test asked to happen once a replaced version was found still under its name.
void VersionConfirmed();
// The stream a test's write fault wrapped, or the stream itself.
FILE* InnerStream(FILE* stream);

}  // namespace pn::kernel
