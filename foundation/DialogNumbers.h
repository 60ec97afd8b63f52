#pragma once
// Numbers in dialog edit items. A read that fails answers false and a value of 0; the dialog
// decides what to do (typically keep OK disabled).

#include "platform/win32/Types.h"

bool ReadDialogInteger(HWND dialog, int itemId, int* value);
void WriteDialogInteger(HWND dialog, int itemId, int value);
bool ReadDialogTenths(HWND dialog, int itemId, int* value);
void WriteDialogTenths(HWND dialog, int itemId, int value);
// Tenths when `tenths` is set, else integers.
bool ReadDialogNumber(HWND dialog, int itemId, bool tenths, int* value);
void WriteDialogNumber(HWND dialog, int itemId, bool tenths, int value);
bool ReadDialogQuarters(HWND dialog, int itemId, int* value);
void WriteDialogQuarters(HWND dialog, int itemId, int value);
