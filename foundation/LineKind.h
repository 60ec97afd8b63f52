#pragma once
// Line kinds: the ruled lines of grids, frames, paragraphs and characters, named by their index
// in the border table (0 = no line).
//
// So far only the room functions that grid cells need; the line-kind record, the border table
// and drawing are still to come, and until then every index takes no room.

#include <cstdint>

// Room a line kind takes beside its position, in document units; 0 for index 0.
int32_t LineKindLeftRoom(uint16_t index);
int32_t LineKindRightRoom(uint16_t index);
int32_t LineKindTopRoom(uint16_t index);
int32_t LineKindBottomRoom(uint16_t index);
