#pragma once
// PLACEHOLDER until the settings tables are built: the program-wide variables of the settings
// that other parts read, at their standard values.

// default-ansi-font: the face of the default Latin font; "no" in any case leaves Latin text
// to the Japanese font.
extern const char* DefaultAnsiFont;
// default-kanji-font, default-mincho-font, default-gothic-font: faces named by the user, used
// when the automatic choices are switched off.
extern const char* DefaultKanjiFont;
extern const char* DefaultMinchoFont;
extern const char* DefaultGothicFont;
// auto-mingo-font-mechanism, auto-def-font-mechanism: 1 (Yes) lets the ranking choose.
extern int AutoMingoFontMechanism;
extern int AutoDefFontMechanism;
// show-dollar-font, show-tategaki-font: 1 (Yes) lists "$" and "@" faces in the font menu.
extern int ShowDollarFont;
extern int ShowTategakiFont;
// print-quality: the quality asked of every measured font (0 default, 1 draft, 2 proof).
extern int PrintQuality;
// gengo-start: the year since 1900 before the first year of the current era.
extern int GengoStart;
// display-metafile, printer-metafile: how metafiles are drawn on the screen and when printing:
// 0 played directly, 1 through a bitmap at device size set as a DIB, 2 through a screen-size
// bitmap stretched as a DIB, 3 through a bitmap compatible with the target.
extern int DisplayMetafile;
extern int PrinterMetafile;
