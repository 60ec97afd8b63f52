#pragma once
// Everything the program may call of the platform layer, by area.
#include "platform/win32/Types.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Fonts.h"
