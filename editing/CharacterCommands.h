#pragma once
// PLACEHOLDER until the character commands are built: the editor's handler of the character
// family and of the point sizes refuses every command, and its menu items are grayed.
#include "platform/win32/Types.h"

class EditController;

class CharacterCommands
{
public:
    explicit CharacterCommands(EditController* editor) : editor_(editor) {}
    CharacterCommands(const CharacterCommands&) = delete;
    CharacterCommands& operator=(const CharacterCommands&) = delete;

    int Command(int id, int code, LPARAM argument);
    // The point size chosen from the size menu or the size dialog.
    int SetSizePoints(bool isQuery, int points);
    // PLACEHOLDER until the character commands are built: from the font menus (value number
    // 2 the Japanese font, 1 the Latin font) and the character-style menu; refused.
    int SetAttributeValue(bool isQuery, int number, int value);
    int SetStyle(bool isQuery, int style);

private:
    EditController* editor_;
};
