#pragma once
// cut, copy, paste, delete and the Delete key of a document window. Copy puts the selection on
// the clipboard in the program's private format (every range with its attributes and inline
// objects, so another document or another instance can take it) and as Shift-JIS text; paste
// takes the first available of the private format, text, a DIB and a bitmap.
#include "platform/win32/Types.h"

class EditController;

// The private format's id, registered under the product name.
extern UINT PrivateClipboardFormat;
UINT RegisterPrivateClipboardFormat();

// Shown when the selection's images do not fit in memory.
extern const char CopyTooLargeMessage[];

class ClipboardCommands
{
public:
    explicit ClipboardCommands(EditController* editor) : editor_(editor) {}
    ClipboardCommands(const ClipboardCommands&) = delete;
    ClipboardCommands& operator=(const ClipboardCommands&) = delete;

    int Command(bool isQuery, int id);
    // A query answers the menu state. Otherwise true when both formats reached the clipboard;
    // a selection whose images cannot be written is said to be too large, and the clipboard kept.
    bool Copy(bool isQuery, int* answer);
    int Paste(bool isQuery);

    void PasteRuns(HANDLE data);
    void PasteText(HANDLE data);
    void PasteDib(HANDLE data);
    void PasteBitmap(HANDLE data);
    void PastePicture(HANDLE data, UINT format);

private:
    EditController* editor_;
};

struct PasteFormatRow
{
    UINT format;
    void (ClipboardCommands::*paste)(HANDLE data);
};
// In the order they are tried; the first row's format is filled in at each paste.
constexpr int PasteFormatCount = 4;
extern PasteFormatRow PasteFormatTable[PasteFormatCount];
