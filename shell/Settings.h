#pragma once
// The program-wide variables bound to rows of the settings tables, read directly where they are used.
// PLACEHOLDER: only the rows already read by built code, at their standard values; the settings
// tables and the settings file bind them.

// How metafiles are drawn on the screen (`display-metafile`) and when printing
// (`printer-metafile`): 0 played directly, 1 through a bitmap at device size set as a DIB,
// 2 through a screen-size bitmap stretched as a DIB, 3 through a bitmap compatible with the target.
extern int DisplayMetafile;
extern int PrinterMetafile;
