#include "foundation/LineKind.h"

// No border table exists yet, so no index names a line with sides.
int32_t LineKindLeftRoom(uint16_t) { return 0; }
int32_t LineKindRightRoom(uint16_t) { return 0; }
int32_t LineKindTopRoom(uint16_t) { return 0; }
int32_t LineKindBottomRoom(uint16_t) { return 0; }
