#pragma once
// The text of calls in which the bar layouts are stored, one settings key per text:
//   visible(1) size(4, 4) text-button("明", "char-japanese-font-mincho", 60, 0, 4, 4, 0)
// Strings are in double quotes with a backslash before every quote and backslash inside them.
// Built and parsed in the settings buffer.

#include <cstdint>

constexpr int CallArgumentLimit = 7;

struct CallArgument
{
    bool isString;
    int32_t number;
    const char* text; // into the settings buffer
};

struct CallRecord
{
    const char* name;
    int argumentCount;
    CallArgument arguments[CallArgumentLimit];
};

void CallListBegin();
// A call that does not fit into what is left of the buffer is left out whole.
void CallListAppend(const CallRecord& call);
void CallListPrintf(const char* format, ...);
// Writes the text under the key and ends it.
void CallListWriteEnd(const char* key);
// The text being built; none when nothing is begun.
const char* CallListText();

void CallListLoad(const char* text);
// False at the end of the text.
bool CallListNext(CallRecord* call);
