/*
 * The functions here have empty bodies, so calling them has no effect.
 */
#include "shell/ButtonBars.h"

void CreateBars() {}

void SaveBars() {}

void UpdateButtonUnit() {}

void FreeStandardButtonIcons() {}
