#include "shell/Settings.h"

int GengoStart = 88;
int ReadHighAnsi = 0;
