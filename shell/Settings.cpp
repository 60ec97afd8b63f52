#include "shell/Settings.h"

int DisplayMetafile = 0;
int PrinterMetafile = 0;
