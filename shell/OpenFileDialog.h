#pragma once
// PLACEHOLDER until the file dialogs are built: the open front end runs the common open dialog
// directly, without the memo preview. In insert mode only one file can be chosen, since the
// caller takes the buffer as one path.

constexpr int OpenFileNameCapacity = 261;

// The buffer (OpenFileNameCapacity bytes) holds the initial name and receives the choice; false
// for Cancel, and then the buffer is unchanged.
bool ChooseFileToOpen(char* buffer, const char* filter, bool insert);
