#pragma once
// PLACEHOLDER until repeating the last command is built: nothing is recorded, so there is
// nothing to cancel.

// The command just recorded is not to be repeated: the previous record comes back.
void CancelAgainRecord();
