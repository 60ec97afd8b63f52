#pragma once
// PLACEHOLDER until the paragraph commands are built: the editor's handler of the paragraph
// family refuses every command, and its menu items are grayed.
#include "platform/win32/Types.h"

class EditController;

class ParagraphCommands
{
public:
    explicit ParagraphCommands(EditController* editor) : editor_(editor) {}
    ParagraphCommands(const ParagraphCommands&) = delete;
    ParagraphCommands& operator=(const ParagraphCommands&) = delete;

    int Command(int id, int code, LPARAM argument);
    // PLACEHOLDER until the paragraph commands are built: from the paragraph-style menu; refused.
    int SetStyle(bool isQuery, int style);

private:
    EditController* editor_;
};
