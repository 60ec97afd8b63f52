#include "shell/Settings.h"

int GengoStart = 88;
