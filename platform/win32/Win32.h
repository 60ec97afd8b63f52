#pragma once
// Everything the program may call of the platform layer, by area.
#include "platform/win32/Types.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Strings.h"
#include "platform/win32/Kernel.h"
#include "platform/win32/CRuntime.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/User.h"
#include "platform/win32/Dialogs.h"
