#pragma once
// The named commands: description, name and id of every command a bar, a layout in "pn.ini" or
// the mode readout can name. Routing does not use it.
#include <cstdint>

struct CommandRecord
{
    const char* description;  // Shift-JIS
    const char* name;         // ASCII
    int32_t id;
};

// An array of pointers to every record, in one sort order.
typedef const CommandRecord* const* CommandIndex;

// Sorts the three indexes; done once at start-up, and again harmlessly.
void BuildCommandIndexes();
int GetCommandCount();
CommandIndex GetCommandNameIndex();
CommandIndex GetCommandIdIndex();
CommandIndex GetCommandDescriptionIndex();
// Null when no record has the id or name.
const CommandRecord* FindCommandById(int32_t id);
const CommandRecord* FindCommandByName(const char* name);
